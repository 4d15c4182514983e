/*
 * Looks up motors in MotorTable and converts between a motor's number, its list text and its
 * parts. The three readers pass ReadTableRows a callback that copies column texts into a local
 * result, then hand the read's outcome to the caller through Tell, where a null pointer means it
 * is not wanted. SplitMotorItem turns an item of ReadMotorList into the number and model that
 * ReadMotorRatings takes.
 */
#include "core/MotorTable.h"

#include "core/TextFormat.h"

namespace {
void Tell(TableRead* outcome, TableRead read) {
    if (outcome)
        *outcome = read;
}
} // namespace

std::string MotorNumberText(int motorNumber) {
    return Format("0x%02X", static_cast<unsigned>(motorNumber) & 0xFFu);
}

MotorItem SplitMotorItem(const std::string& item) {
    // Only the first colon separates, so "0x05:A:B" gives "0x05" and "A:B".
    const std::size_t colon = item.find(':');
    if (colon == std::string::npos || colon == 0)
        return {};
    return {item.substr(0, colon), item.substr(colon + 1)};
}

std::string MotorItemText(const std::string& num, const std::string& model) {
    return num + ":" + model;
}

std::vector<std::string> ReadMotorList(HWND owner, TableRead* outcome) {
    std::vector<std::string> items;
    Tell(outcome, ReadTableRows(owner, "MotorTable", "NUM, MotorType", "", {}, [&](CADORecordset& rs) {
             items.push_back(
                 MotorItemText(VariantToString(rs.Collect("NUM")), VariantToString(rs.Collect("MotorType"))));
             return true;
         }));
    return items;
}

std::optional<std::string> FindMotorModel(HWND owner, int motorNumber, int encoderSelection,
                                          TableRead* outcome) {
    std::optional<std::string> model;
    // The values fill the ? marks in order: motor 0x105 with encoder selection 3 asks for NUM
    // "0x05" and EncoderResolution "3".
    const TableRead read = ReadTableRows(owner, "MotorTable", "*", "NUM = ? And EncoderResolution = ?",
                                         {MotorNumberText(motorNumber), std::to_string(encoderSelection)},
                                         [&](CADORecordset& rs) {
                                             model = VariantToString(rs.Collect("MotorType"));
                                             return true;
                                         });
    Tell(outcome, read);
    return model;
}

MotorRatings ReadMotorRatings(HWND owner, const std::string& num, const std::string& model,
                              TableRead* outcome) {
    MotorRatings ratings;
    // num is bound as passed, so it must already have the form that MotorNumberText gives.
    Tell(outcome, ReadTableRows(owner, "MotorTable", "*", "NUM = ? And MotorType = ?", {num, model},
                                [&](CADORecordset& rs) {
                                    // Filled apart and assigned at the end, so a Collect that
                                    // throws part way leaves ratings as the previous row, if there
                                    // was one, had set it.
                                    MotorRatings row;
                                    row.found = true;
                                    row.ratedPower = VariantToString(rs.Collect("RatedPower"));
                                    row.ratedCurrent = VariantToString(rs.Collect("RatedCurrent"));
                                    row.ratedSpeed = VariantToString(rs.Collect("RatedSpeed"));
                                    row.rotorInertia = VariantToString(rs.Collect("RotorInertia"));
                                    row.encoderResolution = VariantToString(rs.Collect("EncoderResolution"));
                                    ratings = row;
                                    return true;
                                }));
    return ratings;
}
