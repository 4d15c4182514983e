/*
 * Builds a SQLite file by running a whole SQL script in one sqlite3_exec call, and throws with
 * SQLite's message when a statement fails.
 */
#pragma once
// Small databases for tests, built from SQL text.
#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace testutil {

inline void MakeDatabase(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot create " + path);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // Copied before sqlite3_free releases SQLite's buffer; the pointer stays null on success.
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error("test database: " + message);
}

} // namespace testutil
