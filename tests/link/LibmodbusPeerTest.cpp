// CQVCOM against libmodbus as the slave: reads and writes of the standard function codes must be
// understood by a peer that shares no code with the link, and its answers must be read right.
#include "LibmodbusSlave.h"
#include "LinkFixture.h"
#include "link/ModbusFrame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using testutil::LibmodbusSlave;
using testutil::TempDir;

namespace {

constexpr unsigned char kStation = 5;
constexpr unsigned char kComNumber = 7;
constexpr int kMappedRegisters = LibmodbusSlave::kMappedRegisters;

// A register pattern whose words differ in both bytes from one register to the next.
std::uint16_t Pattern(int reg, std::uint16_t seed) {
    return static_cast<std::uint16_t>(seed ^ (reg * 0x0301) ^ (reg << 11));
}

std::vector<unsigned char> BigEndianWords(const std::vector<std::uint16_t>& words) {
    std::vector<unsigned char> bytes;
    for (std::uint16_t w : words) {
        bytes.push_back(static_cast<unsigned char>(w >> 8));
        bytes.push_back(static_cast<unsigned char>(w));
    }
    return bytes;
}

class LibmodbusPeerIntegration : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_slave.Start()) << "no pseudo-terminal with libmodbus on it";
        testutil::MapComPort(m_dir, kComNumber, m_slave.Path());
        m_link.ConfigCom(kComNumber, static_cast<short>(38400));
        m_link.SetReceiveTimeOut(100);
        ASSERT_EQ(m_link.OpenCom(), 1) << m_slave.Path();
    }

    void TearDown() override {
        m_link.CloseCom();
        platform::OverrideExeDir("");
    }

    std::vector<std::uint16_t> MappedBlock(int reg, int count) {
        std::vector<std::uint16_t> words;
        for (int i = 0; i < count; ++i)
            words.push_back(m_slave.Get(reg + i));
        return words;
    }

    TempDir m_dir;
    LibmodbusSlave m_slave{kStation};
    CQVCOM m_link;
};

TEST_F(LibmodbusPeerIntegration, SingleReadGivesTheRegisterAsSignedValue) {
    // Both ends of the address range, and values at the sign boundary; 0xFFFF reads as -1 like a
    // failure, which only the cleared error code tells apart.
    const struct {
        int reg;
        std::uint16_t value;
    } cases[] = {{0, 0x0000},      {1, 0x0001},      {0x0102, 0x1234}, {0x0203, 0x7FFF},
                 {0x0304, 0x8000}, {0x03FE, 0xFFFE}, {0x03FF, 0xFFFF}};
    for (const auto& c : cases)
        m_slave.Set(c.reg, c.value);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "register " << c.reg << " value " << c.value);
        EXPECT_EQ(m_link.ReadAddressValue(kStation, static_cast<unsigned short>(c.reg)),
                  static_cast<short>(c.value));
        EXPECT_EQ(m_link.GetLastErrors(), 0);
    }
}

TEST_F(LibmodbusPeerIntegration, SingleWriteLandsInTheRegisterAndReturnsTheEcho) {
    const struct {
        int reg;
        short value;
    } cases[] = {{0, 1}, {0x0123, 0x7FFF}, {0x0234, -32768}, {0x03FF, -2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "register " << c.reg << " value " << c.value);
        m_slave.Set(c.reg, 0x5A5A);
        EXPECT_EQ(m_link.WriteAddressValue(kStation, static_cast<unsigned short>(c.reg), c.value), c.value);
        EXPECT_EQ(m_slave.Get(c.reg), static_cast<std::uint16_t>(c.value));
        EXPECT_EQ(m_link.GetLastErrors(), 0);
    }
}

TEST_F(LibmodbusPeerIntegration, BlockReadOfHundredRegistersMatchesTheSlave) {
    constexpr int kReg = 0x0123, kCount = 100;
    for (int r = kReg; r < kReg + kCount; ++r)
        m_slave.Set(r, Pattern(r, 0x8E71));
    const std::vector<unsigned char> expected = BigEndianWords(MappedBlock(kReg, kCount));

    // Buffer form: exactly 2n bytes of big-endian words, nothing written past them.
    std::vector<unsigned char> out(2 * kCount + 8, 0xEE);
    ASSERT_EQ(m_link.ReadBigData(kStation, kReg, kCount, out.data()), 2 * kCount);
    EXPECT_EQ(std::vector<unsigned char>(out.begin(), out.begin() + 2 * kCount), expected);
    EXPECT_EQ(std::vector<unsigned char>(out.begin() + 2 * kCount, out.end()),
              std::vector<unsigned char>(8, 0xEE));

    // Array form: the whole answer frame.
    CByteVariant frame = m_link.ReadBigData(kStation, kReg, kCount);
    ASSERT_FALSE(frame.IsEmpty());
    ASSERT_EQ(frame.GetCount(), 2u * kCount + 5);
    EXPECT_EQ(frame[0], kStation);
    EXPECT_EQ(frame[1], qvcom::FC_READ_REGISTERS);
    EXPECT_EQ(frame[2], 2 * kCount);
    EXPECT_EQ(std::vector<unsigned char>(frame.GetData() + 3, frame.GetData() + 3 + 2 * kCount), expected);
    EXPECT_TRUE(qvcom::CrcMatches(frame.Bytes()));
}

TEST_F(LibmodbusPeerIntegration, BlockWriteOfHundredRegistersLandsInTheSlave) {
    constexpr int kCount = 100;
    const struct {
        const char* form;
        int reg;
        std::function<short(CQVCOM&, unsigned short, std::vector<unsigned char>&)> write;
    } cases[] = {
        {"buffer", 0x0105,
         [](CQVCOM& link, unsigned short reg, std::vector<unsigned char>& data) {
             return link.WriteBigData(kStation, reg, data.data(), kCount);
         }},
        {"array", 0x0281,
         [](CQVCOM& link, unsigned short reg, std::vector<unsigned char>& data) {
             return link.WriteBigData(kStation, reg, kCount, CByteVariant(data));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        for (int r = c.reg - 1; r <= c.reg + kCount; ++r)
            m_slave.Set(r, 0xC3C3);
        std::vector<std::uint16_t> words;
        for (int r = c.reg; r < c.reg + kCount; ++r)
            words.push_back(Pattern(r, 0x2B4D));
        std::vector<unsigned char> data = BigEndianWords(words);

        EXPECT_EQ(c.write(m_link, static_cast<unsigned short>(c.reg), data), kCount);
        EXPECT_EQ(m_link.GetLastErrors(), 0);
        EXPECT_EQ(MappedBlock(c.reg, kCount), words);
        // The neighbours stay as they were.
        EXPECT_EQ(m_slave.Get(c.reg - 1), 0xC3C3);
        EXPECT_EQ(m_slave.Get(c.reg + kCount), 0xC3C3);
    }
}

// Requests the slave leaves unanswered (another station) or answers with an exception (registers
// it does not hold: a five-byte frame that must not pass for data) fail as "no answer", and a
// write to another station changes nothing.
TEST_F(LibmodbusPeerIntegration, UnansweredOrRefusedRequestFailsAsNoAnswer) {
    m_link.SetReceiveTimeOut(50);
    const unsigned char otherStation = kStation + 1;
    const unsigned short unmapped = kMappedRegisters + 10;
    m_slave.Set(10, 0x1111);

    const struct {
        const char* what;
        std::function<short(CQVCOM&)> call;
    } cases[] = {
        {"single read, other station", [&](CQVCOM& l) { return l.ReadAddressValue(otherStation, 10); }},
        {"single read, unmapped register", [&](CQVCOM& l) { return l.ReadAddressValue(kStation, unmapped); }},
        {"block read, other station",
         [&](CQVCOM& l) {
             unsigned char out[200];
             return l.ReadBigData(otherStation, 10, 100, out);
         }},
        {"block read, unmapped registers",
         [&](CQVCOM& l) {
             unsigned char out[200];
             return l.ReadBigData(kStation, kMappedRegisters - 50, 100, out);
         }},
        {"single write, other station",
         [&](CQVCOM& l) { return l.WriteAddressValue(otherStation, 10, 0x2222); }},
        {"single write, unmapped register",
         [&](CQVCOM& l) { return l.WriteAddressValue(kStation, unmapped, 0x2222); }},
        {"block write, other station",
         [&](CQVCOM& l) {
             std::vector<unsigned char> data(200, 0x33);
             return l.WriteBigData(otherStation, 10, data.data(), 100);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(m_link), -1);
        EXPECT_EQ(m_link.GetLastErrors(), COM_ERR_NO_ANSWER);
    }
    EXPECT_EQ(m_slave.Get(10), 0x1111);

    // The link is still usable afterwards.
    EXPECT_EQ(m_link.ReadAddressValue(kStation, 10), 0x1111);
    EXPECT_EQ(m_link.GetLastErrors(), 0);
}

} // namespace
