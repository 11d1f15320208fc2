#pragma once

namespace engine {
class Engine;
}

namespace storage {

class PreferenceStore;

// Holds the preference store's changes from the beginning of each frame and commits them in
// one transaction at its end, once the frame's destructions and scene load are done. A race
// start that saves the money holder once per spawned ball writes the file once, and the file
// always holds the state at the end of some frame: a game killed in the middle of a frame
// comes back as that frame began. Between frames a change commits at once, as ever.
class PreferenceFrameCommit {
public:
    // The engine and the store outlive this.
    PreferenceFrameCommit(engine::Engine& engine, PreferenceStore& preferences);
    // Writes what a frame in progress holds: the store commits at once again.
    ~PreferenceFrameCommit();
    PreferenceFrameCommit(const PreferenceFrameCommit&) = delete;
    PreferenceFrameCommit& operator=(const PreferenceFrameCommit&) = delete;

private:
    engine::Engine& engine_;
    PreferenceStore& preferences_;
    int beginHook_;
    int endHook_;
};

}  // namespace storage
