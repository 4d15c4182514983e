#pragma once
// The drive's PR (internal position path) area: 512 16-bit registers from 0xA000, with a
// maximum, minimum, default and attribute plane beside every register. Every value of the area
// is 32 bits in a register pair, high word at the even register; a value is named by the pair's
// odd register (Pr8.NN = 0xA001 + 2*NN, Pr9.NN = 0xA101 + 2*NN).
#include <cstdint>

constexpr std::uint16_t REG_PR_AREA = 0xA000;      // first register of the area
constexpr std::uint16_t REG_PR_AREA_LAST = 0xA1FF; // last register of the area
constexpr int PR_AREA_REGISTERS = 512;

// The planes: the drive offers the plane word for value register r at r + offset (read only).
enum PrPlane : int { PR_PLANE_VALUE = 0, PR_PLANE_MAX, PR_PLANE_MIN, PR_PLANE_DEFAULT, PR_PLANE_ATTRIBUTE };
constexpr int PR_PLANES = 5;
constexpr std::uint16_t PR_PLANE_OFFSETS[PR_PLANES] = {0x000, 0x200, 0x400, 0x600, 0x800};

// The area moves in 11 blocks of one transaction each: ten of 50 registers, the last of 12.
constexpr int PR_BLOCKS = 11;
constexpr int PR_BLOCK_REGISTERS = 50;
constexpr std::uint16_t PrBlockFirst(int block) {
    return static_cast<std::uint16_t>(REG_PR_AREA + PR_BLOCK_REGISTERS * block);
}
constexpr int PrBlockRegisters(int block) {
    return PR_BLOCK_REGISTERS * (block + 1) > PR_AREA_REGISTERS
               ? PR_AREA_REGISTERS - PR_BLOCK_REGISTERS * block
               : PR_BLOCK_REGISTERS;
}
// The block that holds register `reg` of the area (a pair never straddles two blocks).
constexpr int PrBlockOf(unsigned reg) {
    return static_cast<int>((reg - REG_PR_AREA) / PR_BLOCK_REGISTERS);
}

// Control values (32-bit pairs, named by their odd register).
constexpr std::uint16_t REG_PR_CONTROL = 0xA001;           // Pr8.00, bits below
constexpr std::uint16_t REG_PR_PATH_COUNT = 0xA003;        // Pr8.01, paths in the path table
constexpr std::uint16_t REG_PR_TRIGGER = 0xA005;           // Pr8.02, motion command, written only
constexpr std::uint16_t REG_PR_SOFT_LIMIT_POS = 0xA00F;    // Pr8.07, signed, pulses
constexpr std::uint16_t REG_PR_SOFT_LIMIT_NEG = 0xA013;    // Pr8.09, signed, pulses
constexpr std::uint16_t REG_PR_HOMING_MODE = 0xA015;       // Pr8.10, bits below
constexpr std::uint16_t REG_PR_HOMING_ORIGIN = 0xA019;     // Pr8.12, signed, pulses
constexpr std::uint16_t REG_PR_HOMING_TARGET = 0xA01D;     // Pr8.14, signed, pulses
constexpr std::uint16_t REG_PR_HOMING_HIGH_SPEED = 0xA01F; // Pr8.15, rpm
constexpr std::uint16_t REG_PR_HOMING_LOW_SPEED = 0xA021;  // Pr8.16, rpm
constexpr std::uint16_t REG_PR_HOMING_ACC = 0xA023;        // Pr8.17, ms/Krpm
constexpr std::uint16_t REG_PR_HOMING_DEC = 0xA025;        // Pr8.18, ms/Krpm
constexpr std::uint16_t REG_PR_LIMIT_STOP_TIME = 0xA02D;   // Pr8.22, ms/Krpm
constexpr std::uint16_t REG_PR_STOP_TIME = 0xA02F;         // Pr8.23, ms/Krpm

// The status block, read as one block of 12 registers (Pr8.43..Pr8.48): command position,
// (unused), motor position, input pin bits, output pin bits, (unused).
constexpr std::uint16_t REG_PR_STATUS = 0xA056;
constexpr int PR_STATUS_REGISTERS = 12;
constexpr int PR_STATUS_COMMAND_POSITION = 0; // 32-bit value index within the block
constexpr int PR_STATUS_MOTOR_POSITION = 2;
constexpr int PR_STATUS_INPUTS = 3;
constexpr int PR_STATUS_OUTPUTS = 4;

// Bits of REG_PR_CONTROL.
constexpr std::uint32_t PR_CONTROL_BOTH_EDGES = 0x0001; // a path triggers on both edges
constexpr std::uint32_t PR_CONTROL_SOFT_LIMIT = 0x0002; // software limit on
constexpr std::uint32_t PR_CONTROL_HOMING_AT_POWER_UP = 0x0004;
constexpr std::uint32_t PR_CONTROL_ABS_POSITION_MEMORY = 0x0008;

// Fields of REG_PR_HOMING_MODE.
constexpr std::uint32_t PR_HOMING_FORWARD = 0x0001;        // direction forward (0: reverse)
constexpr std::uint32_t PR_HOMING_MOVE_TO_TARGET = 0x0002; // after homing move to REG_PR_HOMING_TARGET
constexpr std::uint32_t PR_HOMING_METHOD_MASK = 0x00FC;    // bits 2-7: method
constexpr int PR_HOMING_METHOD_SHIFT = 2;
constexpr int PR_HOMING_METHODS = 9;                // methods 0..8 are offered
constexpr std::uint32_t PR_HOMING_Z_PULSE = 0x0100; // homing with the encoder's Z pulse

// Commands written to REG_PR_TRIGGER.
constexpr std::uint16_t PR_TRIGGER_PATH = 0x10; // + n runs path n (0..15)
constexpr std::uint16_t PR_TRIGGER_HOMING = 0x20;
constexpr std::uint16_t PR_TRIGGER_SET_ZERO = 0x21;
constexpr std::uint16_t PR_TRIGGER_ESTOP = 0x40;

// The path table: 16 path records of 16 registers (eight 32-bit values) from 0xA100, and one
// byte-wide value per path (Pr8.48 + n).
constexpr int PR_PATHS = 16;
constexpr int PR_PATH_REGISTERS = 16;
constexpr std::uint16_t REG_PR_PATH = 0xA100;
// The odd register of value `value` (0..7) of path `path`.
constexpr std::uint16_t PrPathRegister(int path, int value) {
    return static_cast<std::uint16_t>(REG_PR_PATH + PR_PATH_REGISTERS * path + 2 * value + 1);
}
// The odd register of path `path`'s byte-wide value.
constexpr std::uint16_t PrPathByteRegister(int path) {
    return static_cast<std::uint16_t>(0xA061 + 2 * path);
}
// Values of a path record.
enum PrPathValue : int {
    PR_PATH_MODE = 0,      // PR_MODE_WORD
    PR_PATH_RESERVED1 = 1, // not used by the pages (written 0)
    PR_PATH_POSITION = 2,  // signed, pulses
    PR_PATH_SPEED = 3,     // rpm, signed
    PR_PATH_ACC = 4,       // ms/Krpm
    PR_PATH_DEC = 5,       // ms/Krpm
    PR_PATH_DELAY = 6,     // ms after the path
    PR_PATH_RESERVED7 = 7, // not used by the pages (written 0)
};
constexpr int PR_PATH_VALUES = 8;

// PR_MODE_WORD: the mode word of a path (low 16 bits significant; the rest is sign extension).
constexpr std::uint32_t PR_MODE_TYPE_MASK = 0x000F; // bits 0-3
constexpr int PR_MODE_TYPE_NONE = 0;                // the path ends the programme
constexpr int PR_MODE_TYPE_POSITION = 1;
constexpr int PR_MODE_TYPE_VELOCITY = 2;
constexpr int PR_MODE_TYPE_HOMING = 3;                 // types 4..15 carry no type
constexpr std::uint32_t PR_MODE_INTERRUPT = 0x0010;    // may interrupt the running path
constexpr std::uint32_t PR_MODE_OVERLAP = 0x0020;      // with PR_MODE_JUMP: continuous (CJ), else single (SJ)
constexpr std::uint32_t PR_MODE_COMMAND_MASK = 0x00C0; // bits 6-7
constexpr int PR_MODE_COMMAND_SHIFT = 6;
constexpr int PR_MODE_COMMAND_ABS = 0;                     // absolute
constexpr int PR_MODE_COMMAND_INC = 1;                     // relative to the command
constexpr int PR_MODE_COMMAND_REL = 2;                     // relative to the motor
constexpr int PR_MODE_COMMAND_CAP = 3;                     // relative to a captured reference
constexpr std::uint32_t PR_MODE_JUMP_TARGET_MASK = 0x3F00; // bits 8-13: path jumped to
constexpr int PR_MODE_JUMP_TARGET_SHIFT = 8;
constexpr std::uint32_t PR_MODE_JUMP = 0x4000; // jump to the target when the path is done
