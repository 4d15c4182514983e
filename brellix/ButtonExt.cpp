/*
 * Paints a button by picking a bitmap id from the hover and pressed flags, then stretching the
 * cached image over the widget.
 */
#include "brellix/ButtonExt.h"

#include "app/widgets/ColorRef.h"
#include "core/Helpers.h"

#include <QPainter>

#include <map>

namespace brellix {

CButtonExt::CButtonExt(QWidget* parent) : CHoverButton(parent) {}

UINT CButtonExt::CurrentBitmap() const {
    // A click before the hover notice shows the normal look.
    if (m_bHover)
        return m_bPressed ? m_nPressedBitmap : m_nHoverBitmap;
    return m_nNormalBitmap;
}

void CButtonExt::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The fill comes before the early return, so a button without a bitmap id still shows its
    // background colour.
    p.fillRect(rect(), ToQColor(m_BackColour));
    const UINT id = CurrentBitmap();
    if (id == 0)
        return;
    const QImage& bitmap = LoadBitmapResource(id);
    if (!bitmap.isNull())
        p.drawImage(rect(), bitmap, bitmap.rect());
}

const QImage& LoadBitmapResource(UINT id) {
    // Read once per program folder (UI thread only).
    static std::map<std::pair<std::string, UINT>, QImage> cache;
    const std::string dir = GetExeDir();
    auto key = std::make_pair(dir, id);
    auto it = cache.find(key);
    // A failed load is stored as a null image too, so that file is not tried again; map entries
    // never move, which keeps returned references valid.
    if (it == cache.end())
        it = cache
                 .emplace(key, QImage(QString::fromStdString(dir + "/Pic/Res/" + std::to_string(id) + ".bmp"),
                                      "BMP"))
                 .first;
    return it->second;
}

} // namespace brellix
