/*
 * Reads, shows and writes the drive's tuning parameters on one page with four sub-pages, two to a
 * frame. Opening the page starts a worker that reads one flat list of addresses; ShowLoad then
 * cuts that list up again in the same order, so LoadFromDrive, SubPages and each ReadOrder must
 * agree. Confirm collects the values from the controls on the page's thread, a second worker sends
 * them, and FinishSave hands the results back to the fields. Tuning mode and stiffness are the
 * exception: a pick is written at once and the sub-page reloaded, unless a worker is running.
 */
#include "params/GainAdjust.h"

#include "app/MainWindow.h"
#include "core/DriveRegisters.h"
#include "core/LanguageManager.h"
#include "params/ControlModeList.h"
#include "params/GainTuning.h"
#include "params/GuideControlMode.h"
#include "params/ParamAddress.h"
#include "params/TuningListFill.h"
#include "params/TuningLists.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QStandardItemModel>

#include <chrono>
#include <thread>

using platform::gui::BN_CLICKED;
using platform::gui::CBN_SELCHANGE;
using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {

constexpr int IDC_STATIC = -1;
constexpr int TEXT_CAPTION = 44300;
constexpr int TEXT_OK = 39010;

constexpr unsigned short PR_INERTIA = PARAM_ADDRESS_RULE(0, 4);

constexpr unsigned short Pr(int group, int number) {
    return PARAM_ADDRESS_RULE(group, number);
}

// One line of a sub-page: label, value control and, when it has one, the unit caption.
struct Line {
    int labelId;
    int valueId;
    int unitId; // IDC_STATIC for a unit without an id; 0: no unit
    const char* unit;
};

constexpr int kRowHeight = 12, kPitch = 17;

// The value control starts 2 units after the label and the unit caption 3 after the value: with x
// 6, label 126 and value 40 wide, the edit stands at 134 and the caption at 177.
void AddLine(std::vector<ControlDef>& c, const Line& line, int x, int y, int labelWidth, int valueWidth,
             ControlKind kind = ControlKind::Edit) {
    c.push_back({line.labelId, ControlKind::Static, "", x, y + 2, labelWidth, 10});
    c.push_back({line.valueId, kind, "", x + labelWidth + 2, y, valueWidth,
                 kind == ControlKind::ComboBox ? 80 : kRowHeight});
    if (line.unitId)
        c.push_back(
            {line.unitId, ControlKind::Static, line.unit, x + labelWidth + valueWidth + 5, y + 2, 32, 10});
}

// The gain sub-page's two sets: edit, label, unit caption, parameter.
struct GainRow {
    Line line;
    unsigned short address;
};
// Tables of the layout, in the order the sub-page reads and writes them.
const GainRow kFirstSet[] = {
    {{1189, 1136, 1241, "0.1ms"}, Pr(1, 0)},  {{1190, 1133, 1242, "0.1Hz"}, Pr(1, 1)},
    {{1191, 1186, 1243, "0.1ms"}, Pr(1, 2)},  {{1192, 1187, 0, nullptr}, Pr(1, 3)},
    {{1193, 1184, 1244, "0.01ms"}, Pr(1, 4)}, {{1194, 1137, 1240, "0.1%"}, Pr(1, 10)},
};
const GainRow kSecondSet[] = {
    {{1196, 1157, 1235, "0.1ms"}, Pr(1, 5)},  {{1197, 1138, 1236, "0.1Hz"}, Pr(1, 6)},
    {{1198, 1139, 1237, "0.1ms"}, Pr(1, 7)},  {{1199, 1140, 0, nullptr}, Pr(1, 8)},
    {{1200, 1183, 1238, "0.01ms"}, Pr(1, 9)}, {{1201, 1182, 1239, "0.1%"}, Pr(1, 12)},
};

// The sub-pages fill their frame on the page.
constexpr int kUpperWidthDu = 420, kUpperHeightDu = 134;
constexpr int kLowerWidthDu = 420, kLowerHeightDu = 92;
// The gain sub-page's two columns; the labels take the longest parameter names whole.
constexpr int kSecondColumnX = 212, kGainLabelWidth = 126;

QComboBox* List(const platform::gui::CDialogBase& page, int id) {
    return page.Item<QComboBox>(id);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The sub-pages' common part

void CGainSubPage::ShowLoaded(const std::vector<ParamRead>& reads) {
    // LoadFromDrive finds these values through m_loaded and does not read the drive. The pointer
    // is to the caller's vector, so it is cleared right after Load(); the next Load() then reads
    // the drive again.
    m_loaded = &reads;
    Load();
    m_loaded = nullptr;
}

void CGainSubPage::LoadFromDrive() {
    if (m_loaded) {
        Show(*m_loaded);
        return;
    }
    std::vector<ParamRead> reads = ParamReads(ReadOrder());
    ReadParams(reads);
    Show(reads);
}

// The order is a contract: reads[i] is shown in m_rows[i], and the page slices its list by the
// size of this result. An override may append addresses but must not reorder the rows or insert
// before them.
std::vector<unsigned short> CGainSubPage::ReadOrder() const {
    std::vector<unsigned short> order;
    for (const auto& [id, address] : m_rows)
        order.push_back(address);
    return order;
}

void CGainSubPage::BindRows() {
    for (const auto& [id, address] : m_rows) {
        // The control itself decides: an id that Item does not find as a QComboBox is bound as an
        // edit field.
        if (List(*this, id))
            m_fields.AddList(id, address);
        else
            m_fields.AddEdit(id, address);
    }
}

void CGainSubPage::Show(const std::vector<ParamRead>& reads) {
    // Both bounds count: a short list leaves the remaining rows untouched, and reads beyond the
    // rows are left to an override, as the stiffness is.
    for (std::size_t i = 0; i < m_rows.size() && i < reads.size(); ++i)
        m_fields.ShowRead(m_rows[i].first, reads[i].ok, reads[i].value);
}

void CGainSubPage::PrepareWrites(std::vector<FieldWrite>& writes, FieldWriteResult& result) {
    // A sub-page that was not loaded adds no writes and no counts to result, so controls that
    // never showed the drive's values are not sent on confirm.
    if (IsLoaded())
        Prepare(writes, result);
}

void CGainSubPage::Prepare(std::vector<FieldWrite>& writes, FieldWriteResult& result) {
    // A list without a selection stands for no value (CPageFields writes nothing for it).
    for (const auto& [id, address] : m_rows)
        m_fields.PrepareWrite(id, writes, result);
}

void CGainSubPage::FinishWrites(const std::vector<FieldWrite>& writes) {
    for (const FieldWrite& write : writes)
        for (const auto& [id, address] : m_rows)
            if (id == write.id && address == write.address)
                m_fields.FinishWrite(write);
}

bool CGainSubPage::PreTranslateKey(const QKeyEvent& key) {
    return SwallowEnterKey(key);
}

// ---------------------------------------------------------------------------------------------
// Gains and real-time auto-tuning

CGainSetting::CGainSetting() : CGainSubPage(kDialogId, kUpperWidthDu, kUpperHeightDu) {
    for (const auto* set : {&kFirstSet, &kSecondSet})
        for (const GainRow& row : *set)
            m_rows.push_back({row.line.valueId, row.address});
    // The tuning mode must stay the last row: after the twelve gains it has index 12, and Show
    // looks for it at m_rows.size() - 1.
    m_rows.push_back({IDC_TUNING_MODE, PARAM_TUNING_MODE});
}

// Built once, on the first call. Label, edit and unit are all listed so that a line is greyed or
// hidden as a whole; a unit id of 0 stands for no caption and is left out, which makes 17 ids per
// set rather than 18.
const std::vector<int>& CGainSetting::GainSetControls(bool second) {
    static const std::vector<int> sets[2] = {
        [] {
            std::vector<int> ids;
            for (const GainRow& row : kFirstSet)
                for (int id : {row.line.labelId, row.line.valueId, row.line.unitId})
                    if (id)
                        ids.push_back(id);
            return ids;
        }(),
        [] {
            std::vector<int> ids;
            for (const GainRow& row : kSecondSet)
                for (int id : {row.line.labelId, row.line.valueId, row.line.unitId})
                    if (id)
                        ids.push_back(id);
            return ids;
        }()};
    return sets[second ? 1 : 0];
}

std::vector<ControlDef> CGainSetting::ControlTable() {
    std::vector<ControlDef> c;
    AddLine(c, {1188, IDC_TUNING_MODE, 0, nullptr}, 6, 5, kGainLabelWidth, 72, ControlKind::ComboBox);
    AddLine(c, {IDC_STIFFNESS_LABEL, IDC_STIFFNESS, 0, nullptr}, kSecondColumnX, 5, kGainLabelWidth, 40,
            ControlKind::ComboBox);
    // Six rows from 26 at a pitch of 17 put the last at 111; with its height of 12 it ends at 123,
    // inside the sub-page's 134.
    int y = 26;
    for (std::size_t i = 0; i < std::size(kFirstSet); ++i, y += kPitch) {
        AddLine(c, kFirstSet[i].line, 6, y, kGainLabelWidth, 40);
        AddLine(c, kSecondSet[i].line, kSecondColumnX, y, kGainLabelWidth, 40);
    }
    return c;
}

BOOL CGainSetting::OnInitDialog() {
    std::vector<std::pair<int, int>> texts = {{1188, PARAM_TEXT_ID_RULE(0, 2)},
                                              {IDC_STIFFNESS_LABEL, PARAM_TEXT_ID_RULE(0, 3)}};
    for (const auto* set : {&kFirstSet, &kSecondSet})
        for (const GainRow& row : *set) {
            // Turns the address back into group and number to find the label text: 137 gives 68,
            // which is group 1 and number 4.
            const int parameter = (row.address - 1) / 2; // 64·g + nn
            texts.push_back({row.line.labelId, PARAM_TEXT_ID_RULE(parameter / 64, parameter % 64)});
        }
    SetLangTexts(*this, texts);
    FillTuningModeList(List(*this, IDC_TUNING_MODE));
    FillStiffnessList(List(*this, IDC_STIFFNESS));
    m_stiffness.Bind(List(*this, IDC_STIFFNESS));
    m_nShownMode = List(*this, IDC_TUNING_MODE)->currentIndex();
    m_nShownStiffness = List(*this, IDC_STIFFNESS)->currentIndex();
    BindRows();
    return TRUE;
}

std::vector<unsigned short> CGainSetting::ReadOrder() const {
    std::vector<unsigned short> order = CGainSubPage::ReadOrder();
    // The stiffness has no row in m_rows because m_stiffness, not m_fields, shows and writes it.
    // Appended here, its read lands at index m_rows.size(), which is 13.
    order.push_back(PARAM_STIFFNESS);
    return order;
}

void CGainSetting::Show(const std::vector<ParamRead>& reads) {
    CGainSubPage::Show(reads);
    // The tuning mode read (-1 after a failed read, which leaves the controls as they are).
    const std::size_t mode = m_rows.size() - 1;
    if (mode < reads.size())
        EnableByTuningMode(reads[mode].ok ? reads[mode].value : -1);
    if (m_rows.size() < reads.size())
        m_stiffness.ShowRead(reads[m_rows.size()].ok, reads[m_rows.size()].value);
    // Remembered after the values are shown, so a refused pick goes back to what the last load
    // left in the lists.
    m_nShownMode = List(*this, IDC_TUNING_MODE)->currentIndex();
    m_nShownStiffness = List(*this, IDC_STIFFNESS)->currentIndex();
}

void CGainSetting::Prepare(std::vector<FieldWrite>& writes, FieldWriteResult& result) {
    CGainSubPage::Prepare(writes, result);
    if (const std::optional<int> stiffness = m_stiffness.ToWrite())
        writes.push_back({IDC_STIFFNESS, PARAM_STIFFNESS, *stiffness, false, {}});
    else
        CountUnsent(m_stiffness.Value(), PARAM_STIFFNESS, result);
}

void CGainSetting::FinishWrites(const std::vector<FieldWrite>& writes) {
    CGainSubPage::FinishWrites(writes);
    for (const FieldWrite& write : writes)
        if (write.id == IDC_STIFFNESS && write.address == PARAM_STIFFNESS && write.written)
            m_stiffness.Written();
}

void CGainSetting::EnableByTuningMode(int mode) {
    const std::optional<GainControlState> state = GainControlsForMode(mode);
    if (!state)
        return;
    EnableDlgItem(IDC_STIFFNESS_LABEL, state->stiffnessEnabled);
    EnableDlgItem(IDC_STIFFNESS, state->stiffnessEnabled);
    // Both sets are enabled alike, even when the second is hidden: visibility is switched on its
    // own below, so the second set has the right state as soon as it is shown.
    for (bool second : {false, true})
        for (int id : GainSetControls(second))
            EnableDlgItem(id, state->gainsEnabled);
    for (int id : GainSetControls(true))
        ShowDlgItem(id, state->secondSetShown);
}

void CGainSetting::OnCommand(int id, int code) {
    // Both lists act at the moment of the pick, unlike the edits, which wait for confirm. Other
    // notifications end here and are not passed to the base class.
    if (code != CBN_SELCHANGE)
        return;
    if (id == IDC_TUNING_MODE)
        OnTuningModeChanged();
    else if (id == IDC_STIFFNESS)
        OnStiffnessChanged();
}

void CGainSetting::RestoreLists() {
    List(*this, IDC_TUNING_MODE)->setCurrentIndex(m_nShownMode);
    List(*this, IDC_STIFFNESS)->setCurrentIndex(m_nShownStiffness);
}

void CGainSetting::OnTuningModeChanged() {
    // An empty m_canChange allows the change; the page sets it so that a pick is refused while its
    // worker is reading or writing the same parameters.
    if (m_canChange && !m_canChange()) {
        RestoreLists();
        return;
    }
    const int mode = List(*this, IDC_TUNING_MODE)->currentIndex();
    if (mode < 0)
        return;
    FieldWriteResult result;
    // The list index is itself the mode value written. result is not reported here, because the
    // reload below shows whether the drive took it.
    WriteTuningMode(mode, result);
    EnableByTuningMode(mode);
    // What the drive now holds, the mode included when it did not take it.
    Load();
}

void CGainSetting::OnStiffnessChanged() {
    if (m_canChange && !m_canChange()) {
        RestoreLists();
        return;
    }
    auto* list = List(*this, IDC_STIFFNESS);
    if (list->currentIndex() < 0)
        return;
    FieldWriteResult result;
    WriteStiffness(list->currentText().toStdString(), result);
    // The drive gets TUNING_RELOAD_DELAY_MS to act on the new stiffness before Load() reads the
    // gains again; read at once, they could still be the old ones.
    std::this_thread::sleep_for(std::chrono::milliseconds(TUNING_RELOAD_DELAY_MS));
    Load();
}

// ---------------------------------------------------------------------------------------------
// Command filters

CFilterSetting::CFilterSetting() : CGainSubPage(kDialogId, kUpperWidthDu, kUpperHeightDu) {
    m_rows = {{1163, Pr(2, 22)}, {1164, Pr(2, 23)}};
}

std::vector<ControlDef> CFilterSetting::ControlTable() {
    std::vector<ControlDef> c;
    AddLine(c, {1448, 1163, IDC_STATIC, "0.1ms"}, 6, 8, 150, 50);
    AddLine(c, {1449, 1164, IDC_STATIC, "0.1ms"}, 6, 8 + kPitch, 150, 50);
    return c;
}

BOOL CFilterSetting::OnInitDialog() {
    SetLangTexts(*this, {{1448, PARAM_TEXT_ID_RULE(2, 22)}, {1449, PARAM_TEXT_ID_RULE(2, 23)}});
    BindRows();
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Notch filters

CTrapFilter::CTrapFilter() : CGainSubPage(kDialogId, kLowerWidthDu, kLowerHeightDu) {
    m_rows = {{IDC_ADAPTIVE_MODE, Pr(2, 0)}};
    for (int k = 1; k <= 9; ++k)
        m_rows.push_back({1162 + k, Pr(2, k)});
}

std::vector<ControlDef> CTrapFilter::ControlTable() {
    constexpr int kColumnX[3] = {100, 162, 214}, kEditW = 44;
    std::vector<ControlDef> c;
    AddLine(c, {1424, IDC_ADAPTIVE_MODE, 0, nullptr}, 6, 4, 92, 130, ControlKind::ComboBox);
    c.push_back({1460, ControlKind::Static, "", kColumnX[0], 24, kEditW, 10});
    c.push_back({IDC_STATIC, ControlKind::Static, "Hz", kColumnX[0] + kEditW + 3, 40, 14, 10});
    c.push_back({1461, ControlKind::Static, "", kColumnX[1], 24, kEditW + 6, 10});
    c.push_back({1462, ControlKind::Static, "", kColumnX[2], 24, kEditW + 6, 10});
    for (int row = 0; row < 3; ++row) {
        const int y = 38 + row * 16;
        c.push_back({1463 + row, ControlKind::Static, "", 6, y + 2, 92, 10});
        // The ids run row by row in step with m_rows: row 1, column 2 gives 1168, which is k = 6
        // and so Pr2.06.
        for (int column = 0; column < 3; ++column)
            c.push_back(
                {1163 + 3 * row + column, ControlKind::Edit, "", kColumnX[column], y, kEditW, kRowHeight});
    }
    return c;
}

BOOL CTrapFilter::OnInitDialog() {
    SetLangTexts(*this, {{1424, PARAM_TEXT_ID_RULE(2, 0)},
                         {1460, 39042},
                         {1461, 39043},
                         {1462, 39044},
                         {1463, 44310},
                         {1464, 44311},
                         {1465, 44312}});
    // A sorted list: the value is an item's place in the order of the texts, which begin with it.
    auto* list = List(*this, IDC_ADAPTIVE_MODE);
    for (int text : {42105, 42106})
        list->addItem(QString::fromStdString(GetLangText(text)));
    list->model()->sort(0);
    // Qt selects the first item added to an empty combo box. Clearing that keeps an unread value
    // from looking like a real one, and a list without a selection is not written.
    list->setCurrentIndex(-1);
    BindRows();
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Vibration suppression

CShockFilter::CShockFilter() : CGainSubPage(kDialogId, kLowerWidthDu, kLowerHeightDu) {
    m_rows = {{1183, Pr(2, 14)}, {1184, Pr(2, 16)}};
}

std::vector<ControlDef> CShockFilter::ControlTable() {
    std::vector<ControlDef> c;
    AddLine(c, {1458, 1183, IDC_STATIC, "0.1Hz"}, 6, 8, 150, 50);
    AddLine(c, {1459, 1184, IDC_STATIC, "0.1Hz"}, 6, 8 + kPitch, 150, 50);
    return c;
}

BOOL CShockFilter::OnInitDialog() {
    SetLangTexts(*this, {{1458, PARAM_TEXT_ID_RULE(2, 14)}, {1459, PARAM_TEXT_ID_RULE(2, 16)}});
    BindRows();
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// The page

CGainAdjust::CGainAdjust() : CMyDialogEx(kPageId, 436, 318) {}

CGainAdjust::~CGainAdjust() {
    // The worker holds nothing of the page's, but it ends before the sub-pages go.
    StopWork();
}

std::vector<ControlDef> CGainAdjust::ControlTable() {
    return {
        {1418, ControlKind::Static, "", 8, 8, 60, 10},
        {IDC_CONTROL_MODE, ControlKind::ComboBox, "", 70, 6, 130, 120},
        {1439, ControlKind::Static, "", 280, 8, 94, 10},
        {IDC_INERTIA, ControlKind::Edit, "", 376, 6, 52, 12},
        {IDC_GAIN_BUTTON, ControlKind::PushButton, "", 8, 24, 80, 14},
        {IDC_FILTER_BUTTON, ControlKind::PushButton, "", 92, 24, 80, 14},
        {IDC_UPPER_FRAME, ControlKind::GroupBox, "", 8, 40, kUpperWidthDu + 3, kUpperHeightDu + 3},
        {IDC_TRAP_BUTTON, ControlKind::PushButton, "", 8, 182, 80, 14},
        {IDC_SHOCK_BUTTON, ControlKind::PushButton, "", 92, 182, 96, 14},
        {IDC_LOWER_FRAME, ControlKind::GroupBox, "", 8, 198, kLowerWidthDu + 3, kLowerHeightDu + 3},
        {IDC_CONFIRM, ControlKind::PushButton, "", 372, 298, 56, 14},
    };
}

BOOL CGainAdjust::OnInitDialog() {
    setWindowTitle(QString::fromStdString(GetLangText(TEXT_CAPTION)));
    SetLangTexts(*this, {{IDC_GAIN_BUTTON, 44301},
                         {IDC_FILTER_BUTTON, 44302},
                         {IDC_TRAP_BUTTON, 44303},
                         {IDC_SHOCK_BUTTON, 44304},
                         {IDC_CONFIRM, TEXT_OK},
                         {1418, PARAM_TEXT_ID_RULE(0, 1)},
                         {1439, PARAM_TEXT_ID_RULE(0, 4)}});
    CreateUpperPages();
    CreateLowerPages();
    m_GainPage.m_canChange = [this] { return CanChangeTuning(); };
    m_fields.AddEdit(IDC_INERTIA, PR_INERTIA);
    PlaceOnPageArea();
    // The control mode list is filled once the worker has read the drive's modes.
    LoadFromDrive();
    return TRUE;
}

void CGainAdjust::CreateUpperPages() {
    // The sub-page is kept off the frame's border: one pixel less at the left and top and two at
    // the right and bottom, so a frame 300 pixels wide leaves 297.
    const QRect area = GetDlgItem(IDC_UPPER_FRAME)->geometry().adjusted(1, 1, -2, -2);
    m_upper.Create(m_GainPage, area);
    m_upper.Create(m_FilterPage, area);
    m_upper.Show(&m_GainPage);
}

void CGainAdjust::CreateLowerPages() {
    const QRect area = GetDlgItem(IDC_LOWER_FRAME)->geometry().adjusted(1, 1, -2, -2);
    m_lower.Create(m_TrapPage, area);
    m_lower.Create(m_ShockPage, area);
    m_lower.Show(&m_TrapPage);
}

std::vector<CGainSubPage*> CGainAdjust::SubPages() {
    // The order fixes where each sub-page's values lie in the load and in which order its writes
    // are sent. Both LoadFromDrive and ShowLoad go through this list, so a change here keeps them
    // in step.
    return {&m_GainPage, &m_FilterPage, &m_TrapPage, &m_ShockPage};
}

bool CGainAdjust::PreTranslateKey(const QKeyEvent& key) {
    return SwallowEnterKey(key);
}

void CGainAdjust::OnCommand(int id, int code) {
    if (id == IDC_CONTROL_MODE && code == CBN_SELCHANGE) {
        // A pick is the user's value, written on confirm.
        m_controlMode.Pick(List(*this, IDC_CONTROL_MODE));
        return;
    }
    if (code != BN_CLICKED)
        return;
    switch (id) {
    case IDC_GAIN_BUTTON:
        OnGainSetting();
        break;
    case IDC_FILTER_BUTTON:
        OnFilterSetting();
        break;
    case IDC_TRAP_BUTTON:
        OnTrapFilter();
        break;
    case IDC_SHOCK_BUTTON:
        OnShockFilter();
        break;
    case IDC_CONFIRM:
        OnConfirm();
        break;
    default:
        CMyDialogEx::OnCommand(id, code);
    }
}

// ---------------------------------------------------------------------------------------------
// Loading

void CGainAdjust::LoadFromDrive() {
    // These three come first because ShowLoad reads them by index 0, 1 and 2; the sub-pages'
    // addresses start at 3.
    std::vector<unsigned short> order = {REG_MODE_MASK, PARAM_CONTROL_MODE, PR_INERTIA};
    for (CGainSubPage* page : SubPages())
        for (unsigned short address : page->ReadOrder())
            order.push_back(address);
    auto load = std::make_shared<Load>();
    load->reads = ParamReads(order);
    // The lambda holds its own reference to load and nothing of the page, so the buffer lasts
    // until both sides have let go. m_load is set only if the work started.
    if (StartWork(
            kLoadWork, [load](const std::atomic<bool>& stop) { return LoadThread(*load, stop); },
            BusyClose::Stop))
        m_load = load;
}

WorkOutcome CGainAdjust::LoadThread(Load& load, const std::atomic<bool>& stop) {
    WorkOutcome outcome;
    outcome.stopped = !ReadParams(load.reads, &stop);
    for (std::size_t i = 0; i < load.reads.size(); ++i)
        if (!load.reads[i].ok)
            outcome.failedSteps.push_back(static_cast<int>(i));
    return outcome;
}

void CGainAdjust::ShowLoad(const Load& load) {
    const std::vector<ParamRead>& reads = load.reads;
    // A failed read of the mode mask offers every mode that has a name.
    const std::uint32_t mask = reads[0].ok ? static_cast<std::uint32_t>(reads[0].value) : 0xFFFFFFFFu;
    auto* list = List(*this, IDC_CONTROL_MODE);
    FillControlModeList(list, mask);
    list->setCurrentIndex(list->count() > 0 ? 0 : -1);
    ShowControlMode(reads[1].ok, reads[1].value);
    m_fields.ShowRead(IDC_INERTIA, reads[2].ok, reads[2].value);
    // Each sub-page takes as many reads as its ReadOrder names: 14 for the gains at 3 to 16, 2 for
    // the filters at 17 and 18, 10 for the notches at 19 to 28 and 2 for the vibration page at 29
    // and 30.
    std::size_t next = 3;
    for (CGainSubPage* page : SubPages()) {
        const std::size_t count = page->ReadOrder().size();
        const std::vector<ParamRead> part(reads.begin() + static_cast<std::ptrdiff_t>(next),
                                          reads.begin() + static_cast<std::ptrdiff_t>(next + count));
        page->ShowLoaded(part);
        next += count;
    }
}

void CGainAdjust::ShowControlMode(bool ok, int mode) {
    // Without the drive's mode the first item only stands in: it is written when the user picks it.
    m_controlMode.Show(List(*this, IDC_CONTROL_MODE), ok, mode, true);
}

// ---------------------------------------------------------------------------------------------
// Frame buttons

void CGainAdjust::SwitchTo(CGainSubPage& page, CGainSubPage& other) {
    // The two sub-pages share one frame, so the other is hidden before this one appears.
    // page.Load() then reads the drive afresh on a switch.
    other.hide();
    page.show();
    // While the worker runs it reads (or writes) this sub-page itself.
    if (!IsWorking())
        page.Load();
}

void CGainAdjust::OnGainSetting() {
    SwitchTo(m_GainPage, m_FilterPage);
}

void CGainAdjust::OnFilterSetting() {
    SwitchTo(m_FilterPage, m_GainPage);
}

void CGainAdjust::OnTrapFilter() {
    SwitchTo(m_TrapPage, m_ShockPage);
}

void CGainAdjust::OnShockFilter() {
    SwitchTo(m_ShockPage, m_TrapPage);
}

bool CGainAdjust::CanChangeTuning() {
    // Called by the gain sub-page through m_canChange before it writes a picked mode or stiffness.
    // The refusal is also announced here through BusyBox, so the caller only has to restore its
    // lists.
    if (!IsWorking())
        return true;
    BusyBox();
    return false;
}

// ---------------------------------------------------------------------------------------------
// Confirm

void CGainAdjust::OnConfirm() {
    if (IsWorking()) {
        BusyBox();
        return;
    }
    WriteToDrive();
}

// true means that the save has started, not that the drive has taken it; the result arrives in
// OnWorkDone. The controls are read here, before the worker starts, so that SaveThread works on
// plain values and touches no widget.
bool CGainAdjust::WriteToDrive() {
    if (IsWorking())
        return false;
    auto save = std::make_shared<Save>();
    // Pr0.01 only as read or picked: the first item that stands in for an unread mode is not sent.
    m_controlMode.Collect(List(*this, IDC_CONTROL_MODE));
    if (const std::optional<int> mode = m_controlMode.Value().ToWrite())
        save->writes.push_back({IDC_CONTROL_MODE, PARAM_CONTROL_MODE, *mode, false, {}});
    else
        CountUnsent(m_controlMode.Value(), PARAM_CONTROL_MODE, save->result);
    m_fields.PrepareWrite(IDC_INERTIA, save->writes, save->result);
    for (CGainSubPage* page : SubPages())
        page->PrepareWrites(save->writes, save->result);
    if (!StartWork(
            kSaveWork, [save](const std::atomic<bool>&) { return SaveThread(*save); }, BusyClose::Stop))
        return false;
    m_save = save;
    return true;
}

// Every write is sent, also once the page is closing: closing waits for the save to end rather
// than leave the drive half written.
WorkOutcome CGainAdjust::SaveThread(Save& save) {
    SendFieldWrites(save.writes, save.result);
    WorkOutcome outcome;
    for (std::size_t i = 0; i < save.writes.size(); ++i)
        if (!save.writes[i].written)
            outcome.failedSteps.push_back(static_cast<int>(i));
    return outcome;
}

void CGainAdjust::FinishSave(const Save& save) {
    // A write belongs to the field of its control and parameter (control ids repeat across the
    // sub-pages, parameters do not).
    for (const FieldWrite& write : save.writes) {
        // Only a mode the drive took is marked as written. The inertia goes to FinishWrite either
        // way, with its own written flag to go by.
        if (write.address == PARAM_CONTROL_MODE && write.written)
            m_controlMode.Value().SetWritten();
        if (write.address == PR_INERTIA)
            m_fields.FinishWrite(write);
    }
    for (CGainSubPage* page : SubPages())
        page->FinishWrites(save.writes);
    // The save question once the drive has what the page shows; otherwise one warning.
    if (ConfirmWritten(save.result, TEXT_CAPTION))
        PromptSaveParameters();
}

void CGainAdjust::OnWorkDone(int kind, const WorkOutcome& outcome) {
    if (kind == kLoadWork) {
        // Moved out of the member first, so that the page no longer holds a finished load. A
        // stopped load is dropped whole rather than shown in part; a sub-page not loaded otherwise
        // then writes nothing on confirm.
        std::shared_ptr<Load> load = std::move(m_load);
        if (load && !outcome.stopped)
            ShowLoad(*load);
    } else if (kind == kSaveWork) {
        // A save is finished even when the outcome says stopped, because the writes already sent
        // must be matched with their fields.
        std::shared_ptr<Save> save = std::move(m_save);
        if (save)
            FinishSave(*save);
    }
}
