#pragma once
// A combo box with its own text and background colours (the oscilloscope's channel selectors).
// The background is painted with a brush that is renewed only when a colouring request finds
// that the background colour changed since the brush was made.
#include "app/widgets/ColorRef.h"

#include <QBrush>
#include <QComboBox>

class MyComboBoxEx : public QComboBox {
public:
    explicit MyComboBoxEx(QWidget* parent = nullptr);

    // The colouring request of the combo box's parts (its field, its edit and its drop-down
    // list): makes a new brush of m_BkColor when that differs from the brush's colour; returns
    // the brush.
    const QBrush& OnCtlColor();
    // How many brushes were made after the first one.
    int BrushesMade() const { return m_nBrushesMade; }

    void showPopup() override;

    COLORREF m_TextColor = 0x0000FF;
    COLORREF m_BkColor = 0xFFFFFF; // set by the owner, which then repaints the control
    COLORREF m_BrushColor = 0xFFFFFF;
    QBrush m_Brush;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void ApplyColours();

    int m_nBrushesMade = 0;
};
