/*
 * Samples up to four drive channels into the plot, as one recorded frame or as a live run, and
 * saves or loads what is plotted as CSV text. StartSampling writes the channel registers and
 * starts a worker; its results wait in m_Mailbox or m_LiveQueue until OnUserMessage calls
 * OnFrameReady or OnLiveSamples to take them out and draw them. The m_Shown fields describe what
 * the plot holds, while m_SingleFrame, m_IntervalMs and m_MultiFrameInterval hold the settings
 * last read, so the two groups must not be mixed. m_StopFlag asks the worker to end, and
 * OnWorkDone then gives the controls back.
 */
#include "scope/ScopeDisplay.h"

#include "app/widgets/ButtonExt.h"
#include "app/widgets/ComboBoxEx.h"
#include "app/widgets/ToolTipCtrl.h"
#include "core/AppMessages.h"
#include "core/Database.h"
#include "core/DriveState.h"
#include "core/Helpers.h"
#include "core/LanguageManager.h"
#include "core/MultiConnect.h"
#include "core/TextFormat.h"
#include "params/ParameterFile.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "scope/Scope.h"
#include "scope/ScopeRegisters.h"
#include "scope/ScopeSettingRules.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QMoveEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <filesystem>

using namespace platform::gui;

namespace {

constexpr int kTextStart = 41109;
constexpr int kTextStop = 40706;
constexpr int kTextFailedBlocks = 97143;    // "%d of the %d blocks ... shown as 0"
constexpr int kTextFileNotLoaded = 97144;   // "%s could not be read or is no scope file"
constexpr int kTextDriveSilent = 97145;     // live sampling ended: the drive did not answer
constexpr int kTextNotTaken = 97142;        // the drive did not take the scope settings
constexpr int kTextIncompleteFrame = 97146; // "%d of the %d blocks ... not saved"
// Scope files that are not plotted, or not whole.
constexpr int kTextFileTooShort = 97190; // "%s" path, "%d" lines
constexpr int kTextNotScopeFile = 97191; // "%s" path, "%d" line, "%s" the name it lacks
constexpr int kTextBadFileLine = 97192;  // "%s" path, "%d" line, "%s" its text
constexpr int kTextFewerRows = 97193;    // "%s" path, "%d" promised, "%d" held

// Headings of the channel list, in the order in which LoadChannelTable fills the cells;
// OnInitDialog sets three widths to match.
std::vector<std::string> Columns() {
    return {"ChnNumber", "ChnName", "ChnClass"};
}

} // namespace

CScopeDisplay::CScopeDisplay() : CMyDialogEx(kPageId, 520, 300), m_Setting(this) {
    // The buffers have their full length from the start, so an index below SCOPE_BUFFER_POINTS is
    // valid before any frame or file has arrived.
    for (auto& channel : m_Samples)
        channel.assign(SCOPE_BUFFER_POINTS, 0);
}

CScopeDisplay::~CScopeDisplay() {
    // The worker uses the page's mailbox and queue: it ends before they go.
    m_StopFlag = 1;
    StopWork();
    // The global is cleared only while it still names this page; if another page has registered
    // itself since, its handle stays.
    if (g_hScopeWnd == GetSafeHwnd())
        g_hScopeWnd = nullptr;
}

// The positions are starting values. LayoutControls later recomputes the x positions and the sizes
// of plot, list and progress bar, but it keeps the y values of the channel rows, the list and the
// upper buttons.
std::vector<ControlDef> CScopeDisplay::ControlTable() {
    auto button = [](QWidget* parent) -> QWidget* { return new CButtonExt(parent); };
    auto combo = [](QWidget* parent) -> QWidget* { return new MyComboBoxEx(parent); };
    std::vector<ControlDef> table = {
        {IDC_READ_FILE, ControlKind::Custom, "", 5, 3, 23, 20, button},
        {IDC_SAVE_FILE, ControlKind::Custom, "", 29, 3, 23, 20, button},
        {IDC_SETTINGS, ControlKind::Custom, "", 53, 3, 23, 20, button},
        {IDC_PLOT, ControlKind::Custom, "", 5, 26, 385, 260,
         [this](QWidget* parent) -> QWidget* {
             // The typed pointer is caught as the plot is made. The widget belongs to its Qt
             // parent, so the page does not delete it.
             m_pScope = new Cscope(parent);
             return m_pScope;
         }},
        {IDC_PROGRESS, ControlKind::Progress, "", 5, 289, 385, 6},
        {IDC_CHANNEL_LIST, ControlKind::ListView, "", 395, 130, 120, 120},
        {IDC_START_STOP, ControlKind::PushButton, "", 440, 262, 75, 16},
    };
    for (int k = 0; k < SCOPE_CHANNELS; ++k) {
        // Rows are 26 apart: the third channel (k = 2) starts at 78 with its 32Bit box at 90. The
        // fourth ends at 126, just above the list at 130.
        const int y = 26 + 26 * k;
        table.push_back({IDC_SHOW1 + k, ControlKind::CheckBox, "CH" + std::to_string(k + 1), 395, y, 34, 10});
        table.push_back({IDC_32BIT1 + k, ControlKind::CheckBox, "32Bit", 395, y + 12, 34, 10});
        table.push_back({IDC_CHANNEL1 + k, ControlKind::Custom, "", 432, y, 83, 14, combo});
    }
    return table;
}

// k counts from 0 here and in the control ids, while the plot's SetYRange, AddPoint and
// AppendPoint count channels from 1.
MyComboBoxEx* CScopeDisplay::Combo(int k) const {
    return Item<MyComboBoxEx>(IDC_CHANNEL1 + k);
}

// Parses the number at the front of the entry's text, which LoadChannelTable builds as number,
// colon and name. 0 stands for no channel and is also the result when nothing is selected;
// OnLiveSamples and ScaleChannels skip a channel numbered 0.
std::uint16_t CScopeDisplay::SelectedChannel(int k) const {
    const MyComboBoxEx* combo = Combo(k);
    return combo && combo->currentIndex() >= 0 ? ParseChannelNumber(combo->currentText().toStdString()) : 0;
}

BOOL CScopeDisplay::OnInitDialog() {
    CMyDialogEx::OnInitDialog();
    setWindowTitle(QString::fromStdString(GetLangText(41108)));
    SetDlgItemText(IDC_START_STOP, GetLangText(kTextStart));
    g_hScopeWnd = GetSafeHwnd();
    m_Setting.Create(this);
    m_Setting.hide();
    auto* list = Item<QTableWidget>(IDC_CHANNEL_LIST);
    const std::vector<std::string> columns = Columns();
    list->setColumnCount(static_cast<int>(columns.size()));
    QStringList headers;
    for (const std::string& c : columns)
        headers << QString::fromStdString(c);
    list->setHorizontalHeaderLabels(headers);
    const int widths[] = {50, 60, 60};
    for (int c = 0; c < 3; ++c)
        list->setColumnWidth(c, widths[c]);
    list->verticalHeader()->hide();
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int k = 0; k < SCOPE_CHANNELS; ++k)
        CheckDlgButton(IDC_SHOW1 + k, BST_CHECKED);
    // The table has to come first: the stored selections are indexes into the entries it puts in
    // the combos, and OnPageShown looks up the drive's channel numbers among the same entries.
    LoadChannelTable();
    LoadChannelSelections();
    SetButtonPictures(Item<CButtonExt>(IDC_READ_FILE), "ReadFile");
    SetButtonPictures(Item<CButtonExt>(IDC_SAVE_FILE), "SaveAs");
    SetButtonPictures(Item<CButtonExt>(IDC_SETTINGS), "ScopeSetting");
    m_ToolTip = std::make_unique<CToolTipCtrl>();
    m_ToolTip->AddTool(GetDlgItem(IDC_READ_FILE), GetLangText(41111));
    m_ToolTip->AddTool(GetDlgItem(IDC_SAVE_FILE), GetLangText(41112));
    m_ToolTip->AddTool(GetDlgItem(IDC_SETTINGS), GetLangText(41113));
    m_ToolTip->SetDelayTime(200);
    m_ToolTip->SetTipBkColor(0xFFFFFF);
    m_ToolTip->SetTipTextColor(0x000000);
    m_ToolTip->Activate(true);
    // Must run before the copies below, because it reads the interval settings they take.
    OnPageShown();
    // Until something is shown the axis follows the settings.
    m_ShownSingleFrame = m_SingleFrame;
    m_ShownIntervalMs = m_IntervalMs;
    m_ShownMultiFrameInterval = m_MultiFrameInterval;
    InitAxes();
    LayoutControls();
    PlaceOnPageArea();
    return TRUE;
}

// Fills the four combos, the list, the plot's names and the scale's classes from one query, row by
// row. The combos therefore hold the same entries in the same order, which lets FindChannelEntry
// search the first one for all four.
void CScopeDisplay::LoadChannelTable() {
    const std::string tableFormat = "ChannelTable%s";
    try {
        const std::string table = g_Ado2.CheckedTable("ChannelTable" + GetLangTableSuffix());
        char series[8];
        // The cast to 16 bits keeps the text at four digits plus the terminator, which fits the
        // buffer: 26 gives "001A" and -1 gives "FFFF", where a 32-bit -1 would need eight digits.
        std::snprintf(series, sizeof series, "%04X",
                      static_cast<unsigned>(static_cast<std::uint16_t>(g_DriveType)));
        // A table name cannot be a bound parameter, so it is put into the text after CheckedTable;
        // the series is bound.
        CADORecordset& rs = g_Ado2.OpenRecordset(
            "Select * From " + table + " where SupportSeries=? Order By NUM ASC", {std::string(series)});
        if (!g_Ado2.IsOpenSet()) {
            Box(GetLangText(39000), GetLangText(39001), MB_ICONWARNING);
        } else {
            // Clearing starts only once the set is open, so a set that does not open leaves the
            // old entries in place.
            auto* list = Item<QTableWidget>(IDC_CHANNEL_LIST);
            for (int k = 0; k < SCOPE_CHANNELS; ++k)
                Combo(k)->clear();
            list->setRowCount(0);
            m_pScope->ClearChannelNames();
            m_Scale.ClearChannelClasses();
            // Strips blanks and tabs from both ends, so " 12 " becomes "12". Padding in a database
            // field would otherwise get into the combo texts, the list and the class names. A text
            // of blanks alone is emptied by the first loop.
            const auto trim = [](std::string s) {
                const auto blank = [](char c) { return c == ' ' || c == '\t'; };
                while (!s.empty() && blank(s.back()))
                    s.pop_back();
                std::size_t i = 0;
                while (i < s.size() && blank(s[i]))
                    ++i;
                return s.substr(i);
            };
            while (!rs.IsEOF()) {
                const std::string number = trim(VariantToString(rs.Collect("ChnNumber")));
                const std::string name = trim(VariantToString(rs.Collect("ChnName")));
                const std::string cls = trim(VariantToString(rs.Collect("ChnClass")));
                const QString entry = QString::fromStdString(number + ":" + name);
                for (int k = 0; k < SCOPE_CHANNELS; ++k)
                    Combo(k)->addItem(entry);
                // The colon is added because ParseChannelNumber is given the form of a combo entry
                // everywhere else. The number found here thus equals the one SelectedChannel gets
                // from the same row.
                const int value = ParseChannelNumber(number + ":");
                m_pScope->SetChannelName(value, name);
                m_Scale.SetChannelClass(value, cls);
                const int row = list->rowCount();
                list->insertRow(row);
                // The list takes ownership of the items, so they are not deleted here.
                list->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(number)));
                list->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(name)));
                list->setItem(row, 2, new QTableWidgetItem(QString::fromStdString(cls)));
                rs.MoveNext();
            }
            rs.Close();
        }
    } catch (const CDbError& e) {
        // The table name made inside the try block is out of scope here, so it is built again for
        // the message.
        Box(FormatConnectError(e.Description()),
            Format(GetLangText(39005), Format(tableFormat, GetLangTableSuffix())), MB_ICONWARNING);
    }
    // Done whether or not the table could be loaded. The combos carry the page's channel colours;
    // WM_SCOPE_COLOUR_CHANGED updates them later.
    for (int k = 0; k < SCOPE_CHANNELS; ++k) {
        Combo(k)->m_BkColor = m_ChannelColor[k];
        Combo(k)->m_TextColor = 0x000000;
        Combo(k)->update();
    }
}

// A stored index can be too large for the present table: with 10 entries, 12 falls back to the
// first entry, as a negative index does. An empty combo gets -1. The list read must hold an index
// for each of the four combos.
void CScopeDisplay::LoadChannelSelections() {
    const std::vector<int> indexes = ReadScopeChannelSelections();
    for (int k = 0; k < SCOPE_CHANNELS; ++k) {
        const int index = indexes[k];
        Combo(k)->setCurrentIndex(index >= 0 && index < Combo(k)->count() ? index
                                                                          : (Combo(k)->count() ? 0 : -1));
    }
}

// Stores positions in the combos, not channel numbers. A combo without a choice is stored as -1,
// which LoadChannelSelections turns into the first entry if there is one.
void CScopeDisplay::SaveChannelSelections() {
    std::vector<int> indexes;
    for (int k = 0; k < SCOPE_CHANNELS; ++k)
        indexes.push_back(Combo(k)->currentIndex());
    WriteScopeChannelSelections(indexes);
}

// Returns true only if the drive's answer equals the word sent. StartSampling counts a missing
// choice and a differing answer alike as settings not taken.
bool CScopeDisplay::WriteChannel(int k) {
    if (Combo(k)->currentIndex() < 0)
        return false; // no channel chosen or read
    const std::uint16_t value =
        ScopeChannelRegisterValue(SelectedChannel(k), IsDlgButtonChecked(IDC_32BIT1 + k) == BST_CHECKED);
    // The conversion keeps the 16 bits but may change the sign: 0x8001 becomes -32767. Comparing
    // the answer with the unsigned value would then fail, since 32769 and -32767 differ once both
    // are widened to int.
    const auto v = static_cast<short>(value);
    return g_MultiConnect.WriteAddressValue(static_cast<unsigned short>(REG_SCOPE_CHANNEL + k), v) == v;
}

// The trigger word and the sample interval come from the drive, the choice between single frame
// and live run and its interval from the stored settings.
void CScopeDisplay::ReadSampleSettings() {
    m_TriggerWord = static_cast<std::uint16_t>(
        g_MultiConnect.ReadAddressValue(REQUEST_PRIORITY_NORMAL, REG_SCOPE_TRIGGER));
    // The interval in ms is the product of both registers divided by 1000: 125 and 8 give 1.0. If
    // either is zero or negative, 0.125 is used, so the time axis and the frame timeout still have
    // a positive interval to work with.
    const short base = g_MultiConnect.ReadAddressValue(REQUEST_PRIORITY_NORMAL, REG_SCOPE_BASE_PERIOD);
    const short interval = g_MultiConnect.ReadAddressValue(REQUEST_PRIORITY_NORMAL, REG_SCOPE_INTERVAL);
    // Both registers unread (-1 each) would otherwise make a positive product.
    m_IntervalMs =
        base > 0 && interval > 0 ? static_cast<float>(base) * static_cast<float>(interval) / 1000.0f : 0.125f;
    const ScopeSampleSettings settings = ReadScopeSampleSettings();
    m_SingleFrame = settings.singleFrame;
    m_MultiFrameInterval = settings.MultiFrameIntervalMs();
}

// Brings the page in line with the drive. During a sampling the combos and 32Bit boxes are left
// alone, since they show the channels of the run; the sample settings and the buffer size are read
// in either case.
void CScopeDisplay::OnPageShown() {
    if (!IsSampling()) {
        // A channel register that could not be read shows no choice, and nothing is written for
        // it until the user picks one.
        for (int k = 0; k < SCOPE_CHANNELS; ++k) {
            short word = 0;
            // This overload reports failure apart from the word. The one that returns just the
            // value gives -1 for an unread register, which could not be told from a register
            // holding 0xFFFF.
            const bool read = g_MultiConnect.ReadAddressValue(
                REQUEST_PRIORITY_NORMAL, static_cast<unsigned short>(REG_SCOPE_CHANNEL + k), word);
            const auto value = static_cast<std::uint16_t>(word);
            Combo(k)->setCurrentIndex(read && Combo(k)->count() ? FindChannelEntry(value) : -1);
            CheckDlgButton(IDC_32BIT1 + k,
                           read && (value & SCOPE_CHANNEL_32BIT) ? BST_CHECKED : BST_UNCHECKED);
        }
    }
    ReadSampleSettings();
    const short points = g_MultiConnect.ReadAddressValue(REQUEST_PRIORITY_NORMAL, REG_SCOPE_POINTS);
    // An unread register (-1) or too small a value is raised to the minimum, because StartSampling
    // plans the frame's points from this number.
    m_BufferWords = std::max<int>(points, SCOPE_MIN_BUFFER_WORDS);
}

// Compares only the lower 12 bits, since the register word also carries flags: 0x1005 is looked up
// as 5. A number the table lacks gives 0, the first entry, so the caller must make sure that the
// combo has entries.
int CScopeDisplay::FindChannelEntry(std::uint16_t value) const {
    const MyComboBoxEx* combo = Combo(0);
    for (int i = 0; i < combo->count(); ++i)
        if (ParseChannelNumber(combo->itemText(i).toStdString()) == (value & 0xFFF))
            return i;
    return 0;
}

// Empties the plot and sets its axes for what is about to be shown. The m_Shown fields and
// m_FramePoints must be set before the call, and points added after it, as the curves are cleared
// at the end.
void CScopeDisplay::InitAxes() {
    Cscope& plot = *m_pScope;
    plot.SetYAxisTitle(GetLangText(40900));
    plot.SetXAxisTitle("ms");
    plot.m_FramePoints = static_cast<std::uint16_t>(m_FramePoints);
    plot.m_XMin[plot.m_ZoomLevel] = 0;
    plot.m_XMax[plot.m_ZoomLevel] = m_FramePoints;
    // The interval of what is shown: the settings read meanwhile (the page shown again during a
    // sample) belong to the next frame.
    const double span = m_ShownSingleFrame ? static_cast<double>(m_ShownIntervalMs) * m_FramePoints
                                           : static_cast<double>(m_FramePoints) * m_ShownMultiFrameInterval;
    // 800 points of a single frame at 0.125 ms give an axis of 100 ms; 800 points of a live run at
    // 20 ms give 16000 ms.
    plot.SetXRange(0, ScopeToInt(span));
    // Start range of each channel. ScaleChannels replaces it for the channels that take part; the
    // others keep it.
    for (int k = 1; k <= SCOPE_CHANNELS; ++k)
        plot.SetYRange(k, -5, 5);
    plot.ResetCurves();
    plot.ClearCurves();
}

// The numbers stored here are the ones WriteCsvFile later saves as the origin of the samples. So
// this runs when a frame or live run is about to be shown, and not when a combo changes.
void CScopeDisplay::ApplyChannelsToPlot() {
    Cscope& plot = *m_pScope;
    for (int k = 0; k < SCOPE_CHANNELS; ++k)
        plot.m_ChannelNumber[k] = SelectedChannel(k);
    for (int k = 0; k < SCOPE_CHANNELS; ++k)
        plot.m_ChannelShown[k] = IsDlgButtonChecked(IDC_SHOW1 + k) == BST_CHECKED;
    plot.Redraw();
}

// Gives each channel a range symmetrical about zero, so a RangeOf of 10 makes an axis from -10 to
// 10. The maxima must have been passed to m_Scale before; a channel numbered 0 keeps its range.
void CScopeDisplay::ScaleChannels(const std::array<int, SCOPE_CHANNELS>& numbers) {
    for (int k = 0; k < SCOPE_CHANNELS; ++k)
        if (numbers[k] != 0) {
            const double m = m_Scale.RangeOf(numbers[k]);
            m_pScope->SetYRange(k + 1, -m, m);
        }
}

void CScopeDisplay::EnableScopeControls(bool enable) {
    for (int k = 0; k < SCOPE_CHANNELS; ++k) {
        EnableDlgItem(IDC_SHOW1 + k, enable);
        EnableDlgItem(IDC_32BIT1 + k, enable);
        EnableDlgItem(IDC_CHANNEL1 + k, enable);
    }
    // A file loaded or saved, or settings changed, under a running sampling would mix with it.
    EnableDlgItem(IDC_READ_FILE, enable);
    EnableDlgItem(IDC_SAVE_FILE, enable);
    EnableDlgItem(IDC_SETTINGS, enable);
    // The settings window may already be open when a run starts, and disabling its button would
    // not close it.
    if (!enable)
        m_Setting.hide();
}

// Sets the controls for a running or an ended sampling. It also enables the button that
// RequestStop disabled and clears m_bStopping, so OnScopeStart can use it to resume a live run
// that was being stopped.
void CScopeDisplay::ShowSampling(bool sampling) {
    EnableScopeControls(!sampling);
    SetDlgItemText(IDC_START_STOP, GetLangText(sampling ? kTextStop : kTextStart));
    EnableDlgItem(IDC_START_STOP, true);
    m_bStopping = false;
}

// Only asks for the end and does not wait, so the page stays responsive. The worker sees the flag
// in its own time, and OnWorkDone follows.
void CScopeDisplay::RequestStop() {
    m_StopFlag = 1;
    if (IsSampling()) {
        // The button comes back as "start" once the worker has ended.
        m_bStopping = true;
        EnableDlgItem(IDC_START_STOP, false);
    }
}

// Returns true once a worker has been started, and false if one is still running or the drive
// refused the settings. The channel registers are written before anything starts, in both modes.
bool CScopeDisplay::StartSampling() {
    if (IsSampling())
        return false;
    ReadSampleSettings();
    bool taken = true;
    // WriteChannel stands on the left of && so that it runs for all four channels even after one
    // has failed.
    for (int k = 0; k < SCOPE_CHANNELS; ++k)
        taken = WriteChannel(k) && taken;
    SaveChannelSelections();
    // The choice is copied from the controls here, on the UI thread; the single-frame worker gets
    // this copy and does not touch the widgets.
    ScopeChannelChoice choice;
    for (int k = 0; k < SCOPE_CHANNELS; ++k) {
        choice.numbers[k] = SelectedChannel(k);
        choice.wide[k] = IsDlgButtonChecked(IDC_32BIT1 + k) == BST_CHECKED;
    }
    const HWND page = GetSafeHwnd();
    if (m_SingleFrame) {
        const auto start = static_cast<short>(SCOPE_START);
        // The start command comes last and is not sent at all if a channel was refused, so the
        // drive does not record with channels other than those chosen.
        if (!taken || g_MultiConnect.WriteAddressValue(REG_SCOPE_COMMAND, start) != start) {
            Box(GetLangText(kTextNotTaken), "", MB_ICONWARNING);
            return false;
        }
        SingleFrameRequest request;
        request.page = page;
        request.choice = choice;
        request.bufferWords = m_BufferWords;
        // The wait allows for the frame about to be recorded: one with fewer channels than the
        // previous frame has more points, and timed by the previous one it would be given up
        // before the drive could complete it.
        request.timeoutMs = SingleFrameTimeoutMs(m_IntervalMs, PlanScopeFrame(choice, m_BufferWords).points);
        request.triggerWord = static_cast<short>(m_TriggerWord);
        // Keeps the interval this frame is recorded with. OnPageShown may read m_IntervalMs anew
        // before the frame arrives, and OnFrameReady needs the old value for the time axis.
        m_FrameIntervalMs = m_IntervalMs;
        // An earlier run leaves the flag at 1, so it must be cleared before the worker starts, or
        // the worker would find a stop request waiting.
        m_StopFlag = 0;
        StartWork(
            kSingleFrame,
            [this, request](const std::atomic<bool>& stop) {
                WorkOutcome outcome;
                const SingleFrameEnd end = RunSingleFrame(request, m_StopFlag, stop, m_Mailbox);
                outcome.stopped = end == SingleFrameEnd::Stopped;
                return outcome;
            },
            BusyClose::Stop);
    } else {
        if (!taken) {
            Box(GetLangText(kTextNotTaken), "", MB_ICONWARNING);
            return false;
        }
        const int interval = m_MultiFrameInterval;
        // A live run clears the plot now because its points arrive one by one; a single frame
        // leaves the old picture until OnFrameReady has the new one. m_FramePoints is not changed,
        // so the live axis is as many points wide as the last frame or file.
        m_ShownSingleFrame = false;
        m_ShownMultiFrameInterval = interval;
        m_ShownFailedBlocks = 0;
        InitAxes();
        ApplyChannelsToPlot();
        m_Scale.ClearMaxima();
        for (int k = 0; k < SCOPE_CHANNELS; ++k)
            m_LiveChannels[k] = choice.numbers[k];
        // Samples left over from an earlier run would otherwise be drawn as the first points of
        // this one.
        m_LiveQueue.TakeAll();
        m_LiveEnd = 0;
        m_StopFlag = 0;
        StartWork(
            kMultiFrame,
            [this, page, interval](const std::atomic<bool>& stop) {
                const LiveEnd end = RunLiveSampling(page, interval, m_StopFlag, stop, m_LiveQueue);
                // Stored one higher than the enum value, so that 0 can mean that no end has been
                // recorded; OnWorkDone subtracts the one again.
                m_LiveEnd = static_cast<int>(end) + 1;
                return WorkOutcome{};
            },
            BusyClose::Stop);
    }
    ShowSampling(true);
    Item<QProgressBar>(IDC_PROGRESS)->setRange(0, 100);
    Item<QProgressBar>(IDC_PROGRESS)->setValue(0);
    return true;
}

void CScopeDisplay::OnStartStop() {
    if (!IsSampling()) {
        PostMessage(GetSafeHwnd(), WM_SCOPE_RESEND_CHANNELS, 0, 0);
        StartSampling();
    } else {
        // The worker is asked to end before the drive gets its stop command.
        RequestStop();
        g_MultiConnect.WriteAddressValue(REG_SCOPE_COMMAND, static_cast<short>(SCOPE_STOP));
    }
}

void CScopeDisplay::OnWorkDone(int kind, const WorkOutcome& outcome) {
    (void)outcome;
    // Called when the worker has ended, for whatever reason; the controls are given back before
    // any box is shown.
    m_StopFlag = 1;
    ShowSampling(false);
    if (kind == kMultiFrame) {
        OnLiveSamples(); // what came before the end
        const int end = m_LiveEnd - 1;
        // These ends mean that the drive was lost during the run. Other ends, such as a requested
        // stop, pass without a box.
        if (end == static_cast<int>(LiveEnd::ReadFailed) || end == static_cast<int>(LiveEnd::NoTurn) ||
            end == static_cast<int>(LiveEnd::NotConnected))
            Box(GetLangText(kTextDriveSilent), "", MB_ICONWARNING);
    }
}

// Shows the frame the worker left in the mailbox, and does nothing if there is none. The m_Shown
// fields are set first because InitAxes computes the time axis from them, and the points are added
// after it because it empties the curves.
void CScopeDisplay::OnFrameReady() {
    std::optional<ScopeFrame> frame = m_Mailbox.Take();
    if (!frame)
        return;
    m_Samples = std::move(frame->samples);
    m_FramePoints = frame->layout.points;
    m_ShownSingleFrame = true;
    m_ShownIntervalMs = m_FrameIntervalMs;
    m_ShownFailedBlocks = static_cast<int>(frame->failedBlocks.size());
    m_ShownBlocks = frame->layout.blocks;
    m_ShownRows = m_FramePoints;
    InitAxes();
    ApplyChannelsToPlot();
    Cscope& plot = *m_pScope;
    // The numbers come from the choice the frame was recorded with, without the flag bits. A
    // channel that took no part gets 0 and is passed over below.
    std::array<int, SCOPE_CHANNELS> numbers{};
    for (int k = 0; k < SCOPE_CHANNELS; ++k)
        numbers[k] = frame->choice.TakesPart(k) ? frame->choice.numbers[k] & SCOPE_CHANNEL_NUMBER_MASK : 0;
    m_Scale.ClearMaxima();
    for (int k = 0; k < SCOPE_CHANNELS; ++k) {
        if (numbers[k] == 0)
            continue;
        // Starting at 5 keeps a weak signal from being blown up to full height: a peak of 3 is
        // reported as 5, a peak of 120 as 120.
        double m = 5;
        for (int i = 0; i < m_FramePoints; ++i) {
            plot.AppendPoint(k + 1, i, m_Samples[k][i]);
            // The sample is converted to double first, because the absolute value of the lowest
            // 32-bit integer does not fit in 32 bits.
            m = std::max(m, std::fabs(static_cast<double>(m_Samples[k][i])));
        }
        m_Scale.UpdateClassMax(numbers[k], m);
    }
    // Runs after the loop, so the ranges are taken when the maxima of all channels are in.
    ScaleChannels(numbers);
    plot.Redraw();
    if (!frame->failedBlocks.empty())
        Box(Format(GetLangText(kTextFailedBlocks), static_cast<int>(frame->failedBlocks.size()),
                   frame->layout.blocks),
            "", MB_ICONWARNING);
}

// Takes everything queued at once, so a later message may find the queue empty and returns. The
// plot is redrawn once for the whole batch rather than for each sample.
void CScopeDisplay::OnLiveSamples() {
    const std::vector<LiveSample> samples = m_LiveQueue.TakeAll();
    if (samples.empty())
        return;
    Cscope& plot = *m_pScope;
    for (const LiveSample& s : samples)
        for (int k = 0; k < SCOPE_CHANNELS; ++k)
            if (m_LiveChannels[k] != 0) {
                plot.AddPoint(k + 1, s.values[k], m_FramePoints);
                m_Scale.UpdateClassMax(m_LiveChannels[k], s.values[k]);
            }
    ScaleChannels(m_LiveChannels);
    plot.Redraw();
}

// ---- Scope files ----

bool CScopeDisplay::RefuseIncompleteFrame() {
    // Returns true if saving is refused. Live runs and loaded files pass, as does a frame with all
    // its blocks read: StartSampling and LoadCsvFile set the failed count to 0.
    if (!m_ShownSingleFrame || m_ShownFailedBlocks == 0)
        return false;
    // The file has no way to mark samples that were never read: saved, they would pass for the
    // drive's values.
    Box(Format(GetLangText(kTextIncompleteFrame), m_ShownFailedBlocks, m_ShownBlocks), "", MB_ICONWARNING);
    return true;
}

void CScopeDisplay::OnSaveCsv() {
    if (RefuseIncompleteFrame())
        return;
    // A live run stopped before its first sample has no rows: a file of its header alone could not
    // be read back.
    bool noRows = m_FramePoints <= 0;
    // A live run does not tell its length through m_FramePoints, which is only the width of the
    // axis, so the plot's points are counted instead.
    if (!noRows && !m_ShownSingleFrame) {
        std::array<std::vector<double>, SCOPE_CHANNELS> points;
        noRows = m_pScope->ExportPoints(points[0], points[1], points[2], points[3]) <= 0;
    }
    if (noRows) {
        Box(GetLangText(39153), GetLangText(39152), MB_ICONWARNING);
        return;
    }
    platform::FileDialogRequest request;
    request.owner = GetSafeHwnd();
    request.save = true;
    request.title = GetLangText(41112);
    request.filter = "CSV Files(*.CSV);;All Files(*.*)";
    std::string path = ShowFileDialog(request);
    if (path.empty())
        return;
    // The ending is added only if the name has none: "trace" becomes "trace.CSV", while
    // "trace.txt" stays as typed.
    if (!std::filesystem::path(path).has_extension())
        path += ".CSV";
    WriteCsvFile(path);
}

bool CScopeDisplay::WriteCsvFile(const std::string& path) {
    // Checked here as well as in OnSaveCsv, so that a caller coming straight with a path is
    // refused too.
    if (RefuseIncompleteFrame())
        return false;
    ScopeFileContent content;
    content.deviceType = g_DriveModel;
    // The channels of what the plot shows (the frame, the live run or the loaded file), not the
    // combos' current choice: a combo changed after the frame, or a file loaded, would otherwise
    // label the samples with a channel they were not taken from.
    for (int k = 0; k < SCOPE_CHANNELS; ++k)
        content.channels[k] = m_pScope->m_ChannelNumber[k];
    content.framePoints = m_FramePoints;
    content.sampleType = m_ShownSingleFrame ? SCOPE_SINGLE_FRAME : SCOPE_MULTI_FRAME;
    content.intervalMs = m_ShownIntervalMs;
    content.multiFrameInterval = m_ShownMultiFrameInterval;
    if (m_ShownSingleFrame) {
        // A loaded file may hold fewer rows than its frame length: with 1000 points promised and
        // 800 held, 800 are written. For a frame from the drive both numbers are equal.
        content.receivePoints = std::min(m_FramePoints, m_ShownRows);
        content.samples = m_Samples;
    } else {
        // The plot's points, newest first; a channel shorter than the longest writes 0.
        std::array<std::vector<double>, SCOPE_CHANNELS> points;
        content.receivePoints = m_pScope->ExportPoints(points[0], points[1], points[2], points[3]);
        for (int k = 0; k < SCOPE_CHANNELS; ++k)
            for (std::size_t i = 0; i < points[k].size() && i < static_cast<std::size_t>(SCOPE_BUFFER_POINTS);
                 ++i)
                content.samples[k][i] = static_cast<std::int32_t>(points[k][i]);
    }
    m_ReceivePoints = std::min(content.receivePoints, SCOPE_BUFFER_POINTS);
    return ReportTextFileWrite(GetSafeHwnd(), WriteTextFileReplacing(path, FormatScopeFile(content)));
}

void CScopeDisplay::ReadCsvFile() {
    platform::FileDialogRequest request;
    request.owner = GetSafeHwnd();
    request.save = false;
    request.title = GetLangText(41111);
    request.filter = "Scope Files(*.csv);;All Files(*.*)";
    const std::string path = ShowFileDialog(request);
    if (!path.empty())
        LoadCsvFile(path);
}

// Nothing on the page changes until the file has been read and parsed. Each fault returns false
// before that point, so a refused file leaves the plot and its data as they were.
bool CScopeDisplay::LoadCsvFile(const std::string& path) {
    std::string bytes;
    ScopeFileContent content;
    if (ReadTextFileBytes(path, bytes) != TextFileRead::Read) {
        Box(Format(GetLangText(kTextFileNotLoaded), path), "", MB_ICONWARNING);
        return false;
    }
    std::vector<int> cutLines;
    const std::vector<std::string> lines = ReadCsvLines(bytes, &cutLines);
    const ScopeFileCheck check = ParseScopeFile(lines, content, cutLines);
    // Lines are counted from 1, as an editor shows them.
    switch (check.fault) {
    case ScopeFileFault::None:
        break;
    case ScopeFileFault::TooShort:
        Box(Format(GetLangText(kTextFileTooShort), path, check.lines), "", MB_ICONWARNING);
        return false;
    case ScopeFileFault::NotScopeFile:
        Box(Format(GetLangText(kTextNotScopeFile), path, check.line + 1,
                   std::string(ScopeFileHeaderName(check.line))),
            "", MB_ICONWARNING);
        return false;
    case ScopeFileFault::BadLine:
        // The line as read: at most 127 characters.
        Box(Format(GetLangText(kTextBadFileLine), path, check.line + 1,
                   lines[static_cast<std::size_t>(check.line)]),
            "", MB_ICONWARNING);
        return false;
    }
    // Kept as read from the file; a value below 1 marks a channel the file does not have.
    m_FileChannel = content.channels;
    m_FramePoints = content.framePoints;
    m_ReceivePoints = content.receivePoints;
    m_ShownSingleFrame = content.SingleFrame();
    m_ShownFailedBlocks = 0;
    m_ShownRows = m_ReceivePoints;
    // The file's interval also replaces the setting last read. A later run is not affected, since
    // StartSampling reads the settings again before it uses them.
    if (m_ShownSingleFrame)
        m_IntervalMs = m_ShownIntervalMs = content.intervalMs;
    else
        m_MultiFrameInterval = m_ShownMultiFrameInterval = content.multiFrameInterval;
    m_Samples = content.samples;

    Cscope& plot = *m_pScope;
    // Must come before the points are appended, or they would join the old curves. It also returns
    // the plot to zoom level 0, the level whose X limits are set further down.
    plot.ClearCurves();
    for (int k = 1; k <= SCOPE_CHANNELS; ++k)
        plot.SetYRange(k, -5, 5);
    m_Scale.ClearMaxima();
    for (int k = 0; k < SCOPE_CHANNELS; ++k) {
        if (m_FileChannel[k] < 1) {
            plot.m_ChannelShown[k] = false;
            continue;
        }
        double m = 0;
        // Only the rows held are plotted, while the axis below covers the whole frame: 800 rows of
        // a 1000-point frame fill four fifths of the width.
        for (int i = 0; i < m_ReceivePoints; ++i) {
            plot.AppendPoint(k + 1, i, m_Samples[k][i]);
            m = std::max(m, std::fabs(static_cast<double>(m_Samples[k][i])));
        }
        m_Scale.UpdateClassMax(m_FileChannel[k], m);
        plot.m_ChannelShown[k] = true;
        CheckDlgButton(IDC_SHOW1 + k, BST_CHECKED);
    }
    // Negative channel values become 0 because ScaleChannels takes any number other than 0 for a
    // channel in use.
    std::array<int, SCOPE_CHANNELS> numbers{};
    for (int k = 0; k < SCOPE_CHANNELS; ++k)
        numbers[k] = std::max(0, m_FileChannel[k]);
    ScaleChannels(numbers);
    // The plot gets the file's channels, not those of the combos, so saving the loaded data again
    // writes the channels it came with.
    plot.m_ChannelNumber = numbers;
    plot.m_FramePoints = static_cast<std::uint16_t>(m_FramePoints);
    plot.m_XMin[plot.m_ZoomLevel] = 0;
    plot.m_XMax[plot.m_ZoomLevel] = m_FramePoints;
    const double span = m_ShownSingleFrame ? static_cast<double>(m_ShownIntervalMs) * m_FramePoints
                                           : static_cast<double>(m_FramePoints) * m_ShownMultiFrameInterval;
    plot.SetXRange(0, ScopeToInt(span));
    plot.Redraw();
    // The rows the file holds are shown; it promised more.
    if (check.rowsRead < check.rowsPromised)
        Box(Format(GetLangText(kTextFewerRows), path, check.rowsPromised, check.rowsRead), "",
            MB_ICONWARNING);
    // A file with fewer rows than promised still counts as loaded; the box is only a notice.
    return true;
}

// ---- Messages, commands, layout ----

void CScopeDisplay::OnShowChannel(int k) {
    // Hides or shows the curve only. The points stay in the plot, so ticking the box again brings
    // them back without new sampling.
    m_pScope->m_ChannelShown[k] = IsDlgButtonChecked(IDC_SHOW1 + k) == BST_CHECKED;
    m_pScope->Redraw();
}

// A failed write is not reported here: StartSampling writes all four channels again and tells the
// user if the drive does not take them.
void CScopeDisplay::OnChannelSelChange(int k) {
    WriteChannel(k);
    SaveChannelSelections();
}

void CScopeDisplay::OnScopeStart() {
    if (!isVisible())
        return;
    if (IsSampling() && WorkKind() == kMultiFrame && m_bStopping) {
        // A live sampling that was being stopped carries on.
        m_StopFlag = 0;
        ShowSampling(true);
    } else {
        // Returns at once if a sampling is still running, so a start message does not disturb a
        // single frame in progress.
        StartSampling();
    }
}

// Unlike the button, this stops the page's worker without writing the drive's command register.
void CScopeDisplay::OnScopeStop() {
    if (isVisible())
        RequestStop();
}

// Settings applied during a run are not read now; the next StartSampling reads them in any case.
void CScopeDisplay::OnSettingsApplied() {
    if (!IsSampling())
        ReadSampleSettings();
}

void CScopeDisplay::OnResendChannels() {
    for (int k = 0; k < SCOPE_CHANNELS; ++k)
        WriteChannel(k);
    SaveChannelSelections();
}

void CScopeDisplay::OnCommand(int id, int code) {
    using Handler = void (CScopeDisplay::*)();
    // Entry k of each table serves the control whose id is the group's first id plus k, so the ids
    // of a group must be consecutive: IDC_SHOW1 + 2 calls OnShowChannel3.
    static constexpr Handler kShow[] = {&CScopeDisplay::OnShowChannel1, &CScopeDisplay::OnShowChannel2,
                                        &CScopeDisplay::OnShowChannel3, &CScopeDisplay::OnShowChannel4};
    static constexpr Handler kSelChange[] = {
        &CScopeDisplay::OnChannelSelChange1, &CScopeDisplay::OnChannelSelChange2,
        &CScopeDisplay::OnChannelSelChange3, &CScopeDisplay::OnChannelSelChange4};
    static constexpr Handler k32Bit[] = {&CScopeDisplay::On32BitCheck1, &CScopeDisplay::On32BitCheck2,
                                         &CScopeDisplay::On32BitCheck3, &CScopeDisplay::On32BitCheck4};
    if (id >= IDC_SHOW1 && id < IDC_SHOW1 + SCOPE_CHANNELS) {
        (this->*kShow[id - IDC_SHOW1])();
    } else if (id >= IDC_CHANNEL1 && id < IDC_CHANNEL1 + SCOPE_CHANNELS && code == CBN_SELCHANGE) {
        (this->*kSelChange[id - IDC_CHANNEL1])();
    } else if (id >= IDC_32BIT1 && id < IDC_32BIT1 + SCOPE_CHANNELS) {
        (this->*k32Bit[id - IDC_32BIT1])();
    } else if (id == IDC_START_STOP) {
        OnStartStop();
    } else if (id == IDC_READ_FILE) {
        ReadCsvFile();
    } else if (id == IDC_SAVE_FILE) {
        OnSaveCsv();
    } else if (id == IDC_SETTINGS) {
        // Placed before it is shown, so the window does not first appear at its old position.
        PlaceSettings();
        m_Setting.show();
        m_Setting.ReadFromDrive();
    } else {
        CMyDialogEx::OnCommand(id, code);
    }
}

LRESULT CScopeDisplay::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_SCOPE_START:
        OnScopeStart();
        return 0;
    case WM_SCOPE_STOP:
        OnScopeStop();
        return 0;
    case WM_SCOPE_FRAME_READY:
        OnFrameReady();
        return 0;
    case WM_SCOPE_LIVE_SAMPLES:
        OnLiveSamples();
        return 0;
    case WM_SCOPE_SETTINGS_APPLIED:
        OnSettingsApplied();
        return 0;
    case WM_SCOPE_RESEND_CHANNELS:
        OnResendChannels();
        return 0;
    case WM_SCOPE_COLOUR_CHANGED:
        // wParam counts channels from 1, so 2 recolours the second combo (k = 1). The range check
        // keeps any other value from indexing past the four colours.
        if (wParam >= 1 && wParam <= SCOPE_CHANNELS) {
            const int k = static_cast<int>(wParam) - 1;
            m_ChannelColor[k] = static_cast<COLORREF>(lParam);
            Combo(k)->m_BkColor = m_ChannelColor[k];
            Combo(k)->update();
        }
        return 0;
    case WM_PROGRESS:
        if (auto* bar = Item<QProgressBar>(IDC_PROGRESS)) {
            // The upper end is at least 1, because a QProgressBar with the range 0 to 0 shows a
            // busy animation instead of a value.
            bar->setRange(0, static_cast<int>(std::max<LPARAM>(lParam, 1)));
            // The value is limited to the same upper end, and before the cast to int: 7 of 5 shows
            // as 5.
            bar->setValue(
                static_cast<int>(std::min<WPARAM>(wParam, static_cast<WPARAM>(std::max<LPARAM>(lParam, 1)))));
        }
        return 0;
    default:
        return CMyDialogEx::OnUserMessage(msg, wParam, lParam);
    }
}

// Closing and cancelling both end here and only hide the windows. The page lives on, and a running
// sampling is not stopped.
void CScopeDisplay::HideAll() {
    m_Setting.hide();
    hide();
}

void CScopeDisplay::OnClose() {
    HideAll();
}

void CScopeDisplay::OnCancel() {
    HideAll();
}

void CScopeDisplay::OnOK() {
    // Enter does not end the page.
}

void CScopeDisplay::PlaceSettings() {
    QWidget* button = GetDlgItem(IDC_SETTINGS);
    if (!button)
        return;
    // The settings window is placed in screen coordinates, 5 pixels below the lower left corner of
    // its button.
    const QPoint at = button->mapToGlobal(QPoint(0, button->height() + 5));
    m_Setting.move(at);
}

// The settings window does not move along by itself, so it is put back under its button.
void CScopeDisplay::moveEvent(QMoveEvent* e) {
    CMyDialogEx::moveEvent(e);
    if (m_Setting.isVisible())
        PlaceSettings();
}

void CScopeDisplay::resizeEvent(QResizeEvent* e) {
    CMyDialogEx::resizeEvent(e);
    LayoutControls();
    update();
}

// Arranges the page from its right edge inwards: the combos, then the check boxes, and the plot in
// the remaining width. It depends on the order of the steps, as several sizes are taken from
// controls already moved.
void CScopeDisplay::LayoutControls() {
    QWidget* read = GetDlgItem(IDC_READ_FILE);
    QWidget* save = GetDlgItem(IDC_SAVE_FILE);
    QWidget* settings = GetDlgItem(IDC_SETTINGS);
    QWidget* start = GetDlgItem(IDC_START_STOP);
    QWidget* progress = GetDlgItem(IDC_PROGRESS);
    QWidget* list = GetDlgItem(IDC_CHANNEL_LIST);
    // A resize event can arrive before the controls exist. Combo(3) is asked for the whole channel
    // group because it is the last entry of ControlTable.
    if (!read || !save || !settings || !start || !progress || !list || !m_pScope || !Combo(3))
        return;
    const QRect client = rect();
    read->move(10, read->y());
    save->move(read->x() + read->width() + 1, read->y());
    settings->move(save->x() + save->width() + 1, read->y());
    const int comboWidth = Combo(0)->width();
    // With a client width of 800, right() is 799; a combo 120 wide then starts at 674, the check
    // boxes at 624, and the plot is 609 wide from x = 10.
    const int comboLeft = client.right() - 5 - comboWidth;
    int showLeft = comboLeft - 50;
    for (int k = 0; k < SCOPE_CHANNELS; ++k) {
        MyComboBoxEx* combo = Combo(k);
        combo->move(comboLeft, combo->y());
        QWidget* show = GetDlgItem(IDC_SHOW1 + k);
        QWidget* wide = GetDlgItem(IDC_32BIT1 + k);
        show->move(showLeft, combo->y());
        wide->move(showLeft, combo->y() + show->height() + 2);
    }
    // Moved before the list, whose height is the space down to this button less a gap of 10, but
    // at least 40.
    start->move(comboLeft, client.bottom() - 20 - start->height());
    list->setGeometry(showLeft, list->y(), client.right() - 5 - showLeft,
                      std::max(40, start->y() - 10 - list->y()));
    const int plotTop = read->y() + read->height() + 5;
    // The lower limits of 50 keep the plot's size positive when the page is very small.
    m_pScope->setGeometry(10, plotTop, std::max(50, showLeft - 5 - 10),
                          std::max(50, client.bottom() - 10 - plotTop));
    // Uses the plot's width just set, so both line up. The bar is 8 high and lies in the strip of
    // 10 that the plot leaves free at the bottom.
    progress->setGeometry(10, client.bottom() - 9, m_pScope->width(), 8);
    if (m_Setting.isVisible())
        PlaceSettings();
}
