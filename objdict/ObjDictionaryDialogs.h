#pragma once
// The save and restore dialogs of the object dictionary editor: which object groups the drive
// stores in its non-volatile memory (315) or returns to their factory values (314). The confirmed
// command word is left in Code() for the editor, which sends it and follows the drive's progress
// on its worker; nothing ticked, or the "all" box alone (a word of 0), is refused with a warning.
#include "objdict/ObjDicModel.h"
#include "platform/gui/Dialog.h"

#include <cstdint>

class CObjDictionaryCommandDialog : public platform::gui::CDialogBase {
public:
    static constexpr int ID_COMM = 1114, ID_CIA402 = 1115, ID_MAKER = 1116, ID_ALL = 1117, ID_OK = 1125,
                         ID_NOTE = 1331;

    // The command word confirmed by the user; 0 when none was.
    std::uint16_t Code() const { return m_code; }
    // The "all" box: ticking it ticks the three groups; unticking it changes nothing.
    void OnTickAll();
    virtual void OnOkClicked() = 0;

protected:
    CObjDictionaryCommandDialog(int dialogId, QWidget* parent);
    std::vector<platform::gui::ControlDef> ControlTable() override;
    void OnCommand(int id, int code) override;
    bool PreTranslateKey(const QKeyEvent& key) override;
    // Texts of the title and the boxes 1117, 1114, 1115, 1116; the note's (0: none).
    void SetTexts(int title, int all, int comm, int cia402, int maker, int note);
    OdGroups Groups() const;
    int Box(int textId, int captionId, UINT type);

    std::uint16_t m_code = 0;
};

class CObjDictionarySave : public CObjDictionaryCommandDialog {
public:
    static constexpr int kDialogId = 315;
    explicit CObjDictionarySave(QWidget* parent = nullptr) : CObjDictionaryCommandDialog(kDialogId, parent) {}
    void OnOkClicked() override;

protected:
    BOOL OnInitDialog() override;
};

class CObjDictionaryRestore : public CObjDictionaryCommandDialog {
public:
    static constexpr int kDialogId = 314;
    explicit CObjDictionaryRestore(QWidget* parent = nullptr)
        : CObjDictionaryCommandDialog(kDialogId, parent) {}
    void OnOkClicked() override;

protected:
    BOOL OnInitDialog() override;
};
