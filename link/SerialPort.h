#pragma once
// A serial device on a file descriptor (termios): real ports and pseudo-terminals alike.
//
// The port may be used from several threads: every operation holds a shared lock for the length of
// its system call, Close takes it exclusively after waking every waiter, so a descriptor is never
// used after it was closed or reused.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <shared_mutex>
#include <string>

namespace qvcom {

enum class Parity { None, Odd, Even };
enum class StopBits { One, OneAndHalf, Two };
enum class FlowControl { None, RtsCts, XonXoff };

struct LineSettings {
    int baudRate = 9600;
    int dataBits = 8; // 7 or 8
    Parity parity = Parity::None;
    StopBits stopBits = StopBits::One;
    FlowControl flow = FlowControl::None;
};

enum class OpenResult { Opened, NotFound, Busy, NoAccess, Failed };

class SerialPort {
public:
    SerialPort();
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens an existing device for reading and writing, for this process alone.
    OpenResult Open(const std::string& path);
    // Raw mode with the given line settings; false when the device refuses them (or is no tty).
    bool Configure(const LineSettings& settings);
    // False when closing the descriptor failed.
    bool Close();
    bool IsOpen() const { return m_fd.load() >= 0; }
    // False when the object could not create the signal that releases waiters at Close.
    bool CanSignal() const { return m_wakeFd >= 0; }

    // Bytes waiting in the input queue.
    std::size_t QueuedInput();
    void PurgeInput();
    void PurgeAll();

    // Writes all bytes, waiting while the output queue is full, for at most timeoutMs.
    // Returns the number of bytes written.
    std::size_t Write(const std::uint8_t* data, std::size_t length, int timeoutMs);
    // Reads what is queued, without waiting; at most max bytes. 0 when nothing is queued or the
    // port failed.
    std::size_t ReadQueued(std::uint8_t* buffer, std::size_t max);

    enum class Wait { Input, Timeout, HangUp, Closed };
    // Waits until input is queued, the time passes, the device hangs up or the port is closed.
    Wait WaitForInput(int timeoutMs);

private:
    mutable std::shared_mutex m_lock;
    std::atomic<int> m_fd{-1};
    int m_wakeFd = -1; // eventfd that Close signals to release waiters
    std::atomic<bool> m_closing{false};
};

// Sets a rate that has no termios constant through the kernel's custom-rate call.
bool SetCustomBaudRate(int fd, int rate);
// The output rate the device is set to, in baud; -1 when it cannot be read.
int ReadBaudRate(int fd);

} // namespace qvcom
