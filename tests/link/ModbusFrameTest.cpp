#include "link/ModbusFrame.h"

#include <gtest/gtest.h>

#include <string>

using namespace qvcom;

namespace {

Bytes Hex(const std::string& text) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        out.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return out;
}

TEST(ModbusFrame, CrcOfKnownFrames) {
    // Reference values of CRC-16/MODBUS: the standard check value and frames as they appear on the wire.
    const std::string check = "123456789";
    EXPECT_EQ(Crc16Modbus(reinterpret_cast<const std::uint8_t*>(check.data()), check.size()), 0x4B37);
    EXPECT_EQ(Crc16Modbus(nullptr, 0), 0xFFFF);
    EXPECT_EQ(BuildReadRequest(0x01, 0x0000, 0x0001), Hex("01 03 00 00 00 01 84 0A"));
    EXPECT_EQ(BuildReadRequest(0x11, 0x006B, 0x0003), Hex("11 03 00 6B 00 03 76 87"));
    EXPECT_EQ(BuildWriteRequest16(0x11, 0x0001, 0x0003), Hex("11 06 00 01 00 03 9A 9B"));
}

TEST(ModbusFrame, RequestLayouts) {
    Bytes w32 = BuildWriteRequest32(1, 0x0103, 0x89ABCDEF);
    EXPECT_EQ(Bytes(w32.begin(), w32.end() - 2), Hex("01 06 01 03 89 AB CD EF"));
    EXPECT_TRUE(CrcMatches(w32));

    const std::uint8_t data[] = {0x00, 0x0A, 0x01, 0x02};
    Bytes block = BuildWriteBlockRequest(0x11, 0x0001, 2, data, sizeof data);
    EXPECT_EQ(block, Hex("11 10 00 01 00 02 04 00 0A 01 02 C6 F0"));

    // 128 registers: the byte count wraps to 0 while all 256 data bytes go out.
    Bytes big(256, 0x55);
    Bytes wrapped = BuildWriteBlockRequest(1, 0, 128, big.data(), big.size());
    EXPECT_EQ(wrapped[6], 0);
    EXPECT_EQ(wrapped.size(), 256u + 9);

    // The command-buffer read carries its fourth argument before its third.
    Bytes cmdRead = BuildCmdBufferRead(2, 0x1234, 0xAAAA, 0xBBBB);
    EXPECT_EQ(Bytes(cmdRead.begin(), cmdRead.end() - 2), Hex("02 20 12 34 BB BB AA AA"));
    Bytes cmdWrite = BuildCmdBufferWrite(2, 0x0010, 2, data);
    EXPECT_EQ(Bytes(cmdWrite.begin(), cmdWrite.end() - 2), Hex("02 20 00 10 00 02 00 0A 01 02"));

    Bytes arm = BuildArmFrame(7, 0x0102, 0xBEEF);
    EXPECT_EQ(Bytes(arm.begin(), arm.end() - 2), Hex("FF FF FF FF 07 01 02 00 02 BE EF"));
    EXPECT_EQ(CheckArmFrame(arm.data(), arm.size()), ArmCheck::Valid);
}

TEST(ModbusFrame, CrcMatchCoversTheWholeArray) {
    Bytes answer = Hex("01 03 02 12 34");
    AppendCrc(answer);
    EXPECT_TRUE(CrcMatches(answer));

    Bytes trailing = answer;
    trailing.push_back(0x55);
    EXPECT_FALSE(CrcMatches(trailing));

    // Zero bytes after a valid frame keep the CRC valid (a property of this CRC): a check of the
    // CRC alone cannot catch them, the frame length has to.
    Bytes zeros = answer;
    zeros.push_back(0x00);
    EXPECT_TRUE(CrcMatches(zeros));

    Bytes flipped = answer;
    flipped[3] ^= 0x01;
    EXPECT_FALSE(CrcMatches(flipped));
    EXPECT_FALSE(CrcMatches(Bytes{0xFF, 0xFF}));
}

TEST(ModbusFrame, Resynchronisation) {
    struct Case {
        const char* in;
        std::size_t keep;
        const char* out;
    } cases[] = {
        {"", 7, ""},
        {"01", 7, "01"},
        {"01 03 02 00 05 00 00", 7, "01 03 02 00 05 00 00"},          // already at the front
        {"AA BB CC", 7, "AA BB CC"},                                  // no frame start: unchanged
        {"00 01 03 02 00 05 78 47", 7, "01 03 02 00 05 78 47"},       // stray byte dropped
        {"00 01 03 02 00 05 78 47 99 99", 7, "01 03 02 00 05 78 47"}, // only `keep` bytes stay
        {"00 00 01 03 04", 7, "01 03 04"},                            // fewer than `keep` remain
        {"01 06 01 03 00", 7, "01 03 00"},                            // the pair, not the station alone
    };
    for (const Case& c : cases) {
        Bytes frame = Hex(c.in);
        CutOutValidData(frame, 0x01, 0x03, c.keep);
        EXPECT_EQ(frame, Hex(c.out)) << c.in;
    }
}

TEST(ModbusFrame, SecondFormatCheck) {
    Bytes frame = BuildArmFrame(1, 2, 3);
    EXPECT_EQ(CheckArmFrame(frame.data(), 3), ArmCheck::NoPreamble);

    Bytes noPreamble = frame;
    noPreamble[0] = 0x00;
    EXPECT_EQ(CheckArmFrame(noPreamble.data(), noPreamble.size()), ArmCheck::NoPreamble);

    Bytes badCrc = frame;
    badCrc.back() ^= 1;
    EXPECT_EQ(CheckArmFrame(badCrc.data(), badCrc.size()), ArmCheck::BadCrc);

    // A length field that puts the CRC beyond the received bytes counts as a wrong CRC.
    Bytes longLength = frame;
    longLength[8] = 0x40;
    EXPECT_EQ(CheckArmFrame(longLength.data(), longLength.size()), ArmCheck::BadCrc);
}

} // namespace
