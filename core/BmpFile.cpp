/*
 * Reads the whole file into memory, checks its header fields, then converts the rows into a 32-bit
 * image. Each refusal leaves through one lambda that shows the text and returns FALSE. The output
 * is cleared first and set only after the last row, so a caller gets no partial picture.
 */
#include "core/BmpFile.h"

#include "core/LanguageManager.h"
#include "platform/Dialogs.h"

#include <QFile>

#include <cstdint>

namespace {

// The top byte is widened to unsigned before its shift, since 0x80 and above would not fit a
// signed int.
std::uint32_t Le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) |
           (static_cast<std::uint32_t>(p[3]) << 24);
}

} // namespace

BOOL LoadBitmapFile(HWND owner, const std::string& path, QImage& image) {
    image = QImage();
    auto fail = [&](int textId) {
        MessageBoxExW(owner, GetLangText(textId), "", MB_ICONWARNING, GetLangId());
        return FALSE;
    };
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return fail(40603);
    const QByteArray bytes = file.readAll();
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const std::size_t size = static_cast<std::size_t>(bytes.size());
    // File header (14 bytes) and information header (40 bytes), every size checked against the file.
    if (size < 54 || b[0] != 'B' || b[1] != 'M')
        return fail(40604);
    const std::uint32_t fileSize = Le32(b + 2), dataOffset = Le32(b + 10), infoSize = Le32(b + 14);
    const auto width = static_cast<std::int32_t>(Le32(b + 18)),
               height = static_cast<std::int32_t>(Le32(b + 22));
    const unsigned bitCount = b[28] | (b[29] << 8), compression = Le32(b + 30);
    if (infoSize < 40 || bitCount != 24 || compression != 0 || width <= 0 || height == 0)
        return fail(40604);
    // Widened before the negation, because the lowest 32-bit height has no positive counterpart in
    // 32 bits.
    const std::uint64_t rows =
        static_cast<std::uint64_t>(height < 0 ? -static_cast<std::int64_t>(height) : height);
    // Rows are padded to a multiple of four bytes: a width of 5 has 15 data bytes and a stride of
    // 16.
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * 3 + 3) & ~std::uint64_t{3};
    if (stride * rows > (64u << 20) || fileSize > (64u << 20))
        return fail(40607); // no picture of the programs is that large
    if (fileSize > size || dataOffset < 54 || dataOffset > size || dataOffset + stride * rows > size)
        return fail(40604); // the header promises more than the file holds
    QImage read(width, static_cast<int>(rows), QImage::Format_RGB32);
    if (read.isNull())
        return fail(40607);
    for (std::uint64_t r = 0; r < rows; ++r) {
        // A positive height means the bottom row comes first: with 3 rows, image row 0 comes from
        // file row 2. A negative height keeps the file's order. Pixels are stored blue, green,
        // red.
        const unsigned char* src = b + dataOffset + stride * (height > 0 ? rows - 1 - r : r);
        auto* dst = reinterpret_cast<QRgb*>(read.scanLine(static_cast<int>(r)));
        for (int x = 0; x < width; ++x)
            dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
    }
    image = read;
    return TRUE;
}
