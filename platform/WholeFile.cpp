#include "platform/WholeFile.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Opens a new file in `folder` for the replacement; -1 when none could be made.
int CreateReplacement(const std::filesystem::path& folder, std::string& name) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = (folder / (".qvr-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp"))
                   .string();
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

WholeFileRead ReadWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return WholeFileRead::NotOpened;
    // Not held up should the path name something else by now; checked again once open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return WholeFileRead::NotOpened;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return WholeFileRead::NotOpened;
    }
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return WholeFileRead::TooLarge;
    }
    std::string data;
    data.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[16384];
    WholeFileRead result = WholeFileRead::Read;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result = WholeFileRead::Failed;
            break;
        }
        if (n == 0)
            break;
        data.append(buffer, static_cast<std::size_t>(n));
        // A file that grows while it is read.
        if (data.size() > maxBytes) {
            result = WholeFileRead::TooLarge;
            break;
        }
    }
    ::close(fd);
    if (result == WholeFileRead::Read)
        bytes = std::move(data);
    return result;
}

WholeFileWrite WriteFileReplacing(const std::string& path, std::string_view bytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(path);
    if (fs::is_symlink(target, ec)) {
        // Through a link the file it points to is replaced; a link to nothing is left alone (the
        // file would take the link's place).
        fs::path resolved = fs::canonical(target, ec);
        if (ec)
            return WholeFileWrite::NotOpened;
        target = resolved;
    }
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode))
        return WholeFileWrite::NotOpened;
    // A write-protected file is not replaced: not for this user, and not when nobody may write it
    // (the latter also for a user whom the system lets write anything).
    if (exists && (::access(target.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0))
        return WholeFileWrite::NotOpened;
    fs::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";

    std::string temp;
    const int fd = CreateReplacement(folder, temp);
    if (fd < 0)
        return WholeFileWrite::NotOpened;
    if (exists)
        ::fchmod(fd, st.st_mode & 07777);
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return WholeFileWrite::Failed;
    }
    return WholeFileWrite::Written;
}

} // namespace platform
