#include "params/GuideCmdSpeedSetting.h"

#include "app/PageBase.h"
#include "core/LanguageManager.h"
#include "params/ParamAddress.h"

#include <QComboBox>

using platform::gui::BN_CLICKED;
using platform::gui::BST_CHECKED;
using platform::gui::BST_UNCHECKED;
using platform::gui::CBN_SELCHANGE;
using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {

constexpr unsigned short kSource = PARAM_ADDRESS_RULE(3, 0); // Pr3.00

constexpr int IDC_STATIC = -1;
// Group captions.
constexpr int IDC_GAIN_GROUP = 1265;
constexpr int IDC_RAMP_GROUP_ANALOG = 1266;
constexpr int IDC_CLAMP_GROUP = 1267;
constexpr int IDC_SPEEDS_GROUP = 1296;
constexpr int IDC_RAMP_GROUP = 1297;
// Labels.
constexpr int IDC_GAIN_LABEL = 1268, IDC_OFFSET_LABEL = 1269, IDC_RAMP_LABEL = 1270,
              IDC_CLAMP_MODE_LABEL = 1273, IDC_CLAMP_LEVEL_LABEL = 1274, IDC_SPEED_LABEL = 1298;

constexpr int kRow = 13;          // height of a row inside a group
constexpr int kNarrowGroup = 222; // groups beside the picture
constexpr int kWideGroup = 308;

// The parameter of a control of the sub-pages.
unsigned short AddressOf(int id) {
    switch (id) {
    case IDC_SPEED_INPUT_GAIN:
        return PARAM_ADDRESS_RULE(3, 2);
    case IDC_SPEED_INVERT:
        return PARAM_ADDRESS_RULE(3, 3);
    case IDC_SPEED_ACCELERATION:
    case IDC_SPEED_DECELERATION:
    case IDC_SPEED_S_CURVE:
        return PARAM_ADDRESS_RULE(3, 12 + (id - IDC_SPEED_ACCELERATION));
    case IDC_SPEED_CLAMP_MODE:
        return PARAM_ADDRESS_RULE(3, 15);
    case IDC_SPEED_CLAMP_LEVEL:
        return PARAM_ADDRESS_RULE(3, 16);
    default: // internal speeds 1 .. 8
        return PARAM_ADDRESS_RULE(3, 4 + (id - IDC_INTERNAL_SPEED_1));
    }
}

int GroupHeight(int rows) {
    return 14 + rows * kRow;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Sub-pages

void CSpeedSubPage::AddSpeeds(std::vector<ControlDef>& table, int y, int speeds) {
    const bool twoColumns = speeds > 4;
    const int rows = twoColumns ? 4 : speeds;
    table.push_back({IDC_SPEEDS_GROUP, ControlKind::GroupBox, "", 4, y,
                     speeds > 3 ? kWideGroup : kNarrowGroup, GroupHeight(rows)});
    for (int i = 0; i < speeds; ++i) {
        const int x = i < rows ? 10 : 160, row = y + 12 + (i % rows) * kRow;
        table.push_back({IDC_SPEED_LABEL + i, ControlKind::Static, "", x, row + 2, 82, 10});
        table.push_back({IDC_INTERNAL_SPEED_1 + i, ControlKind::Edit, "", x + 86, row, 40, 12});
        table.push_back({IDC_STATIC, ControlKind::Static, "rpm", x + 130, row + 2, 18, 10});
    }
}

void CSpeedSubPage::AddRamps(std::vector<ControlDef>& table, int y, int group, bool perSpeed, int width) {
    table.push_back({group, ControlKind::GroupBox, "", 4, y, width, GroupHeight(3)});
    const char* units[] = {perSpeed ? "ms/1000rpm" : "ms", perSpeed ? "ms/1000rpm" : "ms", "ms"};
    for (int i = 0; i < 3; ++i) {
        const int row = y + 12 + i * kRow;
        table.push_back({IDC_RAMP_LABEL + i, ControlKind::Static, "", 10, row + 2, 112, 10});
        table.push_back({IDC_SPEED_ACCELERATION + i, ControlKind::Edit, "", 124, row, 40, 12});
        table.push_back({IDC_STATIC, ControlKind::Static, units[i], 168, row + 2, 56, 10});
    }
}

void CSpeedSubPage::AddAnalogSet(std::vector<ControlDef>& table, int y, int rampGroup, bool rampsPerSpeed) {
    table.push_back({IDC_GAIN_GROUP, ControlKind::GroupBox, "", 4, y, kNarrowGroup, GroupHeight(3)});
    table.push_back({IDC_GAIN_LABEL, ControlKind::Static, "", 10, y + 14, 112, 10});
    table.push_back({IDC_SPEED_INPUT_GAIN, ControlKind::Edit, "", 124, y + 12, 40, 12});
    table.push_back({IDC_STATIC, ControlKind::Static, "rpm/V", 168, y + 14, 50, 10});
    table.push_back({IDC_SPEED_INVERT, ControlKind::CheckBox, "", 10, y + 12 + kRow, 186, 12});
    table.push_back({IDC_OFFSET_LABEL, ControlKind::Static, "", 10, y + 14 + 2 * kRow, 112, 10});
    table.push_back({IDC_SPEED_INPUT_OFFSET, ControlKind::Edit, "", 124, y + 12 + 2 * kRow, 40, 12});
    table.push_back({IDC_STATIC, ControlKind::Static, "V", 168, y + 14 + 2 * kRow, 50, 10});
    y += GroupHeight(3) + 2;
    AddRamps(table, y, rampGroup, rampsPerSpeed, kNarrowGroup);
    y += GroupHeight(3) + 2;
    table.push_back({IDC_CLAMP_GROUP, ControlKind::GroupBox, "", 4, y, kWideGroup, GroupHeight(2)});
    table.push_back({IDC_CLAMP_MODE_LABEL, ControlKind::Static, "", 10, y + 14, 112, 10});
    table.push_back({IDC_SPEED_CLAMP_MODE, ControlKind::ComboBox, "", 124, y + 12, 180, 60});
    table.push_back({IDC_CLAMP_LEVEL_LABEL, ControlKind::Static, "", 10, y + 14 + kRow, 112, 10});
    table.push_back({IDC_SPEED_CLAMP_LEVEL, ControlKind::Edit, "", 124, y + 12 + kRow, 40, 12});
    ControlDef picture{IDC_SPEED_PICTURE_FRAME, ControlKind::Static, "", 230, 6, 82, 90};
    picture.visible = false;
    table.push_back(picture);
}

void CSpeedSubPage::SetAnalogTexts(int rampGroup) {
    SetLangTexts(*this, {{IDC_GAIN_GROUP, 42010},
                         {rampGroup, 42011},
                         {IDC_CLAMP_GROUP, 42012},
                         {IDC_OFFSET_LABEL, 42013},
                         {IDC_GAIN_LABEL, 60302},
                         {IDC_SPEED_INVERT, 60303},
                         {IDC_RAMP_LABEL, 60312},
                         {IDC_RAMP_LABEL + 1, 60313},
                         {IDC_RAMP_LABEL + 2, 60314},
                         {IDC_CLAMP_MODE_LABEL, 60315},
                         {IDC_CLAMP_LEVEL_LABEL, 60316}});
    FillList(IDC_SPEED_CLAMP_MODE, {42000, 42001, 42002, 42003});
    SetPicture(IDC_SPEED_PICTURE_FRAME, "CmdSpeed.PNG");
}

void CSpeedSubPage::SetSpeedTexts(int speeds) {
    SetDlgItemText(IDC_SPEEDS_GROUP, GetLangText(43100));
    for (int i = 0; i < speeds; ++i)
        SetDlgItemText(IDC_SPEED_LABEL + i, GetLangText(60304 + i));
}

void CSpeedSubPage::AddFields(int speeds, bool analog) {
    for (int i = 0; i < speeds; ++i)
        m_order.push_back(IDC_INTERNAL_SPEED_1 + i);
    if (analog)
        m_order.insert(m_order.end(), {IDC_SPEED_INPUT_GAIN, IDC_SPEED_INVERT});
    m_order.insert(m_order.end(), {IDC_SPEED_ACCELERATION, IDC_SPEED_DECELERATION, IDC_SPEED_S_CURVE});
    if (analog)
        m_order.insert(m_order.end(), {IDC_SPEED_CLAMP_MODE, IDC_SPEED_CLAMP_LEVEL});
    for (int id : m_order) {
        if (id == IDC_SPEED_INVERT)
            continue; // a choice of its own
        if (id == IDC_SPEED_CLAMP_MODE)
            m_fields.AddList(id, AddressOf(id));
        else
            m_fields.AddEdit(id, AddressOf(id));
    }
}

void CSpeedSubPage::OnCommand(int id, int code) {
    // A click is the user's choice, even one that leaves the box as it stood in for the drive's value.
    if (id == IDC_SPEED_INVERT && code == BN_CLICKED)
        m_invert.Take(IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0);
}

void CSpeedSubPage::LoadFromDrive() {
    for (int id : m_order) {
        if (id == IDC_SPEED_INVERT)
            CheckDlgButton(id, LoadChoice(m_invert, AddressOf(id)) == 1 ? BST_CHECKED : BST_UNCHECKED);
        else
            m_fields.Load(id);
    }
}

FieldWriteResult CSpeedSubPage::WriteToDrive() {
    FieldWriteResult result;
    for (int id : m_order) {
        if (id == IDC_SPEED_INVERT)
            WriteChoice(m_invert, IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0, AddressOf(id), result);
        else
            result += m_fields.Write(id);
    }
    return result;
}

CGuideAnalogInput::CGuideAnalogInput() : CSpeedSubPage(kDialogId) {}

std::vector<ControlDef> CGuideAnalogInput::ControlTable() {
    std::vector<ControlDef> table;
    AddAnalogSet(table, 2, IDC_RAMP_GROUP_ANALOG, false);
    return table;
}

BOOL CGuideAnalogInput::OnInitDialog() {
    SetAnalogTexts(IDC_RAMP_GROUP_ANALOG);
    AddFields(0, true);
    return TRUE;
}

CGuideInsideSpeed4::CGuideInsideSpeed4() : CSpeedSubPage(kDialogId) {}

std::vector<ControlDef> CGuideInsideSpeed4::ControlTable() {
    std::vector<ControlDef> table;
    AddSpeeds(table, 2, 4);
    AddRamps(table, 4 + GroupHeight(4), IDC_RAMP_GROUP, true, kWideGroup);
    return table;
}

BOOL CGuideInsideSpeed4::OnInitDialog() {
    SetSpeedTexts(4);
    SetLangTexts(*this, {{IDC_RAMP_GROUP, 43101},
                         {IDC_RAMP_LABEL, 60312},
                         {IDC_RAMP_LABEL + 1, 60313},
                         {IDC_RAMP_LABEL + 2, 60314}});
    AddFields(4, false);
    return TRUE;
}

CGuideInsideSpeed8::CGuideInsideSpeed8() : CSpeedSubPage(kDialogId) {}

std::vector<ControlDef> CGuideInsideSpeed8::ControlTable() {
    std::vector<ControlDef> table;
    AddSpeeds(table, 2, 8);
    AddRamps(table, 4 + GroupHeight(4), IDC_RAMP_GROUP, true, kWideGroup);
    return table;
}

BOOL CGuideInsideSpeed8::OnInitDialog() {
    SetSpeedTexts(8);
    SetLangTexts(*this, {{IDC_RAMP_GROUP, 43101},
                         {IDC_RAMP_LABEL, 60312},
                         {IDC_RAMP_LABEL + 1, 60313},
                         {IDC_RAMP_LABEL + 2, 60314}});
    AddFields(8, false);
    return TRUE;
}

CGuideInsideSpeedAndAnalog::CGuideInsideSpeedAndAnalog() : CSpeedSubPage(kDialogId) {}

std::vector<ControlDef> CGuideInsideSpeedAndAnalog::ControlTable() {
    std::vector<ControlDef> table;
    AddSpeeds(table, 2, 3);
    AddAnalogSet(table, 4 + GroupHeight(3), IDC_RAMP_GROUP, true);
    return table;
}

BOOL CGuideInsideSpeedAndAnalog::OnInitDialog() {
    SetSpeedTexts(3);
    SetAnalogTexts(IDC_RAMP_GROUP);
    AddFields(3, true);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Speed command page

CGuideCmdInputSpeedSetting::CGuideCmdInputSpeedSetting() : CCmdInputPage(kDialogId, 316, 232) {}

// The sub-pages are child windows of this page: they go first, before the page's own window.
CGuideCmdInputSpeedSetting::~CGuideCmdInputSpeedSetting() = default;

std::vector<ControlDef> CGuideCmdInputSpeedSetting::ControlTable() {
    ControlDef area{IDC_CMD_SUBPAGE_AREA, ControlKind::GroupBox, "", 0, 24, 316, 208};
    area.visible = false;
    return {{1283, ControlKind::Static, "", 8, 8, 150, 10},
            {IDC_SPEED_SOURCE, ControlKind::ComboBox, "", 160, 6, 148, 80},
            area};
}

BOOL CGuideCmdInputSpeedSetting::OnInitDialog() {
    SetDlgItemText(1283, GetLangText(60300));
    CreateSubPages();
    auto* list = Item<QComboBox>(IDC_SPEED_SOURCE);
    list->clear();
    for (int id = 95020; id <= 95023; ++id)
        if (const std::string text = GetLangText(id); !text.empty())
            list->addItem(QString::fromStdString(text));
    list->setCurrentIndex(0);
    m_fields.AddList(IDC_SPEED_SOURCE, kSource);
    return TRUE;
}

void CGuideCmdInputSpeedSetting::CreateSubPages() {
    for (CDialogBase* page :
         {static_cast<CDialogBase*>(&m_AnalogInput), static_cast<CDialogBase*>(&m_InsideSpeed4),
          static_cast<CDialogBase*>(&m_InsideSpeed8), static_cast<CDialogBase*>(&m_InsideSpeedAndAnalog)})
        m_subPages.Create(*page, IDC_CMD_SUBPAGE_AREA);
}

void CGuideCmdInputSpeedSetting::OnCommand(int id, int code) {
    if (id == IDC_SPEED_SOURCE && code == CBN_SELCHANGE)
        OnSourceChanged();
}

CSpeedSubPage& CGuideCmdInputSpeedSetting::SubPageFor(int source) {
    switch (source) {
    case SPEED_SOURCE_INTERNAL4:
        return m_InsideSpeed4;
    case SPEED_SOURCE_INTERNAL8:
        return m_InsideSpeed8;
    case SPEED_SOURCE_INTERNAL_ANALOG:
        return m_InsideSpeedAndAnalog;
    default:
        return m_AnalogInput;
    }
}

void CGuideCmdInputSpeedSetting::ShowSubPage(int source) {
    m_subPages.LoadAndShow(SubPageFor(source));
}

FieldWriteResult CGuideCmdInputSpeedSetting::WriteSubPage(int source) {
    return SubPageFor(source).Write();
}

void CGuideCmdInputSpeedSetting::OnSourceChanged() {
    ShowSubPage(Item<QComboBox>(IDC_SPEED_SOURCE)->currentIndex());
}

void CGuideCmdInputSpeedSetting::LoadFromDrive() {
    // A failed read, or a source without an item, leaves the list without selection and shows the
    // analog input.
    const bool ok = m_fields.Load(IDC_SPEED_SOURCE);
    ShowSubPage(ok ? m_fields.Value(IDC_SPEED_SOURCE).Shown() : -1);
}

// The source as the list shows it (nothing without a selection), then the sub-page shown.
FieldWriteResult CGuideCmdInputSpeedSetting::WriteToDrive() {
    FieldWriteResult result;
    result += m_fields.Write(IDC_SPEED_SOURCE);
    result += WriteSubPage(Item<QComboBox>(IDC_SPEED_SOURCE)->currentIndex());
    return result;
}
