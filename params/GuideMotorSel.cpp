/*
 * Lets the user pick the connected motor and sends its number and ratings to the drive. Loading
 * reads the motor number and encoder selection, looks for that motor in the list and then shows
 * the drive's rated values; picking another motor replaces them with those of its table row. The
 * pending values sit in m_motorNumber and m_fields until WriteToDrive sends them. OnInitDialog has
 * to run first, since it registers the edits and fills the list that the other steps use.
 */
#include "params/GuideMotorSel.h"

#include "core/Helpers.h"
#include "core/LanguageManager.h"
#include "core/MotorTable.h"
#include "core/MultiConnect.h"
#include "params/ParamAddress.h"
#include "params/SettingRows.h"

#include <QComboBox>

#include <cstdint>

using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {

constexpr int TEXT_SELECT_MOTOR = 43500;

// The rule takes the parameter group and then the number, so (7, 15) is Pr7.15.
constexpr unsigned short PR_MOTOR_NUMBER = PARAM_ADDRESS_RULE(7, 15);
constexpr unsigned short PR_ENCODER_SELECTION = PARAM_ADDRESS_RULE(7, 16);
constexpr unsigned short PR_RATED_POWER = PARAM_ADDRESS_RULE(7, 14);
constexpr unsigned short PR_ROTOR_INERTIA = PARAM_ADDRESS_RULE(7, 13);
constexpr unsigned short PR_RATED_CURRENT = PARAM_ADDRESS_RULE(7, 12);
constexpr unsigned short PR_RATED_SPEED = PARAM_ADDRESS_RULE(7, 10);

// The edits that are loaded and disabled together. WriteToDrive has a list of its own, because the
// encoder selection is shown but not written.
constexpr int kRatedEdits[] = {CGuideMotorSel::IDC_RATED_POWER, CGuideMotorSel::IDC_RATED_CURRENT,
                               CGuideMotorSel::IDC_RATED_SPEED, CGuideMotorSel::IDC_ROTOR_INERTIA,
                               CGuideMotorSel::IDC_ENCODER_SELECTION};

} // namespace

CGuideMotorSel::CGuideMotorSel() : CFieldsPage(kDialogId, 316, 236) {}

std::vector<ControlDef> CGuideMotorSel::ControlTable() {
    // The label texts are empty here and set by id in OnInitDialog, so an id changed in one place
    // must change in the other.
    std::vector<ControlDef> controls = {
        {settingrows::IDC_STATIC, ControlKind::GroupBox, "", 8, 8, 300, 218},
        {1307, ControlKind::Static, "", 16, 34, 110, 10},
        {IDC_MOTOR_LIST, ControlKind::ComboBox, "", 130, 32, 168, 120},
    };
    settingrows::AddRows(controls,
                         {{1308, IDC_ENCODER_SELECTION, nullptr},
                          {1309, IDC_RATED_POWER, "W"},
                          {1310, IDC_ROTOR_INERTIA, "0.01Kg.cm2"},
                          {1311, IDC_RATED_CURRENT, "0.01A"},
                          {1312, IDC_RATED_SPEED, "rpm"}},
                         16, 64, 28, 110, 100);
    return controls;
}

BOOL CGuideMotorSel::OnInitDialog() {
    settingrows::SetLabels(
        *this, {{1312, 60710}, {1311, 60712}, {1310, 60713}, {1309, 60714}, {1307, 60715}, {1308, 60716}});
    m_fields.AddEdit(IDC_RATED_POWER, PR_RATED_POWER);
    m_fields.AddEdit(IDC_RATED_CURRENT, PR_RATED_CURRENT);
    m_fields.AddEdit(IDC_RATED_SPEED, PR_RATED_SPEED);
    m_fields.AddEdit(IDC_ROTOR_INERTIA, PR_ROTOR_INERTIA);
    m_fields.AddEdit(IDC_ENCODER_SELECTION, PR_ENCODER_SELECTION);
    FillMotorList(*this);
    return TRUE;
}

void CGuideMotorSel::OnCommand(int id, int code) {
    if (id == IDC_MOTOR_LIST && code == platform::gui::CBN_SELCHANGE)
        OnSelchangeMotor();
}

void CGuideMotorSel::FillMotorList(platform::gui::CDialogBase& dialog) {
    auto* combo = dialog.Item<QComboBox>(IDC_MOTOR_LIST);
    if (!combo)
        return;
    // Clearing first lets the list be filled again without doubled items. The prompt takes index
    // 0, which puts the first motor at index 1 and leaves 0 free to mean no motor.
    combo->clear();
    QStringList items{QString::fromStdString(GetLangText(TEXT_SELECT_MOTOR))};
    for (const std::string& item : ReadMotorList(dialog.GetSafeHwnd()))
        items.push_back(QString::fromStdString(item));
    combo->addItems(items);
}

int CGuideMotorSel::FindMotorIndex(const platform::gui::CDialogBase& dialog, int motorNumber,
                                   int encoderSelection) {
    const std::optional<std::string> model =
        FindMotorModel(dialog.GetSafeHwnd(), motorNumber, encoderSelection);
    const auto* combo = dialog.Item<QComboBox>(IDC_MOTOR_LIST);
    if (!model || !combo)
        return 0;
    const QString wanted = QString::fromStdString(*model);
    for (int i = 0; i < combo->count(); ++i) {
        const QString text = combo->itemText(i);
        const qsizetype colon = text.indexOf(':');
        // Only the part after the first colon counts: an item "1F:ABC" matches the model "ABC"
        // whatever its number. An item without a colon, or starting with one, is passed over.
        if (colon > 0 && QStringView(text).mid(colon + 1) == wanted)
            return i;
    }
    return 0;
}

void CGuideMotorSel::LoadRatedValues() {
    for (int id : kRatedEdits)
        m_fields.Load(id);
    // The edits end up disabled whether or not their reads succeeded, so the user changes them
    // only by picking a motor.
    for (int id : kRatedEdits)
        EnableDlgItem(id, false);
}

void CGuideMotorSel::LoadFromDrive() {
    ReadSettingValue(m_motorNumber, PR_MOTOR_NUMBER);
    int encoder = -1;
    if (!g_MultiConnect.ReadAddressValue32Bit(REQUEST_PRIORITY_NORMAL, PR_ENCODER_SELECTION, encoder))
        encoder = -1;
    // A failed read looks the motor up as it shows: -1 (motor number 0xFF).
    const int index = FindMotorIndex(*this, m_motorNumber.Shown(), encoder);
    Item<QComboBox>(IDC_MOTOR_LIST)->setCurrentIndex(index);
    LoadRatedValues();
    // A motor that was found locks the list; at index 0 this step leaves the list alone, so that a
    // motor can be picked by hand.
    if (index != 0)
        EnableDlgItem(IDC_MOTOR_LIST, false);
}

void CGuideMotorSel::OnSelchangeMotor() {
    auto* combo = Item<QComboBox>(IDC_MOTOR_LIST);
    if (combo->currentIndex() < 0)
        return;
    for (int id : kRatedEdits)
        EnableDlgItem(id, false);
    // The number in the item is hexadecimal: "1F" is stored as 31.
    const MotorItem item = SplitMotorItem(combo->currentText().toStdString());
    std::uint32_t number = 0;
    if (!item.IsMotor() || !ParseHex(item.num, &number))
        return; // no motor: the edits keep their values, no motor number is written
    m_motorNumber.SetUserValue(static_cast<int>(number));
    const MotorRatings ratings = ReadMotorRatings(GetSafeHwnd(), item.num, item.model);
    if (!ratings.found)
        return;
    // These values go into disabled edits, yet the first four are what WriteToDrive sends later.
    m_fields.ShowChosen(IDC_RATED_POWER, ratings.ratedPower);
    m_fields.ShowChosen(IDC_RATED_CURRENT, ratings.ratedCurrent);
    m_fields.ShowChosen(IDC_RATED_SPEED, ratings.ratedSpeed);
    m_fields.ShowChosen(IDC_ROTOR_INERTIA, ratings.rotorInertia);
    m_fields.ShowChosen(IDC_ENCODER_SELECTION, ratings.encoderResolution);
}

FieldWriteResult CGuideMotorSel::WriteToDrive() {
    FieldWriteResult result;
    auto* combo = Item<QComboBox>(IDC_MOTOR_LIST);
    // With nothing selected, as in an empty list, the rated values are skipped as well. With the
    // prompt selected, only the motor number is.
    if (combo->currentIndex() < 0)
        return result;
    std::uint32_t number = 0;
    const MotorItem item = SplitMotorItem(combo->currentText().toStdString());
    // The number parsed here merely proves that a motor is selected; the value written is the one
    // held in m_motorNumber.
    if (item.IsMotor() && ParseHex(item.num, &number))
        WriteSettingValue(m_motorNumber, PR_MOTOR_NUMBER, result);
    for (int id : {IDC_RATED_POWER, IDC_RATED_CURRENT, IDC_RATED_SPEED, IDC_ROTOR_INERTIA})
        result += m_fields.Write(id);
    return result;
}
