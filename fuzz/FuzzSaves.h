#pragma once

#include <memory>
#include <utility>

#include "FuzzSupport.h"
#include "platform/core/Log.h"
#include "platform/storage/Saves.h"

namespace fuzz {

// Saves in a scratch folder of the run's own, with every line they log captured, for the
// targets that feed saved text to the game's readers.
struct FuzzSaves {
    FuzzSaves() {
        capture = &log.AddSink(std::make_unique<engine::CaptureLogSink>());
        auto opened = storage::Saves::Open(folder.Root() / "data", log);
        if (!opened) Fail("the saves do not open", opened.ErrorMessage());
        saves = std::move(*opened);
    }
    ScratchFolder folder;
    engine::Log log;
    engine::CaptureLogSink* capture = nullptr;
    std::unique_ptr<storage::Saves> saves;
};

}  // namespace fuzz
