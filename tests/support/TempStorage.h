#pragma once

#include <memory>

#include "SaveFolder.h"
#include "platform/core/Log.h"
#include "platform/storage/Saves.h"

// A fresh data folder for one test, removed afterwards, with its preference store and a log
// whose lines the test can read.
class TempStorage {
public:
    TempStorage()
        : capture_(log_.AddSink(std::make_unique<engine::CaptureLogSink>())),
          saves_(std::move(*storage::DataFolder::Open(root_.Root(), log_)), log_) {}
    TempStorage(const TempStorage&) = delete;
    TempStorage& operator=(const TempStorage&) = delete;

    [[nodiscard]] const std::filesystem::path& Root() const { return root_.Root(); }
    [[nodiscard]] engine::Log& Log() { return log_; }
    [[nodiscard]] engine::CaptureLogSink& Capture() { return capture_; }
    [[nodiscard]] storage::DataFolder& Folder() { return saves_.folder; }
    [[nodiscard]] storage::PreferenceStore& Preferences() { return saves_.preferences; }
    [[nodiscard]] const storage::Storage& Storage() const { return saves_.storage; }

private:
    SaveFolder root_;
    engine::Log log_;
    engine::CaptureLogSink& capture_;
    storage::Saves saves_;
};
