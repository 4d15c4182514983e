#pragma once
// The drive registers that several parts of the program share, the operation codes of the
// command register and the parameter planes. Addresses, widths and codes are the drives'.
#include <cstdint>

// Drive-side command: an operation code written here (16 bits).
constexpr std::uint16_t REG_COMMAND = 0x7200;
// Writing the reset guard value here makes the drive reset itself (16 bits).
constexpr std::uint16_t REG_SOFTWARE_RESET = 0x7201;
constexpr std::uint16_t SOFTWARE_RESET_GUARD = 0x55AA;
// Progress 0..100 of the running save or restore; 100 or more = done (16 bits, signed).
constexpr std::uint16_t REG_COMMAND_PROGRESS = 0x70FE;
// Status bits (16 bits), see STATUS_*.
constexpr std::uint16_t REG_STATUS_WORD = 0x9E14;
// Current alarm code, 0 = none; low 12 bits = alarm number (32 bits).
constexpr std::uint16_t REG_ALARM_CODE = 0x6FE9;
// Identification text: a block of 25 registers (50 bytes), fields separated by '_'.
constexpr std::uint16_t REG_ID_TEXT = 0xFFFF;
constexpr std::uint16_t REG_ID_TEXT_REGISTERS = 25;
// Drive type code; 0x0000..0x7000 by 0x1000 name the series (16 bits).
constexpr std::uint16_t REG_DRIVE_TYPE = 0xFFFE;
// Software version x 100; neither 0 nor -1 answers the connection probe (16 bits, signed).
constexpr std::uint16_t REG_SOFTWARE_VERSION = 0xFFFA;
// Selects the drive's table-name extension and help book (16 bits).
constexpr std::uint16_t REG_DB_EXT_CODE = 0xFFF7;
// Bit k set = control mode k supported (32 bits).
constexpr std::uint16_t REG_MODE_MASK = 0xFFF1;
// Neither 0 nor -1 = the drive offers PR path programming (16 bits).
constexpr std::uint16_t REG_PR_PRESENT = 0xFFE9;
// Neither 0 nor -1 = the drive has a CANopen / EtherCAT object dictionary (16 bits).
constexpr std::uint16_t REG_OD_PRESENT = 0xFFC3;
// Feature bits (16 bits), see FEATURE_*.
constexpr std::uint16_t REG_FEATURE_FLAGS = 0xFF10;
// Low byte = number of input pins, high byte = number of output pins (16 bits).
constexpr std::uint16_t REG_IO_COUNT = 0xFF01;
// Maps of the input and output pin functions the drive supports: 6 registers each, bit b of
// register k = function index 16·k + b (a place in the function list, not a function code).
constexpr std::uint16_t REG_IO_INPUT_FUNCTIONS = 0xFF02;
constexpr std::uint16_t REG_IO_OUTPUT_FUNCTIONS = 0xFF08;
constexpr std::uint16_t IO_FUNCTION_MAP_REGISTERS = 6;
// Present states of the digital pins, bit i = pin i of the drive type's pin list, 1 = on (32 bits).
constexpr std::uint16_t REG_IO_INPUT_STATE = 0x71AD;
constexpr std::uint16_t REG_IO_OUTPUT_STATE = 0x71AF;
// Forced pin states, bit i = pin i: the whole word is forced (32 bits, written).
constexpr std::uint16_t REG_IO_INPUT_FORCE = 0x7205;
constexpr std::uint16_t REG_IO_OUTPUT_FORCE = 0x7207;

// Alarms: the code of history slot k (0..9) at REG_ALARM_HISTORY + 2k (32 bits); the slot whose
// snapshot the drive presents (16 bits, written); the snapshot, 19 signed 32-bit values recorded at
// that slot's alarm (a block of 38 registers); the motor-side alarm code (32 bits).
constexpr std::uint16_t REG_ALARM_HISTORY = 0x6FEA;
constexpr int ALARM_HISTORY_SLOTS = 10;
constexpr std::uint16_t REG_ALARM_SNAPSHOT_SELECT = 0x7203;
constexpr std::uint16_t REG_ALARM_SNAPSHOT = 0x7000;
constexpr int ALARM_SNAPSHOT_VALUES = 19;
constexpr std::uint16_t REG_MOTOR_ALARM_CODE = 0x70FD;
// The monitor block: 128 signed 32-bit values, value k at REG_MONITOR_BLOCK + 2k (high word
// first); value 86 holds the input pin states, 87 the output pin states.
constexpr std::uint16_t REG_MONITOR_BLOCK = 0x7100;
constexpr int MONITOR_VALUES = 128;
// The monitor address (32 bits, written; high word at this register).
constexpr std::uint16_t REG_MONITOR_ADDRESS = 0x7216;

// Object and register tools. Objects by key, key = (index << 16) | subindex (32 bits each): the
// key of the object to write and its value; the keys of two objects to read and their values, read
// after the key was written.
constexpr std::uint16_t REG_OD_WRITE_KEY = 0x7209;
constexpr std::uint16_t REG_OD_WRITE_VALUE = 0x720B;
constexpr std::uint16_t REG_OD_READ1_KEY = 0x720D;
constexpr std::uint16_t REG_OD_READ1_VALUE = 0x720F;
constexpr std::uint16_t REG_OD_READ2_KEY = 0x7211;
constexpr std::uint16_t REG_OD_READ2_VALUE = 0x7213;
// Peek: the address of a register (16 bits, written), then its content (16 bits, read).
constexpr std::uint16_t REG_PEEK_ADDRESS = 0x7214;
constexpr std::uint16_t REG_PEEK_VALUE = 0x7215;
// Memory: a 32-bit address (the pair of REG_MONITOR_ADDRESS, named by its low word), the number
// of bytes 1..4 (16 bits, written), then the bytes read (32 bits).
constexpr std::uint16_t REG_RAM_ADDRESS = 0x7217;
constexpr std::uint16_t REG_RAM_LENGTH = 0x721A;
constexpr std::uint16_t REG_RAM_VALUE = 0x7219;

// Fieldbus object registers of the limits (32 bits each, signed): the position limits (607D
// sub-indices 1 and 2), the maximum torque (6072, 0.1 %), the maximum motor speed (6080, rpm) and
// the two torque limits that Pr5.21 = 2 selects (0.1 %).
constexpr std::uint16_t REG_OBJ_POSITIVE_LIMIT = 0xB32F;
constexpr std::uint16_t REG_OBJ_NEGATIVE_LIMIT = 0xB331;
constexpr std::uint16_t REG_OBJ_MAX_TORQUE = 0xB313;
constexpr std::uint16_t REG_OBJ_MAX_MOTOR_SPEED = 0xB337;
constexpr std::uint16_t REG_OBJ_TORQUE_LIMIT1 = 0xB3B1;
constexpr std::uint16_t REG_OBJ_TORQUE_LIMIT2 = 0xB3B3;

// Bits of REG_STATUS_WORD.
constexpr std::uint16_t STATUS_ACTION_COMPLETE = 0x0001; // the awaited drive action is complete
constexpr std::uint16_t STATUS_SERVO_ENABLED = 0x0002;
constexpr std::uint16_t STATUS_TEST_BLOCKED_A = 0x0100; // test mode cannot be entered
constexpr std::uint16_t STATUS_TEST_MODE = 0x0200;      // test mode active
constexpr std::uint16_t STATUS_TEST_BLOCKED_B = 0x0800; // test mode cannot be entered
constexpr std::uint16_t STATUS_TEST_BLOCKED_C = 0x1000; // test mode cannot be entered

// Bits of REG_FEATURE_FLAGS.
constexpr std::uint16_t FEATURE_PARAMETER_BLOCKS = 0x0001; // parameter area and planes readable in blocks
constexpr std::uint16_t FEATURE_OBJECT_BLOCK = 0x0004;     // the object block from 0xAF00 is present

// Operation codes for REG_COMMAND: the high byte selects the group, the low byte holds area bits
// that may be combined within a group.
constexpr std::uint16_t CMD_SAVE_COMM_OBJECTS = 0x1101;
constexpr std::uint16_t CMD_SAVE_CIA402_OBJECTS = 0x1102;
constexpr std::uint16_t CMD_SAVE_PARAMETERS = 0x1104;
constexpr std::uint16_t CMD_SAVE_ALL_PARAMETERS = 0x1106; // CIA402 objects and parameters
constexpr std::uint16_t CMD_SAVE_PR = 0x1120;
constexpr std::uint16_t CMD_RESTORE_COMM_OBJECTS = 0x1201;
constexpr std::uint16_t CMD_RESTORE_CIA402_OBJECTS = 0x1202;
constexpr std::uint16_t CMD_RESTORE_PARAMETERS = 0x1204;
constexpr std::uint16_t CMD_RESTORE_MOTOR_PARAMETERS = 0x1208;
constexpr std::uint16_t CMD_RESTORE_PR = 0x1210;
constexpr std::uint16_t CMD_CLEAR_ENABLE_MASK = 0x1220;
constexpr std::uint16_t CMD_CLEAR_CURRENT_ALARM = 0x2101;
constexpr std::uint16_t CMD_CLEAR_ALARM_HISTORY = 0x2102;
constexpr std::uint16_t CMD_MASK_EXTERNAL_ENABLE = 0x2104;

// Groups of operation codes.
constexpr std::uint16_t CMD_GROUP_SAVE = 0x1100;
constexpr std::uint16_t CMD_GROUP_RESTORE = 0x1200;
constexpr std::uint16_t CMD_GROUP_ALARM = 0x2100;
constexpr std::uint16_t CMD_GROUP_MASK = 0xFF00;

// The parameter area: 512 parameters of 32 bits in registers 0x0000..0x03FF.
constexpr std::uint16_t PARAMETER_AREA_FIRST = 0x0000;
constexpr std::uint16_t PARAMETER_AREA_LAST = 0x03FF;
constexpr int PARAMETER_COUNT = 512;

// Planes of every register of the parameter area, at these offsets from the value register.
enum ParameterPlane : std::uint16_t {
    PLANE_VALUE = 0x0000,
    PLANE_MAXIMUM = 0x0400,
    PLANE_MINIMUM = 0x0800,
    PLANE_DEFAULT = 0x0C00,
    PLANE_ATTRIBUTE = 0x1000,
};
constexpr std::uint16_t REG_PLANE_OFFSETS[] = {PLANE_VALUE, PLANE_MAXIMUM, PLANE_MINIMUM, PLANE_DEFAULT,
                                               PLANE_ATTRIBUTE};

// Drive type codes (REG_DRIVE_TYPE) of the series.
constexpr std::int16_t DRIVE_TYPE_PQV = 0x0000;
constexpr std::int16_t DRIVE_TYPE_PQW = 0x1000;
constexpr std::int16_t DRIVE_TYPE_NRT = 0x2000;
constexpr std::int16_t DRIVE_TYPE_ZEL = 0x3000;
constexpr std::int16_t DRIVE_TYPE_XK = 0x4000;
constexpr std::int16_t DRIVE_TYPE_NRF = 0x5000;
constexpr std::int16_t DRIVE_TYPE_YB = 0x6000;
constexpr std::int16_t DRIVE_TYPE_NRG = 0x7000;

// Objects of the fieldbus object area that the settings pages read and write like parameters
// (32 bits each, named by their odd low-word register).
// Direction of motion under EtherCAT control (607E): bit 7 position, bit 6 speed, bit 5 torque
// mode; a set bit reverses the direction of motion.
constexpr std::uint16_t REG_OBJ_MOTION_POLARITY = 0xB333;
// Electronic gear under EtherCAT control: command units per motor revolution, and the gear ratio
// as motor revolutions over shaft revolutions.
constexpr std::uint16_t REG_OBJ_GEAR_NUMERATOR = 0xB357;
constexpr std::uint16_t REG_OBJ_GEAR_DENOMINATOR = 0xB359;
constexpr std::uint16_t REG_OBJ_GEAR_PULSES = 0xB35D;

// --- Object dictionary ---
// Version of the drive's object dictionary x 100 (16 bits, signed).
constexpr std::uint16_t REG_OD_VERSION = 0xFFC4;
// Selects the extension of the object table's name (DBExtNameTable, 16 bits).
constexpr std::uint16_t REG_OD_DB_EXT_CODE = 0xFFC5;
// EtherCAT state machine state: 1 Init, 2 Pre-OP, 3 Boot, 4 Safe-OP, 8 OP (16 bits, signed).
constexpr std::uint16_t REG_ESM_STATE = 0xFFC6;
// CiA 402 power drive system state, 0 Start .. 8 Fault (16 bits, signed).
constexpr std::uint16_t REG_PDS_STATE = 0xFFC7;
// The objects: 32-bit values, object n of a block at its base + 2n, high word first. The first
// block is the parameter area (values at 0x0000, limits and attributes in its planes); the two
// windows above it hold the fieldbus objects.
constexpr std::uint16_t OD_WINDOW_A = 0xAF00;           // 424 objects, up to 0xB24F
constexpr std::uint16_t OD_WINDOW_B = 0xB250;           // 191 objects, up to 0xB3CD
constexpr std::uint16_t OD_WINDOW_B_MAX = 0xB3CE;       // maxima of window B
constexpr std::uint16_t OD_WINDOW_B_MIN = 0xB54C;       // minima of window B
constexpr std::uint16_t OD_WINDOW_B_DEFAULT = 0xB6CA;   // default values of window B
constexpr std::uint16_t OD_WINDOW_A_ATTRIBUTE = 0xB848; // attribute words of window A
constexpr std::uint16_t OD_WINDOW_B_ATTRIBUTE = 0xBB98; // attribute words of window B
constexpr int OD_FIRST_BLOCK_OBJECTS = 512;
constexpr int OD_WINDOW_A_OBJECTS = 424;
constexpr int OD_WINDOW_B_OBJECTS = 191;
// REG_FEATURE_FLAGS bit 2 as the object dictionary reads it: window B's limit and default planes
// are present (bit 0: the first block's limit and attribute planes).
constexpr std::uint16_t FEATURE_OD_WINDOW_B_PLANES = 0x0004;
// Test mode: the PC switches the drive's servo on, jogs it and runs it back and forth between two
// positions (test run and inertia identification). Positions in 1/10000 revolution.
constexpr std::uint16_t REG_TEST_COMMAND = 0x9E09; // 16 bits, written: TEST_*
constexpr std::uint16_t TEST_ENTER = 0x1A1A;       // enter test mode, servo on
constexpr std::uint16_t TEST_LEAVE = 0x0A0A;       // leave it, servo off
constexpr std::uint16_t TEST_JOG_CCW = 0x2A2A;     // one jog command, repeated while held
constexpr std::uint16_t TEST_JOG_CW = 0x4A4A;
constexpr std::uint16_t REG_TEST_RUN = 0x9E0A; // 16 bits, written: TEST_RUN_*
constexpr std::uint16_t TEST_RUN_START = 0x3A3A;
constexpr std::uint16_t TEST_RUN_STOP = 0x5A5A;
constexpr std::uint16_t REG_TEST_POSITION1 = 0x9E0D; // 32 bits, read and written
constexpr std::uint16_t REG_TEST_POSITION2 = 0x9E0F; // 32 bits, read and written
constexpr std::uint16_t REG_TEST_POSITION = 0x9E11;  // 32 bits, read: the motor's position
constexpr int TEST_POSITION_SCALE = 10000;           // register units per revolution
// The load inertia ratio the drive measures during an identification run (32 bits, read).
constexpr std::uint16_t REG_LIVE_INERTIA_RATIO = 0x7115;
