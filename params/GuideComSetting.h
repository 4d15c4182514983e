#pragma once
// The fieldbus settings pages of the set-up wizard's command input step: the CANopen page
// (dialog 173, station alias Pr0.23 and baud rate Pr0.25) and the EtherCAT page (dialog 172,
// source of the station alias Pr0.24 and the alias Pr0.23).
#include "app/SettingPage.h"

// Loads and writes Pr0.23, then Pr0.25 (the item of that value; none for a value outside 0..7);
// a list without a selection writes nothing.
class CGuideComCanOpenSetting : public CFieldsPage {
public:
    static constexpr int kDialogId = 173;
    static constexpr int IDC_ALIAS_LABEL = 1285;
    static constexpr int IDC_BAUD_LABEL = 1286;
    static constexpr int IDC_ALIAS_EDIT = 1101;
    static constexpr int IDC_BAUD_LIST = 1113;

    CGuideComCanOpenSetting();

    BOOL OnInitDialog() override;
    bool PreTranslateKey(const QKeyEvent& key) override;

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
};

// Loads and writes Pr0.24 (the item of that value; none for a value outside 0..1), then Pr0.23;
// a list without a selection writes nothing.
class CGuideComEtherCATSetting : public CFieldsPage {
public:
    static constexpr int kDialogId = 172;
    static constexpr int IDC_ALIAS_LABEL = 1285;
    static constexpr int IDC_SOURCE_LABEL = 1287;
    static constexpr int IDC_ALIAS_EDIT = 1101;
    static constexpr int IDC_SOURCE_LIST = 1099;

    CGuideComEtherCATSetting();

    BOOL OnInitDialog() override;
    bool PreTranslateKey(const QKeyEvent& key) override;

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
};
