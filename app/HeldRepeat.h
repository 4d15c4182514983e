#pragma once
// The repeat of a held button (jog buttons): a timer of the dialog that runs only while the user
// holds the button. The timer starts when the dialog is told of the press (Press, from its
// WM_LONG_PRESS_DOWN) and stops at once at whatever ends the hold: the release, the button losing
// the focus or being disabled or hidden, the dialog's page being hidden, closed or deactivated,
// or a modal loop (a box, a file dialog, a modal dialog, a pop-up menu) opening anywhere in the
// program. Each tick asks Tick() first, which stops the timer and says no when the hold has ended
// in a way no event told (a press whose release was lost), so nothing is repeated that the user no
// longer commands.
#include <QObject>
#include <QPointer>

class QAbstractButton;
namespace platform::gui {
class CDialogBase;
}

class CHeldRepeat : public QObject {
public:
    // The button `buttonId` of `dialog` repeats with the dialog's timer `timerId` every `periodMs`.
    // Bind once the dialog's controls exist.
    CHeldRepeat(int buttonId, int timerId, int periodMs);
    ~CHeldRepeat() override;
    void Bind(platform::gui::CDialogBase& dialog);

    // The dialog was told of the press: (re)starts the timer, first tick one period later; nothing
    // when the button is not held any more.
    void Press();
    // Ends the hold: the timer stops at once.
    void Release();
    // At the timer's tick: true while the button is held, else the hold ends (false).
    bool Tick();
    bool Held() const { return m_held; }
    int TimerId() const { return m_timerId; }
    int ButtonId() const { return m_buttonId; }

    // Ends every hold in the program (a modal loop opens).
    static void ReleaseAll();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool StillHeld() const;

    int m_buttonId, m_timerId, m_periodMs;
    platform::gui::CDialogBase* m_dialog = nullptr;
    QPointer<QAbstractButton> m_button;
    QPointer<QWidget> m_window; // the page (or window) that holds the dialog
    bool m_held = false;
};
