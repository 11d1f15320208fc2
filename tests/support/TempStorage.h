#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/Storage.h"

// A fresh data folder for one test, removed afterwards, with its preference store and a log
// whose lines the test can read.
class TempStorage {
public:
    TempStorage()
        : root_(MakeRoot()),
          capture_(log_.AddSink(std::make_unique<engine::CaptureLogSink>())),
          folder_(std::move(*storage::DataFolder::Open(root_, log_))),
          preferences_(folder_.Join(storage::PreferenceStore::kFileName), log_),
          storage_{preferences_, folder_, log_} {}
    ~TempStorage() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempStorage(const TempStorage&) = delete;
    TempStorage& operator=(const TempStorage&) = delete;

    [[nodiscard]] const std::filesystem::path& Root() const { return root_; }
    [[nodiscard]] engine::Log& Log() { return log_; }
    [[nodiscard]] engine::CaptureLogSink& Capture() { return capture_; }
    [[nodiscard]] storage::DataFolder& Folder() { return folder_; }
    [[nodiscard]] storage::PreferenceStore& Preferences() { return preferences_; }
    [[nodiscard]] const storage::Storage& Storage() const { return storage_; }

    // A new empty folder under the system's temporary folder.
    static std::filesystem::path MakeRoot() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ballrace-test-XXXXXX").string();
        return std::filesystem::path(mkdtemp(pattern.data()));
    }

private:
    std::filesystem::path root_;
    engine::Log log_;
    engine::CaptureLogSink& capture_;
    storage::DataFolder folder_;
    storage::PreferenceStore preferences_;
    storage::Storage storage_;
};
