#include "app/Helpers.h"

#include <QImage>
#include <QPainter>
#include <QString>

int DrawPng(QPainter* painter, const std::string& path, int x, int y) {
    QImage image;
    if (!painter || !image.load(QString::fromStdString(path)) || image.isNull())
        return 0;
    // Pictures with an alpha channel are blended by it (colours premultiplied); others copied.
    if (image.hasAlphaChannel())
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    painter->drawImage(x, y, image);
    return 1;
}
