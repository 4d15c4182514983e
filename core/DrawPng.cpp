#include "core/Helpers.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QString>

#include <map>
#include <mutex>

namespace {

// Pictures are painted over and over (buttons, logo, status repaints): each file is decoded once
// and kept while it stays the same file (same size and modification time).
struct CachedPicture {
    qint64 size = -1;
    QDateTime modified;
    QImage image;
};

std::mutex g_lock;
std::map<QString, CachedPicture> g_pictures;

QImage LoadPicture(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    std::lock_guard<std::mutex> lock(g_lock);
    CachedPicture& cached = g_pictures[path];
    if (cached.size != info.size() || cached.modified != info.lastModified()) {
        QImage image;
        image.load(path);
        // Pictures with an alpha channel are blended by it (colours premultiplied); others copied.
        if (!image.isNull() && image.hasAlphaChannel())
            image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        cached = {info.size(), info.lastModified(), image};
    }
    return cached.image;
}

} // namespace

int DrawPng(QPainter* painter, const std::string& path, int x, int y) {
    if (!painter)
        return 0;
    const QImage image = LoadPicture(QString::fromStdString(path));
    if (image.isNull())
        return 0;
    painter->drawImage(x, y, image);
    return 1;
}
