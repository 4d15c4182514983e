#pragma once
// The reading pattern of the lookups in the language tables (the table name followed by the
// language suffix): the query with its values bound, every row handed to the caller, a result that
// did not open or a database error shown in a warning box owned by the caller's window.
#include "core/Database.h"
#include "platform/Types.h"

#include <functional>
#include <string>
#include <vector>

enum class TableRead {
    Done,    // every row was read (or the reader stopped)
    NotOpen, // the result did not open: box 39000 / 39001, no row was read
    Failed,  // a database error (missing table, failing query or row): its box, rows read so far kept
};

// Called for each row in order; false stops the reading.
using TableRowReader = std::function<bool(CADORecordset&)>;

// Runs "Select <columns> From <table + language suffix> [Where <where>]" with `params` bound to the
// '?' of `where`. The table name is checked against the tables that exist; a missing one is a
// database error. Boxes are owned by `owner` (null: the main window).
TableRead ReadTableRows(HWND owner, const std::string& table, const std::string& columns,
                        const std::string& where, const std::vector<CDbValue>& params,
                        const TableRowReader& row);
