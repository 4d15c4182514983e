#include "platform/gui/Dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

namespace platform::gui {

CDialogBase::CDialogBase(int dialogId, int widthDu, int heightDu, QWidget* parent)
    : QDialog(parent), m_dialogId(dialogId), m_widthDu(widthDu), m_heightDu(heightDu) {
    QFont f = font();
    f.setPointSize(9);
    setFont(f);
    RegisterWindow(this, this);
}

CDialogBase::~CDialogBase() {
    UnregisterWindow(this);
    for (auto& [id, t] : m_timers)
        t->stop();
}

QRect CDialogBase::DialogUnitsToPixels(int x, int y, int cx, int cy) const {
    // Dialog units: a quarter of the font's average character width, an eighth of its height.
    QFontMetrics fm(font());
    const int bx = fm.averageCharWidth(), by = fm.height();
    return QRect(x * bx / 4, y * by / 8, cx * bx / 4, cy * by / 8);
}

void CDialogBase::BuildControls() {
    if (m_built)
        return;
    m_built = true;
    QWidget* parent = ControlParent();
    for (const ControlDef& d : ControlTable()) {
        const QString text = QString::fromStdString(d.text);
        QWidget* w = nullptr;
        switch (d.kind) {
        case ControlKind::PushButton:
        case ControlKind::DefPushButton: {
            auto* b = new QPushButton(text, parent);
            b->setAutoDefault(false);
            b->setDefault(d.kind == ControlKind::DefPushButton);
            w = b;
            break;
        }
        case ControlKind::CheckBox:
            w = new QCheckBox(text, parent);
            break;
        case ControlKind::RadioButton:
            w = new QRadioButton(text, parent);
            break;
        case ControlKind::GroupBox:
            w = new QGroupBox(text, parent);
            break;
        case ControlKind::Static:
            w = new QLabel(text, parent);
            break;
        case ControlKind::Edit:
            w = new QLineEdit(text, parent);
            break;
        case ControlKind::ComboBox:
            w = new QComboBox(parent);
            break;
        case ControlKind::ListBox:
            w = new QListWidget(parent);
            break;
        case ControlKind::ListView:
            w = new QTableWidget(parent);
            break;
        case ControlKind::TreeView:
            w = new QTreeWidget(parent);
            break;
        case ControlKind::Progress:
            w = new QProgressBar(parent);
            break;
        case ControlKind::Tab:
            w = new QTabWidget(parent);
            break;
        case ControlKind::Custom:
            w = d.make ? d.make(parent) : nullptr;
            break;
        }
        if (!w)
            continue;
        w->setObjectName(QStringLiteral("ctl%1").arg(d.id));
        QRect geometry = DialogUnitsToPixels(d.x, d.y, d.cx, d.cy);
        // A drop-down list's height counts its open list; closed it is one line high.
        if (d.kind == ControlKind::ComboBox)
            geometry.setHeight(w->sizeHint().height());
        w->setGeometry(geometry);
        if (!d.visible)
            w->hide();
        m_controls[d.id] = w;
        Connect(d.id, w);
    }
    QRect size = DialogUnitsToPixels(0, 0, m_widthDu, m_heightDu);
    resize(size.width(), size.height());
}

void CDialogBase::Connect(int id, QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        connect(b, &QAbstractButton::clicked, this, [this, id] { OnCommand(id, BN_CLICKED); });
    else if (auto* c = qobject_cast<QComboBox*>(w))
        connect(c, &QComboBox::activated, this, [this, id] { OnCommand(id, CBN_SELCHANGE); });
    else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        connect(e, &QLineEdit::textEdited, this, [this, id] { OnCommand(id, EN_CHANGE); });
        connect(e, &QLineEdit::editingFinished, this, [this, id] { OnCommand(id, EN_KILLFOCUS); });
    } else if (auto* l = qobject_cast<QListWidget*>(w))
        connect(l, &QListWidget::currentRowChanged, this, [this, id] { OnCommand(id, CBN_SELCHANGE); });
}

bool CDialogBase::Create(CDialogBase* owner) {
    m_owner = owner;
    m_modal = false;
    BuildControls();
    OnInitDialog();
    return true;
}

int CDialogBase::DoModal() {
    m_modal = true;
    BuildControls();
    OnInitDialog();
    return exec();
}

void CDialogBase::EndDialog(int result) {
    if (m_modal)
        done(result);
    else
        hide();
}

QWidget* CDialogBase::GetDlgItem(int id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

void CDialogBase::SetDlgItemText(int id, const std::string& text) {
    QWidget* w = GetDlgItem(id);
    const QString t = QString::fromStdString(text);
    if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(t);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(t);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(t);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(t);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setCurrentText(t);
}

std::string CDialogBase::GetDlgItemText(int id) const {
    QWidget* w = GetDlgItem(id);
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text().toStdString();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text().toStdString();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text().toStdString();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText().toStdString();
    return {};
}

void CDialogBase::SetTimer(int id, int ms) {
    QTimer*& t = m_timers[id];
    if (!t) {
        t = new QTimer(this);
        t->setTimerType(Qt::PreciseTimer);
        connect(t, &QTimer::timeout, this, [this, id] { OnTimer(id); });
    }
    t->start(ms);
}

void CDialogBase::KillTimer(int id) {
    auto it = m_timers.find(id);
    if (it != m_timers.end())
        it->second->stop();
}

bool CDialogBase::HasTimer(int id) const {
    auto it = m_timers.find(id);
    return it != m_timers.end() && it->second->isActive();
}

void CDialogBase::OnCommand(int id, int code) {
    if (code != BN_CLICKED)
        return;
    if (id == IDC_OK)
        OnOK();
    else if (id == IDC_CANCEL)
        OnCancel();
}

LRESULT CDialogBase::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_COMMAND:
        OnCommand(static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
        return 0;
    default:
        return OnUserMessage(msg, wParam, lParam);
    }
}

LRESULT CDialogBase::OnUserMessage(UINT, WPARAM, LPARAM) {
    return 0;
}

void CDialogBase::closeEvent(QCloseEvent* e) {
    // The dialog's own close handler decides what closing means.
    e->ignore();
    OnClose();
}

void CDialogBase::keyPressEvent(QKeyEvent* e) {
    if (PreTranslateKey(e->key())) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void CDialogBase::showEvent(QShowEvent* e) {
    m_shown = true;
    QDialog::showEvent(e);
}

void CDialogBase::hideEvent(QHideEvent* e) {
    m_shown = false;
    QDialog::hideEvent(e);
}

} // namespace platform::gui
