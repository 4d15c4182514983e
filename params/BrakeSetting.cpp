/*
 * Shows the holding brake's settings as read from the drive and writes the user's changes back on
 * confirm. LoadFromDrive reads the function value of each output, FindBrakeOutput reduces the
 * values to one shown output and a list of carriers, and these become the baseline that
 * WriteToDrive compares with the controls. On confirm the chosen output is given the brake
 * function first, and the former carriers are cleared only after that succeeded, so a refused
 * write does not leave the drive without a brake output. The baseline moves on only with writes
 * the drive took, so a second confirm continues from there.
 */
#include "params/BrakeSetting.h"

#include "app/MainWindow.h"
#include "core/DriveState.h"
#include "core/Helpers.h"
#include "core/LanguageManager.h"
#include "core/MultiConnect.h"
#include "params/IoFunctions.h"
#include "params/ParamAddress.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <string>

using platform::gui::BST_CHECKED;
using platform::gui::BST_UNCHECKED;
using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {

constexpr int IDC_CONFIRM = 1125;
constexpr int IDC_CLOSING_DELAY = 1126; // Pr4.37
constexpr int IDC_OPENING_DELAY = 1127; // Pr4.38
constexpr int IDC_RELEASE_SPEED = 1130; // Pr4.39

constexpr int TEXT_CAPTION = 45000;
constexpr int TEXT_OK = 39010;

constexpr unsigned short PR_CLOSING_DELAY = PARAM_ADDRESS_RULE(4, 37);
constexpr unsigned short PR_OPENING_DELAY = PARAM_ADDRESS_RULE(4, 38);
constexpr unsigned short PR_RELEASE_SPEED = PARAM_ADDRESS_RULE(4, 39);

bool IsBrakeFunction(int value) {
    return value == BRAKE_OUTPUT_FUNCTION || value == BRAKE_OUTPUT_FUNCTION_INVERTED;
}

} // namespace

// The lowest numbered carrier wins and supplies the polarity, but later carriers are still
// collected. For values 0, 0x83, 3, 0, 0, 0 the result is output 2, polarity value 0x83 and
// carriers 2 and 3.
BrakeOutputSearch FindBrakeOutput(const std::array<std::optional<int>, BRAKE_OUTPUT_COUNT>& values) {
    BrakeOutputSearch search;
    for (int k = 1; k <= BRAKE_OUTPUT_COUNT; ++k) {
        const std::optional<int>& value = values[static_cast<std::size_t>(k - 1)];
        if (value && IsBrakeFunction(*value)) {
            search.carriers.push_back(k);
            if (search.output == 0) {
                search.output = k;
                search.polarityValue = value;
            }
        }
    }
    if (search.output == 0)
        search.polarityValue = values.back();
    return search;
}

// The pin list gives addresses as decimal text. The upper bound is the smaller of the list's
// length and 6, so a drive type with four outputs gives 0 for SO-5, and callers treat 0 as nothing
// to read or write.
unsigned short BrakeOutputRegister(int output, std::int16_t driveType) {
    std::vector<std::string> addresses, labels;
    const int count = GetOutputPinList(addresses, labels, driveType);
    if (output < 1 || output > std::min(count, BRAKE_OUTPUT_COUNT))
        return 0;
    return static_cast<unsigned short>(std::atoi(addresses[static_cast<std::size_t>(output - 1)].c_str()));
}

// ---------------------------------------------------------------------------------------------

CBreakeSetting::CBreakeSetting() : CMyDialogEx(kPageId, 300, 264) {}

std::vector<ControlDef> CBreakeSetting::ControlTable() {
    ControlDef picture{IDC_PICTURE_FRAME, ControlKind::Static, "", 6, 82, 288, 76};
    // The frame is never seen: OnPaint takes only its position, so moving the picture means moving
    // this control.
    picture.visible = false;
    return {
        {1412, ControlKind::GroupBox, "", 6, 4, 288, 74},
        {1415, ControlKind::Static, "", 14, 20, 140, 10},
        {IDC_CLOSING_DELAY, ControlKind::Edit, "", 158, 18, 64, 12},
        {1418, ControlKind::Static, "ms", 226, 20, 30, 10},
        {1416, ControlKind::Static, "", 14, 38, 140, 10},
        {IDC_OPENING_DELAY, ControlKind::Edit, "", 158, 36, 64, 12},
        {1419, ControlKind::Static, "ms", 226, 38, 30, 10},
        {1417, ControlKind::Static, "", 14, 56, 140, 10},
        {IDC_RELEASE_SPEED, ControlKind::Edit, "", 158, 54, 64, 12},
        {1420, ControlKind::Static, "rpm", 226, 56, 30, 10},
        picture,
        {1413, ControlKind::GroupBox, "", 6, 172, 288, 66},
        {1414, ControlKind::Static, "", 14, 190, 140, 10},
        {IDC_OUTPUT_LIST, ControlKind::ComboBox, "", 158, 188, 64, 100},
        {IDC_NORMALLY_OPEN, ControlKind::RadioButton, "", 158, 206, 100, 10},
        {IDC_NORMALLY_CLOSED, ControlKind::RadioButton, "", 158, 220, 100, 10},
        {IDC_CONFIRM, ControlKind::DefPushButton, "", 238, 244, 56, 14},
    };
}

BOOL CBreakeSetting::OnInitDialog() {
    setWindowTitle(QString::fromStdString(GetLangText(TEXT_CAPTION)));
    SetLangTexts(*this, {{1412, 45001},
                         {1413, 45002},
                         {1414, 45003},
                         {IDC_NORMALLY_OPEN, 39037},
                         {IDC_NORMALLY_CLOSED, 39038},
                         {IDC_CONFIRM, TEXT_OK},
                         {1415, PARAM_TEXT_ID_RULE(4, 37)},
                         {1416, PARAM_TEXT_ID_RULE(4, 38)},
                         {1417, PARAM_TEXT_ID_RULE(4, 39)}});
    PlaceOnPageArea();

    // "<=None=>" takes index 0, so the combo index equals the output number. LoadFromDrive and
    // SelectedOutput rely on this; sorting the list or adding an entry in front would direct
    // writes to the wrong output.
    auto* outputs = Item<QComboBox>(IDC_OUTPUT_LIST);
    outputs->addItem(QStringLiteral("<=None=>"));
    for (int k = 1; k <= BRAKE_OUTPUT_COUNT; ++k)
        outputs->addItem(QStringLiteral("SO-%1").arg(k));

    // The edits are tied to their registers before LoadFromDrive, which addresses them by control
    // id alone.
    m_fields.AddEdit(IDC_CLOSING_DELAY, PR_CLOSING_DELAY);
    m_fields.AddEdit(IDC_OPENING_DELAY, PR_OPENING_DELAY);
    m_fields.AddEdit(IDC_RELEASE_SPEED, PR_RELEASE_SPEED);
    LoadFromDrive();
    return TRUE;
}

void CBreakeSetting::OnCommand(int id, int code) {
    if (id == IDC_CONFIRM && code == platform::gui::BN_CLICKED)
        OnConfirm();
    else
        CMyDialogEx::OnCommand(id, code);
}

int CBreakeSetting::CheckedPolarity() const {
    if (IsDlgButtonChecked(IDC_NORMALLY_OPEN) == BST_CHECKED)
        return 0;
    if (IsDlgButtonChecked(IDC_NORMALLY_CLOSED) == BST_CHECKED)
        return 1;
    return -1;
}

void CBreakeSetting::ShowPolarity(int polarity) {
    CheckDlgButton(IDC_NORMALLY_OPEN, polarity == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_NORMALLY_CLOSED, polarity == 1 ? BST_CHECKED : BST_UNCHECKED);
    // Read back from the buttons, so that WriteToDrive can tell a choice of the user from what the
    // page itself set. With -1 both buttons are cleared and -1 is stored.
    m_nShownPolarity = CheckedPolarity();
}

// Without a selection the combo box gives -1, which WriteToDrive takes as neither a move nor an
// output to write.
int CBreakeSetting::SelectedOutput() const {
    return Item<QComboBox>(IDC_OUTPUT_LIST)->currentIndex();
}

void CBreakeSetting::LoadFromDrive() {
    m_fields.Load(IDC_CLOSING_DELAY);
    m_fields.Load(IDC_OPENING_DELAY);

    // Every output is read, so that a move of the brake can clear each output that carries it.
    std::array<std::optional<int>, BRAKE_OUTPUT_COUNT> values;
    for (int k = 1; k <= BRAKE_OUTPUT_COUNT; ++k) {
        int value = -1;
        const unsigned short reg = BrakeOutputRegister(k, g_DriveType);
        // Register 0 is ruled out before the drive is asked. Such an output, like one whose read
        // failed, stays empty rather than passing for function 0.
        if (reg && g_MultiConnect.ReadAddressValue32Bit(REQUEST_PRIORITY_NORMAL, reg, value))
            values[static_cast<std::size_t>(k - 1)] = value;
    }
    const BrakeOutputSearch search = FindBrakeOutput(values);
    m_carriers = search.carriers;
    m_staleCarriers.clear();
    m_nShownOutput = search.output;
    Item<QComboBox>(IDC_OUTPUT_LIST)->setCurrentIndex(search.output);

    // Polarity: bit 7 of the low byte; none shown when its value could not be read.
    if (search.polarityValue)
        m_polarity.SetRead((*search.polarityValue & 0xFF) < 0x80 ? 0 : 1);
    else
        m_polarity.SetReadFailed();
    ShowPolarity(m_polarity.IsRead() ? m_polarity.Shown() : -1);

    m_fields.Load(IDC_RELEASE_SPEED);
}

FieldWriteResult CBreakeSetting::WriteToDrive() {
    FieldWriteResult result = m_fields.Write(IDC_CLOSING_DELAY);
    result += m_fields.Write(IDC_OPENING_DELAY);

    const int polarity = CheckedPolarity();
    // Only a button that differs from the shown one becomes a user value, so a polarity that could
    // not be read stays unread until the user picks one.
    if (polarity >= 0 && polarity != m_nShownPolarity)
        m_polarity.SetUserValue(polarity);
    const int output = SelectedOutput();
    const bool moved = output >= 0 && output != m_nShownOutput;
    // Tallies each output write in the page's result and tells the caller whether the drive took
    // it. An output without a register counts as failed, without a call to the drive.
    auto write = [&](int k, int value) {
        const unsigned short reg = BrakeOutputRegister(k, g_DriveType);
        int echoed = 0;
        const bool ok =
            reg && g_MultiConnect.WriteAddressValue32Bit(REQUEST_PRIORITY_NORMAL, reg, value, echoed);
        if (ok)
            ++result.written;
        else if (reg)
            CountFailedWrite(result, reg);
        else
            result.Failed(reg);
        return ok;
    };

    // Choosing no output needs no first write, so clearing the carriers may go ahead at once.
    // Otherwise this stays false until the chosen output has taken its function.
    bool placed = output == 0; // "<=None=>": the brake goes to no output
    m_bOutputUnwritten = false;
    if (output >= 1) {
        if (const std::optional<int> p = m_polarity.ToWrite()) {
            // Written even when the output has not moved, so a polarity change alone reaches the
            // drive: SO-2 switched to normally closed gets 0x83.
            placed = write(output, *p ? BRAKE_OUTPUT_FUNCTION_INVERTED : BRAKE_OUTPUT_FUNCTION);
            if (placed) {
                m_polarity.SetWritten();
                m_nShownPolarity = CheckedPolarity();
            }
        } else {
            // No polarity read or chosen: the output's function stays as it is.
            ++result.unread;
            m_bOutputUnwritten = true;
        }
    }
    // Once the brake is where the user put it, the outputs that carried it before carry nothing;
    // those an earlier move could not clear are cleared now.
    if (placed && (moved || !m_staleCarriers.empty())) {
        // Rebuilds both lists from the outcome of each write. Say SO-2 and SO-4 carry the brake
        // and it moves to SO-3: both are sent 0, and if SO-4 refuses, the carriers become 3 and 4
        // and the stale list holds 4. The next confirm without a move then sends 0 to SO-4 only.
        std::vector<int> carriers, stale;
        for (int k : m_carriers) {
            // The chosen output may already have been a carrier; sending it 0 here would undo the
            // function just written.
            if (k == output)
                continue;
            // Without a move, an output the drive had given the brake besides the shown one keeps it.
            if (moved || std::ranges::find(m_staleCarriers, k) != m_staleCarriers.end()) {
                if (write(k, 0))
                    continue;
                stale.push_back(k);
            }
            carriers.push_back(k);
        }
        // Keeps the list ascending. The loop left the chosen output out, so it is not entered
        // twice.
        if (output >= 1)
            carriers.insert(std::upper_bound(carriers.begin(), carriers.end(), output), output);
        m_carriers = carriers;
        m_staleCarriers = stale;
        // Set even when a carrier could not be cleared: the next confirm then sees no move, and
        // the stale list alone brings the retry.
        m_nShownOutput = output;
    }

    // Written whether or not the brake output was placed, so one refused value does not hold back
    // the others.
    result += m_fields.Write(IDC_RELEASE_SPEED);
    return result;
}

void CBreakeSetting::OnConfirm() {
    ConfirmWarning warning = ConfirmWarningFor(WriteToDrive());
    // An output chosen for the brake that could not be given it is a pin function not written.
    if (!warning.text && m_bOutputUnwritten) {
        // A result holding this single failure yields the usual warning text. It is built only
        // when the writes gave no warning of their own, so the user sees one message.
        FieldWriteResult unwritten;
        unwritten.Failed(BrakeOutputRegister(SelectedOutput(), g_DriveType));
        warning = ConfirmWarningFor(unwritten);
    }
    if (ConfirmWritten(warning, TEXT_CAPTION))
        PromptSaveParameters();
}

void CBreakeSetting::paintEvent(QPaintEvent* event) {
    // The base class paints first, so the picture lies on top of the page's background.
    CMyDialogEx::paintEvent(event);
    OnPaint();
}

void CBreakeSetting::OnPaint() {
    const QWidget* frame = GetDlgItem(IDC_PICTURE_FRAME);
    if (!frame)
        return;
    // Qt allows a painter on a widget only during its paint event, so this must be reached through
    // paintEvent.
    QPainter painter(this);
    DrawPng(&painter, GetPicDir() + "/BrakePic.PNG", frame->x(), frame->y());
}
