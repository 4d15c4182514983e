/*
 * Converts between QColor and the packed form, dropping alpha on packing; RGBColor(255, 128, 0)
 * gives 0x0080FF, and ToQColor splits it back.
 */
#pragma once
// Colours as the drive tools keep them: 0x00BBGGRR.
#include <QColor>

#include <cstdint>

using COLORREF = std::uint32_t;

constexpr COLORREF RGBColor(int r, int g, int b) {
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

inline QColor ToQColor(COLORREF c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

inline COLORREF ToColorRef(const QColor& c) {
    return RGBColor(c.red(), c.green(), c.blue());
}
