#pragma once

#include <glm/vec2.hpp>
#include <set>
#include <utility>
#include <vector>

namespace engine {

// Tab with Shift held is BackTab, the way back through what takes the keyboard's focus.
enum class Key { Space, Return, Escape, Left, Right, Up, Down, Tab, BackTab, P };

// A mouse button or finger going down or up at a screen position, in pixels from the top-left
// corner. A press and the release after it make a click, when both land on the same button.
struct PointerEvent {
    enum class Kind { Press, Release };
    Kind kind;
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
    void QueuePress(glm::vec2 screenPosition) {
        queuedPointer_.push_back({PointerEvent::Kind::Press, screenPosition});
    }
    void QueueRelease(glm::vec2 screenPosition) {
        queuedPointer_.push_back({PointerEvent::Kind::Release, screenPosition});
    }
    // A press and its release at one spot, as a quick tap makes them.
    void QueueClick(glm::vec2 screenPosition) {
        QueuePress(screenPosition);
        QueueRelease(screenPosition);
    }
    // The window reports the pointer as it moves; it is no click.
    void SetPointer(const PointerState& pointer) { pointer_ = pointer; }
    // The player put the game out of sight (minimised its window).
    void QueueHidden() { queuedHidden_ = true; }

    // True in the frame in which the key went down.
    [[nodiscard]] bool GetKeyDown(Key key) const { return keysDown_.count(key) > 0; }
    // This frame's presses and releases, in the order they came.
    [[nodiscard]] const std::vector<PointerEvent>& PointerEvents() const { return pointerEvents_; }
    [[nodiscard]] const PointerState& Pointer() const { return pointer_; }
    // True in the frame after the game went out of sight.
    [[nodiscard]] bool WentHidden() const { return hidden_; }

    void BeginFrame() {
        hidden_ = std::exchange(queuedHidden_, false);
        keysDown_ = std::move(queuedKeys_);
        queuedKeys_.clear();
        pointerEvents_ = std::move(queuedPointer_);
        queuedPointer_.clear();
    }

private:
    std::set<Key> queuedKeys_, keysDown_;
    std::vector<PointerEvent> queuedPointer_, pointerEvents_;
    PointerState pointer_;
    bool queuedHidden_ = false, hidden_ = false;
};

}  // namespace engine
