#pragma once
// 24-bit uncompressed bitmap files (the toolbar background, the information page's logo).
#include "platform/Types.h"

#include <QImage>

#include <string>

// Reads a 24-bit uncompressed BMP file into `image`. Every size its headers give is checked
// against the bytes the file holds: a file that promises more than it has is refused. Failures
// show a warning box owned by `owner` (text 40603: the file cannot be opened; 40604: no valid
// 24-bit bitmap; 40607: too large to load), empty caption, and leave `image` null.
BOOL LoadBitmapFile(HWND owner, const std::string& path, QImage& image);
