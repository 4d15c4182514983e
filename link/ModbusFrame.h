#pragma once
// Modbus RTU frames of the drive link: building requests and checking answers. No I/O here.
//
// Frame: station, function code, register address (big-endian), payload, CRC-16/MODBUS (low byte
// first) of all preceding bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qvcom {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t FC_READ_REGISTERS = 0x03;
constexpr std::uint8_t FC_WRITE_REGISTER = 0x06;
constexpr std::uint8_t FC_WRITE_REGISTERS = 0x10;
constexpr std::uint8_t FC_CMD_BUFFER = 0x20;

// CRC-16/MODBUS: start 0xFFFF, reflected polynomial 0xA001, no final XOR.
std::uint16_t Crc16Modbus(const std::uint8_t* data, std::size_t length);

// Appends the CRC of everything in the frame, low byte first.
void AppendCrc(Bytes& frame);

// True when the frame's last two bytes are the CRC (low byte first) of the bytes before them.
// A frame of fewer than three bytes never matches.
bool CrcMatches(const std::uint8_t* frame, std::size_t length);
inline bool CrcMatches(const Bytes& frame) {
    return CrcMatches(frame.data(), frame.size());
}

// Position of the first (station, function) pair in the frame, or the frame's size when none.
std::size_t FindFrameStart(const Bytes& frame, std::uint8_t station, std::uint8_t function);

// Resynchronisation of an answer: when the pair (station, function) first occurs at a position
// p > 0, the bytes from p on move to the front and at most `keep` of them stay. Arrays shorter
// than two bytes, answers without the pair and answers that already begin with it stay as they are.
void CutOutValidData(Bytes& frame, std::uint8_t station, std::uint8_t function, std::size_t keep);

inline std::uint16_t GetBE16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}
inline std::uint32_t GetBE32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
inline void PutBE16(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}
inline void PutBE32(Bytes& out, std::uint32_t v) {
    PutBE16(out, static_cast<std::uint16_t>(v >> 16));
    PutBE16(out, static_cast<std::uint16_t>(v));
}

// What the answer to one request looks like, so that it is told apart from the answers to others.
struct AnswerShape {
    std::uint8_t station = 0;
    std::uint8_t function = 0;
    // Bytes of a whole answer; 0: any length (the command-buffer read), the answer is what came.
    std::size_t length = 0;
    bool byteCount = false; // byte 2 holds the number of data bytes, length - 5 (modulo 256)
    // Bytes 2.. of the answer, which repeat the request (a write's address and value or count).
    Bytes echo;

    bool operator==(const AnswerShape&) const = default;
};

// The answers of the requests below: a read of one register (`wide`: of a 32-bit register, four
// data bytes), a read of `count` registers, a write's echo of bytes 2..5 (or 2..7 for the 32-bit
// write) of its request, and the command-buffer read.
AnswerShape RegisterReadAnswer(std::uint8_t station, bool wide);
AnswerShape BlockReadAnswer(std::uint8_t station, std::uint16_t count, bool byteCount);
AnswerShape EchoAnswer(const Bytes& request, std::size_t echoed);
AnswerShape CmdBufferReadAnswer(std::uint8_t station);

// How the bytes at the start of a buffer stand to an answer of a shape.
enum class AnswerMatch {
    None,     // they do not begin such an answer (or its exception answer)
    Partial,  // they may: more bytes are needed
    Answer,   // a whole answer of the shape with its CRC (`length` bytes)
    Exception // the drive's exception answer to such a request: station, function | 0x80, code, CRC
};
// `length` is set to the answer's length for Answer and Exception. A shape of any length gives
// Partial for every start that fits it.
AnswerMatch MatchAnswer(const std::uint8_t* data, std::size_t size, const AnswerShape& shape,
                        std::size_t& length);

// Requests, CRC included.
// st 03 AH AL NH NL C0 C1
Bytes BuildReadRequest(std::uint8_t station, std::uint16_t reg, std::uint16_t count);
// st 06 AH AL VH VL C0 C1
Bytes BuildWriteRequest16(std::uint8_t station, std::uint16_t reg, std::uint16_t value);
// st 06 AH AL V3 V2 V1 V0 C0 C1: the 32-bit form of the single write
Bytes BuildWriteRequest32(std::uint8_t station, std::uint16_t reg, std::uint32_t value);
// st 10 AH AL NH NL B data... C0 C1 with B = 2n modulo 256; the data go out as given
Bytes BuildWriteBlockRequest(std::uint8_t station, std::uint16_t reg, std::uint16_t count,
                             const std::uint8_t* data, std::size_t length);
// st 20 AH AL NH NL data(2n) C0 C1
Bytes BuildCmdBufferWrite(std::uint8_t station, std::uint16_t reg, std::uint16_t count,
                          const std::uint8_t* data);
// st 20 AH AL bH bL aH aL C0 C1: the second word goes first
Bytes BuildCmdBufferRead(std::uint8_t station, std::uint16_t reg, std::uint16_t a, std::uint16_t b);

// The second frame format: FF FF FF FF id RH RL LH LL data... C0 C1 (CRC over all before it).
Bytes BuildArmFrame(std::uint8_t id, std::uint16_t reg, std::uint16_t value);
// True when the bytes begin with the preamble and carry a frame whose CRC, placed by its length
// field, equals the CRC of everything received before the last two bytes.
enum class ArmCheck { NoPreamble, BadCrc, Valid };
ArmCheck CheckArmFrame(const std::uint8_t* data, std::size_t length);

} // namespace qvcom
