#pragma once
// Brellix's picture button: one of three bitmap resources by mouse state (normal; hover once the
// mouse has rested on it for 50 ms; pressed while hovering), stretched over the whole button on a
// fill of m_BackColour. Its window text is never drawn. Clicks are reported like any button's.
#include "app/widgets/ColorRef.h"
#include "app/widgets/HoverButton.h"
#include "platform/Types.h"

#include <QImage>

#include <string>

namespace brellix {

class CButtonExt : public CHoverButton {
public:
    explicit CButtonExt(QWidget* parent = nullptr);

    // Bitmap resource ids of the three looks; 0 = none. The owner sets them directly.
    UINT m_nNormalBitmap = 0;
    UINT m_nHoverBitmap = 0;
    UINT m_nPressedBitmap = 0;
    COLORREF m_BackColour = 0; // black

    // The resource id the button shows now.
    UINT CurrentBitmap() const;

protected:
    void paintEvent(QPaintEvent* e) override;
};

// The program's bitmap resource of an id: <program folder>/Pic/Res/<id>.bmp, read once; a null
// image when there is none.
const QImage& LoadBitmapResource(UINT id);

} // namespace brellix
