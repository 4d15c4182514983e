/*
 * Watches its tools through an event filter and drives one shared label with two single-shot
 * timers. Entering a tool starts m_wait, whose timeout calls Show; Show starts m_shown, whose
 * timeout calls Hide. Nothing appears until Activate(true), because m_active starts out false.
 */
#include "app/widgets/ToolTipCtrl.h"

#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QWidget>

CToolTipCtrl::CToolTipCtrl() {
    m_wait.setSingleShot(true);
    m_shown.setSingleShot(true);
    connect(&m_wait, &QTimer::timeout, this, [this] { Show(); });
    connect(&m_shown, &QTimer::timeout, this, [this] { Hide(); });
}

CToolTipCtrl::~CToolTipCtrl() {
    for (auto& [tool, text] : m_tools)
        tool->removeEventFilter(this);
}

void CToolTipCtrl::AddTool(QWidget* tool, const std::string& text) {
    if (!tool)
        return;
    // The filter and the destroyed connection are set up once per tool; adding it again just
    // replaces the text. Erasing on destroyed keeps dangling pointers out of the map, which the
    // destructor walks.
    if (!m_tools.count(tool)) {
        tool->installEventFilter(this);
        connect(tool, &QObject::destroyed, this, [this, tool] { m_tools.erase(tool); });
    }
    m_tools[tool] = text;
}

std::string CToolTipCtrl::GetText(QWidget* tool) const {
    auto it = m_tools.find(tool);
    return it == m_tools.end() ? std::string() : it->second;
}

void CToolTipCtrl::Activate(bool active) {
    m_active = active;
    if (!active)
        Hide();
}

QLabel* CToolTipCtrl::Tip() const {
    return m_tip && m_tip->isVisible() ? m_tip.get() : nullptr;
}

bool CToolTipCtrl::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
    case QEvent::ToolTip:
        // Returning true stops the event, so Qt does not show the widget's own tooltip as well.
        return true; // this control shows the tips of its tools
    case QEvent::Enter:
        if (m_active) {
            m_hovered = static_cast<QWidget*>(watched);
            m_wait.start(m_delayMs);
        }
        break;
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Hide:
        Hide();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, e);
}

void CToolTipCtrl::Show() {
    auto it = m_hovered ? m_tools.find(m_hovered.data()) : m_tools.end();
    // The visibility test must come last: a null m_hovered gives end(), which returns before the
    // pointer is used.
    if (!m_active || it == m_tools.end() || it->second.empty() || !m_hovered->isVisible())
        return;
    if (!m_tip) {
        m_tip = std::make_unique<QLabel>(nullptr, Qt::ToolTip);
        m_tip->setAutoFillBackground(true);
        m_tip->setFrameShape(QFrame::Box);
        m_tip->setMargin(2);
    }
    // Colours and font are applied at each showing, so a change takes effect with the next tip.
    QPalette palette = m_tip->palette();
    palette.setColor(QPalette::Window, ToQColor(m_background));
    palette.setColor(QPalette::WindowText, ToQColor(m_text));
    m_tip->setPalette(palette);
    m_tip->setFont(m_hovered->font());
    m_tip->setText(QString::fromStdString(it->second));
    m_tip->adjustSize();
    m_tip->move(QCursor::pos() + QPoint(0, 20));
    m_tip->show();
    // With the default delay of 500 ms the tip stays for 5000 ms.
    m_shown.start(10 * m_delayMs);
}

void CToolTipCtrl::Hide() {
    m_wait.stop();
    m_shown.stop();
    // Forgetting the tool means that after a press or a timeout the mouse must enter a tool again
    // to get a tip.
    m_hovered = nullptr;
    if (m_tip)
        m_tip->hide();
}
