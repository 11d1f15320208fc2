/*
 * Registers a frame-begin hook that makes the store hold changes and a frame-end hook that flushes
 * them, and unregisters both on destruction.
 */
#include "platform/storage/PreferenceFrameCommit.h"

#include "platform/core/Engine.h"
#include "platform/storage/PreferenceStore.h"

namespace storage {

PreferenceFrameCommit::PreferenceFrameCommit(engine::Engine& engine, PreferenceStore& preferences)
    : engine_(engine),
      preferences_(preferences),
      beginHook_(engine.AddFrameHook(engine::FrameStage::Begin,
                                     [&preferences] { preferences.HoldChanges(); })),
      endHook_(engine.AddFrameHook(engine::FrameStage::End,
                                   [&preferences] { preferences.CommitHeldChanges(); })) {}

PreferenceFrameCommit::~PreferenceFrameCommit() {
    engine_.RemoveFrameHook(beginHook_);
    engine_.RemoveFrameHook(endHook_);
    // Runs after both hooks are gone, so no later frame can start a hold that nothing would end.
    preferences_.CommitHeldChanges();
}

}  // namespace storage
