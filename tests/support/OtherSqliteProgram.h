#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "ChildProcess.h"

// Another program using an SQLite file: a child process with a connection of its own, which
// runs the statements the test sends it and holds whatever locks they take until told
// otherwise. Start it before this process opens the file, so that it inherits none of this
// process's SQLite bookkeeping about that file.
class OtherSqliteProgram {
public:
    explicit OtherSqliteProgram(const std::filesystem::path& file)
        : child_([path = file.string()](const ChildProcess::Link& link) {
              sqlite3* connection = nullptr;
              sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr);
              sqlite3_busy_timeout(connection, 2000);
              while (const auto sql = link.Receive()) {
                  char* message = nullptr;
                  const int code =
                      sqlite3_exec(connection, sql->c_str(), nullptr, nullptr, &message);
                  link.Send(code == SQLITE_OK ? "ok" : message ? message : sqlite3_errstr(code));
                  sqlite3_free(message);
              }
              sqlite3_close(connection);
          }) {}

    // "ok", or SQLite's words for what failed.
    std::string Run(std::string_view sql) {
        child_.Send(sql);
        return child_.Receive().value_or("the other program has ended");
    }
    // Closes the other program's connection, letting go of every lock it held.
    void End() { child_.Finish(); }

private:
    ChildProcess child_;
};
