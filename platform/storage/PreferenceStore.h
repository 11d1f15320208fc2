#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Log;
}

namespace storage {

// The key-value preference store: whole numbers and strings under string keys, kept in an
// SQLite database. Every set is one committed write, so a killed process loses nothing it set.
// A key holds one kind at a time; reading it as the other kind gives the default.
class PreferenceStore {
public:
    static constexpr const char* kFileName = "prefs.sqlite";

    // A file that is not a readable database is moved aside under a new name, with one log
    // line, and the store starts empty; it never refuses to start.
    PreferenceStore(const std::filesystem::path& file, engine::Log& log);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    [[nodiscard]] int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    // Setters and DeleteKey answer false, after one log line, when the write did not happen.
    bool SetInt(std::string_view key, int32_t value);
    [[nodiscard]] std::string GetString(std::string_view key,
                                        std::string_view defaultValue = "") const;
    bool SetString(std::string_view key, std::string_view value);
    [[nodiscard]] bool HasKey(std::string_view key) const;
    bool DeleteKey(std::string_view key);

private:
    class Database;
    std::unique_ptr<Database> database_;
    engine::Log& log_;
};

}  // namespace storage
