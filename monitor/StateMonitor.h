#pragma once
// The status monitor (page 206): once a second it reads the drive's monitor block (128 values in
// three parts) and shows 42 of them as named run-state values, with the on/off states of the
// input and output pins (values 86 and 87) beside the pins' functions and polarities, read once
// when the page opens. An edit with a confirm button writes the monitor address.
//
// What could not be read shows empty: the values of a part of the block the drive did not answer
// whole, and a pin's function and polarity, or its state, that could not be read; every value and
// pin state from the moment the connection is lost (or the link is closed) until the drive is read
// again. While the drive leaves the block unanswered the refreshes come at a slower pace
// (CDrivePoll). A monitor address that is not a decimal number is refused; a write the drive does
// not take is reported.
#include "app/DrivePoll.h"
#include "app/PageBase.h"
#include "monitor/MonitorText.h"

#include <cstdint>

class QTableWidget;

constexpr int IDC_MONITOR_STATE_LIST = 1158;
constexpr int IDC_MONITOR_INPUT_LIST = 1159;
constexpr int IDC_MONITOR_OUTPUT_LIST = 1160;
constexpr int IDC_MONITOR_ADDRESS = 1163;
constexpr int IDC_MONITOR_CONFIRM = 1125;

class CStateMonitor : public CMyDialogEx {
public:
    static constexpr int kPageId = 206;
    static constexpr int kTimer = 1;
    static constexpr int kRefreshMs = 1000;

    CStateMonitor();
    int GetPageId() const override { return kPageId; }

    // One refresh: the three parts of the block, then the lists. Also what the timer runs.
    void ReadMonitorValues();
    // Writes the monitor address of edit 1163.
    void OnConfirm();

    QTableWidget* List(int id) const;

    // The pin counts of REG_IO_COUNT, as read (255 each after a failed read).
    std::int16_t m_InputPinCount = 8;
    std::int16_t m_OutputPinCount = 6;

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    void OnTimer(int id) override;
    void OnClose() override;
    void OnLinkLost() override;

private:
    void BuildStateList();
    void BuildInputPinList(std::int16_t count);
    void BuildOutputPinList(std::int16_t count);
    void BuildPinList(int listId, std::int16_t count, bool outputs);
    void ShowMonitorValues(const MonitorValues& values);
    void ShowPinStates(int listId, const std::optional<int>& word);
    // Every value and pin state as not read.
    void ShowUnread();

    CDrivePoll m_poll;
};
