#pragma once
// A simulated drive on a pseudo-terminal. A program opens PortPath() as its serial port; the
// simulation answers its Modbus RTU requests from a register space, paced at the line's baud rate
// (every byte takes its wire time, requests included), and can be told to misbehave.
#include "sim/ModbusSlave.h"
#include "sim/PseudoTerminal.h"
#include "sim/RegisterSpace.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace sim {

struct LineFormat {
    int baud = 38400;
    int dataBits = 8;
    char parity = 'N'; // 'N', 'O' or 'E'
    int stopBits = 1;
    // Start bit, data bits, parity bit, stop bits.
    int BitsPerChar() const { return 1 + dataBits + (parity == 'N' ? 0 : 1) + stopBits; }
    std::chrono::nanoseconds CharTime() const {
        return std::chrono::nanoseconds(1'000'000'000LL * BitsPerChar() / baud);
    }
};

enum class Fault {
    NoAnswer,    // the request goes unanswered
    BadCrc,      // the answer's CRC is wrong
    StrayByte,   // one byte (param, default 0x00) comes before the answer
    ExtraBytes,  // param bytes (default 2) of 0xA5 follow the answer at once
    SlowAnswer,  // the answer starts param ms (default 200) late
    ShortAnswer, // the answer lacks its last param bytes (default 1)
    ZeroTail,    // param zero bytes (default 2) follow the answer at once; they keep its CRC valid
    PacedTail,   // param bytes (default 2) of 0xA5 follow the answer, each at its own wire time
    StrayFrame   // stray bytes, then a well-formed frame of another length (InjectStrayFrame)
};

class DriveSim {
public:
    explicit DriveSim(LineFormat format = {}, std::uint8_t station = 1);
    ~DriveSim();
    DriveSim(const DriveSim&) = delete;
    DriveSim& operator=(const DriveSim&) = delete;

    // Opens a new pseudo-terminal and starts answering. False when no terminal could be made.
    bool Start();
    // Stops answering and removes the terminal.
    void Stop();
    // The terminal goes away under the program's feet, as an unplugged adapter does; Start makes a
    // new one (usually under another path).
    void Vanish() { Stop(); }

    // The path a program opens: the stable path when one is set, else the terminal itself.
    std::string PortPath() const;
    // Keeps a symbolic link at `path` to the current terminal while the drive runs: the path stays
    // the same across Vanish and Start, as an adapter that is unplugged and plugged back in.
    void SetStablePath(const std::string& path);
    RegisterSpace& Registers() { return m_regs; }
    // What the drive does beyond plain registers (not owned). May change while the drive serves:
    // once this returns, no answer uses the old hooks any more.
    void SetHooks(RegisterHooks* hooks) { m_slave.SetHooks(hooks); }
    const LineFormat& Format() const { return m_format; }

    // Pacing at the baud rate is on by default; without it answers go out at once.
    void SetPacing(bool on) { m_pacing = on; }
    // Extra time between the end of a request and the start of its answer.
    void SetTurnaround(std::chrono::microseconds t) { m_turnaround = t; }

    // The next `times` answers misbehave so; with `every` above 1 only the first of every `every`
    // of them does (the 1st, the every+1st, ...), and the others are answered as usual. A slow
    // answer holds up the answers behind it: the drive answers one request after another.
    void InjectFault(Fault fault, int times = 1, int param = -1, int every = 1);
    // The next `times` answers come as `stray` bytes of 0xFF followed by a well-formed frame whose
    // length differs from the answer's by `change` bytes (shorter when negative): its data are cut or
    // padded, its byte count (function 0x03) and its CRC fit, only its length is not the one asked.
    void InjectStrayFrame(int stray, int change, int times = 1);
    void ClearFaults();

    // Requests for this station that were taken off the line, and the last of them.
    std::size_t RequestCount() const { return m_requests; }
    Bytes LastRequest() const;
    // Bytes of this station's requests and of the answers sent, since the start.
    std::uint64_t BytesOnLine() const { return m_bytes; }
    // Called on the serving thread with every request of this station. Once the setter has
    // returned, the observer it replaced is not running and is never called again, so that what it
    // captured may go.
    void SetRequestObserver(std::function<void(const Bytes&)> observer);
    // Called on the serving thread with every request of this station and the answer about to go out
    // for it (empty when it goes unanswered), faults included. Replaced as the request observer is.
    void SetExchangeObserver(std::function<void(const Bytes& request, const Bytes& answer)> observer);

private:
    struct PendingFault {
        Fault fault;
        int param;
        int stray = 0;
        bool spoils = true; // false: this answer is given as usual
    };

    void Serve();
    void Handle(const Bytes& request, std::chrono::steady_clock::time_point firstByte);
    void Send(const Bytes& answer, std::size_t sameTimeTail, std::chrono::steady_clock::time_point startAt);
    bool TakeFault(PendingFault& out);

    LineFormat m_format;
    RegisterSpace m_regs;
    ModbusSlave m_slave;
    std::atomic<bool> m_pacing{true};
    std::atomic<std::chrono::microseconds> m_turnaround{std::chrono::microseconds(0)};

    mutable std::mutex m_lock;
    std::deque<PendingFault> m_faults;
    Bytes m_lastRequest;
    std::atomic<std::size_t> m_requests{0};
    std::atomic<std::uint64_t> m_bytes{0};
    // Held while an observer runs and while one is replaced (recursive: an observer may replace
    // itself).
    std::recursive_mutex m_observerCall;
    std::function<void(const Bytes&)> m_observer;
    std::function<void(const Bytes&, const Bytes&)> m_exchangeObserver;

    PseudoTerminal m_pty;
    int m_master = -1; // the terminal's master side, read and written by the serving thread
    int m_stopFd = -1;
    std::string m_path;
    std::string m_stablePath;
    std::thread m_thread;
};

} // namespace sim
