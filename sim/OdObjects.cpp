/*
 * Simulates the object dictionary of a servo drive on top of the register space, together with its
 * two state machines. A fixed table describes the objects of two register windows; the constructor
 * lays out their pairs, attributes, limits and defaults, and lookups translate between object
 * index and register. Values live in the registers and not in the objects. A write is first judged
 * by AcceptsWrite; AfterWrite then reads the Controlword and moves the drive state, which updates
 * the state register and the Statusword together. BeforeRead refreshes the other state, which
 * advances with time. The lock guards both states and the saved values.
 */
#include "sim/OdObjects.h"

#include <algorithm>
#include <climits>

namespace sim {

namespace {
// Attribute words: listed (0x40), hexadecimal (0x1), four characters (0x800), read-only (0x1000)
// or read and write (0x3000), mappable to receive (0x10000) or transmit (0x20000) PDOs.
constexpr std::uint32_t L = 0x40, H = 0x1, S = 0x800, RO = 0x1000, RW = 0x3000, RP = 0x10000, TP = 0x20000;
// The table's limits are signed 32-bit numbers, so the UINT32 objects also end at I32MAX at the
// latest.
constexpr std::int32_t I32MIN = INT32_MIN, I32MAX = INT32_MAX;

// Four characters, the first in the low byte.
constexpr std::int32_t Text4(const char (&t)[5]) {
    // The parameter type accepts only literals of exactly four characters plus the terminator.
    // Going through unsigned char keeps a character above 0x7F from spreading its sign into the
    // higher bytes. "1.23" becomes 0x33322E31.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<unsigned char>(t[0])) |
                                     static_cast<std::uint32_t>(static_cast<unsigned char>(t[1])) << 8 |
                                     static_cast<std::uint32_t>(static_cast<unsigned char>(t[2])) << 16 |
                                     static_cast<std::uint32_t>(static_cast<unsigned char>(t[3])) << 24);
}

// Describes one object of window A. The position is a slot of two registers, whatever the length
// of the data type, so a one-byte object also fills a whole pair. Two objects of a window must not
// share a slot, and nothing here checks that.
OdObject A(int pos, std::uint16_t index, std::uint16_t sub, const char* name, const char* objType,
           const char* dataType, int length, std::uint32_t attr, std::int32_t min, std::int32_t max,
           std::int32_t def, const char* units = "") {
    OdObject o;
    o.index = index;
    o.sub = sub;
    o.name = name;
    o.objectType = objType;
    o.dataType = dataType;
    o.length = length;
    o.block = OdBlock::WindowA;
    o.position = pos;
    o.attribute = attr;
    o.minimum = min;
    o.maximum = max;
    o.defaultValue = def;
    o.units = units;
    return o;
}

// Window B counts its slots from 0 again, so the same position in A and B means different
// registers.
OdObject B(int pos, std::uint16_t index, std::uint16_t sub, const char* name, const char* objType,
           const char* dataType, int length, std::uint32_t attr, std::int32_t min, std::int32_t max,
           std::int32_t def, const char* units = "") {
    OdObject o = A(pos, index, sub, name, objType, dataType, length, attr, min, max, def, units);
    o.block = OdBlock::WindowB;
    return o;
}

// A PDO mapping object: entry count, then eight mapped objects.
void Mapping(std::vector<OdObject>& v, int pos, std::uint16_t index, const char* name,
             const std::int32_t (&entries)[8], int count) {
    // One mapping takes nine slots: pos for the count and pos + 1 to pos + 8 for the entries. A
    // mapping placed at 10 therefore ends at 18, and the next one starts at 19. Entries beyond the
    // count are still created, with the value 0 as the callers pass it.
    v.push_back(A(pos, index, 0, name, "RECORD", "UINT8", 1, L | RW, 0, 8, count));
    static const char* const kEntry[8] = {"Mapped object 1", "Mapped object 2", "Mapped object 3",
                                          "Mapped object 4", "Mapped object 5", "Mapped object 6",
                                          "Mapped object 7", "Mapped object 8"};
    // Subindex 0 is the count, so entry i gets subindex i + 1. An entry packs index, subindex and
    // length in bits: 0x607A0020 is object 607A, subindex 0, 32 bits.
    for (int i = 0; i < 8; ++i)
        v.push_back(A(pos + 1 + i, index, static_cast<std::uint16_t>(i + 1), kEntry[i], "RECORD",
                      "PDO Mapping", 4, L | RW | H, 0, I32MAX, entries[i]));
}

// Builds the table once for WindowObjects. The slot numbers are written by hand and fix the
// register of each object, so inserting an object in the middle and renumbering the rest would
// move registers a master already uses. AfterWrite and SetPdsLocked also contain the slots 64 and
// 65 as plain numbers.
std::vector<OdObject> MakeWindowObjects() {
    std::vector<OdObject> v;
    // Window A: communication objects, then the process objects of the drive profile.
    v.push_back(A(0, 0x1000, 0, "Device type", "VAR", "UINT32", 4, L | RO | H, 0, I32MAX, 0x00020192));
    v.push_back(A(1, 0x1001, 0, "Error register", "VAR", "UINT8", 1, L | RO | H | TP, 0, 255, 0));
    v.push_back(A(2, 0x1008, 0, "Device name", "VAR", "STRING", 4, L | RO | S, 0, I32MAX, Text4("PQV2")));
    v.push_back(
        A(3, 0x1009, 0, "Hardware version", "VAR", "STRING", 4, L | RO | S, 0, I32MAX, Text4("A1.0")));
    v.push_back(
        A(4, 0x100A, 0, "Software version", "VAR", "STRING", 4, L | RO | S, 0, I32MAX, Text4("1.23")));
    // For an object with several entries, subindex 0 holds how many follow; here the four entries
    // take the slots 6 to 9.
    v.push_back(A(5, 0x1018, 0, "Identity: number of entries", "RECORD", "UINT8", 1, L | RO, 0, 4, 4));
    v.push_back(A(6, 0x1018, 1, "Vendor ID", "RECORD", "UINT32", 4, L | RO | H, 0, I32MAX, 0x00000A7E));
    v.push_back(A(7, 0x1018, 2, "Product code", "RECORD", "UINT32", 4, L | RO | H, 0, I32MAX, 0x00020400));
    v.push_back(A(8, 0x1018, 3, "Revision number", "RECORD", "UINT32", 4, L | RO | H, 0, I32MAX, 0x00010017));
    v.push_back(A(9, 0x1018, 4, "Serial number", "RECORD", "UINT32", 4, L | RO | H, 0, I32MAX, 0x2026A001));
    // Six entries are in use and the last two stay 0. The mapped lengths agree with the objects
    // further down, for example 0x10 (16 bits) for the two-byte Controlword 6040.
    Mapping(v, 10, 0x1600, "RxPDO 1 mapping: number of entries",
            {0x60400010, 0x607A0020, 0x60B80010, 0x60FF0020, 0x60710010, 0x60600008, 0, 0}, 6);
    Mapping(v, 19, 0x1601, "RxPDO 2 mapping: number of entries", {0x60400010, 0x607A0020, 0, 0, 0, 0, 0, 0},
            2);
    Mapping(v, 28, 0x1A00, "TxPDO 1 mapping: number of entries",
            {0x603F0010, 0x60410010, 0x60640020, 0x60770010, 0x60B90010, 0x60BA0020, 0x60FD0020, 0x60610008},
            8);
    Mapping(v, 37, 0x1A01, "TxPDO 2 mapping: number of entries", {0x60410010, 0x60640020, 0, 0, 0, 0, 0, 0},
            2);
    v.push_back(
        A(46, 0x1C00, 0, "Sync manager types: number of entries", "ARRAY", "UINT8", 1, L | RO, 0, 4, 4));
    // Fills the slots 47 to 50; the default of entry i is i itself, so the four types read 1, 2, 3
    // and 4.
    for (int i = 1; i <= 4; ++i)
        v.push_back(A(46 + i, 0x1C00, static_cast<std::uint16_t>(i), "Sync manager type", "ARRAY", "UINT8", 1,
                      L | RO, 0, 4, i));
    v.push_back(A(51, 0x1C12, 0, "RxPDO assign: number of entries", "ARRAY", "UINT8", 1, L | RW, 0, 2, 1));
    // The limits admit just the two receive mappings defined above, 1600 and 1601.
    v.push_back(A(52, 0x1C12, 1, "RxPDO assigned", "ARRAY", "UINT16", 2, L | RW | H, 0x1600, 0x1601, 0x1600));
    v.push_back(A(53, 0x1C13, 0, "TxPDO assign: number of entries", "ARRAY", "UINT8", 1, L | RW, 0, 2, 1));
    // Same rule for the transmit side: 1A00 or 1A01.
    v.push_back(A(54, 0x1C13, 1, "TxPDO assigned", "ARRAY", "UINT16", 2, L | RW | H, 0x1A00, 0x1A01, 0x1A00));
    v.push_back(A(55, 0x1C32, 0, "Output sync: number of entries", "RECORD", "UINT8", 1, L | RO, 0, 3, 3));
    v.push_back(
        A(56, 0x1C32, 1, "Output synchronization type", "RECORD", "PDO Parameter", 2, L | RW, 0, 3, 2));
    // 1000000 ns is a cycle of 1 ms, the same as the input cycle time and the default
    // interpolation period in window B.
    v.push_back(A(57, 0x1C32, 2, "Output cycle time", "RECORD", "PDO Parameter", 4, L | RO, 0, I32MAX,
                  1000000, "ns"));
    v.push_back(
        A(58, 0x1C32, 3, "Output shift time", "RECORD", "PDO Parameter", 4, L | RW, 0, I32MAX, 0, "ns"));
    v.push_back(A(59, 0x1C33, 0, "Input sync: number of entries", "RECORD", "UINT8", 1, L | RO, 0, 3, 3));
    v.push_back(
        A(60, 0x1C33, 1, "Input synchronization type", "RECORD", "PDO Parameter", 2, L | RW, 0, 3, 2));
    v.push_back(
        A(61, 0x1C33, 2, "Input cycle time", "RECORD", "PDO Parameter", 4, L | RO, 0, I32MAX, 1000000, "ns"));
    v.push_back(
        A(62, 0x1C33, 3, "Input shift time", "RECORD", "PDO Parameter", 4, L | RW, 0, I32MAX, 0, "ns"));
    v.push_back(A(63, 0x603F, 0, "Error code", "VAR", "UINT16", 2, L | RO | H | TP, 0, 0xFFFF, 0));
    // AfterWrite watches slot 64 by number. Moving the Controlword means changing it there too, or
    // writes to it would no longer move the drive state.
    v.push_back(A(64, 0x6040, 0, "Controlword", "VAR", "UINT16", 2, L | RW | H | RP, 0, 0xFFFF, 0));
    // SetPdsLocked writes slot 65 by number. The default 0x0250 is the word for state 2;
    // ResetValues replaces it with the word for the current state.
    v.push_back(A(65, 0x6041, 0, "Statusword", "VAR", "UINT16", 2, L | RO | H | TP, 0, 0xFFFF, 0x0250));
    v.push_back(A(66, 0x6060, 0, "Modes of operation", "VAR", "INT8", 1, L | RW | RP, -128, 10, 8));
    v.push_back(A(67, 0x6061, 0, "Modes of operation display", "VAR", "INT8", 1, L | RO | TP, -128, 127, 8));
    v.push_back(
        A(68, 0x6062, 0, "Position demand value", "VAR", "INT32", 4, L | RO | TP, I32MIN, I32MAX, 0, "unit"));
    v.push_back(A(69, 0x6063, 0, "Position actual internal value", "VAR", "INT32", 4, L | RO | TP, I32MIN,
                  I32MAX, 0, "inc"));
    v.push_back(
        A(70, 0x6064, 0, "Position actual value", "VAR", "INT32", 4, L | RO | TP, I32MIN, I32MAX, 0, "unit"));
    v.push_back(A(71, 0x606B, 0, "Velocity demand value", "VAR", "INT32", 4, L | RO | TP, I32MIN, I32MAX, 0,
                  "unit/s"));
    v.push_back(A(72, 0x606C, 0, "Velocity actual value", "VAR", "INT32", 4, L | RO | TP, I32MIN, I32MAX, 0,
                  "unit/s"));
    v.push_back(
        A(73, 0x6074, 0, "Torque demand value", "VAR", "INT16", 2, L | RO | TP, -32768, 32767, 0, "0.1%"));
    v.push_back(
        A(74, 0x6077, 0, "Torque actual value", "VAR", "INT16", 2, L | RO | TP, -32768, 32767, 0, "0.1%"));
    v.push_back(
        A(75, 0x6078, 0, "Current actual value", "VAR", "INT16", 2, L | RO | TP, -32768, 32767, 0, "0.1%"));
    v.push_back(
        A(76, 0x607A, 0, "Target position", "VAR", "INT32", 4, L | RW | RP, I32MIN, I32MAX, 0, "unit"));
    v.push_back(A(77, 0x60B8, 0, "Touch probe function", "VAR", "UINT16", 2, L | RW | H | RP, 0, 0xFFFF, 0));
    v.push_back(A(78, 0x60B9, 0, "Touch probe status", "VAR", "UINT16", 2, L | RO | H | TP, 0, 0xFFFF, 0));
    v.push_back(A(79, 0x60BA, 0, "Touch probe 1 positive edge", "VAR", "INT32", 4, L | RO | TP, I32MIN,
                  I32MAX, 0, "unit"));
    v.push_back(A(80, 0x60F4, 0, "Following error actual value", "VAR", "INT32", 4, L | RO | TP, I32MIN,
                  I32MAX, 0, "unit"));
    v.push_back(A(81, 0x60FD, 0, "Digital inputs", "VAR", "UINT32", 4, L | RO | H | TP, 0, I32MAX, 0));
    v.push_back(A(82, 0x60FE, 0, "Digital outputs: number of entries", "ARRAY", "UINT8", 1, L | RO, 0, 2, 2));
    v.push_back(A(83, 0x60FE, 1, "Physical outputs", "ARRAY", "UINT32", 4, L | RW | H | RP, 0, I32MAX, 0));
    v.push_back(A(84, 0x60FE, 2, "Output bit mask", "ARRAY", "UINT32", 4, L | RW | H, 0, I32MAX, 0));
    v.push_back(
        A(85, 0x60FF, 0, "Target velocity", "VAR", "INT32", 4, L | RW | RP, I32MIN, I32MAX, 0, "unit/s"));
    v.push_back(A(86, 0x6071, 0, "Target torque", "VAR", "INT16", 2, L | RW | RP, -5000, 5000, 0, "0.1%"));
    v.push_back(
        A(87, 0x6502, 0, "Supported drive modes", "VAR", "UINT32", 4, L | RO | H, 0, I32MAX, 0x000003AD));
    // Maker objects: a factory test word, not listed, and the model text.
    v.push_back(A(88, 0x3000, 0, "Factory test word", "VAR", "UINT16", 2, RW | H, 0, 0xFFFF, 0));
    v.push_back(
        A(89, 0x5000, 0, "Drive model text", "VAR", "STRING", 4, L | RO | S, 0, I32MAX, Text4("0400")));

    // Window B: profile settings with their limits and defaults. The places of 6072, 607D, 607E,
    // 6080, 6091, 6092, 60E0 and 60E1 are those the settings pages use.
    v.push_back(B(0, 0x605A, 0, "Quick stop option code", "VAR", "INT16", 2, L | RW, 0, 7, 2));
    // The last three numbers of a line are minimum, maximum and default. For window B the
    // constructor copies them into register planes, where a master can read them.
    v.push_back(B(1, 0x605B, 0, "Shutdown option code", "VAR", "INT16", 2, L | RW, 0, 1, 0));
    v.push_back(B(2, 0x605C, 0, "Disable operation option code", "VAR", "INT16", 2, L | RW, 0, 1, 1));
    v.push_back(B(3, 0x605D, 0, "Halt option code", "VAR", "INT16", 2, L | RW, 1, 3, 1));
    v.push_back(B(4, 0x605E, 0, "Fault reaction option code", "VAR", "INT16", 2, L | RW, 0, 2, 2));
    v.push_back(
        B(5, 0x6065, 0, "Following error window", "VAR", "UINT32", 4, L | RW, 0, I32MAX, 100000, "unit"));
    v.push_back(B(6, 0x6066, 0, "Following error time out", "VAR", "UINT16", 2, L | RW, 0, 65535, 10, "ms"));
    v.push_back(B(7, 0x6067, 0, "Position window", "VAR", "UINT32", 4, L | RW, 0, I32MAX, 100, "unit"));
    v.push_back(B(8, 0x6068, 0, "Position window time", "VAR", "UINT16", 2, L | RW, 0, 65535, 10, "ms"));
    v.push_back(B(9, 0x606D, 0, "Velocity window", "VAR", "UINT16", 2, L | RW, 0, 65535, 20, "rpm"));
    v.push_back(B(10, 0x606E, 0, "Velocity window time", "VAR", "UINT16", 2, L | RW, 0, 65535, 0, "ms"));
    v.push_back(B(11, 0x606F, 0, "Velocity threshold", "VAR", "UINT16", 2, L | RW, 0, 65535, 10, "rpm"));
    v.push_back(B(12, 0x6070, 0, "Velocity threshold time", "VAR", "UINT16", 2, L | RW, 0, 65535, 0, "ms"));
    // The slots 13 to 96 hold no object, and there are smaller gaps further down. AcceptsWrite has
    // no limits to apply to such a slot.
    v.push_back(B(97, 0x6072, 0, "Max torque", "VAR", "UINT16", 2, L | RW | RP, 0, 5000, 3000, "0.1%"));
    v.push_back(B(98, 0x6073, 0, "Max current", "VAR", "UINT16", 2, L | RW, 0, 5000, 3000, "0.1%"));
    v.push_back(B(99, 0x6075, 0, "Motor rated current", "VAR", "UINT32", 4, L | RO, 0, 100000, 4800, "mA"));
    v.push_back(B(100, 0x6076, 0, "Motor rated torque", "VAR", "UINT32", 4, L | RO, 0, 100000, 2390, "mN.m"));
    v.push_back(B(105, 0x607C, 0, "Home offset", "VAR", "INT32", 4, L | RW, I32MIN, I32MAX, 0, "unit"));
    // Minimum, maximum and default are all 2, so the limits pin the number of entries to its real
    // value.
    v.push_back(B(110, 0x607D, 0, "Software position limit: number of entries", "ARRAY", "UINT8", 1, L | RO,
                  2, 2, 2));
    v.push_back(B(111, 0x607D, 1, "Positive software position limit", "ARRAY", "INT32", 4, L | RW, I32MIN,
                  I32MAX, 1000000, "unit"));
    v.push_back(B(112, 0x607D, 2, "Negative software position limit", "ARRAY", "INT32", 4, L | RW, I32MIN,
                  I32MAX, -1000000, "unit"));
    v.push_back(B(113, 0x607E, 0, "Polarity", "VAR", "UINT8", 1, L | RW | H, 0, 255, 0));
    v.push_back(
        B(114, 0x607F, 0, "Max profile velocity", "VAR", "UINT32", 4, L | RW, 0, I32MAX, 5000, "rpm"));
    v.push_back(B(115, 0x6080, 0, "Max motor speed", "VAR", "UINT32", 4, L | RW, 0, 6000, 5000, "rpm"));
    v.push_back(
        B(116, 0x6081, 0, "Profile velocity", "VAR", "UINT32", 4, L | RW | RP, 0, I32MAX, 1000, "unit/s"));
    v.push_back(B(117, 0x6083, 0, "Profile acceleration", "VAR", "UINT32", 4, L | RW | RP, 0, I32MAX, 10000,
                  "unit/s2"));
    v.push_back(B(118, 0x6084, 0, "Profile deceleration", "VAR", "UINT32", 4, L | RW | RP, 0, I32MAX, 10000,
                  "unit/s2"));
    v.push_back(B(119, 0x6085, 0, "Quick stop deceleration", "VAR", "UINT32", 4, L | RW, 0, I32MAX, 100000,
                  "unit/s2"));
    // Equal limits leave 0 as the one permitted value.
    v.push_back(B(120, 0x6086, 0, "Motion profile type", "VAR", "INT16", 2, L | RW, 0, 0, 0));
    v.push_back(
        B(121, 0x6087, 0, "Torque slope", "VAR", "UINT32", 4, L | RW | RP, 0, I32MAX, 1000, "0.1%/s"));
    v.push_back(B(130, 0x6091, 0, "Gear ratio: number of entries", "ARRAY", "UINT8", 1, L | RO, 2, 2, 2));
    // The lower limit 1 here and in the entries of 6092 rules out 0 as a term of the ratio.
    v.push_back(B(131, 0x6091, 1, "Motor revolutions", "ARRAY", "UINT32", 4, L | RW, 1, 1073741824, 1));
    v.push_back(B(132, 0x6091, 2, "Shaft revolutions", "ARRAY", "UINT32", 4, L | RW, 1, 1073741824, 1));
    v.push_back(B(133, 0x6092, 0, "Feed constant: number of entries", "ARRAY", "UINT8", 1, L | RO, 2, 2, 2));
    v.push_back(B(134, 0x6092, 1, "Feed", "ARRAY", "UINT32", 4, L | RW, 1, I32MAX, 10000, "unit"));
    v.push_back(B(135, 0x6092, 2, "Feed shaft revolutions", "ARRAY", "UINT32", 4, L | RW, 1, I32MAX, 1));
    v.push_back(B(140, 0x6098, 0, "Homing method", "VAR", "INT8", 1, L | RW, 1, 35, 1));
    v.push_back(B(141, 0x6099, 0, "Homing speeds: number of entries", "ARRAY", "UINT8", 1, L | RO, 2, 2, 2));
    v.push_back(B(142, 0x6099, 1, "Speed during search for switch", "ARRAY", "UINT32", 4, L | RW, 0, I32MAX,
                  100, "unit/s"));
    v.push_back(B(143, 0x6099, 2, "Speed during search for zero", "ARRAY", "UINT32", 4, L | RW, 0, I32MAX, 10,
                  "unit/s"));
    v.push_back(
        B(144, 0x609A, 0, "Homing acceleration", "VAR", "UINT32", 4, L | RW, 0, I32MAX, 1000, "unit/s2"));
    v.push_back(
        B(150, 0x60B0, 0, "Position offset", "VAR", "INT32", 4, L | RW | RP, I32MIN, I32MAX, 0, "unit"));
    v.push_back(
        B(151, 0x60B1, 0, "Velocity offset", "VAR", "INT32", 4, L | RW | RP, I32MIN, I32MAX, 0, "unit/s"));
    v.push_back(B(152, 0x60B2, 0, "Torque offset", "VAR", "INT16", 2, L | RW | RP, -5000, 5000, 0, "0.1%"));
    v.push_back(
        B(160, 0x60C2, 0, "Interpolation period: number of entries", "RECORD", "UINT8", 1, L | RO, 2, 2, 2));
    v.push_back(
        B(161, 0x60C2, 1, "Interpolation time period value", "RECORD", "UINT8", 1, L | RW, 1, 255, 1));
    // The index is a power of ten in seconds: value 1 with index -3 means 1 ms, and -6 would count
    // in microseconds.
    v.push_back(B(162, 0x60C2, 2, "Interpolation time index", "RECORD", "INT8", 1, L | RW, -6, -3, -3));
    v.push_back(B(176, 0x60E0, 0, "Positive torque limit value", "VAR", "UINT16", 2, L | RW | RP, 0, 5000,
                  3000, "0.1%"));
    v.push_back(B(177, 0x60E1, 0, "Negative torque limit value", "VAR", "UINT16", 2, L | RW | RP, 0, 5000,
                  3000, "0.1%"));
    // The attribute lacks the listed bit, as with 3000 in window A. Although the index lies above
    // 0x2000, it cannot be mistaken for a parameter object, whose groups end at 7; this one would
    // be group 15.
    v.push_back(B(185, 0x2FFE, 0, "Factory calibration word", "VAR", "UINT32", 4, RW | H, 0, I32MAX, 0x5A5A));
    return v;
}

// A slot has the same offset in the value window and in each of its planes. Max torque in slot 97
// lies 194 registers after the base of whichever plane is asked for.
std::uint16_t Plane(const OdObject& o, std::uint16_t base) {
    return static_cast<std::uint16_t>(base + 2 * o.position);
}
} // namespace

// Gives the first register of the object's pair. A parameter object counts from register 0, 64 to
// a group, so position 67 is register 134; ObjectAtRegister goes the opposite way.
std::uint16_t OdObject::Register() const {
    switch (block) {
    case OdBlock::Parameters:
        return static_cast<std::uint16_t>(2 * position);
    case OdBlock::WindowA:
        return static_cast<std::uint16_t>(OD_WINDOW_A + 2 * position);
    case OdBlock::WindowB:
        break;
    }
    return static_cast<std::uint16_t>(OD_WINDOW_B + 2 * position);
}

// The table is built at the first call, which C++ makes safe against simultaneous first calls, and
// is not changed afterwards. References into it therefore stay valid until the program ends.
const std::vector<OdObject>& OdObjects::WindowObjects() {
    static const std::vector<OdObject> objects = MakeWindowObjects();
    return objects;
}

OdObjects::OdObjects(RegisterSpace& regs) : m_regs(regs) {
    // In the parameter block this declares the first register of each pair as wide. In the two
    // windows below, both registers of a slot are declared and lead to the first one, so either
    // address names the whole value.
    for (int n = 0; n < OD_FIRST_BLOCK_OBJECTS; ++n)
        m_regs.DefineWide(static_cast<std::uint16_t>(2 * n), static_cast<std::uint16_t>(2 * n));
    for (int n = 0; n < OD_WINDOW_A_OBJECTS; ++n) {
        const auto reg = static_cast<std::uint16_t>(OD_WINDOW_A + 2 * n);
        m_regs.DefineWide(reg, reg);
        m_regs.DefineWide(static_cast<std::uint16_t>(reg + 1), reg);
    }
    for (int n = 0; n < OD_WINDOW_B_OBJECTS; ++n) {
        const auto reg = static_cast<std::uint16_t>(OD_WINDOW_B + 2 * n);
        m_regs.DefineWide(reg, reg);
        m_regs.DefineWide(static_cast<std::uint16_t>(reg + 1), reg);
    }
    // Window A has just an attribute plane; window B has planes for maximum, minimum and default
    // as well. Negative limits are stored as their 32-bit pattern, so a minimum of -6 reads as
    // 0xFFFFFFFA.
    for (const OdObject& o : WindowObjects()) {
        if (o.block == OdBlock::WindowA) {
            m_regs.SetPair(Plane(o, OD_WINDOW_A_ATTRIBUTE), o.attribute);
        } else {
            m_regs.SetPair(Plane(o, OD_WINDOW_B_ATTRIBUTE), o.attribute);
            m_regs.SetPair(Plane(o, OD_WINDOW_B_MAX), static_cast<std::uint32_t>(o.maximum));
            m_regs.SetPair(Plane(o, OD_WINDOW_B_MIN), static_cast<std::uint32_t>(o.minimum));
            m_regs.SetPair(Plane(o, OD_WINDOW_B_DEFAULT), static_cast<std::uint32_t>(o.defaultValue));
        }
    }
    // Runs once the pairs are laid out. The two state registers are set separately, as they are
    // not part of the table.
    ResetValues();
    // 1 is the first step EsmState goes through; BeforeRead replaces it as soon as the register is
    // read.
    m_regs.Set(REG_ESM_STATE, 1);
    m_regs.Set(REG_PDS_STATE, static_cast<std::uint16_t>(m_pds));
}

// Puts the default into each object of the windows without calling AfterWrite, so clearing the
// Controlword gives no command and the drive state stays as it is. That is why the Statusword is
// written again at the end: its table default would claim state 2 in any state. The saved values
// are kept. The caller must not hold the lock.
void OdObjects::ResetValues() {
    for (const OdObject& o : WindowObjects())
        m_regs.SetPair(o.Register(), static_cast<std::uint32_t>(o.defaultValue));
    std::lock_guard<std::mutex> lock(m_lock);
    m_regs.SetPair(FindObject(0x6041, 0)->Register(), StatuswordOf(m_pds));
}

// Takes a write only if both windows agree, and window B is not asked once A has refused. The
// callbacks receive a slot number and the 32-bit value it would get, so the check comes before the
// registers change.
bool OdObjects::AcceptsWrite(std::uint16_t reg, const std::vector<std::uint16_t>& words) const {
    // Window A has no limit planes: its objects keep the limits the drive describes them with.
    const bool windowA =
        m_regs.AcceptsPairs(OD_WINDOW_A, OD_WINDOW_A_OBJECTS, reg, words, [&](int n, std::uint32_t value) {
            // The limits come from the table: Target torque in slot 86 is checked against -5000
            // and 5000. Slots without an object take any value.
            const auto object = ObjectAtRegister(static_cast<std::uint16_t>(OD_WINDOW_A + 2 * n));
            return !object || WithinLimits(value, static_cast<std::uint32_t>(object->minimum),
                                           static_cast<std::uint32_t>(object->maximum));
        });
    return windowA &&
           m_regs.AcceptsPairs(OD_WINDOW_B, OD_WINDOW_B_OBJECTS, reg, words, [&](int n, std::uint32_t value) {
               // A slot without an object has no limits to keep.
               const auto high = static_cast<std::uint16_t>(OD_WINDOW_B + 2 * n);
               if (!ObjectAtRegister(high))
                   return true;
               const auto plane = [&](std::uint16_t base) {
                   return m_regs.GetPair(static_cast<std::uint16_t>(base + 2 * n));
               };
               // Unlike in window A, the limits are read from the planes at each check, so a
               // change to a plane counts from the next write on.
               return WithinLimits(value, plane(OD_WINDOW_B_MIN), plane(OD_WINDOW_B_MAX));
           });
}

// Searches the fixed table first and otherwise composes a parameter object from the index. The
// result is a copy, a snapshot of attribute and limits at the time of the call; the current value
// has to be fetched with Value.
std::optional<OdObject> OdObjects::FindObject(std::uint16_t index, std::uint16_t sub) const {
    for (const OdObject& o : WindowObjects())
        if (o.index == index && o.sub == sub)
            return o;
    // Parameter objects: Pr g.nn is 0x2000 + 0x100·g + nn, subindex 0.
    const int group = (index - 0x2000) >> 8, nn = index & 0xFF;
    // Index 0x2103 gives group 1 and nn 3, hence position 67. 0x2040 is refused, since a group has
    // 64 parameters, 0x00 to 0x3F, and so is 0x2800, which would be group 8. For an index below
    // 0x2000 the group is negative and the second test catches it.
    if (sub != 0 || index < 0x2000 || group > 7 || nn >= 64)
        return std::nullopt;
    OdObject o;
    o.index = index;
    o.name = "Parameter";
    o.dataType = "INT32";
    o.length = 4;
    o.block = OdBlock::Parameters;
    o.position = 64 * group + nn;
    // Register() works from block and position, so both must be set before this line. The same
    // offset then leads into the four planes.
    const std::uint16_t reg = o.Register();
    o.attribute = m_regs.GetPair(static_cast<std::uint16_t>(PLANE_ATTRIBUTE + reg));
    o.maximum = static_cast<std::int32_t>(m_regs.GetPair(static_cast<std::uint16_t>(PLANE_MAXIMUM + reg)));
    o.minimum = static_cast<std::int32_t>(m_regs.GetPair(static_cast<std::uint16_t>(PLANE_MINIMUM + reg)));
    o.defaultValue =
        static_cast<std::int32_t>(m_regs.GetPair(static_cast<std::uint16_t>(PLANE_DEFAULT + reg)));
    return o;
}

std::optional<OdObject> OdObjects::ObjectAtRegister(std::uint16_t reg) const {
    // Clearing the lowest bit makes the second register of a pair find the same object as the
    // first.
    const auto pair = static_cast<std::uint16_t>(reg & ~1u);
    // Register 134 gives group 134 / 128 = 1 and number 67 % 64 = 3, hence index 0x2103.
    // FindObject refuses what lies outside the groups.
    if (pair <= PARAMETER_AREA_LAST)
        return FindObject(static_cast<std::uint16_t>(0x2000 + 0x100 * (pair / 128) + (pair / 2) % 64), 0);
    for (const OdObject& o : WindowObjects())
        if (o.Register() == pair)
            return o;
    return std::nullopt;
}

// The pair holds the bits of a signed number for short types too: 0xFFFFFFFD comes back as -3.
std::int32_t OdObjects::Value(const OdObject& object) const {
    return static_cast<std::int32_t>(m_regs.GetPair(object.Register()));
}

// Stores the value without checking limits, then runs the same follow-up as a write from the
// master, so setting the Controlword this way also moves the drive state. AfterWrite may take the
// lock, so it must not be held here.
void OdObjects::SetValue(const OdObject& object, std::int32_t value) {
    m_regs.SetPair(object.Register(), static_cast<std::uint32_t>(value));
    AfterWrite(object.Register(), 2);
}

// Reads the attribute plane and not the object's own field, which is a copy and may be older than
// the register.
std::uint32_t OdObjects::Attribute(const OdObject& object) const {
    switch (object.block) {
    case OdBlock::Parameters:
        return m_regs.GetPair(static_cast<std::uint16_t>(PLANE_ATTRIBUTE + object.Register()));
    case OdBlock::WindowA:
        return m_regs.GetPair(Plane(object, OD_WINDOW_A_ATTRIBUTE));
    case OdBlock::WindowB:
        break;
    }
    return m_regs.GetPair(Plane(object, OD_WINDOW_B_ATTRIBUTE));
}

// Saves or restores the window objects; codes of other groups do nothing. Restoring goes back to
// the table defaults and not to the saved values, and parameter objects are not touched.
void OdObjects::Execute(std::uint16_t code) {
    const std::uint16_t group = code & CMD_GROUP_MASK;
    if (group != CMD_GROUP_SAVE && group != CMD_GROUP_RESTORE)
        return;
    // Bit 0 selects the objects below index 0x6000 and bit 1 those from 0x6000 on. With both bits
    // set the whole table is handled, with neither nothing happens.
    const bool comm = code & 0x01, profile = code & 0x02;
    std::lock_guard<std::mutex> lock(m_lock);
    for (const OdObject& o : WindowObjects()) {
        if (!(o.index < 0x6000 ? comm : profile))
            continue;
        // Saved values are keyed by register, so a later save overwrites an earlier one and leaves
        // unselected objects as they were. In the restore branch both bits of RW (0x3000) must be
        // set: a plain test for a non-zero result would also pass read-only objects (0x1000) and
        // overwrite the Statusword.
        if (group == CMD_GROUP_SAVE)
            m_saved[o.Register()] = static_cast<std::int32_t>(m_regs.GetPair(o.Register()));
        else if ((o.attribute & RW) == RW)
            m_regs.SetPair(o.Register(), static_cast<std::uint32_t>(o.defaultValue));
    }
}

// Returns a copy made under the lock, which the caller can go through while another save runs.
std::map<std::uint16_t, std::int32_t> OdObjects::SavedValues() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_saved;
}

// Pins the state: from now on EsmState returns this value and the elapsed time no longer matters.
void OdObjects::SetEsmState(std::int16_t state) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_esmPinned = state;
    m_regs.Set(REG_ESM_STATE, static_cast<std::uint16_t>(state));
}

// Works out the state from the time since m_start unless one is pinned. It takes the lock itself,
// so it must not be called with the lock held.
std::int16_t OdObjects::EsmState() const {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_esmPinned)
        return *m_esmPinned;
    static constexpr std::int16_t kSteps[] = {1, 2, 4, 8};
    // Dividing two durations gives a whole number, rounded down. After two and a half step times
    // the index is 2 and the state 4; from the third step on the cap holds it at 8.
    const auto steps = (std::chrono::steady_clock::now() - m_start) / EsmStepTime;
    return kSteps[std::min<long long>(steps, 3)];
}

void OdObjects::SetPdsState(std::int16_t state) {
    std::lock_guard<std::mutex> lock(m_lock);
    SetPdsLocked(state);
}

std::int16_t OdObjects::PdsState() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_pds;
}

// Requires m_lock to be held by the caller. It changes the member, the state register and the
// Statusword in one place, so the three agree; setting m_pds elsewhere would leave a master
// reading an old state.
void OdObjects::SetPdsLocked(std::int16_t state) {
    m_pds = state;
    m_regs.Set(REG_PDS_STATE, static_cast<std::uint16_t>(state));
    m_regs.SetPair(static_cast<std::uint16_t>(OD_WINDOW_A + 2 * 65), StatuswordOf(state));
}

// State 5, for example, gives 0x0237: the fixed bits 0x0210 plus bits 0, 1, 2 and 5. A number
// outside 1 to 8 gives 0x0200, with bit 9 alone.
std::uint16_t OdObjects::StatuswordOf(std::int16_t pds) {
    // Bits 0-3, 5 and 6 of the statusword by state; bit 4 (voltage) and 9 (remote) always set.
    switch (pds) {
    case 1:
        return 0x0210; // not ready to switch on
    case 2:
        return 0x0250; // switch on disabled
    case 3:
        return 0x0231; // ready to switch on
    case 4:
        return 0x0233; // switched on
    case 5:
        return 0x0237; // operation enabled
    case 6:
        return 0x0217; // quick stop active
    case 7:
        return 0x021F; // fault reaction active
    case 8:
        return 0x0218; // fault
    default:
        return 0x0200;
    }
}

void OdObjects::BeforeRead(std::uint16_t reg, std::size_t count) {
    // Tests whether the state register lies in the half-open range from reg to reg + count, so a
    // block read that merely passes over it also gets a fresh value.
    if (reg <= REG_ESM_STATE && REG_ESM_STATE < reg + count)
        m_regs.Set(REG_ESM_STATE, static_cast<std::uint16_t>(EsmState()));
}

// Carries out the command in the Controlword after a write that touched it. Each write is judged
// alone by its bits and the current state, without remembering the word before. The usual start
// 0x06, 0x07, 0x0F leads from state 2 through 3 and 4 to 5.
void OdObjects::AfterWrite(std::uint16_t reg, std::size_t count) {
    const auto control = static_cast<std::uint16_t>(OD_WINDOW_A + 2 * 64);
    // Leaves unless the written range overlaps one of the two registers of the pair. A write to
    // the second register alone counts too, as it holds the low word.
    if (control + 1 < reg || control >= reg + count)
        return;
    const std::uint16_t word = static_cast<std::uint16_t>(m_regs.GetPair(control));
    std::lock_guard<std::mutex> lock(m_lock);
    // The profile's device control commands, by the bits that decide them.
    std::int16_t next = m_pds;
    // The order of the tests matters. Bit 7 comes first, so a word with this bit set gives no
    // other command, even when there is no fault to reset.
    if (word & 0x0080) {
        if (m_pds == 8)
            next = 2; // fault reset
    } else if ((word & 0x0002) == 0) {
        // States 1, 7 and 8 are left alone. No command here leads out of 1 or 7; those are left
        // through SetPdsState.
        if (m_pds >= 3 && m_pds <= 6)
            next = 2; // disable voltage
    } else if ((word & 0x0006) == 0x0002) {
        // Reached with bit 1 set and bit 2 clear. An enabled drive goes to quick stop active; from
        // 3 or 4 it falls back to 2, and other states stay.
        next = (m_pds == 5) ? 6 : (m_pds == 3 || m_pds == 4) ? 2 : m_pds; // quick stop
    } else if ((word & 0x0007) == 0x0006) {
        if (m_pds == 2 || m_pds == 4 || m_pds == 5)
            next = 3; // shutdown
    } else if ((word & 0x000F) == 0x0007) {
        // The same word 0x07 goes up from state 3 and down from state 5; both end in switched on.
        if (m_pds == 3 || m_pds == 5)
            next = 4; // switch on / disable operation
    } else if ((word & 0x000F) == 0x000F) {
        // From state 3 the drive reaches 5 in one write, so a master does not see 4 in between.
        if (m_pds == 3 || m_pds == 4 || m_pds == 6)
            next = 5; // enable operation (from ready to switch on it passes switched on)
    }
    // The lock is already held, hence the Locked variant; SetPdsState would try to take it a
    // second time.
    if (next != m_pds)
        SetPdsLocked(next);
}

} // namespace sim
