#pragma once
// The slave side of the drive's frames, without I/O or timing: where a request ends in a byte
// stream, and what the drive answers to it.
#include "link/ModbusFrame.h"
#include "sim/RegisterSpace.h"

#include <mutex>
#include <optional>

namespace sim {

using qvcom::Bytes;

// Modbus exception codes the simulated drive answers with.
constexpr std::uint8_t EXC_ILLEGAL_FUNCTION = 0x01;
constexpr std::uint8_t EXC_ILLEGAL_ADDRESS = 0x02;
constexpr std::uint8_t EXC_ILLEGAL_VALUE = 0x03;
constexpr std::uint8_t EXC_DEVICE_FAILURE = 0x04;

// What a particular drive does beyond plain registers: registers computed when read, blocks with
// a meaning of their own, actions on writes. Called on the serving thread.
class RegisterHooks {
public:
    virtual ~RegisterHooks() = default;
    // Answers a read of `count` registers from `reg` itself (true), or leaves it to the registers.
    virtual bool ReadBlock(std::uint16_t reg, std::size_t count, std::vector<std::uint16_t>& out) {
        (void)reg, (void)count, (void)out;
        return false;
    }
    // Runs before the registers answer a read, so that computed registers are up to date.
    virtual void BeforeRead(std::uint16_t reg, std::size_t count) { (void)reg, (void)count; }
    // Whether the drive takes a write that would put `words` into the registers from `reg` on
    // (a wide single write: the pair, high word first). A write it does not take is answered with
    // exception 03 (illegal data value) and changes nothing, as a drive refuses a value beyond a
    // parameter's limits.
    virtual bool AcceptsWrite(std::uint16_t reg, const std::vector<std::uint16_t>& words) {
        (void)reg, (void)words;
        return true;
    }
    // Runs after a write changed `count` registers from `reg` on.
    virtual void AfterWrite(std::uint16_t reg, std::size_t count) { (void)reg, (void)count; }
    // True while the drive answers nothing (for example while it resets).
    virtual bool Silent() { return false; }
    // How the drive answers a read (`write` false) or a write of `count` registers from `reg` on:
    // as usual, not at all, or with an exception; or it carries the request out as usual and its
    // answer is lost on the way back (AnswerLost: a write is taken, the master hears nothing).
    enum class Refusal { None, NoAnswer, Exception, AnswerLost };
    virtual Refusal Refuses(std::uint16_t reg, std::size_t count, bool write) {
        (void)reg, (void)count, (void)write;
        return Refusal::None;
    }
    // The most registers one read (function 0x03) may ask for; more get exception 03.
    virtual std::size_t MaxReadRegisters() { return kModbusMaxReadRegisters; }
    static constexpr std::size_t kModbusMaxReadRegisters = 125;
};

class ModbusSlave {
public:
    ModbusSlave(RegisterSpace& regs, std::uint8_t station) : m_regs(regs), m_station(station) {}

    // Hooks of the drive (not owned); null for plain registers. They may change while another
    // thread answers: an answer that is being built keeps its hooks until it is done, and once
    // SetHooks returns no answer calls the old ones any more.
    void SetHooks(RegisterHooks* hooks);

    // Length of the request frame at the start of `data`: > 0 a whole frame with a valid CRC,
    // 0 when more bytes are needed, -1 when no frame can start at the first byte.
    static long FrameLength(const std::uint8_t* data, std::size_t length);

    // The answer to one whole request frame; none for another station's request or one the drive
    // leaves unanswered; an empty answer for a request the drive carried out whose answer is lost
    // (Refusal::AnswerLost): it was taken, and nothing goes back.
    std::optional<Bytes> Answer(const Bytes& request);

    std::uint8_t Station() const { return m_station; }

private:
    Bytes Exception(std::uint8_t function, std::uint8_t code) const;
    Bytes ReadRegisters(const Bytes& req);
    Bytes WriteRegister(const Bytes& req);
    Bytes WriteRegisters(const Bytes& req);
    Bytes CommandBuffer(const Bytes& req);

    bool Read(std::uint16_t reg, std::size_t count, std::vector<std::uint16_t>& out);
    bool Accepts(std::uint16_t reg, const std::vector<std::uint16_t>& words);
    void Written(std::uint16_t reg, std::size_t count);

    RegisterSpace& m_regs;
    std::uint8_t m_station;
    std::mutex m_hooksLock; // held while an answer is built, so the hooks cannot go under it
    RegisterHooks* m_hooks = nullptr;
};

} // namespace sim
