/*
 * Builds the byte frames sent to a drive and judges the bytes that come back; it keeps no state
 * and does no I/O. The request builders put down a header, add the payload and call AppendCrc
 * last, since the CRC covers everything already in the frame. The shape functions describe the
 * answer a request should get, and MatchAnswer holds a growing buffer against such a shape until
 * it fits, fails or needs more bytes. The arm frames have another layout and their own checker,
 * but share the CRC.
 */
#include "link/ModbusFrame.h"

#include <algorithm>

namespace qvcom {

std::uint16_t Crc16Modbus(const std::uint8_t* data, std::size_t length) {
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                            : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

void AppendCrc(Bytes& frame) {
    std::uint16_t crc = Crc16Modbus(frame.data(), frame.size());
    // For 01 03 00 00 00 0A the CRC is 0xCDC5, so C5 goes out first and CD second.
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
}

bool CrcMatches(const std::uint8_t* frame, std::size_t length) {
    // Keeps the unsigned length - 2 below from wrapping round for 0 or 1 bytes.
    if (length < 3)
        return false;
    std::uint16_t crc = Crc16Modbus(frame, length - 2);
    return frame[length - 2] == (crc & 0xFF) && frame[length - 1] == (crc >> 8);
}

std::size_t FindFrameStart(const Bytes& frame, std::uint8_t station, std::uint8_t function) {
    // Written as p + 1 < size() because size() - 1 would wrap on an empty frame.
    for (std::size_t p = 0; p + 1 < frame.size(); ++p)
        if (frame[p] == station && frame[p + 1] == function)
            return p;
    return frame.size();
}

void CutOutValidData(Bytes& frame, std::uint8_t station, std::uint8_t function, std::size_t keep) {
    std::size_t p = FindFrameStart(frame, station, function);
    if (p == 0 || p >= frame.size())
        return;
    std::size_t n = std::min(keep, frame.size() - p);
    // The ranges may overlap; a forward copy is right because the destination lies before the
    // source. With station 1, function 3 and keep 7, 00 01 03 02 gives p = 1, n = 3 and leaves 01
    // 03 02.
    std::copy(frame.begin() + static_cast<std::ptrdiff_t>(p),
              frame.begin() + static_cast<std::ptrdiff_t>(p + n), frame.begin());
    frame.resize(n);
}

// Three bytes before the data and two of CRC surround two or four data bytes, hence 7 or 9.
AnswerShape RegisterReadAnswer(std::uint8_t station, bool wide) {
    return {station, FC_READ_REGISTERS, wide ? 9u : 7u, true, {}};
}

AnswerShape BlockReadAnswer(std::uint8_t station, std::uint16_t count, bool byteCount) {
    // Widened before doubling, so large counts keep their full length: 200 registers give 405
    // bytes.
    return {station, FC_READ_REGISTERS, 2 * std::size_t{count} + 5, byteCount, {}};
}

// The request must hold at least 2 + echoed bytes, as the copy below does not check it. The added
// 4 are station, function and CRC: 4 echoed bytes make an 8-byte answer.
AnswerShape EchoAnswer(const Bytes& request, std::size_t echoed) {
    AnswerShape shape{request.at(0), request.at(1), echoed + 4, false, {}};
    shape.echo.assign(request.begin() + 2, request.begin() + 2 + static_cast<std::ptrdiff_t>(echoed));
    return shape;
}

AnswerShape CmdBufferReadAnswer(std::uint8_t station) {
    return {station, FC_CMD_BUFFER, 0, false, {}};
}

// Each byte is tested as soon as it is there, so a wrong start is rejected without waiting for the
// whole answer. Read `length` only after Answer or Exception: it is also written when a complete
// candidate then fails its CRC.
AnswerMatch MatchAnswer(const std::uint8_t* data, std::size_t size, const AnswerShape& shape,
                        std::size_t& length) {
    constexpr std::size_t kExceptionLength = 5;
    if (size == 0)
        return AnswerMatch::Partial;
    if (data[0] != shape.station)
        return AnswerMatch::None;
    if (size < 2)
        return AnswerMatch::Partial;
    // Must come before the function test, which would reject the set high bit: a refused read
    // carries 0x83, not 0x03.
    if (data[1] == (shape.function | 0x80)) {
        if (size < kExceptionLength)
            return AnswerMatch::Partial;
        length = kExceptionLength;
        return CrcMatches(data, kExceptionLength) ? AnswerMatch::Exception : AnswerMatch::None;
    }
    if (data[1] != shape.function)
        return AnswerMatch::None;
    if (shape.length == 0)
        return AnswerMatch::Partial;
    // The cast matches the one-byte field: 405 - 5 = 400 is compared as 0x90.
    if (shape.byteCount && size > 2 && data[2] != static_cast<std::uint8_t>(shape.length - 5))
        return AnswerMatch::None;
    for (std::size_t i = 0; i < shape.echo.size() && 2 + i < size; ++i)
        if (data[2 + i] != shape.echo[i])
            return AnswerMatch::None;
    if (size < shape.length)
        return AnswerMatch::Partial;
    length = shape.length;
    // Only the first shape.length bytes are checked; bytes after them stay the caller's concern.
    return CrcMatches(data, shape.length) ? AnswerMatch::Answer : AnswerMatch::None;
}

namespace {
Bytes Header(std::uint8_t station, std::uint8_t function, std::uint16_t reg) {
    Bytes f{station, function};
    PutBE16(f, reg);
    return f;
}
} // namespace

Bytes BuildReadRequest(std::uint8_t station, std::uint16_t reg, std::uint16_t count) {
    Bytes f = Header(station, FC_READ_REGISTERS, reg);
    PutBE16(f, count);
    AppendCrc(f);
    return f;
}

Bytes BuildWriteRequest16(std::uint8_t station, std::uint16_t reg, std::uint16_t value) {
    Bytes f = Header(station, FC_WRITE_REGISTER, reg);
    PutBE16(f, value);
    AppendCrc(f);
    return f;
}

Bytes BuildWriteRequest32(std::uint8_t station, std::uint16_t reg, std::uint32_t value) {
    Bytes f = Header(station, FC_WRITE_REGISTER, reg);
    PutBE32(f, value);
    AppendCrc(f);
    return f;
}

Bytes BuildWriteBlockRequest(std::uint8_t station, std::uint16_t reg, std::uint16_t count,
                             const std::uint8_t* data, std::size_t length) {
    Bytes f = Header(station, FC_WRITE_REGISTERS, reg);
    PutBE16(f, count);
    f.push_back(static_cast<std::uint8_t>(2 * count));
    // With no data the pointer may be null, so it is left untouched.
    if (length)
        f.insert(f.end(), data, data + length);
    AppendCrc(f);
    return f;
}

Bytes BuildCmdBufferWrite(std::uint8_t station, std::uint16_t reg, std::uint16_t count,
                          const std::uint8_t* data) {
    Bytes f = Header(station, FC_CMD_BUFFER, reg);
    PutBE16(f, count);
    if (count)
        f.insert(f.end(), data, data + 2 * std::size_t{count});
    AppendCrc(f);
    return f;
}

Bytes BuildCmdBufferRead(std::uint8_t station, std::uint16_t reg, std::uint16_t a, std::uint16_t b) {
    Bytes f = Header(station, FC_CMD_BUFFER, reg);
    PutBE16(f, b);
    PutBE16(f, a);
    AppendCrc(f);
    return f;
}

Bytes BuildArmFrame(std::uint8_t id, std::uint16_t reg, std::uint16_t value) {
    Bytes f{0xFF, 0xFF, 0xFF, 0xFF, id};
    PutBE16(f, reg);
    // Counts the data bytes alone, here the one 16-bit value; the whole frame is 13 bytes long.
    PutBE16(f, 2);
    PutBE16(f, value);
    AppendCrc(f);
    return f;
}

ArmCheck CheckArmFrame(const std::uint8_t* data, std::size_t length) {
    if (length < 4 || data[0] != 0xFF || data[1] != 0xFF || data[2] != 0xFF || data[3] != 0xFF)
        return ArmCheck::NoPreamble;
    // A frame without data is already 11 bytes: preamble 4, id 1, register 2, length 2, CRC 2.
    if (length < 11)
        return ArmCheck::BadCrc;
    std::size_t dataLength = GetBE16(data + 7);
    // Keeps both CRC bytes, at 9 + dataLength and 10 + dataLength, inside the received bytes. With
    // dataLength 2 they sit at 11 and 12, so at least 13 bytes are needed.
    if (10 + dataLength >= length)
        return ArmCheck::BadCrc;
    // Runs up to the end of what was received, not to the end given by the length field, so bytes
    // trailing a good frame normally make it BadCrc.
    std::uint16_t computed = Crc16Modbus(data, length - 2);
    std::uint16_t carried = static_cast<std::uint16_t>(data[9 + dataLength] | (data[10 + dataLength] << 8));
    return computed == carried ? ArmCheck::Valid : ArmCheck::BadCrc;
}

} // namespace qvcom
