/*
 * Maps a control mode, and for some modes a register value, to the texts and the page the wizard
 * shows. A caller gets the register from GuideCommandModeAddress, reads it, and passes the value
 * to GuideCommandModeTextId. The two switches must cover the same modes, or a value would be read
 * without a text to show for it.
 */
#include "params/GuideSummary.h"

#include "core/LanguageManager.h"
#include "params/ControlModeList.h"

namespace {

constexpr int TEXT_PULSE_DIRECTION = 43700, TEXT_PULSE_CW_CCW = 43701, TEXT_PULSE_AB_PHASE = 43702;
constexpr int TEXT_UNKNOWN_COMMAND = 43704;
constexpr int TEXT_SPEED_SOURCE_FIRST = 95020; // Pr3.00 = 0 .. 3
constexpr int TEXT_TORQUE_ANALOG = 42400, TEXT_TORQUE_INTERNAL = 42401;

} // namespace

int GuideCommandModeTextId(int mode, int value) {
    switch (mode) {
    case CONTROL_MODE_POSITION:
        switch (value) {
        case 0:
        case 3:
            return TEXT_PULSE_DIRECTION;
        case 1:
            return TEXT_PULSE_CW_CCW;
        case 2:
            return TEXT_PULSE_AB_PHASE;
        default:
            return TEXT_UNKNOWN_COMMAND;
        }
    case CONTROL_MODE_SPEED:
        // The four texts follow each other, so a value of 2 gives 95022; a failed read's -1 gets
        // the unknown text.
        return value >= 0 && value <= 3 ? TEXT_SPEED_SOURCE_FIRST + value : TEXT_UNKNOWN_COMMAND;
    case CONTROL_MODE_TORQUE:
        return value == 0 ? TEXT_TORQUE_ANALOG : value == 2 ? TEXT_TORQUE_INTERNAL : TEXT_UNKNOWN_COMMAND;
    default:
        // 0 means that the mode has no such line, unlike an unknown value in a mode that has one.
        return 0;
    }
}

unsigned short GuideCommandModeAddress(int mode) {
    switch (mode) {
    case CONTROL_MODE_POSITION:
        return PARAM_ADDRESS_RULE(0, 7);
    case CONTROL_MODE_SPEED:
        return PARAM_ADDRESS_RULE(3, 0);
    case CONTROL_MODE_TORQUE:
        return PARAM_ADDRESS_RULE(3, 17);
    default:
        return 0;
    }
}

std::string GuideControlModeName(int mode) {
    switch (mode) {
    case CONTROL_MODE_POSITION:
    case CONTROL_MODE_SPEED:
    case CONTROL_MODE_TORQUE:
    case CONTROL_MODE_PR:
    case CONTROL_MODE_CAN:
    case CONTROL_MODE_ETHERCAT:
        return GetLangText(TEXT_CONTROL_MODE_FIRST + mode);
    default:
        return "Unknown Mode";
    }
}

GuideCommandPage GuideCommandPageFor(int mode) {
    switch (mode) {
    case CONTROL_MODE_SPEED:
        return GuideCommandPage::Speed;
    case CONTROL_MODE_TORQUE:
        return GuideCommandPage::Torque;
    case CONTROL_MODE_ETHERCAT:
        return GuideCommandPage::EtherCAT;
    case CONTROL_MODE_CAN:
        return GuideCommandPage::CANopen;
    default:
        // Position mode, PR mode and no selection (-1) all end here.
        return GuideCommandPage::Position;
    }
}
