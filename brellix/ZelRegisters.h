#pragma once
// The register map of the ZEL series drives that brellix serves. Every register is 16 bits;
// 32-bit quantities are two consecutive registers, high word first. Addresses are the drives'.
#include <cstdint>

// Current-loop test: proportional and integral gain, run (1 start, 0 stop), test current in mA,
// and the sample FIFO (a block) of protocol versions below 300.
constexpr std::uint16_t ZEL_REG_CURRENT_KP = 0x00;
constexpr std::uint16_t ZEL_REG_CURRENT_KI = 0x01;
constexpr std::uint16_t ZEL_REG_CURRENT_RUN = 0x02;
constexpr std::uint16_t ZEL_REG_TEST_CURRENT = 0x04;
constexpr std::uint16_t ZEL_REG_CURRENT_FIFO = 0x05;
// Trapezoid run: 1 starts it, 0 stops it.
constexpr std::uint16_t ZEL_REG_TRAPEZOID_RUN = 0x09;
// Write 1: the drive stores its parameters; reads 0 when done.
constexpr std::uint16_t ZEL_REG_SAVE = 0x0C;
// Read: current alarm code (0 = none); a block of ZEL_ALARM_HISTORY_REGISTERS from here: the last
// alarm codes; write 0: clear the current alarm, write 1: clear the history.
constexpr std::uint16_t ZEL_REG_ALARM = 0x10;
constexpr std::uint16_t ZEL_ALARM_HISTORY_REGISTERS = 10;
// Write 1: start sampling, 0: stop; below protocol 300 also the sample FIFO read as a block.
constexpr std::uint16_t ZEL_REG_SAMPLING = 0x14;
// Trapezoid run settings: pause between moves (ms), speed (rpm), acceleration, travel,
// direction (0 or 1), repetitions, mode (0 one-way, 1 reciprocating).
constexpr std::uint16_t ZEL_REG_TRAP_INTERVAL = 0x15;
constexpr std::uint16_t ZEL_REG_TRAP_SPEED = 0x16;
constexpr std::uint16_t ZEL_REG_TRAP_ACCEL = 0x18;
constexpr std::uint16_t ZEL_REG_TRAP_TRAVEL = 0x19;
constexpr std::uint16_t ZEL_REG_TRAP_DIRECTION = 0x1A;
constexpr std::uint16_t ZEL_REG_TRAP_REPEAT = 0x1B;
constexpr std::uint16_t ZEL_REG_TRAP_MODE = 0x1C;
// 1: current-loop auto-tuning on, 0: off.
constexpr std::uint16_t ZEL_REG_CURRENT_AUTOTUNE = 0x40;
// Channel codes of sampling channels 1..ZEL_SCOPE_CHANNELS: channel k at ZEL_REG_SCOPE_CHANNEL + k - 1.
constexpr std::uint16_t ZEL_REG_SCOPE_CHANNEL = 0x41;
constexpr std::uint16_t ZEL_SCOPE_CHANNELS = 4;
// Number of sampling channels the drive offers (1..4).
constexpr std::uint16_t ZEL_REG_CHANNEL_COUNT = 0x45;
// Points per channel of the buffered sampling.
constexpr std::uint16_t ZEL_REG_SAMPLE_POINTS = 0x46;
// Protocol version of the drive (below 300 is taken as 200).
constexpr std::uint16_t ZEL_REG_PROTOCOL_VERSION = 0x47;
// Feature bits, see ZEL_FEATURE_*.
constexpr std::uint16_t ZEL_REG_FEATURE_MASK = 0x49;
constexpr std::uint16_t ZEL_FEATURE_SAMPLING = 0x0001; // triggered and buffered sampling
constexpr std::uint16_t ZEL_FEATURE_OBJECT_PAGE = 0x0002;
constexpr std::uint16_t ZEL_FEATURE_REGISTER_PAGE = 0x0004;
// Firmware version x 100.
constexpr std::uint16_t ZEL_REG_FIRMWARE_VERSION = 0x4A;
// Position command and position feedback, two 32-bit values (a block of ZEL_LIVE_POSITION_REGISTERS).
constexpr std::uint16_t ZEL_REG_LIVE_POSITIONS = 0xB7;
constexpr std::uint16_t ZEL_LIVE_POSITION_REGISTERS = 4;
// Sampling interval (in base periods from protocol 300 on), base period in microseconds,
// sampling state (ZEL_SAMPLE_STATE_READY = samples ready).
constexpr std::uint16_t ZEL_REG_SAMPLE_PERIOD = 0xD0;
constexpr std::uint16_t ZEL_REG_SAMPLE_BASE_PERIOD = 0xD1;
constexpr std::uint16_t ZEL_REG_SAMPLE_STATE = 0xDA;
constexpr std::int16_t ZEL_SAMPLE_STATE_READY = 2;
// Trigger source (a channel code, 0 = untriggered), mode (0 or 1), level (signed).
constexpr std::uint16_t ZEL_REG_TRIGGER_SOURCE = 0xF5;
constexpr std::uint16_t ZEL_REG_TRIGGER_MODE = 0xF6;
constexpr std::uint16_t ZEL_REG_TRIGGER_LEVEL = 0xF7;
// Motion state (ZEL_MOTION_STATE_FINISHED = motion finished).
constexpr std::uint16_t ZEL_REG_MOTION_STATE = 0xF8;
constexpr std::int16_t ZEL_MOTION_STATE_FINISHED = 2;
// Write 1: restore the factory parameters; reads 0 when done.
constexpr std::uint16_t ZEL_REG_FACTORY_RESET = 0xFA;
// Drive code, the drive's identity within the series; above 0 for a present drive.
constexpr std::uint16_t ZEL_REG_DRIVER_CODE = 0xFD;
// A parameter register whose bits 0, 1 and 2 hold three parameters.
constexpr std::uint16_t ZEL_REG_SHARED_BITS = 0xFF;
// Sample buffer of channel k (1..4) from protocol 300 on: ZEL_REG_SAMPLE_BUFFER +
// ZEL_SAMPLE_BUFFER_STRIDE * (k - 1), read in blocks of at most ZEL_SAMPLE_BUFFER_BLOCK registers.
constexpr std::uint16_t ZEL_REG_SAMPLE_BUFFER = 0x1000;
constexpr std::uint16_t ZEL_SAMPLE_BUFFER_STRIDE = 0x400;
constexpr std::uint16_t ZEL_SAMPLE_BUFFER_BLOCK = 50;
// Object access window of ZEL_OD_WINDOW_REGISTERS: +0 index, +1 subindex, +2 / +3 high / low word
// of the value to write; +4 / +5 index / subindex of the first read area, +6 / +7 high / low word
// of its value; +8..+11 likewise for the second read area.
constexpr std::uint16_t ZEL_REG_OD_WINDOW = 0xAF00;
constexpr std::uint16_t ZEL_OD_WINDOW_REGISTERS = 12;
// Write a drive register's address to ZEL_REG_PEEK_ADDRESS, then read its value at ZEL_REG_PEEK_VALUE.
constexpr std::uint16_t ZEL_REG_PEEK_ADDRESS = 0xB100;
constexpr std::uint16_t ZEL_REG_PEEK_VALUE = 0xB101;
