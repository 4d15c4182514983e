// The plot control painted offscreen: picture, curves, zoom by mouse, colour menu.
#include "scope/Scope.h"

#include "common/TempDir.h"
#include "core/AppMessages.h"
#include "core/Database.h"
#include "core/LanguageManager.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/gui/Window.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace {

// Paints the plot control into an image and checks its pixels, zoom state and colour commands
// without showing a window. A ProgramFolder puts recorders in place of message boxes, colour
// dialogs and posted messages before the control is created. Helpers then set the scales, fill
// four channels and give them numbers. Redraw has to come before the picture and the layout are
// read, because the checks take their pixel coordinates from that layout.
struct Posted {
    HWND wnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Posted&) const = default;
};

struct ShownBox {
    std::string text, caption;
    UINT type;
};

// The build's database in a program folder of the test's own, in one language; boxes, colour
// dialogs and posted messages answered and caught by script.
class ProgramFolder {
public:
    // The link and the INI file are in place before the program folder is redirected, and the
    // database is opened last, once the redirect holds. Clearing the language manager's instance
    // keeps one made for another language from carrying over.
    explicit ProgramFolder(int language) {
        namespace fs = std::filesystem;
        // A link, not a copy: a write through it would reach the build's own DATA.db.
        fs::create_symlink(fs::path(QV_TARNWELL_DIR) / "DATA.db", fs::path(dir.Path()) / "DATA.db");
        testutil::WriteBytes(dir / "Init/EnvSetting.ini",
                             "[Language]\r\nLangCode=" + std::to_string(language) + "\r\n");
        platform::OverrideExeDir(dir.Path());
        CLanguageManager::SetInstance(nullptr);
        platform::gui::Install();
        platform::SetMessageBoxHandler(
            [this](HWND, const std::string& text, const std::string& caption, UINT type, LANGID) {
                boxes.push_back({text, caption, type});
                return IDOK;
            });
        // The offered colour is recorded before it is overwritten. With no choice set the handler
        // returns false and leaves the caller's colour as it was.
        platform::SetColourDialogHandler([this](HWND, std::uint32_t& colour) {
            offered.push_back(colour);
            if (!chosen)
                return false;
            colour = *chosen;
            return true;
        });
        platform::SetMessageSink(
            [this](platform::Delivery how, HWND wnd, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
                // Only posted messages are recorded; a sent one just gets the answer 1. The lock
                // covers posts that come from another thread.
                if (how == platform::Delivery::Post) {
                    std::lock_guard<std::mutex> lock(mutex);
                    posted.push_back({wnd, msg, w, l});
                }
                return 1;
            });
        OpenDatabase();
    }
    // The handlers hold this object's address, so they go first. The connections close in the
    // body, which runs before the member dir is destroyed and its folder with it.
    ~ProgramFolder() {
        platform::SetMessageSink(nullptr);
        platform::SetColourDialogHandler(nullptr);
        platform::SetMessageBoxHandler(nullptr);
        g_Ado.CloseConnection();
        g_Ado2.CloseConnection();
        CLanguageManager::SetInstance(nullptr);
        platform::OverrideExeDir("");
    }

    testutil::TempDir dir;
    std::vector<ShownBox> boxes;
    std::vector<std::uint32_t> offered;
    // Empty stands for Cancel. A value stays until it is changed, so it would answer later dialogs
    // as well.
    std::optional<std::uint32_t> chosen;
    std::mutex mutex;
    std::vector<Posted> posted;
};

// The plot as the oscilloscope page sets it up for a frame of `points` points over `ms`.
void SetUpLikeThePage(Cscope& s, int points, int ms) {
    s.SetXAxisTitle("ms");
    s.m_FramePoints = static_cast<std::uint16_t>(points);
    // The data counts in points and the axis in ms: 1000 points over 125 ms make 8 points per ms.
    // Index 0 is the unzoomed level.
    s.m_XMin[0] = 0;
    s.m_XMax[0] = points;
    s.SetXRange(0, ms);
    for (int k = 1; k <= 4; ++k)
        s.SetYRange(k, -5, 5);
    s.ResetCurves();
    s.ClearCurves();
}

// Four channels of a frame: a sine, a ramp, a square wave and noise, each at its own scale.
void FillFrame(Cscope& s, int points, unsigned seed = 1) {
    // A fixed seed repeats the same noise, so a picture can be drawn again from equal data.
    std::srand(seed);
    const double amplitude[4] = {1000, 30000, 2e9, 50};
    for (int i = 0; i < points; ++i) {
        // The ramp climbs from -30000 at i = 0 to 29970 at i = 1999 and starts again. The square
        // wave is low for points 0 to 249, high for 250 to 499, and swings over the whole 32-bit
        // range.
        const double v[4] = {std::sin(i * 0.013) * 1000, (i % 2000) * 30.0 - 30000,
                             (i / 250) % 2 ? 2147483647.0 : -2147483648.0, std::rand() % 101 - 50.0};
        for (int k = 0; k < 4; ++k)
            s.AppendPoint(k + 1, i, v[k]);
    }
    // The factor 1.2 leaves a margin above and below. For the square wave it also makes 2e9 into
    // 2.4e9, enough to hold the peak of 2147483647.
    for (int k = 1; k <= 4; ++k)
        s.SetYRange(k, -amplitude[k - 1] * 1.2, amplitude[k - 1] * 1.2);
}

// Every slot gets the shown flag, so a channel stays undrawn through its number 0 alone.
void ShowChannels(Cscope& s, std::array<int, 4> numbers) {
    for (int k = 0; k < 4; ++k) {
        s.m_ChannelNumber[k] = numbers[k];
        s.m_ChannelShown[k] = true;
    }
}

QColor Pixel(const QImage& image, int x, int y) {
    return QColor(image.pixel(x, y));
}

// Does nothing unless QV_SCOPE_SHOTS names a folder. The result of the save is not checked, so a
// failed save leaves the test's outcome alone.
void SaveShot(const QImage& image, const std::string& name) {
    if (const char* dir = std::getenv("QV_SCOPE_SHOTS"))
        image.save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
}

// Qt reports no single button for a move, and held is the state after the event, so a release
// passes NoButton there. sendEvent returns only when the widget has handled the event, which lets
// the next line check the effect.
void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

class ScopeTest : public testing::Test {
protected:
    ScopeTest() : folder(LANGUAGE_ENGLISH) {}
    void SetUp() override {
        parent.resize(900, 500);
        scope = new Cscope(&parent);
        scope->setGeometry(0, 0, 900, 500);
        SetUpLikeThePage(*scope, 1000, 125);
    }

    // Declared before the widgets, so the handlers are installed before the control exists and are
    // removed after it is gone.
    ProgramFolder folder;
    QWidget parent;
    // Owned by parent, which deletes its child widgets.
    Cscope* scope = nullptr;
};

// Checks single pixels at places taken from the layout first, then the set of colours inside the
// plot, and last the painted widget against the stored picture.
TEST_F(ScopeTest, PicturePaintsBackgroundGridLabelsAndTheDrawnCurvesOrCombined) {
    ShowChannels(*scope, {0x11, 0x12, 0x13, 0});
    scope->SetChannelName(0x11, "Speed");
    FillFrame(*scope, 1000);
    scope->Redraw();
    const QImage& pic = scope->Picture();
    const ScopeRect p = scope->LastLayout().plot;
    ASSERT_FALSE(p.IsEmpty());
    ASSERT_EQ(pic.size(), QSize(900, 500));

    EXPECT_EQ(Pixel(pic, 2, 2), ToQColor(scope->m_ControlBkColor));
    EXPECT_EQ(Pixel(pic, 0, 0), ToQColor(Cscope::kAxisColour)); // the control's outline
    // The plot's black, OR-combined with the curve layer's ground.
    const int freeX = (p.left + scope->LastLayout().minorX[0]) / 2;
    // The x lies midway between the plot's left edge and the first minor grid line. Three rows
    // below the top is inside the margin the scales leave, so neither grid nor curve touches this
    // pixel.
    EXPECT_EQ(Pixel(pic, freeX, p.top + 3), QColor(5, 0, 0));
    // The ground adds only its red of 5, so the green of 0x82 comes from the grid line.
    EXPECT_EQ(Pixel(pic, scope->LastLayout().majorX[4], p.top + 3), QColor(5, 0x82, 0)); // axis OR ground

    // The curves' colours (OR the plot's black) appear; channel 4 has no number and stays undrawn.
    std::set<QRgb> colours;
    // The loops leave out the plot's own border. The mask drops the alpha byte, so only red, green
    // and blue are compared.
    for (int y = p.top + 1; y < p.bottom; ++y)
        for (int x = p.left + 1; x < p.right; ++x)
            colours.insert(pic.pixel(x, y) & 0xFFFFFF);
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(colours.count(ToQColor(scope->m_ChannelColor[k]).rgb() & 0xFFFFFF)) << k;
    EXPECT_FALSE(colours.count(ToQColor(scope->m_ChannelColor[3]).rgb() & 0xFFFFFF));

    // Painting copies the picture.
    EXPECT_EQ(scope->grab().toImage().convertToFormat(QImage::Format_RGB32), pic);
    SaveShot(pic, "plot");
}

// Each case is drawn twice from the same data and zoom, with m_ReduceColumns off and then on, and
// not one pixel may differ. The cases share one control, so each sets size, ranges and curves
// anew.
TEST_F(ScopeTest, KeepingFourPointsPerPixelColumnDrawsTheSamePicture) {
    struct Case {
        const char* name;
        int width, height, points;
        bool zoom, rolling;
    };
    // The cases run from many points per column (10000 across at most 300 pixels, over 33 each) to
    // fewer points than columns (600 at a width of 1200).
    const Case cases[] = {
        {"frame of 10000 at 1200 x 700", 1200, 700, 10000, false, false},
        {"frame of 10000 in a narrow plot", 300, 200, 10000, false, false},
        {"zoomed into a frame of 10000", 1200, 700, 10000, true, false},
        {"rolling 5000", 900, 500, 5000, false, true},
        {"frame of 600, wider than the plot", 1200, 700, 600, false, false},
    };
    for (const Case& c : cases) {
        scope->setGeometry(0, 0, c.width, c.height);
        // Keeps 8 points per ms at every length: 10000 points span 1250 ms, 600 span 75 ms.
        SetUpLikeThePage(*scope, c.points, c.points / 8);
        ShowChannels(*scope, {1, 2, 3, 4});
        if (c.rolling) {
            // Adds 100 points more than the count passed to AddPoint, 5100 against 5000, so the
            // curve is driven past that count.
            for (int i = 0; i < c.points + 100; ++i)
                for (int k = 1; k <= 4; ++k)
                    scope->AddPoint(k, std::sin(i * 0.07 * k) * 100 + (i % 7) * k, c.points);
            for (int k = 1; k <= 4; ++k)
                scope->SetYRange(k, -120, 120);
        } else {
            FillFrame(*scope, c.points);
        }
        scope->Redraw();
        // The box is given in pixels of the picture just drawn, so the zoom follows a Redraw. From
        // a fifth to half of the width it keeps about 3000 of the 10000 points. A refused zoom
        // stops the test, as the case would otherwise compare unzoomed pictures.
        if (c.zoom) {
            const ScopeRect p = scope->LastLayout().plot;
            ASSERT_EQ(scope->ZoomIn({p.left + p.Width() / 5, p.top + p.Height() / 4, p.left + p.Width() / 2,
                                     p.bottom - p.Height() / 3}),
                      CScopePlot::ZoomResult::ZoomedIn);
        }
        scope->m_ReduceColumns = false;
        scope->Redraw();
        // The copy is detached from the control's picture, so the second Redraw cannot change it.
        const QImage full = scope->Picture().copy();
        scope->m_ReduceColumns = true;
        scope->Redraw();
        const QImage& reduced = scope->Picture();
        // The loops below index both pictures by the size of the first, so equal sizes are a
        // precondition.
        ASSERT_EQ(reduced.size(), full.size());
        int differ = 0;
        for (int y = 0; y < full.height(); ++y)
            for (int x = 0; x < full.width(); ++x)
                differ += full.pixel(x, y) != reduced.pixel(x, y);
        EXPECT_EQ(differ, 0) << c.name;
        if (c.width == 1200 && !c.zoom)
            SaveShot(full, "frame10000");
        if (c.zoom)
            SaveShot(full, "zoomed");
    }
}

// One control goes through three gestures, and the zoom level runs 0, 1, 0 and stays 0 after the
// refusal.
TEST_F(ScopeTest, DraggingABoxZoomsInAClickZoomsOutAndARefusedZoomWarns) {
    ShowChannels(*scope, {1, 0, 0, 0});
    FillFrame(*scope, 1000);
    scope->Redraw();
    const ScopeRect p = scope->LastLayout().plot;
    const QPoint start(p.left + 40, p.top + 30), end(p.left + 300, p.top + 200);

    SendMouse(scope, QEvent::MouseButtonPress, start, Qt::LeftButton);
    SendMouse(scope, QEvent::MouseMove, end, Qt::LeftButton);
    EXPECT_TRUE(scope->IsDragging());
    EXPECT_EQ(scope->cursor().shape(), Qt::CrossCursor);
    const QImage dragging = scope->grab().toImage();
    // This pixel is at the x of the dragged corner, halfway down the box, and so on its right-hand
    // side.
    EXPECT_EQ(Pixel(dragging, end.x(), (start.y() + end.y()) / 2), QColor(Qt::white)); // the box's frame
    SendMouse(scope, QEvent::MouseButtonRelease, end, Qt::NoButton);
    EXPECT_FALSE(scope->IsDragging());
    EXPECT_NE(scope->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(scope->m_ZoomLevel, 1);
    EXPECT_LT(scope->m_XLabelMax[1], scope->m_XLabelMax[0]);
    // An accepted zoom raises no box, so the single box counted at the end belongs to the refusal.
    EXPECT_TRUE(folder.boxes.empty());
    SaveShot(scope->Picture(), "zoomedbymouse");

    // A click (a box of 5 pixels or less) goes one level out.
    const ScopeRect p1 = scope->LastLayout().plot;
    // The layout is read again at each level, because a zoom redraws the plot and its rectangle
    // need not stay the same.
    const QPoint click(p1.left + 100, p1.top + 100);
    SendMouse(scope, QEvent::MouseButtonPress, click, Qt::LeftButton);
    SendMouse(scope, QEvent::MouseButtonRelease, click + QPoint(3, 3), Qt::NoButton);
    EXPECT_EQ(scope->m_ZoomLevel, 0);

    // 12 pixels of a 125 ms frame are under one whole ms per division: refused with a warning.
    const ScopeRect p0 = scope->LastLayout().plot;
    // The box is 190 pixels high and wider than a click, so its width of 12 pixels is what gets it
    // refused.
    SendMouse(scope, QEvent::MouseButtonPress, QPoint(p0.left + 100, p0.top + 10), Qt::LeftButton);
    SendMouse(scope, QEvent::MouseButtonRelease, QPoint(p0.left + 112, p0.top + 200), Qt::NoButton);
    EXPECT_EQ(scope->m_ZoomLevel, 0);
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, GetLangText(39151));
    EXPECT_EQ(folder.boxes[0].caption, "Cannot zoom in");
    EXPECT_EQ(folder.boxes[0].type, MB_ICONWARNING);
}

TEST_F(ScopeTest, ChannelColourChosenIsStoredDrawnAndPostedToTheParent) {
    ShowChannels(*scope, {1, 2, 0, 0});
    FillFrame(*scope, 1000);
    scope->Redraw();

    // Set before the command, since the dialog is answered while OnCommand runs. These colours
    // keep red in the low byte, so 0x00FFFF is yellow, which a QImage pixel holds as 0xFFFF00.
    folder.chosen = 0x00FFFF;
    scope->OnCommand(Cscope::ID_COLOUR_CHANNEL1 + 1);
    EXPECT_EQ(folder.offered, (std::vector<std::uint32_t>{0x004000}));
    EXPECT_EQ(scope->m_ChannelColor[1], 0x00FFFFu);
    ASSERT_EQ(folder.posted.size(), 1u);
    // The message counts channels from 1: command offset 1 changes m_ChannelColor[1] and posts a
    // 2.
    EXPECT_EQ(folder.posted[0],
              (Posted{platform::gui::HwndOf(&parent), WM_SCOPE_COLOUR_CHANGED, 2, 0x00FFFF}));
    // No Redraw is called here, so finding yellow shows that the command itself drew the picture
    // again.
    bool drawn = false;
    const QImage& pic = scope->Picture();
    for (int y = 0; y < pic.height() && !drawn; ++y)
        for (int x = 0; x < pic.width() && !drawn; ++x)
            drawn = (pic.pixel(x, y) & 0xFFFFFF) == 0xFFFF00; // yellow
    EXPECT_TRUE(drawn);

    // The background: stored, not posted. Cancel: nothing changes.
    folder.chosen = 0x202020;
    scope->OnCommand(Cscope::ID_COLOUR_BACKGROUND);
    EXPECT_EQ(scope->m_PlotBkColor, 0x202020u);
    folder.chosen.reset();
    scope->OnCommand(Cscope::ID_COLOUR_CHANNEL1 + 3);
    EXPECT_EQ(scope->m_ChannelColor[3], 0x00FF00u);
    EXPECT_EQ(folder.posted.size(), 1u);
    // The cancelled dialog is listed too, because the colour is recorded before the answer is
    // given.
    EXPECT_EQ(folder.offered, (std::vector<std::uint32_t>{0x004000, 0x0000FF, 0xFF0000}));
}

// The menu's entries and the plot with the page's kind of channel names, in both languages.
TEST(ScopeLanguages, ContextMenuTextsComeFromTheDatabaseInBothLanguages) {
    struct Case {
        int language;
        std::vector<std::string> entries;
        std::array<const char*, 3> names;
    };
    const Case cases[] = {
        {LANGUAGE_CHINESE,
         {"背景颜色", "通道1颜色", "通道2颜色", "通道3颜色", "通道4颜色"},
         {"速度反馈", "转矩指令", "位置偏差"}},
        {LANGUAGE_ENGLISH,
         {"Background colour", "Channel 1 colour", "Channel 2 colour", "Channel 3 colour",
          "Channel 4 colour"},
         {"Speed feedback", "Torque command", "Position error"}},
    };
    // Each pass has its own folder, declared first and so destroyed last, which takes its
    // overrides back before the next language starts.
    for (const Case& c : cases) {
        ProgramFolder folder(c.language);
        QWidget parent;
        Cscope* scope = new Cscope(&parent);
        scope->resize(900, 450);
        SetUpLikeThePage(*scope, 1000, 125);
        std::unique_ptr<QMenu> menu = scope->CreateContextMenu();
        std::vector<std::string> texts;
        std::vector<int> ids;
        for (QAction* a : menu->actions()) {
            texts.push_back(a->text().toStdString());
            ids.push_back(a->data().toInt());
        }
        EXPECT_EQ(texts, c.entries);
        // The ids are plain numbers in menu order, background first and then channels 1 to 4, in
        // step with the texts.
        EXPECT_EQ(ids, (std::vector<int>{1124, 1125, 1126, 1127, 1128}));

        // From here on nothing is compared: the names and the menu go into the saved pictures
        // only.
        ShowChannels(*scope, {0x10, 0x20, 0x30, 0});
        for (int k = 0; k < 3; ++k)
            scope->SetChannelName(0x10 * (k + 1), c.names[k]);
        FillFrame(*scope, 1000);
        scope->Redraw();
        const std::string lang = c.language == LANGUAGE_CHINESE ? "cn" : "en";
        SaveShot(scope->Picture(), "plot-" + lang);
        // The menu is never popped up, so it needs its size set before it is grabbed.
        menu->adjustSize();
        SaveShot(menu->grab().toImage(), "menu-" + lang);
    }
}

} // namespace
