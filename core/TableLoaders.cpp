/*
 * Copies two language-dependent database tables into memory, row by row through the shared g_Ado.
 * Both loaders check the table name, open the recordset, test that it is open, then walk it to the
 * end and close it. A recordset that did not open and a thrown CDbError each end in a warning box,
 * and rows stored before such an error stay.
 */
#include "core/TableLoaders.h"

#include "core/Database.h"
#include "core/Helpers.h"
#include "core/LanguageManager.h"
#include "core/TextFormat.h"

#include <cstdio>
#include <cstdlib>

namespace {

// A decimal number with an optional sign and at least one digit; blanks around it allowed.
bool ParseDecimal(const std::string& text, long* value) {
    const char* s = text.c_str();
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    // strtol leaves end at the start when it finds no digits, as in an empty text or "abc".
    if (end == s)
        return false;
    // strtol skips leading blanks itself but not trailing ones: "12 " passes, while "12a" and "12
    // 3" stop before the end and fail.
    while (*end == ' ')
        ++end;
    *value = v;
    return *end == '\0';
}

// The leading decimal number of a text; 0 without digits.
int LeadingInt(const std::string& text) {
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

} // namespace

void LoadAlarmNames(std::map<std::string, std::string>& names, HWND owner) {
    names.clear();
    const std::string tableFormat = "AlarmTable%s";
    try {
        std::string table = g_Ado.CheckedTable("AlarmTable" + GetLangTableSuffix());
        CADORecordset& rs = g_Ado.OpenRecordset("Select * From  " + table);
        if (!g_Ado.IsOpenSet()) {
            ShowDbWarning(owner, GetLangText(39000), GetLangText(39001));
            return;
        }
        while (!rs.IsEOF()) {
            names[VariantToString(rs.Collect("AlarmNumber"))] = VariantToString(rs.Collect("AlarmName"));
            rs.MoveNext();
        }
        rs.Close();
    } catch (const CDbError& e) {
        ShowDbWarning(owner, FormatConnectError(e.Description()),
                      Format(GetLangText(39005), Format(tableFormat, GetLangTableSuffix())));
    }
}

int LoadParameterDefinitions(CParameterTable& table, const std::string& extName, HWND owner) {
    int rows = 0;
    std::string rejected;
    try {
        std::string name = g_Ado.CheckedTable("ParameterTable" + extName + GetLangTableSuffix());
        CADORecordset& rs = g_Ado.OpenRecordset("Select * From " + name + " Order by Address");
        if (!g_Ado.IsOpenSet()) {
            ShowDbWarning(owner, GetLangText(39000), GetLangText(39001));
            return 0;
        }
        // Cleared only after the recordset has opened, so a failure to open keeps the earlier
        // definitions.
        table.ClearRecords();
        while (!rs.IsEOF()) {
            const std::string address = VariantToString(rs.Collect("Address"));
            const std::string attribute = VariantToString(rs.Collect("Attribute"));
            long a = 0;
            std::uint32_t attr = 0;
            // The range is tested before the lookup, so the 16-bit cast below cannot wrap; 65536
            // would otherwise become 0.
            CParameterRecord* r = ParseDecimal(address, &a) && a >= 0 && a <= 0xFFFF
                                      ? table.RecordOf(static_cast<unsigned>(a))
                                      : nullptr;
            // Both columns are checked before any field is assigned, so a rejected row leaves no
            // half-filled record.
            if (!r || !ParseHex(attribute, &attr)) {
                rejected += "  Address '" + address + "', Attribute '" + attribute + "'\n";
                // This branch must advance by itself, since continue skips the MoveNext at the end
                // of the loop.
                rs.MoveNext();
                continue;
            }
            r->Address = static_cast<std::uint16_t>(a);
            r->SetPageNumber(VariantToString(rs.Collect("PageNumber")));
            r->SetName(VariantToString(rs.Collect("Name")));
            // The limits and the default are read leniently and never reject a row: "10.5" gives
            // 10, an empty text 0.
            r->MinValue = LeadingInt(VariantToString(rs.Collect("Minimux")));
            r->MaxValue = LeadingInt(VariantToString(rs.Collect("Maximum")));
            r->DefaultValue = LeadingInt(VariantToString(rs.Collect("DefaultValue")));
            r->SetUnits(VariantToString(rs.Collect("Units")));
            r->SetRemark(VariantToString(rs.Collect("Remark")));
            r->Attribute = attr;
            // Counted after the last column, so a row that throws midway is not in the number
            // shown by the warning.
            ++rows;
            rs.MoveNext();
        }
        rs.Close();
    } catch (const CDbError& e) {
        ShowDbWarning(owner, FormatConnectError(e.Description()) + Format(GetLangText(39002), rows),
                      GetLangText(39003));
    }
    if (!rejected.empty())
        std::fprintf(
            stderr,
            "ParameterTable%s: rows skipped (address not a parameter, or attribute not hexadecimal):\n%s",
            extName.c_str(), rejected.c_str());
    return rows;
}
