/*
 * Turns the page's mode list and number fields into one path record for the drive, and its buttons
 * into writes of a single trigger register. Starting path 0 runs in a fixed order: check each
 * field, write the record, copy the values into the window's image, then trigger. The other
 * commands go straight to WriteTrigger, which also reports a refusal. Reads go the other way, from
 * a block of big-endian 32-bit values into the fields. The kMotion table ties these paths
 * together, pairing each field with its place in the record, its default and its label.
 */
#include "pr/PrHandOperation.h"

#include "app/PageBase.h"
#include "core/LanguageManager.h"
#include "core/MultiConnect.h"
#include "core/SettingField.h"
#include "platform/Dialogs.h"
#include "pr/PrPageRules.h"
#include "pr/PrParameter.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <cstring>

using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {

// Caption of both write warnings: the record refused in OnStart and the trigger refused in
// WriteTrigger.
constexpr int TEXT_WRITE_CAPTION = 39158;
constexpr int TEXT_PATH0_NOT_WRITTEN = 39159;
constexpr int TEXT_COMMAND_REFUSED = 44181;

// The text itself carries the mode: PrHandModeOfEntry turns an entry into its value, both to send
// it in OnStart and to find the entry for a mode read in ReadPath0. Rewording an entry can
// therefore change what is sent.
const char* const kModeEntries[] = {"Pos:1", "INC Pos:65", "REL Pos:129", "SPEED:2", "HOME:3"};

constexpr int TEXT_BEYOND_LIMITS = 97203;

// The motion fields, the values of path 0's record they hold, and their labels (text and unit).
struct MotionField {
    // The edit's control id; labelId below is the static text beside it.
    int id;
    // Index of the 32-bit value within the record, used both for byte offsets when reading and for
    // registers when writing.
    PrPathValue value;
    const char* defaultText;
    int labelId;
    int labelText;
    const char* unit;
};
// The order of the rows is the order in which OnStart checks the fields and lists those beyond
// their limits.
const MotionField kMotion[] = {
    {CPrHandOperation::IDC_POSITION, PR_PATH_POSITION, "0", 1386, 44067, "(P)"},
    {CPrHandOperation::IDC_SPEED, PR_PATH_SPEED, "200", 1387, 44068, "(rpm)"},
    {CPrHandOperation::IDC_ACC, PR_PATH_ACC, "100", 1388, 44069, "(ms/Krpm)"},
    {CPrHandOperation::IDC_DEC, PR_PATH_DEC, "100", 1389, 44070, "(ms/Krpm)"},
    {CPrHandOperation::IDC_DELAY, PR_PATH_DELAY, "0", 1395, 44071, "(ms)"},
};

// Builds the label and also the name used in warnings, so a message names a field just as the page
// shows it.
std::string LabelOf(const MotionField& f) {
    return GetLangText(f.labelText) + f.unit;
}

} // namespace

// The ids run on from 1315 except for path 12: path 11 gives 1326, path 12 gives 1337 and path 13
// gives 1328. Code that maps an id back to a path has to go through this function, not subtract
// 1315.
int CPrHandOperation::PathButtonId(int path) {
    return path == 12 ? 1337 : 1315 + path;
}

CPrHandOperation::CPrHandOperation(CPrPageHost& host) : CPrTabPage(host, kDialogId, 418, 228) {}

std::vector<ControlDef> CPrHandOperation::ControlTable() {
    std::vector<ControlDef> controls = {
        {1383, ControlKind::GroupBox, "", 4, 4, 202, 150},
        {1390, ControlKind::Static, "", 12, 20, 90, 10},
        {IDC_MODE, ControlKind::ComboBox, "", 106, 18, 92, 100},
        {1386, ControlKind::Static, "", 12, 38, 90, 10},
        {IDC_POSITION, ControlKind::Edit, "", 106, 36, 92, 12},
        {1387, ControlKind::Static, "", 12, 56, 90, 10},
        {IDC_SPEED, ControlKind::Edit, "", 106, 54, 92, 12},
        {1388, ControlKind::Static, "", 12, 74, 90, 10},
        {IDC_ACC, ControlKind::Edit, "", 106, 72, 92, 12},
        {1389, ControlKind::Static, "", 12, 92, 90, 10},
        {IDC_DEC, ControlKind::Edit, "", 106, 90, 92, 12},
        {1395, ControlKind::Static, "", 12, 110, 90, 10},
        {IDC_DELAY, ControlKind::Edit, "", 106, 108, 92, 12},
        {IDC_START, ControlKind::PushButton, "", 106, 130, 92, 16},
        {1384, ControlKind::GroupBox, "", 4, 160, 202, 40},
        {IDC_HOMING, ControlKind::PushButton, "", 10, 176, 52, 16},
        {IDC_SET_ZERO, ControlKind::PushButton, "", 64, 176, 56, 16},
        {IDC_ESTOP, ControlKind::PushButton, "", 122, 176, 80, 16},
        {1385, ControlKind::GroupBox, "", 212, 4, 204, 62},
        {1393, ControlKind::Static, "", 218, 82, 96, 10},
        {IDC_COMMAND_POSITION, ControlKind::Edit, "", 318, 80, 92, 12},
        {1394, ControlKind::Static, "", 218, 100, 96, 10},
        {IDC_MOTOR_POSITION, ControlKind::Edit, "", 318, 98, 92, 12},
        {1391, ControlKind::Static, "", 218, 118, 96, 10},
        {IDC_INPUTS, ControlKind::Edit, "", 318, 116, 92, 12},
        {1392, ControlKind::Static, "", 218, 136, 96, 10},
        {IDC_OUTPUTS, ControlKind::Edit, "", 318, 134, 92, 12},
        {IDC_REFRESH, ControlKind::PushButton, "", 318, 156, 92, 16},
    };
    // Two rows of eight buttons. Path 9, for example, lands at x = 220 + 24 * 1 = 244 and y = 18 +
    // 22 * 1 = 40. The captions are plain numbers, so OnInitDialog sets no text for them.
    for (int n = 0; n < PR_PATHS; ++n)
        controls.push_back({PathButtonId(n), ControlKind::PushButton, std::to_string(n), 220 + 24 * (n % 8),
                            18 + 22 * (n / 8), 22, 16});
    return controls;
}

BOOL CPrHandOperation::OnInitDialog() {
    const std::pair<int, int> texts[] = {
        {1383, 44098},       {1384, 44059},         {1385, 44099},        {1390, 44066}, {IDC_START, 43732},
        {IDC_HOMING, 44059}, {IDC_SET_ZERO, 44102}, {IDC_ESTOP, 44103},   {1393, 44100}, {1394, 44101},
        {1391, 43738},       {1392, 43739},         {IDC_REFRESH, 43745},
    };
    for (auto [id, text] : texts)
        SetDlgItemText(id, GetLangText(text));
    for (const MotionField& f : kMotion)
        SetDlgItemText(f.labelId, LabelOf(f));
    SetDefaults();
    return TRUE;
}

void CPrHandOperation::SetDefaults() {
    for (const MotionField& f : kMotion)
        SetDlgItemText(f.id, f.defaultText);
    SetDlgItemText(IDC_COMMAND_POSITION, "0");
    SetDlgItemText(IDC_MOTOR_POSITION, "0");
    SetDlgItemText(IDC_INPUTS, "0x0000");
    SetDlgItemText(IDC_OUTPUTS, "0x0000");
    auto* modes = Item<QComboBox>(IDC_MODE);
    // Emptied first, so that a repeated call does not list the modes twice.
    modes->clear();
    for (const char* entry : kModeEntries)
        modes->addItem(QString::fromLatin1(entry));
    modes->setCurrentIndex(0);
}

void CPrHandOperation::OnCommand(int id, int code) {
    if (code != platform::gui::BN_CLICKED) {
        CPrTabPage::OnCommand(id, code);
        return;
    }
    switch (id) {
    case IDC_START:
        OnStart();
        return;
    case IDC_REFRESH:
        OnRefreshStatus();
        return;
    case IDC_HOMING:
        OnHoming();
        return;
    case IDC_SET_ZERO:
        OnSetZero();
        return;
    case IDC_ESTOP:
        OnEmergencyStop();
        return;
    default:
        break;
    }
    // Compared in a loop because the path ids are computed, not constants a case label could take.
    for (int n = 0; n < PR_PATHS; ++n)
        if (id == PathButtonId(n)) {
            OnTriggerPath(n);
            return;
        }
    CPrTabPage::OnCommand(id, code);
}

bool CPrHandOperation::PreTranslateKey(const QKeyEvent& key) {
    if (key.type() == QEvent::KeyPress && key.key() == Qt::Key_Space && isVisible()) {
        // The space bar refreshes the status wherever the focus is; on the refresh button itself
        // the button's own click does it.
        auto* refresh = Item<QPushButton>(IDC_REFRESH);
        // The click is queued, so it runs after this key event has been handled. With the button
        // as context object, it is dropped if the button is destroyed first.
        if (refresh && focusWidget() != refresh)
            QTimer::singleShot(0, refresh, [refresh] { refresh->click(); });
        return false;
    }
    return SwallowEnterKey(key);
}

// Each selection of the tab replaces what was typed in the motion fields with the drive's path 0,
// unless the read fails.
void CPrHandOperation::OnTabSelected() {
    ReadPath0();
    if (QWidget* refresh = GetDlgItem(IDC_REFRESH))
        refresh->setFocus();
}

void CPrHandOperation::WarnReadFailed() {
    MessageBoxExW(GetSafeHwnd(), "Reading PR parameters error!", "", MB_ICONWARNING, GetLangId());
}

void CPrHandOperation::ReadPath0() {
    unsigned char buffer[128];
    std::memset(buffer, 0, sizeof buffer);
    // ReadBigData's result is compared in bytes, two per register; a shorter read counts as
    // failed, before any field is touched.
    if (g_MultiConnect.ReadBigData(REG_PR_PATH, PR_PATH_REGISTERS, buffer) != 2 * PR_PATH_REGISTERS) {
        WarnReadFailed();
        return;
    }
    const int mode = PrBigEndian32(buffer, 4 * PR_PATH_MODE);
    auto* modes = Item<QComboBox>(IDC_MODE);
    // A mode that matches no entry leaves the list's selection as it was.
    for (int i = 0; i < modes->count(); ++i) {
        const std::string entry = modes->itemText(i).toStdString();
        const std::size_t colon = entry.find(':');
        if (colon != std::string::npos && colon >= 1 && PrHandModeOfEntry(entry) == mode) {
            modes->setCurrentIndex(i);
            break;
        }
    }
    // Value v of the record starts at byte 4 * v, so index 2 takes bytes 8 to 11.
    for (const MotionField& f : kMotion)
        SetDlgItemText(f.id, EditText(PrBigEndian32(buffer, 4 * static_cast<std::size_t>(f.value))));
}

void CPrHandOperation::OnStart() {
    // Indexed by PrPathValue. Values with neither a field nor the mode list behind them stay 0,
    // and go into the image as 0 too.
    int values[PR_PATH_VALUES] = {};
    values[PR_PATH_MODE] = PrHandModeOfEntry(Item<QComboBox>(IDC_MODE)->currentText().toStdString());
    // Only what the user typed runs: "12ab" is refused, never sent as 12.
    for (const MotionField& f : kMotion) {
        const EditNumber number = ParseEditNumber(GetDlgItemText(f.id));
        // The first bad field ends the start; nothing has been written to the drive or the image
        // by then.
        if (!number.IsWhole())
            return RefuseNotANumber(f.id, LabelOf(f));
        values[f.value] = number.value;
    }
    std::array<unsigned char, 32> record =
        PrPathRecordBytes(values[PR_PATH_MODE], values[PR_PATH_POSITION], values[PR_PATH_SPEED],
                          values[PR_PATH_ACC], values[PR_PATH_DEC], values[PR_PATH_DELAY]);
    CPrParameter& image = m_pOwner->PrParameter();
    // Unlike ReadBigData, the result here is compared in registers, not bytes.
    if (g_MultiConnect.WriteBigData(REG_PR_PATH, record.data(), PR_PATH_REGISTERS) != PR_PATH_REGISTERS) {
        // Only the path the drive holds may run: nothing is triggered, the image keeps its path 0.
        // The fields beyond the limits the drive reported say why it did not take it.
        std::string text = GetLangText(TEXT_PATH0_NOT_WRITTEN);
        // The mode has no row in kMotion, so it is not checked here. If no field is beyond its
        // limits, the message is the general text alone.
        for (const MotionField& f : kMotion) {
            const unsigned reg = PrPathRegister(0, f.value);
            if (image.BeyondLimits(reg, values[f.value]))
                text += "\n" + PrLimitFaultText(GetLangText(TEXT_BEYOND_LIMITS), LabelOf(f), values[f.value],
                                                image.GetMin32(reg), image.GetMax32(reg), false);
        }
        MessageBoxExW(GetSafeHwnd(), text, GetLangText(TEXT_WRITE_CAPTION), MB_ICONWARNING, GetLangId());
        return;
    }
    // The image must hold the new words before a running upload ends: the window then takes the
    // noted registers' words from the image and puts them back over what the upload read.
    for (int v = 0; v < PR_PATH_VALUES; ++v)
        image.Set32(PrPathRegister(0, v), values[v]);
    // Does nothing unless an upload is under way.
    m_pOwner->NoteDriveWrite(REG_PR_PATH, PR_PATH_REGISTERS);
    WriteTrigger(PR_TRIGGER_PATH + 0, false);
}

// Updates the four status fields only; the motion fields keep what was typed.
void CPrHandOperation::OnRefreshStatus() {
    unsigned char buffer[128];
    std::memset(buffer, 0, sizeof buffer);
    if (g_MultiConnect.ReadBigData(REG_PR_STATUS, PR_STATUS_REGISTERS, buffer) != 2 * PR_STATUS_REGISTERS) {
        WarnReadFailed();
        return;
    }
    SetDlgItemText(IDC_COMMAND_POSITION, EditText(PrBigEndian32(buffer, 4 * PR_STATUS_COMMAND_POSITION)));
    SetDlgItemText(IDC_MOTOR_POSITION, EditText(PrBigEndian32(buffer, 4 * PR_STATUS_MOTOR_POSITION)));
    SetDlgItemText(IDC_INPUTS, PrPinText(PrBigEndian32(buffer, 4 * PR_STATUS_INPUTS)));
    SetDlgItemText(IDC_OUTPUTS, PrPinText(PrBigEndian32(buffer, 4 * PR_STATUS_OUTPUTS)));
}

// The two widths report success differently: the 16-bit write must return the value sent, while
// the 32-bit write returns a success flag and its echoed value is not looked at. A failed write is
// reported but not repeated.
void CPrHandOperation::WriteTrigger(int value, bool sixteenBits) {
    bool taken = false;
    if (sixteenBits) {
        taken = g_MultiConnect.WriteAddressValue(REG_PR_TRIGGER, static_cast<short>(value)) == value;
    } else {
        int echoed = 0;
        taken = g_MultiConnect.WriteAddressValue32Bit(REQUEST_PRIORITY_NORMAL, REG_PR_TRIGGER, value, echoed);
    }
    if (!taken)
        MessageBoxExW(GetSafeHwnd(), GetLangText(TEXT_COMMAND_REFUSED), GetLangText(TEXT_WRITE_CAPTION),
                      MB_ICONWARNING, GetLangId());
}

// Homing, setting zero and stopping differ only in the value written to the trigger register, each
// as 32 bits.
void CPrHandOperation::OnHoming() {
    WriteTrigger(PR_TRIGGER_HOMING, false);
}

void CPrHandOperation::OnSetZero() {
    WriteTrigger(PR_TRIGGER_SET_ZERO, false);
}

void CPrHandOperation::OnEmergencyStop() {
    WriteTrigger(PR_TRIGGER_ESTOP, false);
}

void CPrHandOperation::OnTriggerPath(int path) {
    // Paths 6 and 10 are triggered with a 16-bit write, the others with a 32-bit one.
    WriteTrigger(PR_TRIGGER_PATH + path, path == 6 || path == 10);
}
