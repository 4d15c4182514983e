#pragma once
// What identifies a connected drive: its identification text, and the database lookups that
// follow from its motor and its database-extension code.
#include <cstdint>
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
