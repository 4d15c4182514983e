/*
 * Reads what identifies a drive and derives from it the names and paths used elsewhere.
 * ReadDriveIdentityKey gathers the raw key over the link, ParseDriveIdText splits its text, and
 * MatchConnectedDrive compares a fresh key with the one kept in g_ConnectedDrive. The remaining
 * functions turn motor data or the extension code into text through the database.
 */
#include "app/DriveIdentity.h"

#include "core/Database.h"
#include "core/Helpers.h"
#include "core/LanguageManager.h"
#include "core/MotorTable.h"
#include "core/MultiConnect.h"
#include "core/TableRows.h"
#include "core/TextFormat.h"

#include <vector>

namespace {

std::string Trim(const std::string& s) {
    std::size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    // The text has either both a first and a last non-blank or neither, so one test covers both;
    // blanks alone give an empty text.
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

} // namespace

DriveIdText ParseDriveIdText(const unsigned char* bytes, std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length && bytes[i]; ++i)
        text += static_cast<char>(bytes[i]);
    text = AnsiToWide(text);
    // Starts with one empty field, so a text without '_' is a single field and two adjacent '_'
    // enclose an empty one.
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
    // A_B_C has three fields and no variant; A_B_C_D gives model B and variant C, shown as B_C.
    if (fields.size() >= 4)
        id.variant = fields[2];
    return id;
}

DriveIdentityKey g_ConnectedDrive;

std::optional<DriveIdentityKey> ReadDriveIdentityKey() {
    DriveIdentityKey key;
    // Each register holds two bytes; a shorter read counts as failed.
    if (g_MultiConnect.ReadBigData(REG_ID_TEXT, REG_ID_TEXT_REGISTERS, key.text.data()) !=
        2 * REG_ID_TEXT_REGISTERS)
        return std::nullopt;
    key.driveType = g_MultiConnect.ReadAddressValue(REQUEST_PRIORITY_NORMAL, REG_DRIVE_TYPE);
    key.dbExtCode = g_MultiConnect.ReadAddressValue(REQUEST_PRIORITY_NORMAL, REG_DB_EXT_CODE);
    return key;
}

DriveMatch MatchConnectedDrive(const std::optional<DriveIdentityKey>& found) {
    if (!found)
        return DriveMatch::Unknown;
    if (*found == g_ConnectedDrive)
        return DriveMatch::Same;
    // If the connected drive had type 3, a type of -1 now gives Unknown, even if the text differs,
    // while 4 gives Other.
    const bool unread = (found->driveType == -1 && g_ConnectedDrive.driveType != -1) ||
                        (found->dbExtCode == -1 && g_ConnectedDrive.dbExtCode != -1);
    return unread ? DriveMatch::Unknown : DriveMatch::Other;
}

std::string GetMotorTypeName(int motorNumber, int encoderResolution) {
    TableRead read = TableRead::Done;
    const std::optional<std::string> model = FindMotorModel(nullptr, motorNumber, encoderResolution, &read);
    return read == TableRead::NotOpen ? std::string() : model.value_or("Unknown Type");
}

std::string GetParamTableExtName(std::int16_t code) {
    std::string result;
    // Returning true goes on to the next row, so of several matching rows the last one's name
    // stays.
    if (ReadTableRows(nullptr, "DBExtNameTable", "*", "DBExtCode = ?", {static_cast<int>(code)},
                      [&](CADORecordset& rs) {
                          result = VariantToString(rs.Collect("ExtName"));
                          return true;
                      }) == TableRead::NotOpen)
        return {};
    return Trim(result);
}

std::string GetHelpBookPath(std::int16_t code) {
    std::string path;
    if (ReadTableRows(nullptr, "DBExtNameTable", "*", "DBExtCode = ?", {static_cast<int>(code)},
                      [&](CADORecordset& rs) {
                          path = Trim(VariantToString(rs.Collect("HelpBookPath")));
                          return path.empty(); // stop at the first one that names a book
                      }) == TableRead::NotOpen)
        return {};
    // A code without a book gives the program folder alone.
    return GetExeDir() + (path.empty() ? "" : "/" + path);
}
