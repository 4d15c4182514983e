#pragma once
// A tooltip control: a short text shown beside the mouse once it has rested on one of the
// control's tools for the delay time, and hidden when it leaves, presses, or after ten times the
// delay; colours of its own.
#include "app/widgets/ColorRef.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <map>
#include <memory>
#include <string>

class QLabel;
class QWidget;

class CToolTipCtrl : public QObject {
public:
    CToolTipCtrl();
    ~CToolTipCtrl() override;

    // A widget (null: nothing) and its text (UTF-8).
    void AddTool(QWidget* tool, const std::string& text);
    // The text of a tool; "" for a widget that is none.
    std::string GetText(QWidget* tool) const;
    // The time the mouse rests before the tip shows; it then stays for ten times as long.
    void SetDelayTime(int ms) { m_delayMs = ms; }
    void SetTipBkColor(COLORREF colour) { m_background = colour; }
    void SetTipTextColor(COLORREF colour) { m_text = colour; }
    void Activate(bool active);

    // The tip window while it is shown, else null.
    QLabel* Tip() const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Show();
    void Hide();

    std::map<QObject*, std::string> m_tools;
    int m_delayMs = 500;
    COLORREF m_background = 0xE1FFFF;
    COLORREF m_text = 0;
    bool m_active = false;
    QPointer<QWidget> m_hovered;
    QTimer m_wait;  // the mouse rests
    QTimer m_shown; // the tip goes
    std::unique_ptr<QLabel> m_tip;
};
