#pragma once
// Loading of database tables that the main window keeps: the alarm names and the parameter
// definitions of the connected drive.
#include "core/ParameterTable.h"
#include "platform/Types.h"

#include <map>
#include <string>

// Fills `names` (alarm key "Err" + three upper-case hex digits → name) from AlarmTable of this
// language; a later row of the same key wins. Failures show their warning, owned by `owner`.
void LoadAlarmNames(std::map<std::string, std::string>& names, HWND owner);

// Replaces the definitions in `table` with those of ParameterTable + extName + language suffix,
// in address order. Rows whose address is not a number or lies outside the table, and rows whose
// attribute is not hexadecimal, are skipped and reported. Returns the number of rows taken.
int LoadParameterDefinitions(CParameterTable& table, const std::string& extName, HWND owner);
