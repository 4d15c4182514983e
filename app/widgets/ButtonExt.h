#pragma once
// A button drawn from three pictures: normal, hover (after the mouse has rested on it for 50 ms)
// and click (pressed while hovering). Its background is the colour of the parent under it, taken
// once from the parent's pixel at (1, 1). Clicks are reported like those of any button.
#include "app/widgets/ColorRef.h"
#include "app/widgets/HoverButton.h"

#include <string>

class CButtonExt : public CHoverButton {
public:
    explicit CButtonExt(QWidget* parent = nullptr);

    // Full paths (UTF-8) of the three pictures.
    void SetImages(const std::string& normal, const std::string& hover, const std::string& click);

    std::string m_strNormalImage;
    std::string m_strHoverImage;
    std::string m_strClickImage;
    // 0xFFFFFF: not taken yet; the next paint samples the parent.
    COLORREF m_BkColor = 0xFFFFFF;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void SampleParentColour();
    const std::string& ChosenImage() const;

    bool m_sampling = false;
};
