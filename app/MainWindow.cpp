/*
 * Sets up the main window, paints its client area and turns menu, toolbar, mouse, timer and
 * posted-message events into calls on its handlers. The constructor makes only the menu bar and
 * the client widget; OnInitDialog then prepares the controls, loads tables and pictures and puts
 * the link offline. ClientArea forwards mouse events, which are tested against the tree width and
 * the rectangles that layout and painting leave behind. The status poll timer is shared with
 * CStatusPollPause, which counts nested pauses, so shutdown clears the resume flag before it drops
 * a pause.
 */
#include "app/MainWindow.h"

#include "app/widgets/ButtonExt.h"
#include "app/widgets/CustomMenu.h"
#include "app/widgets/MenuDef.h"
#include "app/widgets/MenuIds.h"
#include "app/widgets/ToolTipCtrl.h"
#include "core/AppMessages.h"
#include "core/BmpFile.h"
#include "core/DriveState.h"
#include "core/Helpers.h"
#include "core/LanguageManager.h"
#include "core/MultiConnect.h"
#include "core/ParameterTable.h"
#include "core/TableLoaders.h"
#include "core/TextFormat.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/Time.h"
#include "platform/gui/Window.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstring>

CVrmPrjDlg* g_pMainWnd = nullptr;

namespace {

// Height the toolbar picture is stretched to; LayoutControls starts the tree and the page area at
// 50, just below this band.
constexpr int kToolbarHeight = 45;
constexpr QRgb kBackground = qRgb(0xEE, 0xEE, 0xEE);
constexpr int kButtons[] = {1001, 1002, 1008, 1004, 1003, 1005};

// The client area: paints the window's background, toolbar band, logo and status bar, and passes
// the mouse to the main window (splitter, alarm field).
class ClientArea : public QWidget {
public:
    // Without mouse tracking Qt reports moves only while a button is down, and the splitter cursor
    // would not appear on hover.
    explicit ClientArea(CVrmPrjDlg* owner) : QWidget(owner), m_owner(owner) { setMouseTracking(true); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        m_owner->PaintClient(p, rect());
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        // A move event carries no single button, so the held buttons are read from buttons()
        // instead of button().
        m_owner->OnMouseMove(e->position().toPoint(), e->buttons() & Qt::LeftButton);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton)
            m_owner->OnLButtonDown(e->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton)
            m_owner->OnLButtonUp(e->position().toPoint());
    }
    // Can run before the controls exist; LayoutControls then returns without doing anything.
    void resizeEvent(QResizeEvent*) override { m_owner->LayoutControls(); }

private:
    CVrmPrjDlg* m_owner;
};

QColor FieldColour(const StatusItem& item) {
    // Only the low 12 bits count: state 1 gives red, while 0 and 0x1000 both give green.
    return (item.state & 0xFFF) ? QColor(0xFF, 0x00, 0x00) : QColor(0x42, 0xD5, 0x45);
}

} // namespace

CVrmPrjDlg::CVrmPrjDlg() : CDialogBase(kDialogId, 531, 298) {
    g_DriveModel = GetLangText(40208);
    g_hScopeWnd = nullptr;
    setWindowTitle("Tarnwell");
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_menuBar = new QMenuBar(this);
    // The layout keeps the menu bar outside its content, so client coordinates start at 0 below
    // the menu.
    layout->setMenuBar(m_menuBar);
    m_client = new ClientArea(this);
    layout->addWidget(m_client);
}

CVrmPrjDlg::~CVrmPrjDlg() {
    m_reader.Stop();
    m_bPollResume = false; // nothing starts the poll again on the way out
    // Dropping the pause runs its destructor, which would restart the timer if m_bPollResume were
    // still set.
    m_resetPause.reset();
    // Pages go before the window, each stopping its own work and its rest of the status poll.
    m_closedPages.splice(m_closedPages.end(), m_pages);
    while (!m_closedPages.empty()) {
        CMyDialogEx* page = m_closedPages.front();
        // The page leaves the list before it is deleted, so code running in its destructor does
        // not find it there.
        m_closedPages.pop_front();
        g_ExclusivePages &= ~page->ExclusiveMask();
        // The frame is fetched while the page still exists, because it is reached through the
        // page.
        QWidget* frame = page->Frame();
        delete page;
        delete frame;
    }
    if (g_pMainWnd == this)
        g_pMainWnd = nullptr;
}

CStatusPollPause::CStatusPollPause(CVrmPrjDlg* main) : m_main(main ? main : g_pMainWnd) {
    if (!m_main)
        return;
    ++m_main->m_nPollPauses;
    // The flag is only ever set here, not cleared, so nesting works: the outer pause finds the
    // timer running and sets it, the inner one finds it stopped and leaves it. The count goes 1,
    // 2, 1, 0, and only the step to 0 restarts the poll.
    if (m_main->HasTimer(TIMER_STATUS_POLL))
        m_main->m_bPollResume = true;
    m_main->KillTimer(TIMER_STATUS_POLL);
}

CStatusPollPause::~CStatusPollPause() {
    // The order of the tests matters: m_main is a QPointer that turns null if the window has gone,
    // and the count may be lowered only when the window is there.
    if (!m_main || --m_main->m_nPollPauses > 0 || !m_main->m_bPollResume)
        return;
    // Cleared so that a later pause that begins with the poll stopped does not start it on ending.
    m_main->m_bPollResume = false;
    m_main->SetTimer(TIMER_STATUS_POLL, 200);
}

// Parenting the controls to the client area makes their positions relative to it, below the menu
// bar.
QWidget* CVrmPrjDlg::ControlParent() {
    return m_client;
}

std::vector<platform::gui::ControlDef> CVrmPrjDlg::ControlTable() {
    using platform::gui::ControlKind;
    auto button = [](QWidget* parent) -> QWidget* { return new CButtonExt(parent); };
    // m_pageArea stays null until this factory is called for control 1212, which is why
    // LayoutControls tests it.
    auto area = [this](QWidget* parent) -> QWidget* {
        m_pageArea = new QMdiArea(parent);
        // The page area shows the window's background (and its watermark) where no page is.
        m_pageArea->setBackground(Qt::NoBrush);
        // The viewport would otherwise fill itself and hide what PaintClient draws beneath it.
        m_pageArea->viewport()->setAutoFillBackground(false);
        m_pageArea->setFrameShape(QFrame::StyledPanel);
        return m_pageArea;
    };
    return {
        {1001, ControlKind::Custom, "", 14, 3, 20, 19, button},
        {1002, ControlKind::Custom, "", 45, 3, 20, 19, button},
        {1008, ControlKind::Custom, "", 76, 3, 20, 19, button},
        {1004, ControlKind::Custom, "", 107, 3, 20, 19, button},
        {1003, ControlKind::Custom, "", 138, 3, 20, 19, button},
        {1005, ControlKind::Custom, "", 169, 3, 20, 19, button},
        {1000, ControlKind::TreeView, "", 1, 30, 166, 249},
        {1006, ControlKind::ListView, "", 1, 169, 121, 78, nullptr, false},
        {1212, ControlKind::Custom, "", 172, 30, 357, 248, area},
    };
}

BOOL CVrmPrjDlg::OnInitDialog() {
    // Set before the rest of the setup, so code called from here on can reach the window through
    // the global, as a CStatusPollPause made without an argument does.
    g_pMainWnd = this;
    g_ExclusivePages = 0;
    LoadToolbarBackground(GetPicDir() + "/ToolBarBG.bmp");
    setWindowIcon(QIcon(QString::fromStdString(GetExeDir() + "/Pic/Icons/128_48.png")));
    // The slots are allocated before LoadParameterTable below fills the table.
    g_ParameterTable.Allocate(PARAMETER_TABLE_SLOTS);

    // The node table and the tree.
    auto* nodes = Item<QTableWidget>(1006);
    // The columns must exist before the labels are set, since Qt labels only columns that are
    // there.
    nodes->setColumnCount(5);
    nodes->setHorizontalHeaderLabels({"NodeNumber", "NodeName", "NodeData", "ParentName", "Icon"});
    QTreeWidget* tree = Tree();
    tree->setHeaderHidden(true);
    tree->setIconSize(QSize(24, 24));
    tree->setExpandsOnDoubleClick(true);
    connect(tree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { OnTreeDblClk(item); });
    RebuildNavigateTree();

    LoadToolbarPictures();
    for (int id : kButtons)
        if (auto* b = Item<CButtonExt>(id))
            b->setFixedSize(36, 36);
    LoadParameterTable();
    InitMenuAndImages();
    InitStatusItems();
    LoadAlarmTable();
    InitToolTips();
    setWindowTitle(windowTitle() + "  Ver" + QString::fromStdString(GetFileVersionText(false)));

    g_MultiConnect.m_ConnectType = CONNECT_RS232;
    g_MultiConnect.m_pLink->SetCurrentUseMode(USE_MODE_OFFLINE);
    // Needs the window's handle, so it belongs here and not in the constructor; the link's reports
    // then arrive in OnUserMessage.
    g_MultiConnect.m_pLink->SetReportHWND(GetSafeHwnd());

    setCursor(Qt::ArrowCursor);
    // Gives the window a normal size to return to when it leaves the maximized state set next.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);
    LayoutControls();
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Pictures and texts

BOOL CVrmPrjDlg::LoadToolbarBackground(const std::string& path) {
    return LoadBitmapFile(GetSafeHwnd(), path, m_toolbarPicture);
}

void CVrmPrjDlg::LoadToolbarPictures() {
    const std::pair<int, const char*> buttons[] = {{1001, "Com"},   {1002, "Parameter"}, {1004, "RunTest"},
                                                   {1003, "Scope"}, {1005, "Alarm"},     {1008, "ObjDic"}};
    for (auto [id, name] : buttons)
        SetButtonPictures(Item<CButtonExt>(id), name);
}

void CVrmPrjDlg::InitStatusItems() {
    // At start the connection and servo fields have state 1 and show red, while the alarm field
    // has 0 and shows green.
    m_ConnectionItem = {GetLangText(39501), 1};
    m_ServoItem = {GetLangText(39511), 1};
    m_AlarmItem = {GetLangText(39604), 0};
}

void CVrmPrjDlg::InitToolTips() {
    m_toolTip = std::make_unique<CToolTipCtrl>();
    const std::pair<int, int> tips[] = {{1001, 39505}, {1002, 40549}, {1008, 39600},
                                        {1004, 40402}, {1003, 41108}, {1005, 39603}};
    for (auto [id, text] : tips)
        m_toolTip->AddTool(GetDlgItem(id), GetLangText(text));
    m_toolTip->SetDelayTime(200);
    m_toolTip->SetTipBkColor(RGBColor(0xFF, 0xFF, 0xFF));
    m_toolTip->SetTipTextColor(RGBColor(0, 0, 0));
    m_toolTip->Activate(true);
}

void CVrmPrjDlg::LoadParameterTable() {
    LoadParameterDefinitions(g_ParameterTable, g_ParamTableExtName, GetSafeHwnd());
}

void CVrmPrjDlg::LoadAlarmTable() {
    LoadAlarmNames(m_alarmNames, GetSafeHwnd());
}

std::string CVrmPrjDlg::GetAlarmText(int code) const {
    // Only the low 12 bits form the key, padded to three hex digits: 0x1012 looks up "Err012". A
    // code without a table entry is shown as that key.
    const std::string key = Format("Err%03X", code & 0xFFF);
    auto it = m_alarmNames.find(key);
    return it == m_alarmNames.end() ? key : it->second;
}

// ---------------------------------------------------------------------------------------------
// Painting and layout

void CVrmPrjDlg::PaintClient(QPainter& p, const QRect& client) {
    // QRect::right() and bottom() name the last pixel inside, so 1 is added: a client 800 wide
    // gives R = 800.
    const int R = client.right() + 1, B = client.bottom() + 1;
    p.fillRect(client, QColor(kBackground));
    if (!m_toolbarPicture.isNull())
        p.drawImage(QRect(0, 0, R, kToolbarHeight), m_toolbarPicture);
    DrawPng(&p, GetPicDir() + "/Logo.PNG", R - 200, 0);

    // Watermark, set smaller where a text is wider than its place.
    QFont mark = font();
    mark.setPixelSize(90);
    mark.setBold(true);
    p.setPen(Qt::white);
    for (auto [rect, id] :
         {std::pair{QRect(400, 100, 350, 150), 39550}, {QRect(550, 300, 350, 150), 39551}}) {
        const QString text = QString::fromStdString(GetLangText(id));
        QFont fit = mark;
        // Tries 90, 88, 86 and so on, but goes no lower than 24.
        fit.setPixelSize(FittedPixelSize(mark, text, rect.width(), 24, 2));
        p.setFont(fit);
        p.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }

    // Status bar: connection, servo state, alarm, information.
    p.fillRect(QRect(2, B - 28, R - 4, 26), QColor(kBackground));
    QFont status = font();
    status.setPixelSize(20);
    status.setBold(true);
    p.setFont(status);
    struct Field {
        QRect rect;
        QColor colour;
        std::string text;
        int align;
    } fields[] = {
        {QRect(2, B - 23, 148, 21), FieldColour(m_ConnectionItem), m_ConnectionItem.text, Qt::AlignHCenter},
        {QRect(152, B - 23, 148, 21), FieldColour(m_ServoItem), m_ServoItem.text, Qt::AlignHCenter},
        {QRect(302, B - 23, 298, 21), FieldColour(m_AlarmItem), m_AlarmItem.text, Qt::AlignHCenter},
        {QRect(602, B - 23, R - 604, 21), QColor(0xD2, 0xD2, 0xD2), GetLangText(39555), Qt::AlignRight},
    };
    // Kept for the hit test in OnLButtonDown, so the index must stay that of the alarm field.
    // Until the first paint the rectangle is empty and no click matches.
    m_rcAlarmField = fields[2].rect;
    for (const Field& f : fields) {
        p.fillRect(f.rect, f.colour);
        p.setPen(QColor(0x00, 0x55, 0xC8));
        // A text wider than its field is set smaller, then cut with an ellipsis, never clipped.
        QString text = QString::fromStdString(f.text);
        QFont fit = status;
        // The 4 pixels taken off match the inset of 2 on each side used when the text is drawn.
        fit.setPixelSize(FittedPixelSize(status, text, f.rect.width() - 4, 12, 1));
        p.setFont(fit);
        text = QFontMetrics(fit).elidedText(text, Qt::ElideRight, f.rect.width() - 4);
        p.drawText(f.rect.adjusted(2, 0, -2, 0), f.align | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
}

int CVrmPrjDlg::FittedPixelSize(const QFont& font, const QString& text, int width, int smallest, int step) {
    // The font must have been given a pixel size; Qt returns -1 for one set in points.
    const int largest = font.pixelSize();
    // The family, weight, smallest size and step are not part of the key, so calls with the same
    // size, width and text must agree on them. The two uses in PaintClient differ in size, 90 and
    // 20, and cannot collide.
    const auto key = std::make_tuple(largest, width, text);
    if (auto it = m_fittedSizes.find(key); it != m_fittedSizes.end())
        return it->second;
    // Every size tried loads a font of its own, which is slow: the search starts at the size the
    // text's width at the largest size points to (widths grow with the size), then steps to the
    // largest size of the row largest, largest - step, ... that fits.
    QFont f = font;
    auto fits = [&](int size) {
        f.setPixelSize(size);
        return QFontMetrics(f).horizontalAdvance(text) <= width;
    };
    const int full = QFontMetrics(font).horizontalAdvance(text);
    int size = largest;
    if (full > width) {
        // With largest 90, step 2, width 350 and a full width of 500, the guess is 90 * 350 / 500
        // = 63. The next line rounds the drop of 27 up to 28, giving 62, which is on the row 90,
        // 88, 86. A negative width counts as 0 and leads to the smallest size.
        const int guess = full > 0 ? largest * std::max(width, 0) / full : smallest;
        size = std::max(smallest, largest - (largest - guess + step - 1) / step * step);
        // Corrects a guess that was too large, since glyph widths do not scale exactly with the
        // size.
        while (size > smallest && !fits(size))
            size = std::max(smallest, size - step);
        // Corrects a guess that was too small. The largest size is left out because it is already
        // known not to fit.
        while (size + step < largest && fits(size + step))
            size += step;
    }
    m_fittedSizes.emplace(key, size);
    return size;
}

void CVrmPrjDlg::DrawStatusBar() {
    if (!m_client)
        return;
    const int B = m_client->height();
    m_client->update(QRect(2, B - 28, m_client->width() - 2, 26));
    // Covers both watermark texts, which PaintClient draws in the same pass.
    m_client->update(QRect(400, 100, 900, 450));
}

void CVrmPrjDlg::LayoutControls() {
    QTreeWidget* tree = Tree();
    // A resize can come before the dialog has made its controls; OnInitDialog calls this again
    // once they exist.
    if (!tree || !GetDlgItem(1001) || !m_pageArea)
        return;
    const int R = m_client->width(), B = m_client->height();
    tree->setGeometry(5, 50, std::max(0, m_nTreeWidth), std::max(0, B - 77));
    // With the default width of 250 the tree spans x 5 to 255 and the page area starts at 262; the
    // gap between them serves as the splitter. In a very small window the right or bottom edge can
    // fall before the left or top one, so the rectangle is normalized before use.
    m_rcPageArea = QRect(QPoint(m_nTreeWidth + 12, 50), QPoint(R - 5, B - 29));
    m_pageArea->setGeometry(m_rcPageArea.normalized());
    // Only the first layout sets this reference corner; later ones leave it alone.
    if (!m_pageAreaRefSet) {
        m_pageAreaRef = m_rcPageArea.topLeft();
        m_pageAreaRefSet = true;
    }
    m_client->update();
}

// ---------------------------------------------------------------------------------------------
// Splitter and alarm field

bool CVrmPrjDlg::OnSplitter(QPoint p) const {
    QTreeWidget* tree = Tree();
    if (!tree)
        return false;
    const int right = 5 + m_nTreeWidth;
    // For a tree width of 250 the band runs from x 258 up to, but not including, 263, over the
    // height of the tree.
    return p.x() >= right + 3 && p.x() < right + 8 && p.y() >= tree->y() &&
           p.y() < tree->y() + tree->height();
}

void CVrmPrjDlg::OnMouseMove(QPoint p, bool leftDown) {
    if (OnSplitter(p))
        m_client->setCursor(Qt::SplitHCursor);
    else if (!leftDown)
        m_client->setCursor(Qt::ArrowCursor);
}

void CVrmPrjDlg::OnLButtonDown(QPoint p) {
    if (OnSplitter(p) && !m_bSplitterDrag) {
        m_bSplitterDrag = true;
        // The timer backs up the mouse release: each tick calls EndSplitterDrag, which does
        // nothing while the button is down and so also ends a drag whose release the client area
        // never received.
        SetTimer(TIMER_SPLITTER, 100);
    }
    if (m_rcAlarmField.contains(p) && (m_AlarmItem.state & 0xFFF))
        OpenPage(210);
}

void CVrmPrjDlg::EndSplitterDrag() {
    if (QApplication::mouseButtons() & Qt::LeftButton)
        return;
    // The tree is resized once, at the end of the drag, from the pointer's position at that
    // moment. The width is capped at 350, so letting go at x = 500 gives 350.
    m_nTreeWidth = std::min(350, m_client->mapFromGlobal(QCursor::pos()).x());
    m_bSplitterDrag = false;
    KillTimer(TIMER_SPLITTER);
    m_client->setCursor(Qt::ArrowCursor);
    LayoutControls();
}

void CVrmPrjDlg::OnLButtonUp(QPoint) {
    if (m_bSplitterDrag)
        EndSplitterDrag();
    // Posted on every left release, dragged or not, and after the layout above, so that it carries
    // the new corner.
    PostMessage(GetSafeHwnd(), WM_PAGE_AREA_MOVED, static_cast<WPARAM>(m_rcPageArea.left()),
                static_cast<LPARAM>(m_rcPageArea.top()));
}

// ---------------------------------------------------------------------------------------------
// Commands, timers, messages

void CVrmPrjDlg::OnCommand(int id, int code) {
    (void)code;
    // Toolbar buttons, menu entries and the command posted by PromptSaveParameters share this
    // switch, so their ids must not overlap. Unknown ids are ignored.
    switch (id) {
    case 1001:
    case ID_CONNECT:
        OpenPage(132);
        break;
    case 1002:
        OpenPage(151);
        break;
    case 1003:
        OpenPage(152);
        break;
    case 1004:
        OpenPage(216);
        break;
    case 1005:
        OpenPage(210);
        break;
    case 1008:
        OpenPage(310);
        break;
    case ID_OBJECT_DICT_TOOL:
        OpenPage(316);
        break;
    case ID_REGISTER_TOOL:
        OpenPage(317);
        break;
    case ID_EXIT:
        OnExit();
        break;
    case ID_SAVE_PARAMETER:
        OnSaveParameter();
        break;
    case ID_SOFTWARE_RESET:
        OnSoftwareReset();
        break;
    case ID_LANGUAGE_CHINESE:
        ChangeLanguage(LANGUAGE_CHINESE);
        break;
    case ID_LANGUAGE_ENGLISH:
        ChangeLanguage(LANGUAGE_ENGLISH);
        break;
    case ID_SERIAL_PORT_TOOL:
        OnSerialPortTool();
        break;
    case ID_USB_TOOL:
        OnUsbUtility();
        break;
    case ID_PLATFORM_INFO:
        OnPlatformInfo();
        break;
    case ID_PARAMETER_DOC:
        OnParameterDoc();
        break;
    default:
        break;
    }
}

void CVrmPrjDlg::OnTimer(int id) {
    switch (id) {
    case TIMER_STATUS_POLL:
        if (g_MultiConnect.m_ConnectType == CONNECT_RS232 && g_MultiConnect.m_pLink->GetConnectStatus()) {
            // The loss is told at the poll's own pace; from then on a silent drive rests it.
            if (m_nPollFailures < 3) {
                // While fewer than three failures are counted, the drive is polled directly at
                // each tick; from three on, the same call goes through m_statusPoll.
                m_statusPoll.Resume();
                PollDriveStatus();
            } else {
                m_statusPoll.Poll([this] { PollDriveStatus(); });
            }
        } else {
            m_ConnectionItem = {GetLangText(39502), 1};
            // Without a connected serial link the poll stops itself; the redraw after this branch
            // still shows the changed connection text.
            KillTimer(TIMER_STATUS_POLL);
        }
        DrawStatusBar();
        break;
    case TIMER_SPLITTER:
        EndSplitterDrag();
        break;
    case TIMER_RECONNECT:
        ReconnectSerialPort();
        break;
    case TIMER_RESET_REOPEN:
        ReopenAfterReset();
        break;
    default:
        break;
    }
}

LRESULT CVrmPrjDlg::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAGE_CLOSED:
        // The page travels as a raw pointer in wParam, so it must still exist when the message is
        // handled.
        return OnPageClosed(reinterpret_cast<CMyDialogEx*>(wParam));
    case WM_PAGE_SYSCOMMAND:
        return OnPageSysCommand(reinterpret_cast<CMyDialogEx*>(wParam), static_cast<int>(lParam));
    case WM_PAGE_AREA_MOVED:
        return OnPageAreaMoved(static_cast<int>(wParam), static_cast<int>(lParam));
    case WM_OPEN_IO_SETTING:
        OpenPage(196);
        return 0;
    case WM_DRIVE_CONNECTED:
        return OnDriveConnected();
    case WM_DRIVE_DISCONNECTED:
        return OnDriveDisconnected();
    default:
        return 0; // the link's reports among them
    }
}

bool CVrmPrjDlg::PreTranslateKey(const QKeyEvent& key) {
    // Escape never ends the main window.
    return key.key() == Qt::Key_Escape;
}

void CVrmPrjDlg::moveEvent(QMoveEvent* e) {
    CDialogBase::moveEvent(e);
    // Pages live in the page area and follow the window by themselves.
    m_windowRef = m_client ? m_client->mapToGlobal(QPoint(0, 0)) : pos();
}

void CVrmPrjDlg::OnExit() {
    CloseAllPages();
    Sleep(500);
    // Posted, not called directly, so that this command returns before the window closes; OnClose
    // then goes through the pages again.
    PostMessage(GetSafeHwnd(), platform::gui::WM_CLOSE, 0, 0);
}

void CVrmPrjDlg::OnClose() {
    KillTimer(TIMER_RESET_REOPEN); // a reset's port stays closed when the program ends during it
    // Must come before the pause is dropped on the next line, or ending the pause would start the
    // status poll again during shutdown.
    m_bPollResume = false;
    m_resetPause.reset();
    CloseAllPages();
    // The pages end their work now (a test run stops, test mode is left, a transfer is refused or
    // joined): the notices stay queued otherwise, and the loop that ends here would drop them.
    const std::vector<CMyDialogEx*> pages(m_pages.begin(), m_pages.end());
    // Walks a copy, since handling a page's notices can change m_pages and would upset an iterator
    // over it.
    for (CMyDialogEx* page : pages)
        platform::gui::DeliverPostedMessages(page->GetSafeHwnd());
    Sleep(500);
    done(IDCANCEL);
}

// ---------------------------------------------------------------------------------------------

void PromptSaveParameters() {
    const std::string text =
        Format("%s\r\n  %s\r\n  %s", GetLangText(39161), GetLangText(39162), GetLangText(39163));
    // Before the main window exists the question is still asked, but without an owner a Yes posts
    // nothing.
    HWND owner = g_pMainWnd ? g_pMainWnd->GetSafeHwnd() : nullptr;
    if (MessageBoxExW(owner, text, GetLangText(39160), MB_YESNO | MB_ICONEXCLAMATION, GetLangId()) == IDYES &&
        owner)
        PostMessage(owner, platform::gui::WM_COMMAND, ID_SAVE_PARAMETER, reinterpret_cast<LPARAM>(owner));
}

void CVrmPrjDlg::InitMenuAndImages() {
    // Image 0 marks a checked command; then one picture per command in menu order.
    const std::string icons = GetExeDir() + "/Pic/Icons/";
    m_menuImages.clear();
    m_menuImages.emplace_back(QString::fromStdString(icons + "checked.png"));
    // The position decides which command gets a picture, so 232 stands twice, as images 1 and 7.
    // An entry added or moved here must follow the menu's order.
    for (int id : {232, 200, 279, 321, 278, 277, 232, 280, 317, 318, 281, 328})
        m_menuImages.emplace_back(QString::fromStdString(icons + std::to_string(id) + ".png"));

    const int language = CLanguageManager::GetInstance()->GetLanguage();
    // Clearing the menu bar and the images first lets this method run again without doubling
    // entries.
    m_menuBar->clear();
    BuildMenuBar(m_menuBar, MainMenuTable(language == LANGUAGE_CHINESE ? IDR_MENU_CHINESE : IDR_MENU_ENGLISH),
                 [this](int id) { OnCommand(id, 0); });
    m_customMenu = std::make_unique<CCustomMenu>();
    m_customMenu->MakeOwnerDraw(m_menuBar, true);
    // The menu points at the member vector itself, so pictures loaded into it later are seen
    // without another copy.
    m_customMenu->m_pImageList = &m_menuImages;
    update();
}
