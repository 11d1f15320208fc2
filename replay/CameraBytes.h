#pragma once

#include <cstddef>

#include "platform/camera/Pose.h"
#include "replay/Bytes.h"

// A camera pose as a recording holds it, the same in a sample as in a close-up: its position
// (x, y, z), its rotation (w, x, y, z) and its field of view, each a float.
namespace replay {

inline constexpr size_t kCameraBytes = 32;

// `out` is a ByteWriter or a ByteFiller.
template <class Out>
inline void WriteCamera(Out& out, const camera::Pose& pose) {
    for (int axis = 0; axis < 3; ++axis) out.F32(pose.position[axis]);
    for (float part : {pose.rotation.w, pose.rotation.x, pose.rotation.y, pose.rotation.z})
        out.F32(part);
    out.F32(pose.fieldOfView);
}

inline camera::Pose ReadCamera(ByteReader& in) {
    camera::Pose pose;
    for (int axis = 0; axis < 3; ++axis) pose.position[axis] = in.F32();
    pose.rotation.w = in.F32();
    pose.rotation.x = in.F32();
    pose.rotation.y = in.F32();
    pose.rotation.z = in.F32();
    pose.fieldOfView = in.F32();
    return pose;
}

}  // namespace replay
