#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>

// A plain SQLite connection in the test's own process, to look into a preference file (or
// plant values in it) the way the store itself never would.
class RawDatabase {
public:
    explicit RawDatabase(const std::filesystem::path& file) {
        sqlite3_open_v2(file.c_str(), &connection_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr);
        sqlite3_busy_timeout(connection_, 2000);
    }
    ~RawDatabase() { sqlite3_close(connection_); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    // "ok", or SQLite's words for what failed.
    std::string Run(const std::string& sql) {
        char* message = nullptr;
        const int code = sqlite3_exec(connection_, sql.c_str(), nullptr, nullptr, &message);
        std::string answer = code == SQLITE_OK ? "ok" : message ? message : sqlite3_errstr(code);
        sqlite3_free(message);
        return answer;
    }
    // The first column of the first row as text; nullopt for no row or a failure.
    std::optional<std::string> Text(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        std::optional<std::string> answer;
        if (sqlite3_prepare_v2(connection_, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(statement, 0);
            answer = text ? reinterpret_cast<const char*>(text) : "";
        }
        sqlite3_finalize(statement);
        return answer;
    }

private:
    sqlite3* connection_ = nullptr;
};
