#pragma once

#include <glm/vec2.hpp>
#include <set>
#include <vector>

namespace engine {

enum class Key { Space, Return, Escape, Left, Right, Up, Down };

// A pointer press and release at one screen position, in pixels from the top-left corner.
struct PointerClick {
    glm::vec2 position;
};

// Where the pointer is and whether a mouse button or finger holds it down, so that the UI can
// show a button as pressed while the player holds it.
struct PointerState {
    glm::vec2 position{0.0f};
    bool held = false;
};

// What the player did since the last frame. The window (or a test, or the bot player) queues
// events; the frame takes them over at its start.
class Input {
public:
    void QueueKeyDown(Key key) { queuedKeys_.insert(key); }
    void QueueClick(glm::vec2 screenPosition) { queuedClicks_.push_back({screenPosition}); }
    // The window reports the pointer as it moves; it is no click.
    void SetPointer(const PointerState& pointer) { pointer_ = pointer; }

    // True in the frame in which the key went down.
    [[nodiscard]] bool GetKeyDown(Key key) const { return keysDown_.count(key) > 0; }
    [[nodiscard]] const std::vector<PointerClick>& Clicks() const { return clicks_; }
    [[nodiscard]] const PointerState& Pointer() const { return pointer_; }

    void BeginFrame() {
        keysDown_ = std::move(queuedKeys_);
        queuedKeys_.clear();
        clicks_ = std::move(queuedClicks_);
        queuedClicks_.clear();
    }

private:
    std::set<Key> queuedKeys_, keysDown_;
    std::vector<PointerClick> queuedClicks_, clicks_;
    PointerState pointer_;
};

}  // namespace engine
