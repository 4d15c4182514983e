/*
 * Colours a combo box by rewriting its palette just before it paints or opens its list. Both paths
 * run ApplyColours, which gets the background from OnCtlColor, so an owner's change to the colour
 * fields shows at the next paint or popup.
 */
#include "app/widgets/ComboBoxEx.h"

#include <QPalette>

MyComboBoxEx::MyComboBoxEx(QWidget* parent) : QComboBox(parent), m_Brush(ToQColor(m_BrushColor)) {}

// Setting m_BkColor to 0x00FF00 makes one new brush at the next call; later calls return the same
// one until the colour differs again.
const QBrush& MyComboBoxEx::OnCtlColor() {
    if (m_BkColor != m_BrushColor) {
        m_Brush = QBrush(ToQColor(m_BkColor));
        m_BrushColor = m_BkColor;
        ++m_nBrushesMade;
    }
    return m_Brush;
}

void MyComboBoxEx::ApplyColours() {
    const QBrush& brush = OnCtlColor();
    const QColor text = ToQColor(m_TextColor);
    // The palette reaches the edit field and the drop-down list; it is set only when it changes,
    // since setting it asks for another repaint.
    QPalette pal = palette();
    bool changed = false;
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Button, QPalette::Window}) {
        // Active and inactive groups are both compared, so losing the window focus does not change
        // the colours.
        if (pal.brush(QPalette::Active, role) != brush || pal.brush(QPalette::Inactive, role) != brush) {
            pal.setBrush(QPalette::Active, role, brush);
            pal.setBrush(QPalette::Inactive, role, brush);
            changed = true;
        }
    }
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText}) {
        if (pal.color(QPalette::Active, role) != text || pal.color(QPalette::Inactive, role) != text) {
            pal.setColor(QPalette::Active, role, text);
            pal.setColor(QPalette::Inactive, role, text);
            changed = true;
        }
    }
    if (changed)
        setPalette(pal);
}

void MyComboBoxEx::paintEvent(QPaintEvent* e) {
    ApplyColours();
    QComboBox::paintEvent(e);
}

void MyComboBoxEx::showPopup() {
    ApplyColours();
    QComboBox::showPopup();
}
