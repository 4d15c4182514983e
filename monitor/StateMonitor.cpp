/*
 * Displays the drive's run state and the states of its input and output pins, refreshed by a timer
 * while the window is visible. Opening it reads the pin counts and each listed pin's function
 * once; after that a tick reads only the monitor block. The block's values pass through one
 * display method, which fills the state list by value index and both pin lists from one word each.
 * Without a link the same method gets an empty set, so the cells go blank. The confirm button
 * writes a typed number to a drive register, apart from the refresh.
 */
#include "monitor/StateMonitor.h"

#include "app/lists/ListSupport.h"
#include "app/lists/ReportList.h"
#include "core/DriveRegisters.h"
#include "core/DriveState.h"
#include "core/LanguageManager.h"
#include "core/MultiConnect.h"
#include "params/IoFunctions.h"

#include <QTableWidget>

#include <cstdlib>

using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {

constexpr int TEXT_CAPTION = 45060;
constexpr int TEXT_OK = 39010;
// Indexes into MonitorValues of the two pin words; StateRows has no row for either, so they appear
// only as ON and OFF in the pin lists.
constexpr int kInputStateValue = 86, kOutputStateValue = 87;
constexpr int kStateColumn = 3;

} // namespace

CStateMonitor::CStateMonitor() : CMyDialogEx(kPageId, 420, 270) {}

std::vector<ControlDef> CStateMonitor::ControlTable() {
    return {{1454, ControlKind::Static, "", 4, 4, 180, 10},
            {IDC_MONITOR_STATE_LIST, ControlKind::ListView, "", 4, 16, 180, 230},
            {1456, ControlKind::Static, "", 190, 4, 226, 10},
            {IDC_MONITOR_INPUT_LIST, ControlKind::ListView, "", 190, 16, 226, 124},
            {1457, ControlKind::Static, "", 190, 144, 226, 10},
            {IDC_MONITOR_OUTPUT_LIST, ControlKind::ListView, "", 190, 156, 226, 90},
            {1455, ControlKind::Static, "", 4, 254, 90, 10},
            {IDC_MONITOR_ADDRESS, ControlKind::Edit, "", 96, 252, 80, 12},
            {IDC_MONITOR_CONFIRM, ControlKind::PushButton, "", 180, 251, 56, 14}};
}

QTableWidget* CStateMonitor::List(int id) const {
    return Item<QTableWidget>(id);
}

BOOL CStateMonitor::OnInitDialog() {
    setWindowTitle(QString::fromStdString(GetLangText(TEXT_CAPTION)));
    // The four captions follow one another in both numberings: control 1454 takes text 45061, and
    // 1457 takes 45064.
    for (int id = 1454; id <= 1457; ++id)
        SetDlgItemText(id, GetLangText(45061 + id - 1454));
    SetDlgItemText(IDC_MONITOR_CONFIRM, GetLangText(TEXT_OK));
    // A failed read gives 0xFFFF: both counts 255, which the lists take as their default counts.
    const auto counts =
        static_cast<std::uint16_t>(g_MultiConnect.ReadAddressValue(REQUEST_PRIORITY_NORMAL, REG_IO_COUNT));
    // The low byte counts the inputs and the high byte the outputs, so 0x0608 means 8 inputs and 6
    // outputs.
    m_InputPinCount = static_cast<std::int16_t>(counts & 0xFF);
    m_OutputPinCount = static_cast<std::int16_t>(counts >> 8);
    BuildStateList();
    BuildInputPinList(m_InputPinCount);
    BuildOutputPinList(m_OutputPinCount);
    SetDlgItemText(IDC_MONITOR_ADDRESS, "0");
    // Started after the lists are built, because a refresh writes into rows that must already
    // exist.
    SetTimer(kTimer, kRefreshMs);
    PlaceOnPageArea();
    return TRUE;
}

void CStateMonitor::OnCommand(int id, int code) {
    if (id == IDC_MONITOR_CONFIRM && code == platform::gui::BN_CLICKED)
        OnConfirm();
}

void CStateMonitor::OnTimer(int id) {
    (void)id;
    // A hidden window costs the drive no reads; its cells keep their last texts until a tick finds
    // it visible again.
    if (!isVisible())
        return;
    // The connection type is tested first, so m_pLink is used only for an RS232 connection.
    if (g_MultiConnect.m_ConnectType == CONNECT_RS232 && g_MultiConnect.m_pLink->GetConnectStatus())
        m_poll.Poll([this] { ReadMonitorValues(); });
    else
        ShowUnread(); // no link: nothing shown is the drive's now
}

void CStateMonitor::OnLinkLost() {
    ShowUnread();
}

void CStateMonitor::ShowUnread() {
    ShowMonitorValues(MonitorValues{});
}

void CStateMonitor::OnClose() {
    // Stopped before the base class closes the window, so that no further tick starts a read for
    // it.
    KillTimer(kTimer);
    CMyDialogEx::OnClose();
}

void CStateMonitor::BuildStateList() {
    QTableWidget* list = List(IDC_MONITOR_STATE_LIST);
    SetUpReportList(list, {{39020, 180}, {39021, 120}});
    for (int row = 0; row < STATE_ROWS; ++row)
        SetRowTexts(list, row, {StateRowLabel(StateRows()[static_cast<std::size_t>(row)]), ""});
    FitColumnsToTexts(list);
}

void CStateMonitor::BuildInputPinList(std::int16_t count) {
    BuildPinList(IDC_MONITOR_INPUT_LIST, count, false);
}

void CStateMonitor::BuildOutputPinList(std::int16_t count) {
    BuildPinList(IDC_MONITOR_OUTPUT_LIST, count, true);
}

void CStateMonitor::BuildPinList(int listId, std::int16_t count, bool outputs) {
    // Counts from 0 to 16 are taken as they are, and 0 leaves the list empty. Anything else, such
    // as the 255 of a failed read, becomes 8 inputs or 6 outputs.
    const int n = count > 16 || count < 0 ? (outputs ? 6 : 8) : count;
    QTableWidget* list = List(listId);
    SetUpReportList(list, {{43000, 0}, {43001, 90}, {43002, 180}, {43003, 60}});
    std::vector<std::string> addresses, labels;
    if (outputs)
        GetOutputPinList(addresses, labels, g_DriveType);
    else
        GetInputPinList(addresses, labels, g_DriveType);
    // Bounded by the address list as well, which may hold fewer pins than the count says. Labels
    // are read at the same index, so that list must be at least as long.
    for (int i = 0; i < n && i < static_cast<int>(addresses.size()); ++i) {
        const auto index = static_cast<std::size_t>(i);
        const auto address = static_cast<unsigned short>(std::atoi(addresses[index].c_str()));
        int value = -1;
        // Both texts start empty and are filled only after a successful read. Each row costs one
        // drive read, and the timer does not repeat it, so a pin function changed later does not
        // show here.
        std::string function, polarity;
        // A function that could not be read shows nothing rather than the texts of -1.
        if (g_MultiConnect.ReadAddressValue32Bit(REQUEST_PRIORITY_NORMAL, address, value)) {
            function = outputs ? FindOutputFunctionName(g_DriveType, value)
                               : FindInputFunctionName(g_DriveType, value);
            polarity = GetPolarityText(value);
        }
        SetRowTexts(list, i, {addresses[index], labels[index], function, polarity});
    }
    FitColumnsToTexts(list);
}

void CStateMonitor::ReadMonitorValues() {
    MonitorValues values;
    // The largest part is 100 registers, or 200 bytes, so it fits; larger parts in
    // MonitorBlockParts would need a larger buffer. A part that fails does not stop the rest from
    // being read.
    unsigned char buffer[256];
    for (const MonitorBlockPart& part : MonitorBlockParts()) {
        std::fill(std::begin(buffer), std::end(buffer), 0);
        UnpackMonitorPart(part, buffer, g_MultiConnect.ReadBigData(part.first, part.registers, buffer),
                          values);
    }
    ShowMonitorValues(values);
}

void CStateMonitor::ShowMonitorValues(const MonitorValues& values) {
    QTableWidget* list = List(IDC_MONITOR_STATE_LIST);
    for (int row = 0; row < STATE_ROWS; ++row) {
        // The row's own index selects the value, since rows and values part ways after row 17: row
        // 18 shows value 90.
        const std::optional<int>& v =
            values[static_cast<std::size_t>(StateRows()[static_cast<std::size_t>(row)].value)];
        SetCellText(list, row, 1, v ? std::to_string(*v) : std::string());
    }
    ShowPinStates(IDC_MONITOR_INPUT_LIST, values[kInputStateValue]);
    ShowPinStates(IDC_MONITOR_OUTPUT_LIST, values[kOutputStateValue]);
}

void CStateMonitor::ShowPinStates(int listId, const std::optional<int>& word) {
    QTableWidget* list = List(listId);
    // The row number is the bit number, so the lists must keep the pins in bit order from bit 0.
    // The loop follows the rows that BuildPinList made, whatever their count.
    for (int row = 0; row < list->rowCount(); ++row)
        SetCellText(list, row, kStateColumn, PinOnOffText(word, row));
}

void CStateMonitor::OnConfirm() {
    // Only a decimal number is written; anything else is refused rather than written as 0.
    const EditNumber number = ParseEditNumber(GetDlgItemText(IDC_MONITOR_ADDRESS));
    // Exactly one of three outcomes is recorded: the entry is invalid and nothing is sent, the
    // write succeeded, or it failed. ConfirmWritten receives the result in each case.
    FieldWriteResult result;
    int echoed = 0;
    if (!number.IsWhole())
        result.Invalid(REG_MONITOR_ADDRESS);
    else if (g_MultiConnect.WriteAddressValue32Bit(REQUEST_PRIORITY_NORMAL, REG_MONITOR_ADDRESS, number.value,
                                                   echoed))
        ++result.written;
    else
        CountFailedWrite(result, REG_MONITOR_ADDRESS);
    ConfirmWritten(result, TEXT_CAPTION);
}
