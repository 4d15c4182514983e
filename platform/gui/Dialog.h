#pragma once
// The dialog base of the GUI layer. A dialog declares its controls in one table (id, kind, text,
// position and size in dialog units), finds and sets them by id, receives window messages,
// commands, timers and the whole key events of its controls through virtual handlers, and runs
// modal (DoModal) or modeless (Create).
//
// Modal loops: while a message box, a file dialog, a modal dialog or a pop-up menu runs on behalf
// of a dialog (or of a control or dialog inside it), the dialog counts it. A close that arrives
// meanwhile (WM_CLOSE, the window's close button) is carried out once the last of them has ended,
// so that the code that opened the box never returns into a closed or deleted window.
#include "platform/gui/Window.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QKeyEvent;

namespace platform::gui {

// Standard command and notification codes.
constexpr int IDC_OK = 1;
constexpr int IDC_CANCEL = 2;
constexpr int BN_CLICKED = 0;
constexpr int CBN_SELCHANGE = 1;
constexpr int EN_CHANGE = 0x300;
constexpr int EN_KILLFOCUS = 0x200;

// Check states of buttons.
constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;
constexpr UINT BST_INDETERMINATE = 2;

// Standard window messages the layer understands.
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr WPARAM HTCAPTION = 2;
constexpr WPARAM SC_MAXIMIZE = 0xF030;

enum class ControlKind {
    PushButton,
    DefPushButton,
    CheckBox,
    RadioButton,
    GroupBox,
    Static,
    Edit,
    ComboBox, // drop-down list
    ListBox,
    ListView,
    TreeView,
    Progress,
    Tab,
    Custom, // made by the definition's factory
};

struct ControlDef {
    int id;
    ControlKind kind;
    std::string text; // UTF-8; a language text is set by the dialog at initialisation
    int x, y, cx, cy; // dialog units
    std::function<QWidget*(QWidget* parent)> make = nullptr; // for ControlKind::Custom
    bool visible = true;
};

class CDialogBase;

// Told whenever a modal loop opens anywhere in the program (a box, a file dialog, a modal dialog,
// a pop-up menu), before it runs: what only lasts while the user holds a control ends there.
// Returns the previous hook.
using ModalLoopStartHook = std::function<void()>;
ModalLoopStartHook SetModalLoopStartHook(ModalLoopStartHook hook);

// Counts one modal loop on every dialog that holds `widget` (the widget itself included), for as
// long as the scope lives. The platform's boxes and file dialogs, DoModal and the lists' pop-up
// menus take one; so does any other code that runs an event loop of its own for a dialog.
class ModalLoopScope {
public:
    explicit ModalLoopScope(QWidget* widget);
    ~ModalLoopScope();
    ModalLoopScope(const ModalLoopScope&) = delete;
    ModalLoopScope& operator=(const ModalLoopScope&) = delete;

private:
    std::vector<QPointer<CDialogBase>> m_dialogs;
};

class CDialogBase : public QDialog, public MessageReceiver {
public:
    // `dialogId` is the dialog's template id; `size` in dialog units.
    CDialogBase(int dialogId, int widthDu, int heightDu, QWidget* parent = nullptr);
    ~CDialogBase() override;

    int GetDialogId() const { return m_dialogId; }
    HWND GetSafeHwnd() const { return HwndOf(this); }

    // Modeless: builds the controls, runs OnInitDialog; `owner` receives what the dialog posts.
    bool Create(CDialogBase* owner);
    // Modal: builds the controls, runs OnInitDialog and the dialog's own loop; the result of EndDialog.
    int DoModal();
    void EndDialog(int result);

    // The control of an id (null when none), typed.
    QWidget* GetDlgItem(int id) const;
    template <typename T> T* Item(int id) const { return dynamic_cast<T*>(GetDlgItem(id)); }
    void SetDlgItemText(int id, const std::string& text);
    std::string GetDlgItemText(int id) const;
    // The number a control's text begins with (blanks skipped, then an optional sign and decimal
    // digits). `translated` tells whether there was one that fits an int (`isSigned`) or an
    // unsigned int; 0 when not.
    int GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    void SetDlgItemInt(int id, int value, BOOL isSigned = TRUE);
    // Check boxes and radio buttons: BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
    UINT IsDlgButtonChecked(int id) const;
    void CheckDlgButton(int id, UINT check);
    // Checks radio button `check` and clears the other buttons with ids from `first` to `last`.
    void CheckRadioButton(int first, int last, int check);
    void EnableDlgItem(int id, bool enable);
    void ShowDlgItem(int id, bool show);

    // Dialog units of this dialog's font to pixels.
    QRect DialogUnitsToPixels(int x, int y, int cx, int cy) const;

    void SetTimer(int id, int ms);
    void KillTimer(int id);
    bool HasTimer(int id) const;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    HWND OwnerWindow() const override { return m_owner ? m_owner->GetSafeHwnd() : nullptr; }
    bool IsShown() const override { return m_shown; }
    CDialogBase* Owner() const { return m_owner; }

    // Modal loops now open on behalf of this dialog (see ModalLoopScope).
    int ModalLoops() const { return m_nModalLoops; }
    // A close came while one was open and waits for the last to end.
    bool CloseWaiting() const { return m_bCloseWanted; }
    // The dialog lies inside another dialog of the same window (a tab page, a shared child page).
    bool IsEmbedded() const;

    // Every key press in the dialog, whichever of its controls has the focus, comes here first,
    // with its modifiers: the innermost dialog first, then the dialogs that hold it, up to the
    // window (or page frame) it is in. True keeps the key from the control and from the dialogs
    // further out; false lets it go on as it came.
    virtual bool PreTranslateKey(const QKeyEvent& key) {
        (void)key;
        return false;
    }

protected:
    // The dialog's controls; called once before OnInitDialog.
    virtual std::vector<ControlDef> ControlTable() { return {}; }
    // Where the controls live (the dialog itself unless a dialog keeps a client area of its own).
    virtual QWidget* ControlParent() { return this; }
    virtual BOOL OnInitDialog() { return TRUE; }
    // A command: a button click, a menu item, a list change, with the control's id.
    virtual void OnCommand(int id, int code);
    virtual void OnTimer(int id) { (void)id; }
    virtual void OnOK() { EndDialog(IDC_OK); }
    virtual void OnCancel() { EndDialog(IDC_CANCEL); }
    // WM_CLOSE; by default the dialog ends as on Cancel. It runs only while no modal loop of the
    // dialog is open, and only when CanClose agrees.
    virtual void OnClose() { OnCancel(); }
    // Asked before OnClose; false keeps the dialog open (it says why itself).
    virtual bool CanClose() { return true; }
    // The last modal loop of the dialog has ended (a close that waited for it is posted already).
    virtual void OnModalLoopsEnded() {}
    // Messages the base does not handle itself.
    virtual LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam);

    void closeEvent(QCloseEvent* e) override;
    // Enter that no control took presses the default button, or is OK when there is none.
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void reject() override { OnCancel(); }
    void accept() override { OnOK(); }

    void BuildControls();

private:
    friend class ModalLoopScope;
    void Connect(int id, QWidget* w);
    // WM_CLOSE from wherever it came: now, or once the modal loops have ended.
    void HandleClose();

    int m_dialogId;
    int m_widthDu, m_heightDu;
    CDialogBase* m_owner = nullptr;
    bool m_built = false;
    bool m_modal = false;
    int m_nModalLoops = 0;
    bool m_bCloseWanted = false; // a close came while a modal loop was open
    std::atomic<bool> m_shown{false};
    std::map<int, QWidget*> m_controls;
    std::map<int, QTimer*> m_timers;
};

// The key filter of dialogs in which Enter must not end the dialog: true for a key press of Enter.
bool SwallowEnterKey(const QKeyEvent& key);

} // namespace platform::gui
