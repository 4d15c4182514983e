#include "app/DriveIdentity.h"

#include "core/Database.h"
#include "core/Helpers.h"
#include "core/LanguageManager.h"
#include "core/TextFormat.h"

#include <vector>

namespace {

std::string Trim(const std::string& s) {
    std::size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Runs a query of DBExtNameTable or MotorTable with the language suffix, the reader's pattern:
// `row` is called for every row; a closed result or a database error shows its message.
template <typename Row>
bool ReadRows(const std::string& table, const std::string& where, const std::vector<CDbValue>& params,
              Row row) {
    try {
        std::string name = g_Ado.CheckedTable(table + GetLangTableSuffix());
        CADORecordset& rs = g_Ado.OpenRecordset("Select * From " + name + " Where " + where, params);
        if (!g_Ado.IsOpenSet()) {
            ShowDbWarning(nullptr, GetLangText(39000), GetLangText(39001));
            return false;
        }
        while (!rs.IsEOF()) {
            if (!row(rs))
                break;
            rs.MoveNext();
        }
        rs.Close();
        return true;
    } catch (const CDbError& e) {
        ShowDbWarning(nullptr, FormatConnectError(e.Description()),
                      Format(GetLangText(39005), table + GetLangTableSuffix()));
        return true;
    }
}

} // namespace

DriveIdText ParseDriveIdText(const unsigned char* bytes, std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length && bytes[i]; ++i)
        text += static_cast<char>(bytes[i]);
    text = AnsiToWide(text);
    std::vector<std::string> fields(1);
    for (char c : text) {
        if (c == '_')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    DriveIdText id;
    if (fields.size() >= 2)
        id.model = fields[1];
    if (fields.size() >= 4)
        id.variant = fields[2];
    return id;
}

std::string GetMotorTypeName(int motorNumber, int encoderResolution) {
    std::string result = "Unknown Type";
    bool ok = ReadRows("MotorTable", "NUM = ? And EncoderResolution = ?",
                       {Format("0x%02X", motorNumber & 0xFF), std::to_string(encoderResolution)},
                       [&](CADORecordset& rs) {
                           result = VariantToString(rs.Collect("MotorType")); // the last row wins
                           return true;
                       });
    return ok ? result : std::string();
}

std::string GetParamTableExtName(std::int16_t code) {
    std::string result;
    if (!ReadRows("DBExtNameTable", "DBExtCode = ?", {static_cast<int>(code)}, [&](CADORecordset& rs) {
            result = VariantToString(rs.Collect("ExtName"));
            return true;
        }))
        return {};
    return Trim(result);
}

std::string GetHelpBookPath(std::int16_t code) {
    std::string path;
    if (!ReadRows("DBExtNameTable", "DBExtCode = ?", {static_cast<int>(code)}, [&](CADORecordset& rs) {
            path = Trim(VariantToString(rs.Collect("HelpBookPath")));
            return path.empty(); // stop at the first one that names a book
        }))
        return {};
    return GetExeDir() + (path.empty() ? "" : "/" + path);
}
