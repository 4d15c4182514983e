#pragma once
// Files written whole or not at all.
#include <string>
#include <string_view>

namespace platform {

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
