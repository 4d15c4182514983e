#pragma once
// What the alarm page reads, without its widgets: the codes of the drive's answers and the rows of
// the alarm table for a code.
#include "core/Database.h"
#include "link/QVCOM.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brellix {

// One row of the alarm lists: the fields of one AlarmTable record as text.
struct AlarmRow {
    std::string code, name, grade, dispose;
};

enum class AlarmLookupResult {
    Done,    // every record of the code was read (possibly none)
    NotOpen, // the result did not open
    Failed,  // a database error (closed database, missing table, failing query): `error` says which
};

struct AlarmLookup {
    AlarmLookupResult result = AlarmLookupResult::Done;
    std::vector<AlarmRow> rows; // in the table's order; those read before a failure are kept
    std::string error;
};

// The records of `code` in the alarm table of the language in use ("AlarmTable" followed by the
// language suffix, checked against the tables that exist), the code bound as a parameter.
AlarmLookup LookUpAlarm(CADO& db, std::int16_t code);

// The ten codes of an alarm history block answer (the whole frame: station, function, byte count,
// 20 data bytes, CRC), in register order; none when there is no answer or it is not that block.
using AlarmHistoryCodes = std::array<std::uint16_t, 10>;
std::optional<AlarmHistoryCodes> HistoryCodesOf(const CByteVariant& answer);

} // namespace brellix
