/*
 * Runs a serial line on a non-blocking descriptor and leaves the waiting to poll. Open takes the
 * device for itself and publishes the descriptor, and Configure then sets raw mode, framing and
 * rate. WaitForInput is the waiting half of a receive, as ReadQueued returns at once, while Write
 * does its own waiting. Close raises a flag and signals an eventfd to get waiters out of poll
 * before it takes the lock exclusively.
 */
#include "link/SerialPort.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace qvcom {

namespace {

// B0 marks a rate without a constant here: 250000 gives B0, and Configure turns to
// SetCustomBaudRate. It must not reach cfsetospeed, where B0 means hang up.
speed_t StandardSpeed(int rate) {
    switch (rate) {
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    case 230400:
        return B230400;
    case 460800:
        return B460800;
    case 500000:
        return B500000;
    case 921600:
        return B921600;
    default:
        return B0;
    }
}

int ElapsedMs(std::chrono::steady_clock::time_point since) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since)
            .count());
}

} // namespace

SerialPort::SerialPort() {
    // Non-blocking, so that Close can drain the counter without hanging when it is empty.
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

SerialPort::~SerialPort() {
    Close();
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

OpenResult SerialPort::Open(const std::string& path) {
    std::unique_lock<std::shared_mutex> lock(m_lock);
    if (m_fd.load() >= 0 || path.empty())
        return OpenResult::Failed;
    // O_NONBLOCK keeps the open from waiting for a carrier and lets reads and writes return at
    // once, which ReadQueued and Write depend on.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENODEV || errno == ENXIO)
            return OpenResult::NotFound;
        if (errno == EBUSY)
            return OpenResult::Busy;
        if (errno == EACCES || errno == EPERM)
            return OpenResult::NoAccess;
        return OpenResult::Failed;
    }
    // Not shared: a second open of the same device, by this or another process, is refused.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return errno == EWOULDBLOCK ? OpenResult::Busy : OpenResult::Failed;
    }
    ioctl(fd, TIOCEXCL);
    m_closing = false;
    m_fd = fd;
    return OpenResult::Opened;
}

// Changes gather in a copy of the current settings that one tcsetattr applies, so a request
// refused for its stop bits leaves the line as it was.
bool SerialPort::Configure(const LineSettings& s) {
    std::shared_lock<std::shared_mutex> lock(m_lock);
    int fd = m_fd.load();
    if (fd < 0)
        return false;
    termios tio{};
    if (tcgetattr(fd, &tio) != 0)
        return false;
    cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    // cfmakeraw leaves stop bits and hardware flow control alone, so settings of an earlier user
    // are cleared here.
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    tio.c_cflag |= s.dataBits == 7 ? CS7 : CS8;
    tio.c_iflag &= ~(INPCK | IXON | IXOFF | IXANY);
    if (s.parity != Parity::None) {
        tio.c_cflag |= PARENB;
        tio.c_iflag |= INPCK;
        if (s.parity == Parity::Odd)
            tio.c_cflag |= PARODD;
    }
    // One and a half stop bits exist only with 5 data bits; the line cannot be set so with 7 or 8.
    if (s.stopBits == StopBits::OneAndHalf)
        return false;
    if (s.stopBits == StopBits::Two)
        tio.c_cflag |= CSTOPB;
    switch (s.flow) {
    case FlowControl::None:
        break;
    case FlowControl::RtsCts:
        tio.c_cflag |= CRTSCTS;
        break;
    case FlowControl::XonXoff:
        tio.c_iflag |= IXON | IXOFF;
        tio.c_cc[VSTART] = 0x11;
        tio.c_cc[VSTOP] = 0x13;
        break;
    }
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;

    speed_t speed = StandardSpeed(s.baudRate);
    if (speed != B0) {
        cfsetispeed(&tio, speed);
        cfsetospeed(&tio, speed);
    }
    if (tcsetattr(fd, TCSANOW, &tio) != 0)
        return false;
    // Must follow tcsetattr, since tio still carries the old rate and would overwrite the custom
    // one.
    if (speed == B0 && !SetCustomBaudRate(fd, s.baudRate))
        return false;
    if (s.flow != FlowControl::RtsCts) {
        // RTS held on. Pseudo-terminals have no modem lines; that is no failure.
        int rts = TIOCM_RTS;
        ioctl(fd, TIOCMBIS, &rts);
    }
    return true;
}

// A waiter holds the shared lock throughout its poll, so it is woken before the exclusive lock is
// requested; otherwise Close would sit out the waiter's timeout.
bool SerialPort::Close() {
    if (m_fd.load() < 0)
        return true;
    // Set before the wake-up, so a thread that has yet to reach poll turns back instead of
    // waiting.
    m_closing = true;
    if (m_wakeFd >= 0) {
        std::uint64_t one = 1;
        (void)!::write(m_wakeFd, &one, sizeof one);
    }
    std::unique_lock<std::shared_mutex> lock(m_lock);
    // Two threads may both pass the first check; the exchange gives the descriptor to one, and the
    // other gets -1 and returns true.
    int fd = m_fd.exchange(-1);
    // A count left in the eventfd would make the first wait after a reopen report Closed.
    if (m_wakeFd >= 0) {
        std::uint64_t drained;
        (void)!::read(m_wakeFd, &drained, sizeof drained);
    }
    m_closing = false;
    if (fd < 0)
        return true;
    ioctl(fd, TIOCNXCL); // a terminal that others keep open must be open-able again
    flock(fd, LOCK_UN);
    return ::close(fd) == 0;
}

std::size_t SerialPort::QueuedInput() {
    std::shared_lock<std::shared_mutex> lock(m_lock);
    int fd = m_fd.load();
    int queued = 0;
    if (fd < 0 || ioctl(fd, FIONREAD, &queued) != 0 || queued < 0)
        return 0;
    return static_cast<std::size_t>(queued);
}

void SerialPort::PurgeInput() {
    std::shared_lock<std::shared_mutex> lock(m_lock);
    if (m_fd.load() >= 0)
        tcflush(m_fd.load(), TCIFLUSH);
}

void SerialPort::PurgeAll() {
    std::shared_lock<std::shared_mutex> lock(m_lock);
    if (m_fd.load() >= 0)
        tcflush(m_fd.load(), TCIOFLUSH);
}

// The timeout covers the whole call, not each round. If the device takes 5 of 8 bytes, the next
// round offers the remaining 3 from data + 5.
std::size_t SerialPort::Write(const std::uint8_t* data, std::size_t length, int timeoutMs) {
    auto start = std::chrono::steady_clock::now();
    std::size_t written = 0;
    while (written < length) {
        // Locked anew each round so that Close can get in between; the descriptor is therefore
        // read again too.
        std::shared_lock<std::shared_mutex> lock(m_lock);
        int fd = m_fd.load();
        if (fd < 0 || m_closing)
            break;
        ssize_t n = ::write(fd, data + written, length - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            break;
        int left = timeoutMs - ElapsedMs(start);
        if (left <= 0)
            break;
        pollfd fds[2] = {{fd, POLLOUT, 0}, {m_wakeFd, POLLIN, 0}};
        if (::poll(fds, 2, left) <= 0 || (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) || fds[1].revents)
            break;
    }
    return written;
}

std::size_t SerialPort::ReadQueued(std::uint8_t* buffer, std::size_t max) {
    if (max == 0)
        return 0;
    std::shared_lock<std::shared_mutex> lock(m_lock);
    int fd = m_fd.load();
    if (fd < 0)
        return 0;
    for (;;) {
        ssize_t n = ::read(fd, buffer, max);
        if (n > 0)
            return static_cast<std::size_t>(n);
        if (n < 0 && errno == EINTR)
            continue;
        return 0;
    }
}

SerialPort::Wait SerialPort::WaitForInput(int timeoutMs) {
    std::shared_lock<std::shared_mutex> lock(m_lock);
    int fd = m_fd.load();
    if (fd < 0 || m_closing)
        return Wait::Closed;
    pollfd fds[2] = {{fd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    int rc;
    do {
        // poll takes a negative time as no limit, so it becomes 0, a check without waiting.
        rc = ::poll(fds, 2, timeoutMs < 0 ? 0 : timeoutMs);
    } while (rc < 0 && errno == EINTR);
    if (rc == 0)
        return Wait::Timeout;
    // Closing wins over queued input, so the waiter releases the lock promptly.
    if (rc < 0 || fds[1].revents)
        return Wait::Closed;
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
        // A device that went away may still hold bytes it received before.
        int queued = 0;
        return ioctl(fd, FIONREAD, &queued) == 0 && queued > 0 ? Wait::Input : Wait::HangUp;
    }
    return Wait::Input;
}

} // namespace qvcom
