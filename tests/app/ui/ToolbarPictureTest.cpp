// The toolbar band's picture: a 24-bit bitmap file whose header sizes are checked against the file.
#include "ProgramFolder.h"
#include "app/MainWindow.h"

#include <cstring>

namespace {

// A 24-bit bitmap file of width x height with the given header fields.
std::string Bitmap(int width, int height, int bits = 24, std::uint32_t offset = 54,
                   std::int64_t pixelBytes = -1) {
    // Each row is padded to a multiple of four bytes. At width 40, 40 * 3 is 120 and needs no
    // padding, so three rows make 360 data bytes; a negative height (top-down rows) gives the same
    // size.
    const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
    const std::uint32_t data = stride * static_cast<std::uint32_t>(height < 0 ? -height : height);
    std::string f(54, '\0');
    // Fields such as those at offsets 2, 10, 18 and 22 are not aligned to four bytes, so the value
    // is copied in rather than stored through a pointer.
    auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(&f[at], &v, 4); };
    f[0] = 'B';
    f[1] = 'M';
    put32(2, 54 + data);
    put32(10, offset);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    f[26] = 1;
    f[28] = static_cast<char>(bits);
    // The header keeps the size its dimensions call for, whatever is appended here: "pixels
    // missing" brings 100 of its 360 bytes, and "huge" brings 10, so no giant buffer is built.
    f += std::string(pixelBytes < 0 ? data : static_cast<std::size_t>(pixelBytes), '\x40');
    return f;
}

TEST(ToolbarPicture, HeaderSizesAreCheckedAgainstTheFile) {
    testutil::ProgramFolder folder(LANGUAGE_ENGLISH);
    CVrmPrjDlg window;
    struct Case {
        const char* what;
        std::string bytes;
        int textId; // 0: loads
    } cases[] = {
        {"good", Bitmap(40, 3), 0},
        {"top-down", Bitmap(40, -3), 0},
        {"not a bitmap", "GIF89a" + std::string(100, '\0'), 40604},
        {"short header", Bitmap(40, 3).substr(0, 30), 40604},
        {"16 bits", Bitmap(40, 3, 16), 40604},
        {"pixels missing", Bitmap(40, 3, 24, 54, 100), 40604},
        {"offset past the end", Bitmap(40, 3, 24, 5000), 40604},
        {"huge", Bitmap(100000, 100000, 24, 54, 10), 40607},
    };
    for (const Case& c : cases) {
        // The checks below expect exactly one box, so those of the case before must go.
        folder.boxes.clear();
        testutil::WriteBytes(folder.dir / "bg.bmp", c.bytes);
        BOOL loaded = window.LoadToolbarBackground(folder.dir / "bg.bmp");
        EXPECT_EQ(loaded, c.textId == 0 ? TRUE : FALSE) << c.what;
        // The two cases that load come first, so the first failing case also shows that a failed
        // load drops the picture already there.
        EXPECT_EQ(window.HasToolbarPicture(), c.textId == 0) << c.what;
        if (c.textId) {
            ASSERT_EQ(folder.boxes.size(), 1u) << c.what;
            EXPECT_EQ(folder.boxes[0].text, GetLangText(c.textId)) << c.what;
            EXPECT_EQ(folder.boxes[0].caption, "") << c.what;
        }
    }
    folder.boxes.clear();
    EXPECT_FALSE(window.LoadToolbarBackground(folder.dir / "missing.bmp"));
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, GetLangText(40603));
}

} // namespace
