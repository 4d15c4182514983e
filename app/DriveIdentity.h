#pragma once
// What identifies a connected drive: its identification text, and the database lookups that
// follow from its motor and its database-extension code.
#include "core/DriveRegisters.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// Model and variant from the identification text: fields separated by '_'; the model is the
// second field, the variant the third when there are four or more fields.
struct DriveIdText {
    std::string model;
    std::string variant;
    // The model as shown: the model, and "_" + variant when there is one.
    std::string Shown() const { return variant.empty() ? model : model + "_" + variant; }
};
DriveIdText ParseDriveIdText(const unsigned char* bytes, std::size_t length);

// MotorTable's MotorType for the motor number (low 8 bits) and encoder resolution; "Unknown Type"
// when no row matches, empty when the query failed (after its message).
std::string GetMotorTypeName(int motorNumber, int encoderResolution);
// DBExtNameTable's ExtName of the code, blanks trimmed; empty when none.
std::string GetParamTableExtName(std::int16_t code);
// The program folder followed by the first non-empty HelpBookPath of the code.
std::string GetHelpBookPath(std::int16_t code);

// What tells one drive from another: its identification text, its drive type and the code that
// selects its database tables.
struct DriveIdentityKey {
    std::array<unsigned char, 2 * REG_ID_TEXT_REGISTERS> text{};
    std::int16_t driveType = -1; // -1 after a failed read
    std::int16_t dbExtCode = -1; // -1 after a failed read

    bool operator==(const DriveIdentityKey&) const = default;
    DriveIdText IdText() const { return ParseDriveIdText(text.data(), text.size()); }
};

// Reads the drive's identity through the arbiter: the identification block, then the drive type
// and the database-extension code. None when the identification block could not be read (the two
// registers are not read then); a failed read of either register keeps its -1.
std::optional<DriveIdentityKey> ReadDriveIdentityKey();

// The identity of the drive of the connection, kept at its identification. UI thread only.
extern DriveIdentityKey g_ConnectedDrive;

// Whether the drive that answers now is the drive of the connection: the same one, another one, or
// unknown while a read of its identity failed (a register that reads -1 where the connected drive
// gave a value proves nothing).
enum class DriveMatch { Same, Other, Unknown };
DriveMatch MatchConnectedDrive(const std::optional<DriveIdentityKey>& found);
