#pragma once
// The factory restore dialog: which parameters go back to factory values (the drive's
// parameters, its motor parameters, or both through the maker group box), refused while the servo
// is on. A confirmed choice is left in Code() for the parameter manager, which sends the command
// and reads the parameters again.
#include "platform/gui/Dialog.h"

#include <cstdint>

class CParameterRestore : public platform::gui::CDialogBase {
public:
    static constexpr int kDialogId = 1342;
    static constexpr int ID_MAKER_GROUP = 1116;
    static constexpr int ID_DRIVE_PARAMETERS = 1117;
    static constexpr int ID_MOTOR_PARAMETERS = 1118;
    static constexpr int ID_CONFIRM = 1125;

    explicit CParameterRestore(QWidget* parent = nullptr);

    // The restore operation code confirmed by the user; 0 when none was.
    std::uint16_t Code() const { return m_code; }

    void OnMakerGroupClicked();
    void OnConfirm();

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    bool PreTranslateKey(const QKeyEvent& key) override;

private:
    bool IsTicked(int id) const;
    int Box(int textId, UINT type);

    std::uint16_t m_code = 0;
};
