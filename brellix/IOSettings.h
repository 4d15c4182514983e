#pragma once
// The I/O function editor: a child window over the parameter list that edits the value of one
// I/O function parameter (ZEL_IO_FUNCTION_VALUE): the pin's function code, its A or B connection
// and, for inputs, its filter time. A hexadecimal edit box and the controls follow each other.
// OK posts WM_IO_VALUE_CHOSEN to the window that asked (the list); Cancel only hides the editor.
#include "platform/gui/Dialog.h"

#include <cstdint>
#include <optional>
#include <string>

namespace brellix {

// To the list: wParam high 16 bits the list row, low 16 bits the row's register address; lParam
// the new value.
constexpr UINT WM_IO_VALUE_CHOSEN = WM_USER + 1002;

class CIOSettings : public platform::gui::CDialogBase {
public:
    static constexpr int kDialogId = 176;
    CIOSettings();

    // Shows the name and fills the function list for it.
    void SetParameterName(const std::string& name);
    // The function list of the drive's inputs (name holds "SI") or outputs ("SO"); no list for
    // other names.
    void FillFunctionList(const std::string& name);
    // The value of the row: the low 16 bits of `value`, the register as the drive holds it. None
    // for a row whose value was not read: the editor then shows no value, and OK takes only one
    // the user gives.
    void SetValue(std::optional<std::int32_t> value);
    // The controls from m_nValue.
    void ValueToControls();
    // The hexadecimal text was edited.
    void OnValueUpdate();
    // A list or a radio button changed.
    void OnControlChanged() { ComposeValue(); }
    // The value from the controls.
    void ComposeValue();
    void OnOK() override;
    void OnCancelButton();

    std::int32_t m_nValue = 0;
    std::int32_t m_nRow = 0;
    std::uint16_t m_nAddress = 0;
    HWND m_hNotify = nullptr; // receives WM_IO_VALUE_CHOSEN

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    void OnCancel() override { OnCancelButton(); }
    bool PreTranslateKey(const QKeyEvent& key) override;
    void paintEvent(QPaintEvent* e) override;

private:
    // Selects the first item of the function list whose prefix gives `code`; none, and false, when
    // no item does.
    bool SelectFunction(std::int32_t code);
    void SelectFilter(std::int32_t index);
    void ShowConnection(std::int32_t value);

    // The function list shows the value's function, or the user chose one: only then does a
    // change of the other controls write the list's function into bits 0-5.
    bool m_bFunctionShown = false;
};

} // namespace brellix
