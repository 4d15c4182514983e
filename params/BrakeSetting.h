#pragma once
// The brake page (page 182): the holding brake's closing and opening delays and release speed
// (Pr4.37, Pr4.38, Pr4.39), and which of the digital outputs SO-1 to SO-6 drives the brake (its
// function parameter holds the brake function, 3) with which polarity (0x83: normally closed).
// The page reads the drive when it opens and writes on confirm, then offers to save the
// parameters to the drive's EEPROM, or says that the drive did not take every value. A picture of
// the brake timing is drawn on the page.
//
// One output drives the brake: moving it to another output, or to none, gives the outputs that
// carried it no function (0). The outputs' function parameters are those of the drive type's
// output pin list (Pr4.10 to Pr4.15 on most types, their own registers on types 0x4000 and
// 0x6000). A value whose read failed is not written back; a polarity that could not be read is
// shown as none and must be chosen before the brake output is written.
#include "app/PageBase.h"
#include "app/SettingPage.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

constexpr int BRAKE_OUTPUT_COUNT = 6;
constexpr int BRAKE_OUTPUT_FUNCTION = 0x03;          // normally open
constexpr int BRAKE_OUTPUT_FUNCTION_INVERTED = 0x83; // normally closed

// What the function values of SO-1 to SO-6 say about the brake output.
struct BrakeOutputSearch {
    int output = 0; // 1..6: the first output that carries the brake function; 0: none does
    // The value whose bit 7 the polarity shows: the brake output's, or SO-6's when there is none;
    // nothing when that read failed.
    std::optional<int> polarityValue;
    std::vector<int> carriers; // every output that carries the brake function, ascending
};
// values[k - 1]: the function value of SO-k as read, nothing when the read failed (which counts as
// not the brake function). The brake function is 3 or 0x83.
BrakeOutputSearch FindBrakeOutput(const std::array<std::optional<int>, BRAKE_OUTPUT_COUNT>& values);

// The register of SO-k's function parameter (k = 1..6) on a drive of `driveType`; 0 when its pin
// list has no such output.
unsigned short BrakeOutputRegister(int output, std::int16_t driveType);

class CBreakeSetting : public CMyDialogEx {
public:
    static constexpr int kPageId = 182;
    static constexpr int IDC_OUTPUT_LIST = 1183;
    static constexpr int IDC_NORMALLY_OPEN = 1245;
    static constexpr int IDC_NORMALLY_CLOSED = 1246;
    static constexpr int IDC_PICTURE_FRAME = 1128;

    CBreakeSetting();
    int GetPageId() const override { return kPageId; }

    // Reads the delays and the release speed, and finds the brake output among SO-1 to SO-6.
    void LoadFromDrive();
    // Writes the delays, the chosen output's brake function (clearing the outputs that carried it
    // before when the brake moved) and the release speed.
    FieldWriteResult WriteToDrive();
    // WriteToDrive, then the save question, or a warning when the drive did not take everything.
    void OnConfirm();

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    void paintEvent(QPaintEvent* event) override;
    // Draws the brake timing picture at the top left corner of its frame.
    void OnPaint();

private:
    // The radio button checked: 0 normally open, 1 normally closed, -1 none.
    int CheckedPolarity() const;
    void ShowPolarity(int polarity);
    int SelectedOutput() const;

    CPageFields m_fields{*this};
    // SO-k as shown by the last load or write (0: none), and the outputs that carry the brake.
    int m_nShownOutput = 0;
    std::vector<int> m_carriers;
    // Outputs that a move of the brake should have cleared but the drive did not take the 0 for:
    // the next confirm clears them, also when the user has not moved the brake again.
    std::vector<int> m_staleCarriers;
    // Polarity 0 or 1; unread when the value it comes from could not be read.
    CSettingValue m_polarity;
    int m_nShownPolarity = -1;
    // The last write left the chosen output's function unwritten: no polarity to write it with.
    bool m_bOutputUnwritten = false;
};
