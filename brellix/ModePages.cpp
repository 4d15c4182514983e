#include "brellix/ModePages.h"

#include "core/LanguageManager.h"
#include "core/TextFormat.h"
#include "platform/Dialogs.h"
#include "platform/gui/Window.h"
#include "brellix/Globals.h"
#include "brellix/ZelRegisters.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>

#include <charconv>
#include <limits>

namespace brellix {

using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {

std::string IntervalLabel(std::int16_t basePeriod) {
    return Format("%s（%.1fms）", GetLangText(41124).c_str(), basePeriod / 1000.0);
}

// A read-only position field: dark text although disabled.
void MakePositionField(QLineEdit* edit) {
    edit->setReadOnly(true);
    edit->setEnabled(false);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Disabled, QPalette::Text, palette.color(QPalette::Active, QPalette::Text));
    edit->setPalette(palette);
}

bool Fits(long long v) {
    return v >= std::numeric_limits<std::int16_t>::min() && v <= std::numeric_limits<std::int16_t>::max();
}

// The decimal value of a text as a whole 32-bit number; empty or non-numeric text: 0.
long long DecimalValue(const std::string& text) {
    long long v = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    while (b < e && *b == ' ')
        ++b;
    if (b < e && *b == '+')
        ++b;
    if (std::from_chars(b, e, v).ec != std::errc())
        return 0;
    return v;
}

std::int16_t LeadingOrZero(const std::string& text) {
    std::int16_t v = 0;
    LeadingInt16(text, v);
    return v;
}

std::int16_t ScaledOrZero(const std::string& text, double factor) {
    std::int16_t v = 0;
    ScaledInt16(text, factor, v);
    return v;
}

bool LeadingFits(const std::string& text) {
    std::int16_t v = 0;
    return LeadingInt16(text, v);
}

bool ScaledFits(const std::string& text, double factor) {
    std::int16_t v = 0;
    return ScaledInt16(text, factor, v);
}

// How long a FIFO recording is waited for, less the 5000 ms every wait adds: at least 5000 ms
// whatever the tracking time, since a triggered recording starts only when its trigger comes.
std::uint32_t FifoRecordingMs(std::int16_t trackingTime) {
    return static_cast<std::uint32_t>(std::max<int>(trackingTime, 5000));
}

} // namespace

// ---- what the three pages share ----

CModePage::~CModePage() {
    m_bSampling = 0;
    m_Worker.Stop();
}

bool CModePage::PreTranslateKey(const QKeyEvent& key) {
    return platform::gui::SwallowEnterKey(key);
}

void CModePage::OnCommand(int id, int code) {
    if (id == 1054 && code == platform::gui::EN_CHANGE)
        OnSamplingIntervalChange();
}

bool CModePage::SettingsFit() const {
    return g_ProtocolVersion < kBufferProtocol || SamplingIntervalFits();
}

void CModePage::StopSampling() {
    m_bSampling = 0;
    m_Worker.RequestStop();
}

std::optional<SampleFrame> CModePage::TakeFrame() {
    std::optional<SampleFrame> frame = m_Mailbox.Take();
    if (frame && frame->run != m_nRun)
        return std::nullopt; // recorded by an earlier run
    return frame;
}

std::int16_t CModePage::GetSamplingInterval() const {
    const long long v = DecimalValue(GetDlgItemText(1054));
    return Fits(v) ? static_cast<std::int16_t>(v) : 0;
}

bool CModePage::SamplingIntervalFits() const {
    const long long v = DecimalValue(GetDlgItemText(1054));
    return v > 0 && Fits(v);
}

void CModePage::OnSamplingIntervalChange() {
    const long long v = DecimalValue(GetDlgItemText(1054));
    if (v > 0)
        return;
    SetDlgItemText(1054, "1");
    MessageBoxExW(GetSafeHwnd(), GetLangText(39131), GetLangText(39130), MB_ICONWARNING, GetLangId());
}

void CModePage::FillTrackingTimeList() {
    auto* list = Item<QComboBox>(1042);
    if (!list)
        return;
    list->clear();
    for (int ms = 100; ms <= 2000; ms += 100)
        list->addItem(QString::number(ms));
    list->addItem("2500");
    list->addItem("3000");
    list->setCurrentIndex(9);
}

void CModePage::ReadSamplingPeriod() {
    m_nBasePeriod = g_Link.ReadAddressValue(g_StationAddress, ZEL_REG_SAMPLE_BASE_PERIOD);
    if (m_nBasePeriod <= 0)
        m_nBasePeriod = 100;
    m_nInterval = g_Link.ReadAddressValue(g_StationAddress, ZEL_REG_SAMPLE_PERIOD);
    if (m_nInterval < 1)
        m_nInterval = 1;
    SetDlgItemText(1056, IntervalLabel(m_nBasePeriod));
    SetDlgItemText(1054, std::to_string(m_nInterval));
}

void CModePage::ShowPeriodControls(bool interval, bool trackingList) {
    ShowDlgItem(1056, interval);
    ShowDlgItem(1054, interval);
    ShowDlgItem(1059, trackingList);
    ShowDlgItem(1042, trackingList);
}

void CModePage::WriteTrigger(bool clearWhenNone) {
    if (m_nTriggerSource > 0) {
        g_Link.WriteAddressValue(g_StationAddress, ZEL_REG_TRIGGER_SOURCE, m_nTriggerSource);
        g_Link.WriteAddressValue(g_StationAddress, ZEL_REG_TRIGGER_MODE, static_cast<short>(m_nTriggerMode));
        g_Link.WriteAddressValue(g_StationAddress, ZEL_REG_TRIGGER_LEVEL, m_nTriggerLevel);
    } else if (clearWhenNone) {
        g_Link.WriteAddressValue(g_StationAddress, ZEL_REG_TRIGGER_SOURCE, 0);
    }
}

SamplingRequest CModePage::BaseRequest() {
    SamplingRequest r;
    r.link = &g_Link;
    r.station = g_StationAddress;
    r.page = parentWidget() ? platform::gui::HwndOf(parentWidget()) : GetSafeHwnd();
    r.codes = m_nChannelCode;
    r.fifo = g_ProtocolVersion < kBufferProtocol;
    r.samplePoints = g_SamplePoints;
    return r;
}

void CModePage::StartTriggeredOrCyclic(bool clearFlagAtEnd) {
    SamplingRequest r = BaseRequest();
    r.fifoRegister = ZEL_REG_SAMPLING;
    r.startRecording = m_nTriggerSource == 0;
    r.cyclic = m_nTriggerSource == 0 && m_nCyclic == 1;
    r.waitMotion = !r.fifo && (g_FeatureMask & ZEL_FEATURE_SAMPLING) && m_nTriggerSource > 0;
    r.reportReadFailure = !r.fifo;
    // The drive records all its sample points, however few of them the frame takes.
    r.recordingMs = r.fifo ? FifoRecordingMs(m_nTrackingTime)
                           : BufferRecordingMs(m_nInterval, m_nBasePeriod, r.samplePoints);
    StartWorker(r, clearFlagAtEnd);
}

void CModePage::StartWorker(const SamplingRequest& request, bool clearFlagAtEnd) {
    m_Worker.Stop(); // the previous run's worker ends first; its frames are dropped
    SamplingRequest r = request;
    r.run = ++m_nRun;
    m_Mailbox.Take();
    m_bSampling = 1; // before the worker starts
    m_Worker.Start([this, r, clearFlagAtEnd](const std::atomic<bool>& stop) {
        RunSampling(r, m_bSampling, clearFlagAtEnd, stop, m_Mailbox);
    });
}

void CModePage::OnLivePositionTimer(int) {
    if (!isVisible())
        KillTimer(TIMER_LIVE_POSITION); // this tick still reads
    if (!g_Link.GetConnectStatus())
        return;
    const CByteVariant answer =
        g_Link.ReadBigData(g_StationAddress, ZEL_REG_LIVE_POSITIONS, ZEL_LIVE_POSITION_REGISTERS);
    std::int32_t command = 0, feedback = 0;
    if (!ParseLivePositions(answer, command, feedback))
        return;
    SetDlgItemText(1102, std::to_string(command));
    SetDlgItemText(1103, std::to_string(feedback));
}

// ---- waveform ----

std::vector<ControlDef> CScopeMode::ControlTable() {
    return {
        {1059, ControlKind::Static, "", 10, 12, 110, 10},
        {1042, ControlKind::ComboBox, "", 125, 10, 70, 120},
        {1056, ControlKind::Static, "", 10, 12, 110, 10, nullptr, false},
        {1054, ControlKind::Edit, "", 125, 10, 70, 13, nullptr, false},
        {1131, ControlKind::Static, "", 10, 38, 110, 10},
        {1102, ControlKind::Edit, "", 125, 36, 90, 13},
        {1132, ControlKind::Static, "", 10, 58, 110, 10},
        {1103, ControlKind::Edit, "", 125, 56, 90, 13},
    };
}

BOOL CScopeMode::OnInitDialog() {
    SetDlgItemText(1056, GetLangText(41124) + "(0.1ms)");
    SetDlgItemText(1059, GetLangText(40800));
    SetDlgItemText(1131, GetLangText(40005));
    SetDlgItemText(1132, GetLangText(40003));
    MakePositionField(Item<QLineEdit>(1102));
    MakePositionField(Item<QLineEdit>(1103));
    FillTrackingTimeList();
    SetDlgItemText(1054, "1");
    return TRUE;
}

namespace {

// Tracking time in ms from the sample period register (units of 10 ms); a negative one is 1000.
std::int16_t TrackingTimeOf(short period) {
    auto t = static_cast<std::int16_t>(period * 10);
    return t < 0 ? std::int16_t{1000} : t;
}

void SelectTrackingTime(QComboBox* list, int ms) {
    if (!list)
        return;
    const int i = list->findText(QString::number(ms));
    if (i >= 0)
        list->setCurrentIndex(i);
}

std::int16_t SelectedTrackingTime(const QComboBox* list) {
    return list ? static_cast<std::int16_t>(DecimalValue(list->currentText().toStdString())) : 0;
}

} // namespace

void CScopeMode::ReadSettings() {
    m_nTrackingTime = TrackingTimeOf(g_Link.ReadAddressValue(g_StationAddress, ZEL_REG_SAMPLE_PERIOD));
    SelectTrackingTime(Item<QComboBox>(1042), m_nTrackingTime);
    const bool buffer = g_ProtocolVersion >= kBufferProtocol;
    if (buffer)
        ReadSamplingPeriod();
    ShowPeriodControls(buffer, !buffer);
    KillTimer(TIMER_LIVE_POSITION);
    SetTimer(TIMER_LIVE_POSITION, kLivePositionMs);
}

void CScopeMode::WriteSettings() {
    if (g_ProtocolVersion >= kBufferProtocol) {
        m_nInterval = GetSamplingInterval();
        g_Link.WriteAddressValue(g_StationAddress, ZEL_REG_SAMPLE_PERIOD, m_nInterval);
    } else {
        m_nTrackingTime = SelectedTrackingTime(Item<QComboBox>(1042));
        g_Link.WriteAddressValue(g_StationAddress, ZEL_REG_SAMPLE_PERIOD,
                                 static_cast<short>(m_nTrackingTime / 10));
    }
    WriteTrigger(true);
}

void CScopeMode::StartSampling() {
    JoinWorker();
    WriteSettings();
    StartTriggeredOrCyclic(true);
}

// ---- trapezoid ----

std::vector<ControlDef> CTWaveMode::ControlTable() {
    return {
        {1136, ControlKind::Static, "", 5, 7, 72, 10},
        {1037, ControlKind::Edit, "", 78, 5, 42, 13},
        {1137, ControlKind::Static, "", 5, 22, 72, 10},
        {1038, ControlKind::Edit, "", 78, 20, 42, 13},
        {1138, ControlKind::Static, "", 5, 37, 72, 10},
        {1039, ControlKind::Edit, "", 78, 35, 42, 13},
        {1139, ControlKind::Static, "", 5, 52, 72, 10},
        {1040, ControlKind::Edit, "", 78, 50, 42, 13},
        {1140, ControlKind::Static, "", 5, 67, 72, 10},
        {1041, ControlKind::Edit, "", 78, 65, 42, 13},
        {1059, ControlKind::Static, "", 128, 7, 112, 10},
        {1042, ControlKind::ComboBox, "", 242, 5, 43, 120},
        {1056, ControlKind::Static, "", 128, 7, 112, 10, nullptr, false},
        {1054, ControlKind::Edit, "", 242, 5, 43, 13, nullptr, false},
        {1134, ControlKind::GroupBox, "", 128, 19, 74, 32},
        {1043, ControlKind::RadioButton, "", 132, 28, 66, 10},
        {1044, ControlKind::RadioButton, "", 132, 39, 66, 10},
        {1135, ControlKind::GroupBox, "", 206, 19, 79, 32},
        {1045, ControlKind::RadioButton, "", 210, 28, 73, 10},
        {1046, ControlKind::RadioButton, "", 210, 39, 73, 10},
        {1131, ControlKind::Static, "", 128, 55, 100, 10},
        {1102, ControlKind::Edit, "", 230, 53, 55, 13},
        {1132, ControlKind::Static, "", 128, 70, 100, 10},
        {1103, ControlKind::Edit, "", 230, 68, 55, 13},
    };
}

BOOL CTWaveMode::OnInitDialog() {
    const std::pair<int, int> texts[] = {{1136, 40150}, {1137, 40151}, {1138, 40152}, {1139, 40153},
                                         {1140, 40154}, {1059, 40800}, {1134, 40155}, {1043, 40156},
                                         {1044, 40157}, {1135, 40158}, {1045, 40159}, {1046, 40160},
                                         {1131, 40005}, {1132, 40003}};
    for (const auto& [id, text] : texts)
        SetDlgItemText(id, GetLangText(text));
    SetDlgItemText(1056, GetLangText(41124) + "(0.1ms)");
    for (auto pair : {std::pair{1043, 1044}, std::pair{1045, 1046}}) {
        auto* group = new QButtonGroup(this);
        group->addButton(Item<QAbstractButton>(pair.first));
        group->addButton(Item<QAbstractButton>(pair.second));
    }
    MakePositionField(Item<QLineEdit>(1102));
    MakePositionField(Item<QLineEdit>(1103));
    FillTrackingTimeList();
    const std::pair<int, const char*> defaults[] = {{1037, "100"},  {1040, "100"}, {1039, "1"},
                                                    {1041, "1000"}, {1038, "100"}, {1054, "1"}};
    for (const auto& [id, text] : defaults)
        SetDlgItemText(id, text);
    CheckRadioButton(1043, 1044, 1043);
    CheckRadioButton(1045, 1046, 1045);
    return TRUE;
}

void CTWaveMode::ReadSettings() {
    auto read = [](std::uint16_t reg) { return g_Link.ReadAddressValue(g_StationAddress, reg); };
    const short speed = read(ZEL_REG_TRAP_SPEED), pause = read(ZEL_REG_TRAP_INTERVAL),
                repeat = read(ZEL_REG_TRAP_REPEAT), travel = read(ZEL_REG_TRAP_TRAVEL),
                accel = read(ZEL_REG_TRAP_ACCEL), direction = read(ZEL_REG_TRAP_DIRECTION),
                mode = read(ZEL_REG_TRAP_MODE), period = read(ZEL_REG_SAMPLE_PERIOD);
    m_nTrackingTime = TrackingTimeOf(period);
    SetDlgItemText(1037, std::to_string(speed));
    SetDlgItemText(1040, std::to_string(pause));
    SetDlgItemText(1041, std::to_string(repeat));
    SetDlgItemText(1039, std::to_string(travel));
    SetDlgItemText(1038, Format("%.1f", accel / 100.0));
    SelectTrackingTime(Item<QComboBox>(1042), m_nTrackingTime);
    CheckRadioButton(1043, 1044, direction == 0 ? 1043 : 1044);
    CheckRadioButton(1045, 1046, mode == 0 ? 1045 : 1046);
    const bool buffer = g_ProtocolVersion >= kBufferProtocol;
    if (buffer)
        ReadSamplingPeriod();
    ShowPeriodControls(buffer, !buffer);
    KillTimer(TIMER_LIVE_POSITION);
    SetTimer(TIMER_LIVE_POSITION, kLivePositionMs);
}

bool CTWaveMode::SettingsFit() const {
    for (int id : {1037, 1040, 1041, 1039})
        if (!LeadingFits(GetDlgItemText(id)))
            return false;
    return ScaledFits(GetDlgItemText(1038), 100.0) && CModePage::SettingsFit();
}

void CTWaveMode::WriteSettings() {
    auto write = [](std::uint16_t reg, short v) { g_Link.WriteAddressValue(g_StationAddress, reg, v); };
    m_nTrackingTime = SelectedTrackingTime(Item<QComboBox>(1042));
    write(ZEL_REG_TRAP_SPEED, LeadingOrZero(GetDlgItemText(1037)));
    write(ZEL_REG_TRAP_INTERVAL, LeadingOrZero(GetDlgItemText(1040)));
    write(ZEL_REG_TRAP_REPEAT, LeadingOrZero(GetDlgItemText(1041)));
    write(ZEL_REG_TRAP_TRAVEL, LeadingOrZero(GetDlgItemText(1039)));
    write(ZEL_REG_TRAP_ACCEL, ScaledOrZero(GetDlgItemText(1038), 100.0));
    write(ZEL_REG_SAMPLE_PERIOD, static_cast<short>(m_nTrackingTime / 10));
    write(ZEL_REG_TRAP_DIRECTION, IsDlgButtonChecked(1043) ? 0 : 1);
    write(ZEL_REG_TRAP_MODE, IsDlgButtonChecked(1045) ? 0 : 1);
    if (g_ProtocolVersion >= kBufferProtocol) {
        m_nInterval = GetSamplingInterval();
        write(ZEL_REG_SAMPLE_PERIOD, m_nInterval);
    }
    WriteTrigger(true);
}

void CTWaveMode::StartSampling() {
    JoinWorker();
    WriteSettings();
    g_Link.WriteAddressValue(g_StationAddress, ZEL_REG_SAMPLING, 1);
    g_Link.WriteAddressValue(g_StationAddress, ZEL_REG_TRAPEZOID_RUN, 1);
    StartTriggeredOrCyclic(false); // only Stop clears this page's flag
}

// ---- current loop ----

std::vector<ControlDef> CTorqueMode::ControlTable() {
    return {
        {0, ControlKind::Static, "KP", 10, 12, 60, 10},     {1050, ControlKind::Edit, "", 75, 10, 60, 13},
        {0, ControlKind::Static, "KI", 10, 30, 60, 10},     {1051, ControlKind::Edit, "", 75, 28, 60, 13},
        {1133, ControlKind::Static, "", 10, 48, 60, 10},    {1052, ControlKind::Edit, "", 75, 46, 60, 13},
        {1053, ControlKind::CheckBox, "", 10, 68, 180, 10}, {1056, ControlKind::Static, "", 140, 12, 112, 10},
        {1054, ControlKind::Edit, "", 254, 10, 42, 13},
    };
}

BOOL CTorqueMode::OnInitDialog() {
    SetDlgItemText(1056, GetLangText(41124) + "(0.1ms)");
    SetDlgItemText(1133, GetLangText(40900) + "(A)");
    SetDlgItemText(1053, GetLangText(40901));
    for (int id : {1050, 1051, 1052})
        SetDlgItemText(id, "1000");
    SetDlgItemText(1054, "1");
    return TRUE;
}

void CTorqueMode::OnCommand(int id, int code) {
    if (id == 1053 && code == platform::gui::BN_CLICKED)
        OnAutoTune();
    else
        CModePage::OnCommand(id, code);
}

void CTorqueMode::ReadSettings() {
    const short kp = g_Link.ReadAddressValue(g_StationAddress, ZEL_REG_CURRENT_KP);
    const short ki = g_Link.ReadAddressValue(g_StationAddress, ZEL_REG_CURRENT_KI);
    const short current = g_Link.ReadAddressValue(g_StationAddress, ZEL_REG_TEST_CURRENT);
    SetDlgItemText(1050, std::to_string(kp));
    SetDlgItemText(1051, std::to_string(ki));
    SetDlgItemText(1052, Format("%.2f", current / 1000.0));
    const bool buffer = g_ProtocolVersion >= kBufferProtocol;
    if (buffer)
        ReadSamplingPeriod();
    ShowDlgItem(1056, buffer);
    ShowDlgItem(1054, buffer);
}

bool CTorqueMode::SettingsFit() const {
    return LeadingFits(GetDlgItemText(1050)) && LeadingFits(GetDlgItemText(1051)) &&
           ScaledFits(GetDlgItemText(1052), 1000.0) && CModePage::SettingsFit();
}

void CTorqueMode::WriteSettings() {
    const std::string kp = GetDlgItemText(1050), ki = GetDlgItemText(1051), current = GetDlgItemText(1052);
    if (g_ProtocolVersion >= kBufferProtocol) {
        m_nInterval = GetSamplingInterval();
        g_Link.WriteAddressValue(g_StationAddress, ZEL_REG_SAMPLE_PERIOD, m_nInterval);
    }
    g_Link.WriteAddressValue(g_StationAddress, ZEL_REG_CURRENT_KP, LeadingOrZero(kp));
    g_Link.WriteAddressValue(g_StationAddress, ZEL_REG_CURRENT_KI, LeadingOrZero(ki));
    g_Link.WriteAddressValue(g_StationAddress, ZEL_REG_TEST_CURRENT, ScaledOrZero(current, 1000.0));
    WriteTrigger(false);
    g_Link.WriteAddressValue(g_StationAddress, ZEL_REG_CURRENT_RUN, 1);
}

void CTorqueMode::StartSampling() {
    JoinWorker(); // one acquisition at a time: the last one ends before the drive's test restarts
    WriteSettings();
    SamplingRequest r = BaseRequest();
    r.fifoRegister = ZEL_REG_CURRENT_FIFO;
    r.bufferChannel1Only = true;
    r.waitRecording = false;
    r.reportReadFailure = true;
    StartWorker(r, true);
}

void CTorqueMode::OnAutoTune() {
    const bool on = IsDlgButtonChecked(1053) == platform::gui::BST_CHECKED;
    g_Link.WriteAddressValue(g_StationAddress, ZEL_REG_CURRENT_AUTOTUNE, on ? 1 : 0);
    for (int id : {1050, 1051, 1052})
        EnableDlgItem(id, !on);
}

} // namespace brellix
