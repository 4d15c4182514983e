/*
 * Shows ten drive parameters as editable fields and writes them back to the drive on OK. One
 * static table ties each field to its register, label and unit, and a field's position in it also
 * picks its entry in the three arrays that hold the current value, the last text shown and the
 * value behind that text. Opening the dialog reads the fields once and then locks the edits;
 * clicks on the note unlock them. OK checks the changed entries as a group before it writes field
 * by field.
 */
#include "monitor/AlarmThresholdSetting.h"

#include "app/MainWindow.h"
#include "core/LanguageManager.h"
#include "core/ParameterTable.h"
#include "core/TextFormat.h"
#include "params/ParamAddress.h"
#include "platform/Dialogs.h"

#include <QLabel>
#include <QMouseEvent>

#include <functional>

using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {

constexpr int TEXT_CAPTION = 40121;
constexpr int TEXT_NOTE = 40120;
constexpr int TEXT_OK = 39010, TEXT_CANCEL = 39011;
constexpr int TEXT_INVALID_INPUT = 39128;
constexpr int TEXT_NOT_A_NUMBER = 97162, TEXT_OUT_OF_LIMITS = 97163;

// The warning note: a static that reports clicks.
class CNoteLabel : public QLabel {
public:
    explicit CNoteLabel(QWidget* parent) : QLabel(parent) {
        setWordWrap(true);
        setCursor(Qt::PointingHandCursor);
    }
    std::function<void()> clicked;

protected:
    // Counts presses, not releases. Qt sends the second press of a double click to
    // mouseDoubleClickEvent, whose default calls this method, so five quick clicks still arrive as
    // five calls.
    void mousePressEvent(QMouseEvent* e) override {
        QLabel::mousePressEvent(e);
        if (e->button() == Qt::LeftButton && clicked)
            clicked();
    }
};

// The limits of a parameter, when the parameter table holds its definition.
bool ParameterLimits(unsigned short address, int& minimum, int& maximum) {
    // A record that carries another address, or whose minimum lies above its maximum, counts as
    // having no limits. Both outputs are then left untouched, and CollectEntries skips the range
    // check.
    const CParameterRecord* r = g_ParameterTable.RecordOf(address);
    if (!r || r->Address != address || r->MinValue > r->MaxValue)
        return false;
    minimum = r->MinValue;
    maximum = r->MaxValue;
    return true;
}

} // namespace

const std::array<CAlarmThresholdSetting::Threshold, CAlarmThresholdSetting::kThresholds>&
CAlarmThresholdSetting::Thresholds() {
    // The edit ids do not rise with the position (1132 stands before 1131), so an index into the
    // value arrays cannot be worked out from an id.
    static const std::array<Threshold, kThresholds> kTable = {{
        {1129, PARAM_ADDRESS_RULE(7, 25), 1255, PARAM_TEXT_ID_RULE(7, 25), "°C"},
        {1130, PARAM_ADDRESS_RULE(7, 27), 1256, PARAM_TEXT_ID_RULE(7, 27), "°C"},
        {1132, PARAM_ADDRESS_RULE(7, 30), 1257, PARAM_TEXT_ID_RULE(7, 30), "V"},
        {1131, PARAM_ADDRESS_RULE(7, 34), 1258, PARAM_TEXT_ID_RULE(7, 34), "V"},
        {1133, PARAM_ADDRESS_RULE(7, 32), 1259, PARAM_TEXT_ID_RULE(7, 32), "V"},
        {1134, PARAM_ADDRESS_RULE(0, 16), 1260, PARAM_TEXT_ID_RULE(0, 16), "Ω"},
        {1138, PARAM_ADDRESS_RULE(0, 17), 1261, PARAM_TEXT_ID_RULE(0, 17), "W"},
        {1135, PARAM_ADDRESS_RULE(7, 35), 1262, PARAM_TEXT_ID_RULE(7, 35), ""},
        {1136, PARAM_ADDRESS_RULE(7, 36), 1263, PARAM_TEXT_ID_RULE(7, 36), "V"},
        {1137, PARAM_ADDRESS_RULE(0, 14), 1264, PARAM_TEXT_ID_RULE(0, 14), "0.1rev"},
    }};
    return kTable;
}

CAlarmThresholdSetting::CAlarmThresholdSetting() : CMyDialogEx(kPageId, 260, 220) {}

std::vector<ControlDef> CAlarmThresholdSetting::ControlTable() {
    std::vector<ControlDef> c;
    int y = 8;
    for (const Threshold& t : Thresholds()) {
        c.push_back({t.labelId, ControlKind::Static, "", 8, y + 2, 150, 10});
        c.push_back({t.editId, ControlKind::Edit, "", 162, y, 56, 12});
        // The unit's id is the label's plus 100, so label 1255 pairs with 1355; a new label id
        // must leave that partner free.
        c.push_back({t.labelId + 100, ControlKind::Static, t.unit, 222, y + 2, 34, 10});
        y += 16;
    }
    // After ten rows of 16, y stands at 168. The note then covers 170 to 196, just above the
    // buttons at 200, so an eleventh row would run into them.
    c.push_back({IDC_THRESHOLD_NOTE, ControlKind::Custom, "", 8, y + 2, 244, 26,
                 [](QWidget* parent) { return new CNoteLabel(parent); }});
    c.push_back({platform::gui::IDC_OK, ControlKind::DefPushButton, "", 136, 200, 56, 14});
    c.push_back({platform::gui::IDC_CANCEL, ControlKind::PushButton, "", 196, 200, 56, 14});
    return c;
}

BOOL CAlarmThresholdSetting::OnInitDialog() {
    setWindowTitle(QString::fromStdString(GetLangText(TEXT_CAPTION)));
    for (const Threshold& t : Thresholds())
        SetDlgItemText(t.labelId, GetLangText(t.labelTextId));
    auto* note = Item<CNoteLabel>(IDC_THRESHOLD_NOTE);
    note->setText(QString::fromStdString(GetLangText(TEXT_NOTE)));
    note->clicked = [this] { OnNoteClicked(); };
    SetDlgItemText(platform::gui::IDC_OK, GetLangText(TEXT_OK));
    SetDlgItemText(platform::gui::IDC_CANCEL, GetLangText(TEXT_CANCEL));
    PlaceOnPageArea(300, 110);
    ReadFromDrive();
    EnableEdits(false);
    return TRUE;
}

void CAlarmThresholdSetting::ReadFromDrive() {
    for (std::size_t i = 0; i < Thresholds().size(); ++i) {
        const Threshold& t = Thresholds()[i];
        // A value that could not be read shows nothing, and nothing is written for it.
        SetDlgItemText(t.editId,
                       ReadSettingValue(m_values[i], t.address) ? EditText(m_values[i].Shown()) : "");
        // Read back from the edit so that CollectEntries later compares two texts from the same
        // source. After a failed read this is empty, and an edit still empty counts as unchanged.
        m_shown[i] = GetDlgItemText(t.editId);
        m_held[i] = m_values[i];
    }
}

bool CAlarmThresholdSetting::CollectEntries() {
    for (std::size_t i = 0; i < Thresholds().size(); ++i) {
        const Threshold& t = Thresholds()[i];
        const std::string text = GetDlgItemText(t.editId);
        if (text == m_shown[i])
            continue;
        const std::string field = GetLangText(t.labelTextId);
        const EditNumber number = ParseEditNumber(text);
        if (!number.IsWhole()) {
            Box(Format(GetLangText(TEXT_NOT_A_NUMBER), field), GetLangText(TEXT_INVALID_INPUT),
                MB_ICONWARNING);
            return false;
        }
        int minimum = 0, maximum = 0;
        if (ParameterLimits(t.address, minimum, maximum) &&
            (number.value < minimum || number.value > maximum)) {
            Box(Format(GetLangText(TEXT_OUT_OF_LIMITS), field, minimum, maximum),
                GetLangText(TEXT_INVALID_INPUT), MB_ICONWARNING);
            return false;
        }
    }
    // Reached only when every changed entry passed, so a refusal above leaves m_values as it was.
    // Example: 120 is shown, the drive refuses 130, and the user types 120 again. The text now
    // equals m_shown, and m_held replaces the 130 left in m_values.
    for (std::size_t i = 0; i < Thresholds().size(); ++i) {
        const std::string text = GetDlgItemText(Thresholds()[i].editId);
        if (text != m_shown[i])
            m_values[i].SetUserValue(ParseEditNumber(text).value);
        else
            m_values[i] = m_held[i];
    }
    return true;
}

bool CAlarmThresholdSetting::WriteToDrive(FieldWriteResult& result) {
    result = {};
    if (!CollectEntries())
        return false;
    for (std::size_t i = 0; i < Thresholds().size(); ++i) {
        const Threshold& t = Thresholds()[i];
        // The failure count runs over all fields, so comparing it before and after singles out
        // this one. After a failure m_shown keeps the older text, and the entry counts as changed
        // again at the next OK.
        const int failedBefore = result.failed;
        WriteSettingValue(m_values[i], t.address, result);
        if (result.failed == failedBefore && m_values[i].IsRead()) {
            m_shown[i] = GetDlgItemText(t.editId);
            m_held[i] = m_values[i];
        }
    }
    return true;
}

void CAlarmThresholdSetting::EnableEdits(bool enable) {
    for (const Threshold& t : Thresholds())
        EnableDlgItem(t.editId, enable);
}

void CAlarmThresholdSetting::OnNoteClicked() {
    ++m_NoteClicks;
    // True at the fifth click. The reset only starts a new count; it does not lock the edits
    // again.
    if (m_NoteClicks > 4) {
        EnableEdits(true);
        m_NoteClicks = 0;
    }
}

void CAlarmThresholdSetting::OnOK() {
    FieldWriteResult result;
    if (WriteToDrive(result) && ConfirmWritten(result, TEXT_CAPTION))
        PromptSaveParameters();
}
