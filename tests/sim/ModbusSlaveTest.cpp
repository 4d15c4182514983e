// Where the simulated drive finds a request in the byte stream, and its exception answers.
#include "sim/ModbusSlave.h"

#include <gtest/gtest.h>

using qvcom::Bytes;

namespace {

// FrameLength's result has three meanings here: a positive value is the size of a complete frame,
// 0 asks for more bytes, and -1 rejects the stream because of a bad CRC or an unknown function.
TEST(ModbusSlave, FrameLengthsInTheByteStream) {
    const std::uint8_t data[4] = {1, 2, 3, 4};
    Bytes read = qvcom::BuildReadRequest(1, 10, 2);
    Bytes write16 = qvcom::BuildWriteRequest16(1, 10, 5);
    Bytes write32 = qvcom::BuildWriteRequest32(1, 10, 5);
    Bytes block = qvcom::BuildWriteBlockRequest(1, 10, 2, data, 4);
    // 128 registers carry 256 bytes, which a one-byte count field cannot hold, yet the expected
    // length is the full 7 + 256 + 2 = 265.
    Bytes big(256, 7);
    Bytes wrapped = qvcom::BuildWriteBlockRequest(1, 0, 128, big.data(), big.size());
    Bytes cmdRead = qvcom::BuildCmdBufferRead(1, 10, 0, 2);
    Bytes cmdWrite = qvcom::BuildCmdBufferWrite(1, 10, 2, data);
    struct Case {
        const char* what;
        Bytes stream;
        long length;
    } cases[] = {
        {"read", read, 8},
        {"read, half", Bytes(read.begin(), read.begin() + 4), 0},
        {"read, wrong CRC",
         [&] {
             // Byte 7 is the last CRC byte of the 8-byte read, so the length is right and only the
             // checksum fails.
             Bytes b = read;
             b[7] ^= 1;
             return b;
         }(),
         -1},
        {"16-bit write", write16, 8},
        {"32-bit write", write32, 10},
        {"32-bit write, first 8 bytes", Bytes(write32.begin(), write32.begin() + 8), 0},
        {"block write", block, 13},
        {"block write of 128 registers", wrapped, 265},
        {"command-buffer read", cmdRead, 10},
        {"command-buffer write", cmdWrite, 12},
        {"unknown function", Bytes{1, 0x42, 0, 0}, -1},
        {"one byte", Bytes{1}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sim::ModbusSlave::FrameLength(c.stream.data(), c.stream.size()), c.length) << c.what;
}

TEST(ModbusSlave, ExceptionAnswers) {
    sim::RegisterSpace regs;
    sim::ModbusSlave slave(regs, 1);
    // Returns the exception code, or 0 when there is no five-byte answer, so a missing answer
    // fails the comparison instead of being dereferenced.
    auto code = [&](const Bytes& request) {
        auto answer = slave.Answer(request);
        EXPECT_TRUE(answer && answer->size() == 5 && ((*answer)[1] & 0x80)) << "no exception answer";
        return answer && answer->size() == 5 ? (*answer)[2] : 0;
    };
    std::uint8_t data[2] = {0, 1};
    EXPECT_EQ(code(qvcom::BuildReadRequest(1, 0, 0)), sim::EXC_ILLEGAL_VALUE);
    EXPECT_EQ(code(qvcom::BuildReadRequest(1, 0, 126)), sim::EXC_ILLEGAL_VALUE);
    // 0xFFF0 + 20 is 65540, four registers past the end of the 16-bit address range.
    EXPECT_EQ(code(qvcom::BuildReadRequest(1, 0xFFF0, 20)), sim::EXC_ILLEGAL_ADDRESS);
    EXPECT_EQ(code(qvcom::BuildWriteRequest32(1, 5, 1)), sim::EXC_ILLEGAL_VALUE); // 5 is not wide
    // Two registers need four data bytes, but the request brings two.
    EXPECT_EQ(code(qvcom::BuildWriteBlockRequest(1, 0, 2, data, 2)), sim::EXC_ILLEGAL_VALUE);
    EXPECT_EQ(code(qvcom::BuildCmdBufferRead(1, 0, 0, 8)), sim::EXC_ILLEGAL_VALUE);
    Bytes unknown{1, 0x42, 0, 0};
    // With a valid CRC, the function code is the only thing left to refuse.
    qvcom::AppendCrc(unknown);
    EXPECT_EQ(code(unknown), sim::EXC_ILLEGAL_FUNCTION);
    EXPECT_FALSE(slave.Answer(qvcom::BuildReadRequest(2, 0, 1))); // another station's
}

} // namespace
