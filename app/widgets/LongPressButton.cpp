#include "app/widgets/LongPressButton.h"

#include "core/AppMessages.h"
#include "platform/Messages.h"
#include "platform/gui/Window.h"

#include <QMouseEvent>

CLongPressButton::CLongPressButton(QWidget* parent, int id) : QPushButton(parent), m_id(id) {}

int CLongPressButton::ControlId() const {
    if (m_id != 0)
        return m_id;
    const QString name = objectName();
    if (!name.startsWith(QLatin1String("ctl")))
        return 0;
    bool ok = false;
    const int id = name.mid(3).toInt(&ok);
    return ok ? id : 0;
}

void CLongPressButton::PostToParent(unsigned msg) const {
    // The parent window is the nearest ancestor that takes messages (a dialog may hold its
    // controls in a plain client widget); without one, the direct parent.
    QWidget* target = parentWidget();
    for (QWidget* w = target; w; w = w->parentWidget()) {
        if (platform::gui::WindowOf(platform::gui::HwndOf(w))) {
            target = w;
            break;
        }
    }
    if (target)
        PostMessage(platform::gui::HwndOf(target), msg, static_cast<WPARAM>(ControlId()), 0);
}

void CLongPressButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        PostToParent(WM_LONG_PRESS_DOWN);
    QPushButton::mousePressEvent(e);
}

void CLongPressButton::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        PostToParent(WM_LONG_PRESS_UP);
    QPushButton::mouseReleaseEvent(e);
}
