/*
 * Turns a table of control definitions into placed Qt widgets and leads their signals, keys,
 * timers and messages to the dialog's virtual handlers. BuildControls fills the map from id to
 * widget that the item functions search, so they find nothing before Create or DoModal has run it.
 * A key press passes an application-wide filter before its control gets it, and reaches
 * keyPressEvent only if the control leaves it. Closing by the window's button and by WM_CLOSE meet
 * in HandleClose, which consults the loop count that ModalLoopScope keeps in each dialog.
 */
#include "platform/gui/Dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

namespace platform::gui {

namespace {

// Hands every key press to the dialogs that hold its receiver, before the receiver sees it.
class KeyRouter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* target, QEvent* e) override {
        if (e->type() == QEvent::KeyRelease) {
            m_event = nullptr; // the press before it has been delivered
            return false;
        }
        // The widget test also makes the cast below valid, since an application filter sees events
        // for objects of other kinds too.
        if (e->type() != QEvent::KeyPress || !target->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(target);
        // Qt offers a key that its receiver ignored to the receiver's parents one after another:
        // the dialogs had it when it came to the first.
        if (e == m_event && m_receiver && m_receiver != widget && widget->isAncestorOf(m_receiver))
            return false;
        m_event = e;
        m_receiver = widget;
        const auto& key = *static_cast<const QKeyEvent*>(e);
        for (QWidget* w = widget; w; w = w->parentWidget()) {
            // The walk starts at the receiver itself, so a dialog that has the focus is asked as
            // well. True ends both the walk and Qt's delivery of the key.
            if (auto* dialog = dynamic_cast<CDialogBase*>(w); dialog && dialog->PreTranslateKey(key))
                return true;
            // A window, or the frame of a page floating in its main window, ends the walk.
            if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w))
                break;
        }
        return false;
    }

private:
    // Compared by address only, never dereferenced. A later event can be given the same address,
    // which is why a key release clears it.
    const QEvent* m_event = nullptr;
    QPointer<QWidget> m_receiver;
};

void InstallKeyRouter() {
    static QPointer<KeyRouter> router;
    // The router belongs to the application and dies with it. The QPointer then turns null, so the
    // first dialog under a new application installs a new one.
    if (!router && qApp) {
        router = new KeyRouter(qApp);
        qApp->installEventFilter(router);
    }
}

// Checks or clears a button; a radio button is cleared even when it is one of an exclusive group.
void SetButtonChecked(QAbstractButton* button, bool checked) {
    // Qt refuses to clear the checked button of an exclusive group, so exclusivity is lifted just
    // for the call.
    if (!checked && button->autoExclusive() && button->isChecked()) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
        return;
    }
    button->setChecked(checked);
}

// The dialog a control belongs to: the nearest dialog that holds it.
CDialogBase* DialogOf(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* dialog = dynamic_cast<CDialogBase*>(w))
            return dialog;
    return nullptr;
}

} // namespace

namespace {
ModalLoopStartHook& StartHook() {
    // Created on first use, so a hook can be set during static initialisation in another source
    // file.
    static ModalLoopStartHook hook;
    return hook;
}
} // namespace

ModalLoopStartHook SetModalLoopStartHook(ModalLoopStartHook hook) {
    return std::exchange(StartHook(), std::move(hook));
}

ModalLoopScope::ModalLoopScope(QWidget* widget) {
    if (const ModalLoopStartHook& hook = StartHook())
        hook();
    // Unlike the key router, this walk does not stop at windows: a dialog that is the parent of a
    // separate dialog window is counted too. A box opened from a page inside a dialog adds one to
    // the page and one to the dialog.
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* dialog = dynamic_cast<CDialogBase*>(w)) {
            ++dialog->m_nModalLoops;
            m_dialogs.emplace_back(dialog);
        }
}

ModalLoopScope::~ModalLoopScope() {
    // A dialog deleted while the loop ran has left a null pointer here and is skipped. With two
    // nested loops the inner scope takes the count from 2 to 1 and goes no further; the outer one
    // reaches 0 and settles the waiting close.
    for (const QPointer<CDialogBase>& dialog : m_dialogs) {
        if (!dialog || --dialog->m_nModalLoops > 0)
            continue;
        if (dialog->m_bCloseWanted) {
            // Carried out from the event loop, once the code that opened the box has returned.
            dialog->m_bCloseWanted = false;
            // The dialog is also the context object, so Qt drops the queued call if the dialog is
            // deleted first. HandleClose checks the count again, so a loop opened in the meantime
            // makes the close wait once more.
            QMetaObject::invokeMethod(
                dialog.data(), [d = dialog.data()] { d->HandleClose(); }, Qt::QueuedConnection);
        }
        // Runs whether or not a close was waiting, and still inside the destructor, before the
        // queued close can be carried out.
        dialog->OnModalLoopsEnded();
    }
}

CDialogBase::CDialogBase(int dialogId, int widthDu, int heightDu, QWidget* parent)
    : QDialog(parent), m_dialogId(dialogId), m_widthDu(widthDu), m_heightDu(heightDu) {
    // Must come before the controls are built: they inherit this font, and DialogUnitsToPixels
    // measures it to place them. The controls themselves cannot be made here, because a virtual
    // ControlTable call in a base constructor would not reach the derived dialog.
    QFont f = font();
    f.setPointSize(9);
    setFont(f);
    RegisterWindow(this, this);
    InstallKeyRouter();
}

CDialogBase::~CDialogBase() {
    UnregisterWindow(this);
    // The timers are child objects that QObject's destructor deletes, after this class's members
    // are gone; none is left running until then.
    for (auto& [id, t] : m_timers)
        t->stop();
}

QRect CDialogBase::DialogUnitsToPixels(int x, int y, int cx, int cy) const {
    // Dialog units: a quarter of the font's average character width, an eighth of its height.
    QFontMetrics fm(font());
    // With an average width of 6 and a height of 16, a control of 50 by 14 units becomes 50*6/4 =
    // 75 by 14*16/8 = 28 pixels. Multiplying before dividing keeps the precision; the remainder is
    // dropped.
    const int bx = fm.averageCharWidth(), by = fm.height();
    return QRect(x * bx / 4, y * by / 8, cx * bx / 4, cy * by / 8);
}

void CDialogBase::BuildControls() {
    // A dialog that is run again keeps its controls and their contents; only OnInitDialog is
    // repeated.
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
            // Push buttons in a QDialog start as auto-default, and the focused one would take over
            // as default. keyPressEvent relies on the table's choice staying in force.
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
        // Reached by a Custom entry that has no factory or whose factory returned null. Its id
        // then finds no control.
        if (!w)
            continue;
        w->setObjectName(QStringLiteral("ctl%1").arg(d.id));
        QRect geometry = DialogUnitsToPixels(d.x, d.y, d.cx, d.cy);
        // A drop-down list's height counts its open list; closed it is one line high.
        if (d.kind == ControlKind::ComboBox)
            geometry.setHeight(w->sizeHint().height());
        w->setGeometry(geometry);
        // A child hidden explicitly stays hidden when the dialog is shown.
        if (!d.visible)
            w->hide();
        // With a repeated id the map keeps the last control only. The earlier ones stay in the
        // dialog and still send commands under that id, but cannot be found by it.
        m_controls[d.id] = w;
        Connect(d.id, w);
    }
    QRect size = DialogUnitsToPixels(0, 0, m_widthDu, m_heightDu);
    resize(size.width(), size.height());
}

// Button, combo box and edit signals are those of user action, so setting a text or a check state
// from code sends no BN_CLICKED, CBN_SELCHANGE or EN_CHANGE. A list box differs: currentRowChanged
// also fires when code moves the row, so filling one can call OnCommand.
void CDialogBase::Connect(int id, QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        connect(b, &QAbstractButton::clicked, this, [this, id] { OnCommand(id, BN_CLICKED); });
    else if (auto* c = qobject_cast<QComboBox*>(w))
        connect(c, &QComboBox::activated, this, [this, id] { OnCommand(id, CBN_SELCHANGE); });
    else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        connect(e, &QLineEdit::textEdited, this, [this, id] { OnCommand(id, EN_CHANGE); });
        // Qt emits this on Enter as well as on loss of focus, so EN_KILLFOCUS can arrive while the
        // edit still has the focus.
        connect(e, &QLineEdit::editingFinished, this, [this, id] { OnCommand(id, EN_KILLFOCUS); });
    } else if (auto* l = qobject_cast<QListWidget*>(w))
        connect(l, &QListWidget::currentRowChanged, this, [this, id] { OnCommand(id, CBN_SELCHANGE); });
}

// Does not show the dialog; that is left to the caller. The owner is separate from the Qt parent,
// and the result of OnInitDialog is not used.
bool CDialogBase::Create(CDialogBase* owner) {
    m_owner = owner;
    m_modal = false;
    BuildControls();
    OnInitDialog();
    return true;
}

// Only the parents are counted, not this dialog, so its own close button works while exec runs.
int CDialogBase::DoModal() {
    // The dialogs that hold this one wait with their closing until it has ended.
    const ModalLoopScope loop(parentWidget());
    m_modal = true;
    BuildControls();
    OnInitDialog();
    return exec();
}

void CDialogBase::EndDialog(int result) {
    // Uses done rather than accept or reject: those are overridden to call OnOK and OnCancel,
    // whose defaults come back here and would recurse without end. A modeless dialog is only
    // hidden, and the result is dropped.
    if (m_modal)
        done(result);
    else
        hide();
}

QWidget* CDialogBase::GetDlgItem(int id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

// An unknown id gives a null widget; each cast then yields null and nothing happens. A combo box
// that is not editable selects the entry with this text, or keeps its choice when there is none.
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

int CDialogBase::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
    // Set first so that each early return below reports failure. Without this flag a caller cannot
    // tell a failed read from a real 0.
    if (translated)
        *translated = FALSE;
    const std::string text = GetDlgItemText(id);
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t')
        ++begin;
    char* end = nullptr;
    // strtoll and strtoull set errno on overflow but do not clear it on success, so an old ERANGE
    // would reject a good number.
    errno = 0;
    int value = 0;
    if (isSigned) {
        const long long v = std::strtoll(begin, &end, 10);
        // "12ab" gives 12, as parsing stops at the first other character. "ab" leaves end at begin
        // and fails, and "3000000000" fails for exceeding INT_MAX.
        if (end == begin || errno == ERANGE || v < INT_MIN || v > INT_MAX)
            return 0;
        value = static_cast<int>(v);
    } else {
        // strtoull accepts a minus sign and wraps the value: "-18446744073709551615" would come
        // out as 1 and pass the range check.
        if (*begin == '-')
            return 0;
        const unsigned long long v = std::strtoull(begin, &end, 10);
        if (end == begin || errno == ERANGE || v > UINT_MAX)
            return 0;
        // Values above INT_MAX come back negative: "4294967295" returns -1, and the caller
        // recovers it by casting to unsigned.
        value = static_cast<int>(static_cast<unsigned>(v));
    }
    if (translated)
        *translated = TRUE;
    return value;
}

void CDialogBase::SetDlgItemInt(int id, int value, BOOL isSigned) {
    // The counterpart of the unsigned read: -1 with isSigned false is written as "4294967295".
    SetDlgItemText(id, isSigned ? std::to_string(value) : std::to_string(static_cast<unsigned>(value)));
}

UINT CDialogBase::IsDlgButtonChecked(int id) const {
    QWidget* w = GetDlgItem(id);
    // Check boxes are tested first because they are abstract buttons too, and isChecked cannot
    // report the third state.
    if (auto* c = qobject_cast<QCheckBox*>(w))
        return c->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE
               : c->checkState() == Qt::Checked        ? BST_CHECKED
                                                       : BST_UNCHECKED;
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    return BST_UNCHECKED;
}

void CDialogBase::CheckDlgButton(int id, UINT check) {
    QWidget* w = GetDlgItem(id);
    if (auto* c = qobject_cast<QCheckBox*>(w)) {
        // Not switched off again later, so the user's clicks then go through the partly checked
        // state as well.
        if (check == BST_INDETERMINATE)
            c->setTristate(true);
        c->setCheckState(check == BST_INDETERMINATE ? Qt::PartiallyChecked
                         : check == BST_UNCHECKED   ? Qt::Unchecked
                                                    : Qt::Checked);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        SetButtonChecked(b, check != BST_UNCHECKED);
    }
}

void CDialogBase::CheckRadioButton(int first, int last, int check) {
    // The map is ordered by id, so gaps in the range do no harm. With first 10, last 12 and check
    // 11, buttons 10 and 12 are cleared before 11 is checked.
    for (auto it = m_controls.lower_bound(first); it != m_controls.end() && it->first <= last; ++it)
        if (auto* b = qobject_cast<QAbstractButton*>(it->second); b && it->first != check)
            SetButtonChecked(b, false);
    if (auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(check)))
        SetButtonChecked(b, true);
}

void CDialogBase::EnableDlgItem(int id, bool enable) {
    if (QWidget* w = GetDlgItem(id))
        w->setEnabled(enable);
}

void CDialogBase::ShowDlgItem(int id, bool show) {
    if (QWidget* w = GetDlgItem(id))
        w->setVisible(show);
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
    // Reached for an unknown id and for the other kinds of control, group boxes included.
    return {};
}

void CDialogBase::SetTimer(int id, int ms) {
    // The reference lets a new id store its timer straight into the map. A known id reuses its
    // timer and connection, so a repeated call restarts it with the new interval and OnTimer still
    // runs once per timeout.
    QTimer*& t = m_timers[id];
    if (!t) {
        t = new QTimer(this);
        t->setTimerType(Qt::PreciseTimer);
        connect(t, &QTimer::timeout, this, [this, id] { OnTimer(id); });
    }
    t->start(ms);
}

// Stops the timer but keeps it for the next SetTimer, which is why HasTimer asks whether it is
// active and not just whether it exists.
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
    // Other notifications must not end the dialog, even from a control whose id is 1 or 2. An
    // override that does not pass clicks on here loses this handling of OK and Cancel.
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
        HandleClose();
        return 0;
    case WM_COMMAND:
        // The id is in the low 16 bits and the code in the next 16: 0x030003E9 gives id 1001 and
        // code 0x300, EN_CHANGE.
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
    HandleClose();
}

bool CDialogBase::IsEmbedded() const {
    if (isWindow())
        return false;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        // Tested before the window check, because the holding dialog is often the window itself.
        if (dynamic_cast<CDialogBase*>(w))
            return true;
        if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w))
            return false;
    }
    return false;
}

void CDialogBase::keyPressEvent(QKeyEvent* e) {
    // Keypad Enter carries KeypadModifier, so it has to be allowed. Enter with Ctrl, Alt or Meta
    // goes on to QDialog instead.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        !(e->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))) {
        // The search also descends into embedded dialogs; DialogOf leaves out the default buttons
        // that belong to them.
        for (QPushButton* button : findChildren<QPushButton*>())
            if (button->isDefault() && button->isVisible() && DialogOf(button) == this) {
                // A disabled default button still uses up the key, so Enter does not fall through
                // to OnOK.
                if (button->isEnabled())
                    button->click();
                return;
            }
        // A dialog inside another (a tab page, a shared child page) does not end itself: the
        // dialog holding it decides what Enter means.
        if (IsEmbedded()) {
            e->ignore();
            return;
        }
        OnOK();
        return;
    }
    if (e->key() == Qt::Key_Escape && IsEmbedded()) {
        e->ignore(); // likewise Escape
        return;
    }
    // For Escape in a dialog that is not embedded, QDialog calls reject, which leads to OnCancel
    // and passes by CanClose.
    QDialog::keyPressEvent(e);
}

void CDialogBase::HandleClose() {
    // Several closes during a loop merge into one flag. CanClose is asked when the close is
    // carried out, not when it arrived.
    if (m_nModalLoops > 0) {
        m_bCloseWanted = true;
        return;
    }
    if (CanClose())
        OnClose();
}

void CDialogBase::showEvent(QShowEvent* e) {
    // An atomic copy of the visible state, so IsShown can be read from another thread without
    // touching the widget.
    m_shown = true;
    QDialog::showEvent(e);
}

void CDialogBase::hideEvent(QHideEvent* e) {
    m_shown = false;
    QDialog::hideEvent(e);
}

bool SwallowEnterKey(const QKeyEvent& key) {
    // Modifiers are not looked at, so Ctrl+Enter matches here although keyPressEvent would pass it
    // on.
    return key.type() == QEvent::KeyPress && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter);
}

} // namespace platform::gui
