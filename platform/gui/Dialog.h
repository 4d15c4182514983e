#pragma once
// The dialog base of the GUI layer. A dialog declares its controls in one table (id, kind, text,
// position and size in dialog units), finds them by id, receives window messages, commands and
// timers through virtual handlers, and runs modal (DoModal) or modeless (Create).
#include "platform/gui/Window.h"

#include <QDialog>
#include <QTimer>

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform::gui {

// Standard command and notification codes.
constexpr int IDC_OK = 1;
constexpr int IDC_CANCEL = 2;
constexpr int BN_CLICKED = 0;
constexpr int CBN_SELCHANGE = 1;
constexpr int EN_CHANGE = 0x300;
constexpr int EN_KILLFOCUS = 0x200;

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

    // Dialog units of this dialog's font to pixels.
    QRect DialogUnitsToPixels(int x, int y, int cx, int cy) const;

    void SetTimer(int id, int ms);
    void KillTimer(int id);
    bool HasTimer(int id) const;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    HWND OwnerWindow() const override { return m_owner ? m_owner->GetSafeHwnd() : nullptr; }
    bool IsShown() const override { return m_shown; }
    CDialogBase* Owner() const { return m_owner; }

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
    // WM_CLOSE; by default the dialog ends as on Cancel.
    virtual void OnClose() { OnCancel(); }
    // Messages the base does not handle itself.
    virtual LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    // Escape ends the dialog by default; return true to keep a key from the dialog.
    virtual bool PreTranslateKey(int key) {
        (void)key;
        return false;
    }

    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void reject() override { OnCancel(); }
    void accept() override { OnOK(); }

    void BuildControls();

private:
    void Connect(int id, QWidget* w);

    int m_dialogId;
    int m_widthDu, m_heightDu;
    CDialogBase* m_owner = nullptr;
    bool m_built = false;
    bool m_modal = false;
    bool m_closing = false;
    std::atomic<bool> m_shown{false};
    std::map<int, QWidget*> m_controls;
    std::map<int, QTimer*> m_timers;
};

} // namespace platform::gui
