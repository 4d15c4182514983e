/*
 * Follows the physical state of one dialog button through an event filter and runs a dialog timer
 * only while the button is held. The filter sees the left press and sets the held flag; Press then
 * starts the timer if the hold still stands, and Tick checks it again at each period. Endings seen
 * by the filter or by those checks go through Release. Instances list themselves in a shared
 * vector, so one modal hook can end every hold.
 */
#include "app/HeldRepeat.h"

#include "platform/gui/Dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>

#include <algorithm>
#include <memory>
#include <vector>

namespace {
std::vector<CHeldRepeat*>& Repeats() {
    static std::vector<CHeldRepeat*> repeats;
    return repeats;
}

void InstallModalHook() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // The lambda must exist before the call that returns the earlier hook, so both share this heap
    // slot: it is filled on return, and the lambda runs that hook after ending the holds.
    auto previous = std::make_shared<platform::gui::ModalLoopStartHook>();
    *previous = platform::gui::SetModalLoopStartHook([previous] {
        CHeldRepeat::ReleaseAll();
        if (*previous)
            (*previous)();
    });
}
} // namespace

CHeldRepeat::CHeldRepeat(int buttonId, int timerId, int periodMs)
    : m_buttonId(buttonId), m_timerId(timerId), m_periodMs(periodMs) {
    Repeats().push_back(this);
    InstallModalHook();
}

CHeldRepeat::~CHeldRepeat() {
    auto& all = Repeats();
    // ReleaseAll calls through these raw pointers, so an entry must not outlive its object.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void CHeldRepeat::Bind(platform::gui::CDialogBase& dialog) {
    m_dialog = &dialog;
    m_button = dialog.Item<QAbstractButton>(m_buttonId);
    if (m_button) {
        m_button->setFocusPolicy(Qt::StrongFocus);
        m_button->installEventFilter(this);
    }
    // The outermost dialog of the page: hiding, closing or deactivating it ends the hold.
    QWidget* outer = &dialog;
    // Keeps the last dialog met before the MDI frame or top-level window, so a dialog nested in a
    // page yields the page.
    for (QWidget* w = dialog.parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<QMdiSubWindow*>(w) || w->isWindow())
            break;
        if (dynamic_cast<platform::gui::CDialogBase*>(w))
            outer = w;
    }
    m_window = outer;
    if (outer != &dialog)
        outer->installEventFilter(this);
    dialog.installEventFilter(this);
}

void CHeldRepeat::ReleaseAll() {
    for (CHeldRepeat* repeat : Repeats())
        repeat->Release();
}

void CHeldRepeat::Press() {
    if (!m_dialog || !StillHeld()) {
        Release();
        return;
    }
    // Killing the timer first makes a repeated press start a full new period.
    m_dialog->KillTimer(m_timerId);
    m_dialog->SetTimer(m_timerId, m_periodMs);
}

void CHeldRepeat::Release() {
    m_held = false;
    if (m_dialog)
        m_dialog->KillTimer(m_timerId);
}

bool CHeldRepeat::StillHeld() const {
    // m_button is a QPointer, so a destroyed button reads as null and ends the hold.
    if (!m_held || !m_button || !m_button->isEnabled() || !m_button->isVisible())
        return false;
    // A modal window or pop-up above the button's window: the main window itself runs modally, so
    // only one that is not the button's own window ends the hold.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != m_button->window())
        return false;
    if (QApplication::activePopupWidget())
        return false;
    // A modal loop of a box the scripted answerers of the tests show no window for.
    for (QWidget* w = m_button; w; w = w->parentWidget())
        if (auto* d = dynamic_cast<platform::gui::CDialogBase*>(w); d && d->ModalLoops() > 0)
            return false;
    return true;
}

bool CHeldRepeat::Tick() {
    if (StillHeld())
        return true;
    Release();
    return false;
}

bool CHeldRepeat::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type type = e->type();
    if (watched == m_button) {
        switch (type) {
        case QEvent::MouseButtonPress:
        // Qt sends a double click in place of the second press, so a quick second hold would be
        // missed without this case.
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
                m_held = true;
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
                Release();
            break;
        case QEvent::MouseMove:
            // Dragged off the button: it is no longer pressed.
            if (m_held && !m_button->rect().contains(static_cast<QMouseEvent*>(e)->position().toPoint()))
                Release();
            break;
        case QEvent::FocusOut:
        case QEvent::Hide:
        case QEvent::WindowDeactivate:
        case QEvent::UngrabMouse:
            Release();
            break;
        case QEvent::EnabledChange:
            if (!m_button->isEnabled())
                Release();
            break;
        default:
            break;
        }
        // Returning false lets the button handle the event as usual; the filter only watches.
        return false;
    }
    if (type == QEvent::Hide || type == QEvent::WindowDeactivate || type == QEvent::Close)
        Release();
    return false;
}
