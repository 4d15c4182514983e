/*
 * Finds whole request frames in a byte stream and answers them from the register space, with
 * optional hooks that can refuse, replace or follow the access. FrameLength keeps no state and
 * decides by function code and CRC how many bytes belong to a request; Answer then takes such a
 * frame, asks the hooks whether to serve it and passes it to the handler for its function code. A
 * write handler checks the frame, asks Accepts, changes the registers and calls Written last, so a
 * refused write leaves no trace. One lock covers the whole of Answer.
 */
#include "sim/ModbusSlave.h"

#include <algorithm>
#include <initializer_list>

namespace sim {

using qvcom::CrcMatches;
using qvcom::GetBE16;

namespace {

// A request ends at the first candidate length whose CRC matches.
long FirstMatching(const std::uint8_t* data, std::size_t length,
                   std::initializer_list<std::size_t> candidates) {
    // The longest candidate decides between waiting and giving up. With {8, 10} and 9 bytes that
    // do not match at 8, the result is 0, as a tenth byte may complete the frame; with 10 bytes
    // and no match it is -1.
    std::size_t longest = 0;
    for (std::size_t c : candidates) {
        if (c <= length && CrcMatches(data, c))
            return static_cast<long>(c);
        longest = std::max(longest, c);
    }
    return length < longest ? 0 : -1;
}

// The caller must have checked that 2 * count bytes follow p.
std::vector<std::uint16_t> Words(const std::uint8_t* p, std::size_t count) {
    std::vector<std::uint16_t> words(count);
    for (std::size_t i = 0; i < count; ++i)
        words[i] = GetBE16(p + 2 * i);
    return words;
}

} // namespace

long ModbusSlave::FrameLength(const std::uint8_t* data, std::size_t length) {
    if (length < 2)
        return 0;
    switch (data[1]) {
    case qvcom::FC_READ_REGISTERS:
        return FirstMatching(data, length, {8});
    case qvcom::FC_WRITE_REGISTER:
        return FirstMatching(data, length, {8, 10});
    case qvcom::FC_WRITE_REGISTERS: {
        // The byte count is the seventh byte, so no length can be worked out before it is there.
        if (length < 7)
            return 0;
        // The byte count may have wrapped (2n modulo 256): the register count decides too.
        std::size_t n = GetBE16(data + 4);
        // For 130 registers the byte count wraps from 260 to 4, which gives the candidates 13 and
        // 269. The cap of 1000 keeps a garbled count from asking for more than 2009 bytes.
        return FirstMatching(data, length,
                             {9 + std::size_t{data[6]}, 9 + 2 * std::min<std::size_t>(n, 1000)});
    }
    case qvcom::FC_CMD_BUFFER: {
        if (length < 6)
            return 0;
        // This frame has no byte count, hence 8 bytes around the data instead of 9.
        std::size_t n = GetBE16(data + 4);
        // A ten-byte frame is a command-buffer read; longer ones are writes of n registers.
        return FirstMatching(data, length, {10, 8 + 2 * std::min<std::size_t>(n, 1000)});
    }
    default:
        return -1;
    }
}

Bytes ModbusSlave::Exception(std::uint8_t function, std::uint8_t code) const {
    // The top bit marks an exception: function 0x03 comes back as 0x83.
    Bytes f{m_station, static_cast<std::uint8_t>(function | 0x80), code};
    qvcom::AppendCrc(f);
    return f;
}

void ModbusSlave::SetHooks(RegisterHooks* hooks) {
    // Waits here until an answer under way is finished.
    std::lock_guard<std::mutex> lock(m_hooksLock);
    m_hooks = hooks;
}

std::optional<Bytes> ModbusSlave::Answer(const Bytes& req) {
    // The mutex is not recursive, so a hook must not call Answer or SetHooks on this slave.
    std::lock_guard<std::mutex> lock(m_hooksLock);
    if (req.size() < 4 || req[0] != m_station || (m_hooks && m_hooks->Silent()))
        return std::nullopt;
    bool lost = false;
    // Register and count take bytes 2 to 5; a shorter frame skips the refusal check.
    if (m_hooks && req.size() >= 6) {
        // A 0x20 frame of ten bytes is a read; 0x06 writes one register (or one wide pair).
        const std::uint8_t fc = req[1];
        const bool write = fc == qvcom::FC_WRITE_REGISTER || fc == qvcom::FC_WRITE_REGISTERS ||
                           (fc == qvcom::FC_CMD_BUFFER && req.size() != 10);
        // Function 0x06 carries a value, not a count, in bytes 4 and 5.
        const std::size_t count = fc == qvcom::FC_WRITE_REGISTER ? 1 : GetBE16(&req[4]);
        // Asked before a handler runs, so NoAnswer and Exception leave the registers untouched.
        switch (m_hooks->Refuses(GetBE16(&req[2]), count, write)) {
        case RegisterHooks::Refusal::NoAnswer:
            return std::nullopt;
        case RegisterHooks::Refusal::Exception:
            return Exception(fc, EXC_DEVICE_FAILURE);
        case RegisterHooks::Refusal::AnswerLost:
            lost = true;
            break;
        case RegisterHooks::Refusal::None:
            break;
        }
    }
    Bytes answer;
    // The handlers index fixed offsets and rely on a whole frame as measured by FrameLength.
    switch (req[1]) {
    case qvcom::FC_READ_REGISTERS:
        answer = ReadRegisters(req);
        break;
    case qvcom::FC_WRITE_REGISTER:
        answer = WriteRegister(req);
        break;
    case qvcom::FC_WRITE_REGISTERS:
        answer = WriteRegisters(req);
        break;
    case qvcom::FC_CMD_BUFFER:
        answer = CommandBuffer(req);
        break;
    default:
        answer = Exception(req[1], EXC_ILLEGAL_FUNCTION);
        break;
    }
    if (lost)
        return Bytes{}; // carried out; the answer never reaches the master
    return answer;
}

bool ModbusSlave::Read(std::uint16_t reg, std::size_t count, std::vector<std::uint16_t>& out) {
    // A block the hooks answer themselves bypasses both BeforeRead and the registers.
    if (m_hooks) {
        if (m_hooks->ReadBlock(reg, count, out))
            return true;
        m_hooks->BeforeRead(reg, count);
    }
    return m_regs.GetBlock(reg, count, out);
}

bool ModbusSlave::Accepts(std::uint16_t reg, const std::vector<std::uint16_t>& words) {
    return !m_hooks || m_hooks->AcceptsWrite(reg, words);
}

// Must follow the register change, so that AfterWrite finds the new values.
void ModbusSlave::Written(std::uint16_t reg, std::size_t count) {
    if (m_hooks)
        m_hooks->AfterWrite(reg, count);
}

Bytes ModbusSlave::ReadRegisters(const Bytes& req) {
    const std::uint16_t reg = GetBE16(&req[2]);
    const std::size_t count = GetBE16(&req[4]);
    // Hooks may raise this limit above 125, and only then can the byte count below wrap.
    const std::size_t most = m_hooks ? m_hooks->MaxReadRegisters() : RegisterHooks::kModbusMaxReadRegisters;
    if (count == 0 || count > most)
        return Exception(req[1], EXC_ILLEGAL_VALUE);
    Bytes f{m_station, req[1]};
    std::vector<std::uint16_t> words;
    // Asking for one register of a wide pair returns both words, so the byte count is 4 although
    // the request said 1.
    if (count == 1) {
        if (auto pair = m_regs.WidePair(reg)) {
            if (!Read(*pair, 2, words))
                return Exception(req[1], EXC_ILLEGAL_ADDRESS);
            f.push_back(4);
            qvcom::PutBE16(f, words[0]);
            qvcom::PutBE16(f, words[1]);
            qvcom::AppendCrc(f);
            return f;
        }
    }
    if (!Read(reg, count, words))
        return Exception(req[1], EXC_ILLEGAL_ADDRESS);
    f.push_back(static_cast<std::uint8_t>(2 * count)); // modulo 256 for blocks past 127 registers
    for (std::uint16_t w : words)
        qvcom::PutBE16(f, w);
    qvcom::AppendCrc(f);
    return f;
}

Bytes ModbusSlave::WriteRegister(const Bytes& req) {
    const std::uint16_t reg = GetBE16(&req[2]);
    // Eight bytes carry a 16-bit value; the longer form carries 32 bits, high word first, and
    // needs a wide pair at the address.
    if (req.size() == 8) {
        const std::uint16_t value = GetBE16(&req[4]);
        if (!Accepts(reg, {value}))
            return Exception(req[1], EXC_ILLEGAL_VALUE);
        m_regs.Set(reg, value);
        Written(reg, 1);
    } else {
        auto pair = m_regs.WidePair(reg);
        if (!pair || !Accepts(*pair, {GetBE16(&req[4]), GetBE16(&req[6])}))
            return Exception(req[1], EXC_ILLEGAL_VALUE);
        m_regs.SetPair(*pair, qvcom::GetBE32(&req[4]));
        Written(*pair, 2);
    }
    return req; // the echo
}

Bytes ModbusSlave::WriteRegisters(const Bytes& req) {
    const std::uint16_t reg = GetBE16(&req[2]);
    const std::size_t count = GetBE16(&req[4]);
    // The 9 bytes are station, function, register (2), count (2), byte count and CRC (2).
    const std::size_t dataBytes = req.size() - 9;
    // 123 registers make 246 bytes, which still fit the byte count. A frame with a wrapped byte
    // count is measured as whole by FrameLength but refused here.
    if (count == 0 || count > 123 || req[6] != 2 * count || dataBytes != 2 * count)
        return Exception(req[1], EXC_ILLEGAL_VALUE);
    const std::vector<std::uint16_t> words = Words(&req[7], count);
    // The sum is taken in size_t and cannot wrap: register 0xFFFF with count 1 passes, with count
    // 2 it is refused.
    if (static_cast<std::size_t>(reg) + count > 0x10000)
        return Exception(req[1], EXC_ILLEGAL_ADDRESS);
    if (!Accepts(reg, words))
        return Exception(req[1], EXC_ILLEGAL_VALUE);
    if (!m_regs.SetBlock(reg, words))
        return Exception(req[1], EXC_ILLEGAL_ADDRESS);
    Written(reg, count);
    // The answer repeats station, function, register and count, without the data, under a new CRC.
    Bytes f(req.begin(), req.begin() + 6);
    qvcom::AppendCrc(f);
    return f;
}

Bytes ModbusSlave::CommandBuffer(const Bytes& req) {
    const std::uint16_t reg = GetBE16(&req[2]);
    if (req.size() == 10) {
        // Read: the first word is the number of registers (at most 7, so the answer fits 20 bytes);
        // the second word selects nothing here.
        const std::size_t count = GetBE16(&req[4]);
        std::vector<std::uint16_t> words;
        if (count == 0 || count > 7)
            return Exception(req[1], EXC_ILLEGAL_VALUE);
        // Unlike ReadRegisters, a count of 1 is not widened to a pair here.
        if (!Read(reg, count, words))
            return Exception(req[1], EXC_ILLEGAL_ADDRESS);
        Bytes f{m_station, req[1], static_cast<std::uint8_t>(2 * count)};
        for (std::uint16_t w : words)
            qvcom::PutBE16(f, w);
        qvcom::AppendCrc(f);
        return f;
    }
    const std::size_t count = GetBE16(&req[4]);
    // FrameLength caps the count at 1000, so a larger count fails this comparison.
    if (req.size() != 8 + 2 * count)
        return Exception(req[1], EXC_ILLEGAL_VALUE);
    const std::vector<std::uint16_t> words = Words(&req[6], count);
    if (static_cast<std::size_t>(reg) + count > 0x10000)
        return Exception(req[1], EXC_ILLEGAL_ADDRESS);
    if (!Accepts(reg, words))
        return Exception(req[1], EXC_ILLEGAL_VALUE);
    if (!m_regs.SetBlock(reg, words))
        return Exception(req[1], EXC_ILLEGAL_ADDRESS);
    Written(reg, count);
    Bytes f(req.begin(), req.begin() + 6);
    qvcom::AppendCrc(f);
    return f;
}

} // namespace sim
