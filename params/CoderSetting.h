#pragma once
// The encoder window (page 187) with its two child pages: the absolute encoder page (dialog 201:
// encoder selection, absolute encoder setting, position setting unit) and the encoder angle page of
// the motor settings. OK writes both pages; there is no save offer, but a value that was not
// written is reported.
//
// Both pages show the encoder selection (Pr7.16). The two fields are kept in step: what the user
// types into either shows in the other, and a page that reads the drive again shows what it read in
// both, so that OK leaves in the drive the value the user last sees.
#include "app/PageBase.h"
#include "params/MotorSetting.h"

#include <vector>

// The absolute encoder page: Pr7.16, Pr0.15 and Pr5.20, loaded and written in that order.
class CCoderAbsVal : public CFieldsPage {
public:
    static constexpr int kDialogId = 201;
    static constexpr int IDC_ENCODER_SELECTION = 1152;
    static constexpr int IDC_ABSOLUTE_SETTING = 1153;
    static constexpr int IDC_POSITION_UNIT = 1154;

    CCoderAbsVal();

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
};

class CCoderSetting : public CMyDialogEx {
public:
    static constexpr int kPageId = 187;
    static constexpr int IDC_SHOW_ABSOLUTE = 1204;
    static constexpr int IDC_SHOW_ANGLE = 1126;
    static constexpr int IDC_OK_BUTTON = 1175;
    static constexpr int IDC_PAGE_AREA = 1212;

    CCoderSetting();
    int GetPageId() const override { return kPageId; }

    // Reloads the page from the drive (values typed there and not written are lost) and shows it.
    void OnShowAbsolutePage();
    void OnShowAnglePage();
    // Writes the absolute encoder page, then the encoder angle page; a warning when a value was not
    // written.
    void OnOK() override;

    CCoderAbsVal m_AbsPage;
    CCoderMotorAngle m_AnglePage;

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    // Enter writes nothing and keeps the window open: it has no default button.
    bool PreTranslateKey(const QKeyEvent& key) override { return SwallowEnterKey(key); }

private:
    void CreatePages();
    // The encoder selection `from` has just read, shown in the other page's field as well.
    void ShareEncoderSelection(CPageFields& from, CPageFields& to);

    CChildPageHost m_pages{*this};
};
