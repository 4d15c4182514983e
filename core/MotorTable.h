#pragma once
// The motor list of the database (MotorTable + language suffix): one row per motor model with its
// number (NUM, "0x" and two upper-case hexadecimal digits: Pr7.15), the encoder selection it goes
// with (EncoderResolution, the decimal text of Pr7.16), its model name (MotorType) and its rated
// values. Every lookup binds its values; models match exactly (case-sensitive), the last matching
// row wins and only the low byte of a motor number looks a motor up.
#include "core/TableRows.h"
#include "platform/Types.h"

#include <optional>
#include <string>
#include <vector>

// "0x" and the low byte of the motor number in two upper-case hexadecimal digits: 5 "0x05",
// 0x105 "0x05", -1 "0xFF".
std::string MotorNumberText(int motorNumber);

// A list item "NUM:MotorType", split at its first ':'; both parts empty when the item holds no ':'
// or begins with it.
struct MotorItem {
    std::string num;
    std::string model;
    bool IsMotor() const { return !num.empty(); }
};
MotorItem SplitMotorItem(const std::string& item);
std::string MotorItemText(const std::string& num, const std::string& model);

// The items of the motor list, one per row in the table's order. After a failure (with its box)
// the items read so far.
std::vector<std::string> ReadMotorList(HWND owner, TableRead* outcome = nullptr);

// The model name of the last row with this motor number (low byte) and encoder selection; none
// when no row matches or the result did not open.
std::optional<std::string> FindMotorModel(HWND owner, int motorNumber, int encoderSelection,
                                          TableRead* outcome = nullptr);

// The rated values of a motor as the table holds them, each as its text.
struct MotorRatings {
    bool found = false; // a row matched (the values are those of the last one)
    std::string ratedPower, ratedCurrent, ratedSpeed, rotorInertia, encoderResolution;
};
MotorRatings ReadMotorRatings(HWND owner, const std::string& num, const std::string& model,
                              TableRead* outcome = nullptr);
