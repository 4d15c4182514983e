// Files the user names are read whole when they are regular files; anything else a path can name
// (a FIFO, a folder, a device, a link to one of them) is refused at once, without waiting for it.
#include "platform/WholeFile.h"

#include "common/TempDir.h"
#include "common/TestFifo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace {

using platform::ReadWholeFile;
using platform::WholeFileRead;

TEST(ReadWholeFile, RegularFilesAreReadWholeUpToTheLimit) {
    testutil::TempDir dir;
    const std::string path = dir / "a.txt";
    const std::string bytes("one\r\n\0two\r\n\0", 12);
    testutil::WriteBytes(path, bytes);
    std::filesystem::create_symlink(path, dir / "link.txt");

    std::string read = "old";
    EXPECT_EQ(ReadWholeFile(path, read, 12), WholeFileRead::Read);
    EXPECT_EQ(read, bytes);
    read.clear();
    EXPECT_EQ(ReadWholeFile(dir / "link.txt", read, 12), WholeFileRead::Read);
    EXPECT_EQ(read, bytes);

    read = "old";
    EXPECT_EQ(ReadWholeFile(path, read, 11), WholeFileRead::TooLarge);
    EXPECT_EQ(ReadWholeFile(dir / "missing.txt", read, 100), WholeFileRead::NotOpened);
    EXPECT_EQ(read, "old");
}

TEST(ReadWholeFile, AnythingButARegularFileIsRefusedAtOnce) {
    testutil::TempDir dir;
    testutil::TestFifo fifo(dir / "fifo");
    std::filesystem::create_symlink(fifo.Path(), dir / "fifo-link");
    std::filesystem::create_directory(dir / "folder");
    const std::string paths[] = {fifo.Path(), dir / "fifo-link", dir / "folder", "/dev/null", "/dev/zero"};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        std::string read = "old";
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(ReadWholeFile(path, read, 1 << 20), WholeFileRead::NotOpened);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        EXPECT_EQ(read, "old");
    }
    EXPECT_FALSE(fifo.Released()) << "a reader waited on the FIFO";
}

} // namespace
