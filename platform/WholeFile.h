#pragma once
// Files the user names, read whole, and files written whole or not at all.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

enum class WholeFileRead {
    Read,
    NotOpened, // no such file, not readable, or not a regular file (a folder, a FIFO, a device)
    Failed,    // opened, but reading it failed
    TooLarge,  // more than the reader's limit: not read
};
// Reads a regular file whole into `bytes` (left as it was unless Read). Anything else a path can
// name is refused before it is opened: a FIFO or a device would hold the caller until something
// else writes to it, and opening a serial line changes its control lines.
WholeFileRead ReadWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes);

enum class WholeFileWrite {
    Written,
    NotOpened, // the file may not be written: write-protected, no file, a link to nothing, or
               // nothing can be created in its folder
    Failed,    // writing or replacing failed (a full disk); the file on disk is as it was
};
// Replaces the file (the target of a symbolic link) whole with `bytes`: they go to a new file in the
// same folder, which then takes the file's name. An existing file keeps its permissions; one that
// may not be written (no write permission for anyone, or not for this user) is left alone, and so is
// a symbolic link that points to nothing.
WholeFileWrite WriteFileReplacing(const std::string& path, std::string_view bytes);

} // namespace platform
