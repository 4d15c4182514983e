#include "brellix/ModePages.h"

#include "brellix/Globals.h"
#include "brellix/LinkResult.h"
#include "brellix/ZelRegisters.h"
#include "core/LanguageManager.h"
#include "core/TextFormat.h"
#include "platform/Dialogs.h"
#include "platform/gui/Window.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>

#include <charconv>
#include <cstdio>
#include <tuple>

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

// The decimal value of a list item's text (the tracking times); 0 for none.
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

// The sampling interval: a whole number of base periods, at least 1, of one register.
constexpr FieldSpec kIntervalField = DecimalField(1, 32767);

std::string IntervalName() {
    return GetLangText(41124);
}

// How long a FIFO recording is waited for, less the 5000 ms every wait adds: at least 5000 ms
// whatever the tracking time, since a triggered recording starts only when its trigger comes.
std::uint32_t FifoRecordingMs(std::int16_t trackingTime) {
    return static_cast<std::uint32_t>(std::max<int>(trackingTime, 5000));
}

} // namespace

// ---- what the three pages share ----

CModePage::~CModePage() {
    hide(); // while whole: the focus leaves its edits before they go
    m_bSampling = 0;
    m_Worker.Stop();
}

bool CModePage::PreTranslateKey(const QKeyEvent& key) {
    if (!platform::gui::SwallowEnterKey(key))
        return false;
    // Enter ends the entry of the sampling interval (and starts nothing).
    if (QWidget* interval = GetDlgItem(1054); interval && interval->hasFocus())
        OnSamplingIntervalChange();
    return true;
}

void CModePage::OnCommand(int id, int code) {
    // The interval is checked once its entry is done, not while it is typed: a field emptied to
    // type a new number is no mistake yet. Focus that leaves a hidden page is no entry of the user
    // (a start checks the field anyway).
    if (id == 1054 && code == platform::gui::EN_KILLFOCUS && isVisible())
        OnSamplingIntervalChange();
}

std::vector<NamedField> CModePage::StartFields() const {
    if (g_ProtocolVersion < kBufferProtocol)
        return {};
    return {{1054, kIntervalField, IntervalName()}};
}

std::int64_t CModePage::FieldNumber(int id) const {
    for (const NamedField& f : StartFields())
        if (f.id == id)
            return ReadField(GetDlgItemText(id), f.rule).value;
    return 0;
}

void CModePage::WriteSetting(std::uint16_t reg, std::int64_t value, const std::string& name,
                             StartResult& result) {
    // A drive that does not answer would hold the page in the time-outs of every further write.
    if (result.silent || WriteTaken(reg, static_cast<std::uint16_t>(value)))
        return;
    if (DriveSilent())
        result.silent = true;
    else
        result.notTaken.push_back(name);
}

void CModePage::ShowRead(int id, const std::optional<short>& value, double divisor, int places) {
    // A value that could not be read is shown as none, so that a start cannot write it back.
    if (!value) {
        SetDlgItemText(id, "");
        return;
    }
    if (divisor == 0) {
        SetDlgItemText(id, std::to_string(*value));
        return;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", places, *value / divisor);
    SetDlgItemText(id, text);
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

void CModePage::OnSamplingIntervalChange() {
    // An interval that is no whole number of at least 1 is put back to 1 at once, and the field
    // named. A number beyond one register stays, to be refused with its range at the start.
    const FieldValue v = ReadField(GetDlgItemText(1054), kIntervalField);
    if (v.Taken() || (v.outcome == FieldOutcome::OutOfRange && v.value > kIntervalField.max))
        return;
    SetDlgItemText(1054, "1");
    MessageBoxExW(GetSafeHwnd(), FieldRefusal(IntervalName(), kIntervalField, v.outcome),
                  GetLangText(FieldRefusalCaption(v.outcome)), MB_ICONWARNING, GetLangId());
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
    SetDlgItemText(1056, IntervalLabel(m_nBasePeriod));
    // An interval that could not be read shows none, so that a start cannot write 1 in its place.
    const std::optional<short> interval = ReadTaken(ZEL_REG_SAMPLE_PERIOD);
    if (!interval) {
        SetDlgItemText(1054, "");
        return;
    }
    m_nInterval = std::max<std::int16_t>(*interval, 1);
    SetDlgItemText(1054, std::to_string(m_nInterval));
}

void CModePage::ShowPeriodControls(bool interval, bool trackingList) {
    ShowDlgItem(1056, interval);
    ShowDlgItem(1054, interval);
    ShowDlgItem(1059, trackingList);
    ShowDlgItem(1042, trackingList);
}

void CModePage::WriteTrigger(bool clearWhenNone, StartResult& result) {
    if (m_nTriggerSource > 0) {
        WriteSetting(ZEL_REG_TRIGGER_SOURCE, m_nTriggerSource, GetLangText(41116), result);
        WriteSetting(ZEL_REG_TRIGGER_MODE, m_nTriggerMode, GetLangText(41117), result);
        WriteSetting(ZEL_REG_TRIGGER_LEVEL, m_nTriggerLevel, GetLangText(41118), result);
    } else if (clearWhenNone) {
        WriteSetting(ZEL_REG_TRIGGER_SOURCE, 0, GetLangText(41116), result);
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
    if (!g_Link.GetConnectStatus() || m_bLiveHeld)
        return;
    const CByteVariant answer =
        g_Link.ReadBigData(g_StationAddress, ZEL_REG_LIVE_POSITIONS, ZEL_LIVE_POSITION_REGISTERS);
    std::int32_t command = 0, feedback = 0;
    if (!ParseLivePositions(answer, command, feedback)) {
        m_bLiveHeld = answer.IsEmpty() && FrameReadFailedBySilence(g_Link);
        return;
    }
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

void CModePage::ShowTrackingTime(const std::optional<short>& period) {
    m_nTrackingTime = TrackingTimeOf(period.value_or(-1));
    auto* list = Item<QComboBox>(1042);
    // A tracking time the connected drive did not answer is none of the list's, so that a start
    // cannot write 1000 ms in its place. Before a connection the list keeps what it shows.
    if (!period && !LinkClosed() && list && g_ProtocolVersion < kBufferProtocol)
        list->setCurrentIndex(-1);
    else if (period)
        SelectTrackingTime(list, m_nTrackingTime);
}

std::string CModePage::UnchosenTrackingTime() const {
    const auto* list = Item<QComboBox>(1042);
    if (g_ProtocolVersion < kBufferProtocol && list && list->currentIndex() < 0)
        return GetLangText(40800);
    return {};
}

void CScopeMode::ReadSettings() {
    ShowTrackingTime(ReadTaken(ZEL_REG_SAMPLE_PERIOD));
    const bool buffer = g_ProtocolVersion >= kBufferProtocol;
    if (buffer)
        ReadSamplingPeriod();
    ShowPeriodControls(buffer, !buffer);
    ResumeLivePositions();
    KillTimer(TIMER_LIVE_POSITION);
    SetTimer(TIMER_LIVE_POSITION, kLivePositionMs);
}

StartResult CScopeMode::WriteSettings() {
    StartResult result;
    if (g_ProtocolVersion >= kBufferProtocol) {
        m_nInterval = static_cast<std::int16_t>(FieldNumber(1054));
        WriteSetting(ZEL_REG_SAMPLE_PERIOD, m_nInterval, IntervalName(), result);
    } else {
        m_nTrackingTime = SelectedTrackingTime(Item<QComboBox>(1042));
        WriteSetting(ZEL_REG_SAMPLE_PERIOD, m_nTrackingTime / 10, GetLangText(40800), result);
    }
    WriteTrigger(true, result);
    return result;
}

StartResult CScopeMode::StartSampling() {
    JoinWorker();
    // No motion of its own: the worker starts the recordings.
    StartResult result = WriteSettings();
    if (result.Started())
        StartTriggeredOrCyclic(true);
    return result;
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
    const std::optional<short> speed = ReadTaken(ZEL_REG_TRAP_SPEED),
                               pause = ReadTaken(ZEL_REG_TRAP_INTERVAL),
                               repeat = ReadTaken(ZEL_REG_TRAP_REPEAT),
                               travel = ReadTaken(ZEL_REG_TRAP_TRAVEL), accel = ReadTaken(ZEL_REG_TRAP_ACCEL);
    const std::optional<short> direction = ReadTaken(ZEL_REG_TRAP_DIRECTION),
                               mode = ReadTaken(ZEL_REG_TRAP_MODE), period = ReadTaken(ZEL_REG_SAMPLE_PERIOD);
    ShowRead(1037, speed);
    ShowRead(1040, pause);
    ShowRead(1041, repeat);
    ShowRead(1039, travel);
    ShowRead(1038, accel, 100.0, 2); // every place the register holds: a start writes it back as it was
    ShowTrackingTime(period);
    // A direction or run mode that could not be read is no choice: a start would write reverse or
    // reciprocating for a drive that never said so.
    ShowChoice(1043, 1044, direction);
    ShowChoice(1045, 1046, mode);
    const bool buffer = g_ProtocolVersion >= kBufferProtocol;
    if (buffer)
        ReadSamplingPeriod();
    ShowPeriodControls(buffer, !buffer);
    ResumeLivePositions();
    KillTimer(TIMER_LIVE_POSITION);
    SetTimer(TIMER_LIVE_POSITION, kLivePositionMs);
}

void CTWaveMode::ShowChoice(int first, int second, const std::optional<short>& value) {
    if (value) {
        CheckRadioButton(first, second, *value == 0 ? first : second);
        return;
    }
    if (LinkClosed())
        return; // before a connection (or while it is down) the page keeps what it shows
    auto* a = Item<QAbstractButton>(first);
    auto* b = Item<QAbstractButton>(second);
    QButtonGroup* group = a->group();
    if (group)
        group->setExclusive(false); // an exclusive group keeps one button checked
    a->setChecked(false);
    b->setChecked(false);
    if (group)
        group->setExclusive(true);
}

std::string CTWaveMode::UnchosenSetting() const {
    if (std::string tracking = UnchosenTrackingTime(); !tracking.empty())
        return tracking;
    for (const auto& [first, second, name] : {std::tuple{1043, 1044, 40155}, std::tuple{1045, 1046, 40158}})
        if (IsDlgButtonChecked(first) != platform::gui::BST_CHECKED &&
            IsDlgButtonChecked(second) != platform::gui::BST_CHECKED)
            return GetLangText(name);
    return {};
}

std::vector<NamedField> CTWaveMode::StartFields() const {
    std::vector<NamedField> fields = {
        {1037, kInt16Field, GetLangText(40150)}, {1038, ScaledInt16Field(2), GetLangText(40151)},
        {1039, kInt16Field, GetLangText(40152)}, {1040, kInt16Field, GetLangText(40153)},
        {1041, kInt16Field, GetLangText(40154)},
    };
    for (const NamedField& f : CModePage::StartFields())
        fields.push_back(f);
    return fields;
}

StartResult CTWaveMode::WriteSettings() {
    StartResult result;
    m_nTrackingTime = SelectedTrackingTime(Item<QComboBox>(1042));
    WriteSetting(ZEL_REG_TRAP_SPEED, FieldNumber(1037), GetLangText(40150), result);
    WriteSetting(ZEL_REG_TRAP_INTERVAL, FieldNumber(1040), GetLangText(40153), result);
    WriteSetting(ZEL_REG_TRAP_REPEAT, FieldNumber(1041), GetLangText(40154), result);
    WriteSetting(ZEL_REG_TRAP_TRAVEL, FieldNumber(1039), GetLangText(40152), result);
    WriteSetting(ZEL_REG_TRAP_ACCEL, FieldNumber(1038), GetLangText(40151), result);
    const bool buffer = g_ProtocolVersion >= kBufferProtocol;
    // From protocol 300 on the interval takes the register's place at once: only its own write
    // counts then (but a drive that has stopped answering gets nothing more).
    StartResult tracking;
    tracking.silent = result.silent;
    WriteSetting(ZEL_REG_SAMPLE_PERIOD, m_nTrackingTime / 10, GetLangText(40800), buffer ? tracking : result);
    result.silent = result.silent || tracking.silent;
    WriteSetting(ZEL_REG_TRAP_DIRECTION, IsDlgButtonChecked(1043) ? 0 : 1, GetLangText(40155), result);
    WriteSetting(ZEL_REG_TRAP_MODE, IsDlgButtonChecked(1045) ? 0 : 1, GetLangText(40158), result);
    if (buffer) {
        m_nInterval = static_cast<std::int16_t>(FieldNumber(1054));
        WriteSetting(ZEL_REG_SAMPLE_PERIOD, m_nInterval, IntervalName(), result);
    }
    WriteTrigger(true, result);
    return result;
}

StartResult CTWaveMode::StartSampling() {
    JoinWorker();
    StartResult result = WriteSettings();
    if (!result.Started())
        return result; // the run starts only with the settings the user sees
    // The recording first: a run whose recording did not start is not started either.
    WriteSetting(ZEL_REG_SAMPLING, 1, GetLangText(40703), result);
    if (!result.Started())
        return result;
    result.runSent = true; // from here on the motor may move, whatever the answer says
    WriteSetting(ZEL_REG_TRAPEZOID_RUN, 1, GetLangText(40702), result);
    if (result.Started())
        StartTriggeredOrCyclic(false); // only Stop clears this page's flag
    return result;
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
    const std::optional<short> kp = ReadTaken(ZEL_REG_CURRENT_KP);
    const std::optional<short> ki = ReadTaken(ZEL_REG_CURRENT_KI);
    const std::optional<short> current = ReadTaken(ZEL_REG_TEST_CURRENT);
    ShowRead(1050, kp);
    ShowRead(1051, ki);
    ShowRead(1052, current, 1000.0, 3); // in mA: a start writes back what was read
    const bool buffer = g_ProtocolVersion >= kBufferProtocol;
    if (buffer)
        ReadSamplingPeriod();
    ShowDlgItem(1056, buffer);
    ShowDlgItem(1054, buffer);
}

std::string CTorqueMode::CurrentName() {
    return GetLangText(40900) + "(A)";
}

std::vector<NamedField> CTorqueMode::StartFields() const {
    std::vector<NamedField> fields = {
        {1050, kInt16Field, "KP"}, {1051, kInt16Field, "KI"}, {1052, ScaledInt16Field(3), CurrentName()}};
    for (const NamedField& f : CModePage::StartFields())
        fields.push_back(f);
    return fields;
}

StartResult CTorqueMode::WriteSettings() {
    StartResult result;
    if (g_ProtocolVersion >= kBufferProtocol) {
        m_nInterval = static_cast<std::int16_t>(FieldNumber(1054));
        WriteSetting(ZEL_REG_SAMPLE_PERIOD, m_nInterval, IntervalName(), result);
    }
    WriteSetting(ZEL_REG_CURRENT_KP, FieldNumber(1050), "KP", result);
    WriteSetting(ZEL_REG_CURRENT_KI, FieldNumber(1051), "KI", result);
    WriteSetting(ZEL_REG_TEST_CURRENT, FieldNumber(1052), CurrentName(), result);
    WriteTrigger(false, result);
    // The test starts only with the settings the user sees.
    if (result.Started()) {
        result.runSent = true; // from here on the current flows, whatever the answer says
        WriteSetting(ZEL_REG_CURRENT_RUN, 1, GetLangText(40704), result);
    }
    return result;
}

StartResult CTorqueMode::StartSampling() {
    JoinWorker(); // one acquisition at a time: the last one ends before the drive's test restarts
    StartResult result = WriteSettings();
    if (!result.Started())
        return result;
    SamplingRequest r = BaseRequest();
    r.fifoRegister = ZEL_REG_CURRENT_FIFO;
    r.bufferChannel1Only = true;
    r.waitRecording = false;
    r.reportReadFailure = true;
    StartWorker(r, true);
    return result;
}

void CTorqueMode::OnAutoTune() {
    const bool on = IsDlgButtonChecked(1053) == platform::gui::BST_CHECKED;
    g_Link.WriteAddressValue(g_StationAddress, ZEL_REG_CURRENT_AUTOTUNE, on ? 1 : 0);
    for (int id : {1050, 1051, 1052})
        EnableDlgItem(id, !on);
}

} // namespace brellix
