/*
 * Shows the content of a drive register or memory address by writing the wanted address to the
 * drive, waiting briefly and reading the content back from another register. A Read button or a
 * ticked continuous box only starts a timer; OnTimer then runs ReadRegister or ReadRam through the
 * m_poll both areas share. Each of these stops its own timer unless its box is ticked, so a single
 * read is a continuous one that ends after its first pass. The memory area stays hidden until a
 * small static has been clicked often enough, when OnHiddenClick enlarges and moves the page.
 */
#include "objdict/ObjDicRegisterTool.h"

#include "app/MainWindow.h"
#include "core/DriveRegisters.h"
#include "core/LanguageManager.h"
#include "core/MultiConnect.h"
#include "objdict/ObjDicTool.h"
#include "objdict/ObjDicToolInput.h"
#include "platform/Dialogs.h"
#include "platform/Time.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>

#include <algorithm>
#include <functional>

using platform::gui::BN_CLICKED;
using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {

constexpr int TEXT_TITLE = 43950;
constexpr int TEXT_REGISTER_GROUP = 43951;
constexpr int TEXT_RAM_GROUP = 43952;
constexpr int TEXT_ADDRESS = 43953;
constexpr int TEXT_LENGTH = 43954;
constexpr int TEXT_VALUE_HEX = 43955;
constexpr int TEXT_VALUE_DECIMAL = 43956;
constexpr int TEXT_READ = 39025;
constexpr int TEXT_CONTINUOUS = 39026;

// Where the page goes when its memory area opens (the main window's client coordinates).
constexpr int kOpenX = 270, kOpenY = 100;

// Dialog units: the register area ends at kRegisterBottom, the memory area at kFullHeight.
constexpr int kWidth = 364, kRegisterBottom = 52, kFullHeight = 100;

// A static that tells its dialog when it is clicked.
class CClickStatic : public QLabel {
public:
    CClickStatic(QWidget* parent, std::function<void()> clicked)
        : QLabel(parent), m_clicked(std::move(clicked)) {}

protected:
    void mousePressEvent(QMouseEvent* e) override {
        // An empty std::function throws when called, hence the second test. The base class still
        // gets the press afterwards.
        if (e->button() == Qt::LeftButton && m_clicked)
            m_clicked();
        QLabel::mousePressEvent(e);
    }

private:
    std::function<void()> m_clicked;
};

} // namespace

// Built at full height because the control table places both areas; OnInitDialog then reduces the
// page to the upper one.
CObjDicRegisterTool::CObjDicRegisterTool() : CMyDialogEx(kPageId, kWidth, kFullHeight) {}

std::vector<ControlDef> CObjDicRegisterTool::ControlTable() {
    // Sends the click through OnCommand as a notification, so the static is handled in the same
    // place as the page's other controls.
    auto clickStatic = [this](QWidget* parent) -> QWidget* {
        return new CClickStatic(parent, [this] { OnCommand(IDC_REGT_HIDDEN, STN_CLICKED); });
    };
    // The memory area's controls are placed relative to this line and move with it. Its group box
    // ends at 52 + 44 = 96, within the full height of 100.
    const int r = kRegisterBottom;
    return {
        {IDC_REGT_REGISTER_GROUP, ControlKind::GroupBox, "", 4, 4, 350, 44},
        {1324, ControlKind::Static, "", 10, 14, 64, 10},
        {IDC_REGT_ADDRESS, ControlKind::Edit, "", 10, 26, 64, 12},
        {1325, ControlKind::Static, "", 78, 14, 64, 10},
        {IDC_REGT_HEX, ControlKind::Edit, "", 78, 26, 64, 12},
        {1326, ControlKind::Static, "", 146, 14, 64, 10},
        {IDC_REGT_DECIMAL, ControlKind::Edit, "", 146, 26, 64, 12},
        {IDC_REGT_READ, ControlKind::PushButton, "", 286, 12, 62, 14},
        {IDC_REGT_CONTINUOUS, ControlKind::CheckBox, "", 286, 30, 62, 10},
        {IDC_REGT_HIDDEN, ControlKind::Custom, "", 356, 4, 6, 6, clickStatic},
        {IDC_REGT_RAM_GROUP, ControlKind::GroupBox, "", 4, r, 350, 44},
        {1327, ControlKind::Static, "", 10, r + 10, 64, 10},
        {IDC_REGT_RAM_ADDRESS, ControlKind::Edit, "", 10, r + 22, 64, 12},
        {1328, ControlKind::Static, "", 78, r + 10, 64, 10},
        {IDC_REGT_RAM_LENGTH, ControlKind::Edit, "", 78, r + 22, 64, 12},
        {1329, ControlKind::Static, "", 146, r + 10, 64, 10},
        {IDC_REGT_RAM_HEX, ControlKind::Edit, "", 146, r + 22, 64, 12},
        {1330, ControlKind::Static, "", 214, r + 10, 64, 10},
        {IDC_REGT_RAM_DECIMAL, ControlKind::Edit, "", 214, r + 22, 64, 12},
        {IDC_REGT_RAM_READ, ControlKind::PushButton, "", 286, r + 8, 62, 14},
        {IDC_REGT_RAM_CONTINUOUS, ControlKind::CheckBox, "", 286, r + 26, 62, 10},
    };
}

// Converted from dialog units at each call, so the height is not tied to one pixel size.
int CObjDicRegisterTool::RegisterAreaHeight() const {
    return DialogUnitsToPixels(0, 0, kWidth, kRegisterBottom).height();
}

// Also the threshold in SetPageHeight from which the memory area's controls are shown.
int CObjDicRegisterTool::FullHeight() const {
    return DialogUnitsToPixels(0, 0, kWidth, kFullHeight).height();
}

BOOL CObjDicRegisterTool::OnInitDialog() {
    setWindowTitle(QString::fromStdString(GetLangText(TEXT_TITLE)));
    SetDlgItemText(IDC_REGT_REGISTER_GROUP, GetLangText(TEXT_REGISTER_GROUP));
    SetDlgItemText(IDC_REGT_RAM_GROUP, GetLangText(TEXT_RAM_GROUP));
    SetDlgItemText(1324, GetLangText(TEXT_ADDRESS));
    SetDlgItemText(1327, GetLangText(TEXT_ADDRESS));
    SetDlgItemText(1328, GetLangText(TEXT_LENGTH));
    SetDlgItemText(1325, GetLangText(TEXT_VALUE_HEX));
    SetDlgItemText(1329, GetLangText(TEXT_VALUE_HEX));
    SetDlgItemText(1326, GetLangText(TEXT_VALUE_DECIMAL));
    SetDlgItemText(1330, GetLangText(TEXT_VALUE_DECIMAL));
    SetDlgItemText(IDC_REGT_READ, GetLangText(TEXT_READ));
    SetDlgItemText(IDC_REGT_RAM_READ, GetLangText(TEXT_READ));
    SetDlgItemText(IDC_REGT_CONTINUOUS, GetLangText(TEXT_CONTINUOUS));
    SetDlgItemText(IDC_REGT_RAM_CONTINUOUS, GetLangText(TEXT_CONTINUOUS));
    SetDlgItemText(IDC_REGT_ADDRESS, "0");
    SetDlgItemText(IDC_REGT_RAM_ADDRESS, "0");
    SetDlgItemText(IDC_REGT_RAM_LENGTH, "2");
    // The four result fields only display what was read; typing into them would suggest that a
    // value can be written here.
    for (int id : {IDC_REGT_HEX, IDC_REGT_DECIMAL, IDC_REGT_RAM_HEX, IDC_REGT_RAM_DECIMAL})
        Item<QLineEdit>(id)->setReadOnly(true);
    // The page opens showing the register area only.
    SetPageHeight(RegisterAreaHeight());
    // Comes after the height is set, so the page is placed at its reduced size.
    PlaceOnPageArea();
    return TRUE;
}

void CObjDicRegisterTool::SetPageHeight(int height) {
    // The memory area's controls show with it, never cut off below the page's edge.
    for (int id : {IDC_REGT_RAM_GROUP, 1327, IDC_REGT_RAM_ADDRESS, 1328, IDC_REGT_RAM_LENGTH, 1329,
                   IDC_REGT_RAM_HEX, 1330, IDC_REGT_RAM_DECIMAL, IDC_REGT_RAM_READ, IDC_REGT_RAM_CONTINUOUS})
        ShowDlgItem(id, height >= FullHeight());
    // The minimum goes first: Qt does not resize a widget below its minimum height, so a larger
    // one still in force would block shrinking.
    setMinimumHeight(height);
    resize(width(), height);
    // The surrounding subwindow does not follow the page by itself and is fitted to the new size.
    // Without a frame there is nothing to fit.
    if (QMdiSubWindow* frame = Frame())
        frame->adjustSize();
}

void CObjDicRegisterTool::OnCommand(int id, int code) {
    if (id == IDC_REGT_HIDDEN && code == STN_CLICKED)
        return OnHiddenClick();
    if (code != BN_CLICKED)
        return;
    switch (id) {
    case IDC_REGT_READ:
        StartReading(kTimerRegister);
        break;
    case IDC_REGT_RAM_READ:
        StartReading(kTimerRam);
        break;
    case IDC_REGT_CONTINUOUS:
    case IDC_REGT_RAM_CONTINUOUS:
        // Clearing the box does not stop the timer here. The next read sees the cleared box, stops
        // the timer and still shows one last value.
        if (IsDlgButtonChecked(id) == platform::gui::BST_CHECKED)
            StartReading(id == IDC_REGT_CONTINUOUS ? kTimerRegister : kTimerRam);
        break;
    default:
        break;
    }
}

void CObjDicRegisterTool::OnHiddenClick() {
    ++m_ClickCount;
    // The count is not reset, so each further multiple of kClicksToOpen places the page anew, even
    // when it is already open.
    if (m_ClickCount % kClicksToOpen != 0)
        return;
    SetPageHeight(FullHeight());
    QPoint place(kOpenX, kOpenY);
    auto* main = dynamic_cast<CVrmPrjDlg*>(Owner());
    // The position is given in the main window's coordinates, but a subwindow is moved in those of
    // the MDI area, hence the mapping.
    if (main && main->PageArea())
        place = main->PageArea()->mapFrom(main, place);
    // Mapping can go negative: with an area starting at x = 300, 270 becomes -30. Raising it to 0
    // keeps the title bar within reach.
    place = QPoint(std::max(0, place.x()), std::max(0, place.y()));
    if (QMdiSubWindow* frame = Frame())
        frame->move(place);
    else
        move(place);
}

void CObjDicRegisterTool::OnTimer(int id) {
    // A hidden page stops the timer that ticked instead of asking the drive for values nobody
    // sees. Showing the page again does not restart it; that takes a new click.
    if (!isVisible()) {
        KillTimer(id);
        return;
    }
    if (id == kTimerRegister)
        m_poll.Poll([this] { ReadRegister(); });
    else if (id == kTimerRam)
        m_poll.Poll([this] { ReadRam(); });
}

// Serves single and continuous reading alike; which of the two it is gets decided at the read,
// from the check box. The areas have separate timers, so both can run at once.
void CObjDicRegisterTool::StartReading(int timer) {
    m_poll.Resume();
    SetTimer(timer, kReadMs);
}

void CObjDicRegisterTool::Refuse(int timer, int id, int textId) {
    // Stopped before the message opens, as further ticks of a continuous reading could report the
    // same entry again while it is showing.
    KillTimer(timer);
    if (QWidget* edit = GetDlgItem(id))
        edit->setFocus();
    Box(GetLangText(textId), "", MB_ICONWARNING);
}

void CObjDicRegisterTool::ReadRegister() {
    // Done before anything can return early, so a single read ends its timer whether it succeeds,
    // fails or is refused.
    if (IsDlgButtonChecked(IDC_REGT_CONTINUOUS) != platform::gui::BST_CHECKED)
        KillTimer(kTimerRegister);
    const auto address = ParseHexField(GetDlgItemText(IDC_REGT_ADDRESS), PEEK_ADDRESS_MAX);
    if (!address)
        return Refuse(kTimerRegister, IDC_REGT_ADDRESS, TEXT_TOOL_BAD_ADDRESS);
    // The content is a signed 16-bit number, shown widened with its sign; a failed read shows -1,
    // and so does an address the drive did not take (the value would be another register's). The
    // link's error tells a failed write from the echo of address FFFF.
    std::int32_t value = -1;
    short echoed = 0;
    // The cast keeps the 16 bits of the address: 8000 hexadecimal is sent as -32768, the same
    // pattern on the line.
    if (g_MultiConnect.WriteAddressValue(REG_PEEK_ADDRESS, static_cast<short>(*address), echoed)) {
        // Gives the drive time to fetch the content; an immediate read could still return that of
        // the previous address.
        Sleep(kSettleMs);
        value = g_MultiConnect.ReadAddressValue(REQUEST_PRIORITY_NORMAL, REG_PEEK_VALUE);
    } else {
        // A drive that does not take the address would hold every later tick in its time-outs.
        KillTimer(kTimerRegister);
    }
    // Both fields are filled from the one value, so they agree, also when it is the -1 of a
    // failure.
    SetDlgItemText(IDC_REGT_HEX, HexValueText(value));
    SetDlgItemText(IDC_REGT_DECIMAL, DecimalValueText(value));
}

void CObjDicRegisterTool::ReadRam() {
    if (IsDlgButtonChecked(IDC_REGT_RAM_CONTINUOUS) != platform::gui::BST_CHECKED)
        KillTimer(kTimerRam);
    // Address and length are both checked before the first write, so a bad length does not leave
    // the drive with a new address and an old length.
    const auto address = ParseHexField(GetDlgItemText(IDC_REGT_RAM_ADDRESS), RAM_ADDRESS_MAX);
    if (!address)
        return Refuse(kTimerRam, IDC_REGT_RAM_ADDRESS, TEXT_TOOL_BAD_ADDRESS);
    const auto length = ParseRamLength(GetDlgItemText(IDC_REGT_RAM_LENGTH));
    if (!length)
        return Refuse(kTimerRam, IDC_REGT_RAM_LENGTH, TEXT_TOOL_BAD_LENGTH);
    // Only bytes of the address and length asked for are shown; else -1, as a failed read.
    std::int32_t value = -1;
    int echoed = 0;
    short lengthEchoed = 0;
    // The address is written first, and && skips the length if that fails. Only when both writes
    // succeed is the value read, as 32 bits.
    if (g_MultiConnect.WriteAddressValue32Bit(REQUEST_PRIORITY_NORMAL, REG_RAM_ADDRESS,
                                              static_cast<int>(*address), echoed) &&
        g_MultiConnect.WriteAddressValue(REG_RAM_LENGTH, static_cast<short>(*length), lengthEchoed)) {
        Sleep(kSettleMs);
        value = g_MultiConnect.ReadAddressValue32Bit(REQUEST_PRIORITY_NORMAL, REG_RAM_VALUE);
    } else {
        KillTimer(kTimerRam); // as for a peek address the drive did not take
    }
    SetDlgItemText(IDC_REGT_RAM_HEX, HexValueText(value));
    SetDlgItemText(IDC_REGT_RAM_DECIMAL, DecimalValueText(value));
}

void CObjDicRegisterTool::OnClose() {
    // Both timers end before the base class closes the page, so no tick starts a request on a page
    // that is going away.
    KillTimer(kTimerRegister);
    KillTimer(kTimerRam);
    CMyDialogEx::OnClose();
}
