/*
 * Looks up alarm codes in the language's table and unpacks the history answer, touching no
 * widgets; a CDbError is turned into a result here, so callers test `result`.
 */
#include "brellix/AlarmLookup.h"

#include "core/LanguageManager.h"

namespace brellix {

AlarmLookup LookUpAlarm(CADO& db, std::int16_t code) {
    AlarmLookup lookup;
    try {
        const std::string table = db.CheckedTable("AlarmTable" + GetLangTableSuffix());
        CADORecordset& rs = db.OpenRecordset("Select * from " + table + " Where AlarmCode = ?", {int{code}});
        if (!db.IsOpenSet()) {
            lookup.result = AlarmLookupResult::NotOpen;
            return lookup;
        }
        // No matching record leaves `rows` empty while `result` stays Done.
        for (; !rs.IsEOF(); rs.MoveNext())
            lookup.rows.push_back(
                {VariantToString(rs.Collect("AlarmCode")), VariantToString(rs.Collect("AlarmName")),
                 VariantToString(rs.Collect("Grade")), VariantToString(rs.Collect("Dispose"))});
        rs.Close();
    } catch (const CDbError& e) {
        lookup.result = AlarmLookupResult::Failed;
        lookup.error = e.Description();
    }
    return lookup;
}

std::optional<AlarmHistoryCodes> HistoryCodesOf(const CByteVariant& answer) {
    constexpr std::size_t kDataBytes = 2 * std::tuple_size_v<AlarmHistoryCodes>;
    // The length is tested before byte 2 is read; 3 + 20 + 2 gives a minimum of 25 bytes.
    if (answer.IsEmpty() || answer.GetCount() < 3 + kDataBytes + 2 || answer[2] != kDataBytes)
        return std::nullopt;
    AlarmHistoryCodes codes{};
    // Each code arrives high byte first: 0x01, 0x2C at answer[3] and answer[4] give 300.
    for (std::size_t k = 0; k < codes.size(); ++k)
        codes[k] = static_cast<std::uint16_t>(answer[3 + 2 * k] << 8 | answer[4 + 2 * k]);
    return codes;
}

} // namespace brellix
