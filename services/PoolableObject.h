#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

// One keyed entry of the object pool.
struct PoolableObject {
    std::string key;
    // What a new copy is built from ("template" itself is a reserved word).
    engine::Template templateObject;
    // Idle copies; the last one goes out first.
    std::vector<engine::Ref<engine::SceneObject>> poolList;
    // Copies handed out and not yet returned; only counted, never a limit.
    int32_t countOfActiveObjects = 0;
    int32_t parentIndex = 0;
};
