#pragma once
// The base of every tool page, with the kit that every page needs, so that no page writes any of
// it again:
// - Closing: OnClose hides the page and tells its main window (WM_PAGE_CLOSED), which destroys
//   it. A close that comes while a box, file dialog, pop-up menu or modal dialog of the page is
//   open waits until the last of them has ended (the dialog base counts them), and the main window
//   deletes no page while a modal loop is open in it.
// - The page worker: StartWork runs a piece of drive work on a thread of its own, busy from the
//   call; the work posts its progress and, once, its outcome, which OnWorkDone receives on the UI
//   thread; only then is the page free for the next piece. Closing meanwhile is refused with the
//   page's busy box or stops the work and waits for it, as StartWork was told; the page's
//   destructor (at program exit among others) stops and joins it. The main window's status poll
//   can rest for the work's whole life. When the page's drive is gone (CloseForDriveGone), the
//   work stops before the page closes, whatever closing would otherwise do with it.
// - Timed reads: a page makes the drive reads of its timers through a CDrivePoll (app/DrivePoll.h),
//   which rests them while the drive leaves them unanswered, so a silent drive does not hold the
//   window; they read at once again when the drive answers again.
// - The link: the main window tells every open page when it shows the connection lost (or the user
//   ended it) and when the drive answers again (OnLinkLost, OnLinkRegained). A page that shows a
//   state of the drive shows it as not known at the loss and reads it again when the drive is back.
// - Exclusive pairs: the factory takes a page's exclusive bit before creating it and gives it back
//   when the page closes.
// - Placement: PlaceOnPageArea, where every page opens unless it says otherwise; the factory then
//   keeps the page whole in the page area (KeepInPageArea).
// - Keys: PreTranslateKey (the dialog base) gets every key pressed in the page, with its modifiers,
//   whichever control has the focus; SwallowEnterKey keeps Enter from ending the page.
// - Controls by id (the dialog base): texts, numbers, check marks, radio groups, enabling and
//   showing; SetLangTexts gives controls their language texts, SetButtonPictures gives a picture
//   button its normal, hover and click pictures.
#include "core/SettingField.h"
#include "core/Worker.h"
#include "platform/gui/Dialog.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CButtonExt;
class CStatusPollPause;
class QMdiSubWindow;

// Pages of which at most one of a pair may be open.
constexpr int EXCLUSIVE_TEST_PAGE = 1;      // test run, inertia identification
constexpr int EXCLUSIVE_PARAMETER_PAGE = 2; // parameter manager, object dictionary editor
extern int g_ExclusivePages;                // UI thread only

// 1 when every bit of the mask is already taken (the page must not open); else takes them, 0.
int LockExclusivePage(int mask);

class CMyDialogEx : public platform::gui::CDialogBase {
public:
    CMyDialogEx(int dialogId, int widthDu, int heightDu);
    ~CMyDialogEx() override;

    virtual int GetPageId() const { return GetDialogId(); }
    // The factory brought an open page back.
    virtual void OnPageShown() {}

    // The frame that hosts the page in the page area (set by the factory).
    void SetFrame(QMdiSubWindow* frame) { m_frame = frame; }
    QMdiSubWindow* Frame() const { return m_frame; }
    // Moves the page's frame as little as needed to lie whole in the page area (to the area's top
    // left corner where it is larger), so that none of its controls is out of sight.
    void KeepInPageArea();
    // Brings the page to the front and activates it, as a click on its caption does.
    void Activate();
    void setVisible(bool visible) override;

    // The exclusive bits the factory took for the page; given back when it closes.
    int ExclusiveMask() const { return m_exclusiveMask; }
    void SetExclusiveMask(int mask) { m_exclusiveMask = mask; }

    // The drive the page was opened for is gone: the page's work stops now, also work for which
    // closing would be refused, and the page then closes as a close from outside does.
    void CloseForDriveGone();

    // True from StartWork until OnWorkDone has been called for that work.
    bool IsWorking() const { return m_worker.IsBusy(); }
    // The kind of the work under way; 0 when none.
    int WorkKind() const { return m_worker.Kind(); }

protected:
    // What closing the page does while its work runs.
    enum class BusyClose {
        Refuse, // the page's busy box; the page stays open (work that changes the drive)
        Stop,   // the work stops at its next step, the page waits for it and closes
    };
    // Starts `body` on the page's worker as work `kind` (the page's own number, handed back to
    // OnWorkDone). The body runs on another thread: it touches no widget and nothing the page
    // owns (globals and the page's handle for its WM_PROGRESS only), and returns its outcome.
    // With `pauseStatusPoll` the main window's status poll rests until the work's end has been
    // handled. False, starting nothing, while work runs.
    bool StartWork(int kind, CPageWorker::Body body, BusyClose whenClosing, bool pauseStatusPoll = false);
    // Stops the work and waits for it; OnWorkDone still comes, with outcome.stopped.
    void StopWork();
    // The connection is shown lost, or the user ended it: what the page shows of the drive's state
    // is no longer known. No drive access here.
    virtual void OnLinkLost() {}
    // The drive answers again after a loss (the port came back, or the drive answered again, or a
    // new connection): the page reads again what it shows of the drive's state.
    virtual void OnLinkRegained() {}
    // The work has ended, on the UI thread; the worker is free again and the status poll running
    // (when the work rested it). Not called once the page has closed.
    virtual void OnWorkDone(int kind, const WorkOutcome& outcome) {
        (void)kind;
        (void)outcome;
    }

    // A message box of the page, in the program's language.
    int Box(const std::string& text, const std::string& caption, UINT type);
    // "Busy" (texts 39127 and 39126): what the page says when it refuses because work runs.
    void BusyBox();
    // After a confirm's writes: shows the warning the outcome calls for (ConfirmWarningFor, under
    // the title `captionTextId` unless the warning has its own) and returns false; true when the
    // drive took everything and the page may go on to offer the save.
    bool ConfirmWritten(const FieldWriteResult& result, int captionTextId);
    bool ConfirmWritten(const ConfirmWarning& warning, int captionTextId);

    // Moves the page, keeping its size, to the main window's top left corner + (dx, dy) (window
    // rectangles, screen coordinates): where pages open. Called at the end of OnInitDialog; the
    // factory puts the page's frame there.
    void PlaceOnPageArea(int dx = 300, int dy = 120);

    // Closing: the page hides and tells its main window, which destroys it.
    void OnClose() override;
    bool CanClose() override;
    // Hides the page (Escape, and Enter in pages that do not swallow it); it stays open.
    void OnCancel() override { hide(); }
    void OnOK() override { hide(); }
    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void OnWorkDoneMessage(LPARAM run);

    QMdiSubWindow* m_frame = nullptr;
    int m_exclusiveMask = 0;
    bool m_bClosed = false;    // OnClose has run: the main window is destroying the page
    bool m_bDriveGone = false; // CloseForDriveGone: the close stops any work, never refuses
    CPageWorker m_worker;
    BusyClose m_busyClose = BusyClose::Stop;
    std::unique_ptr<CStatusPollPause> m_pollPause;
};

// The name of a value the pages write, for the messages about it: "Pr0.13" and the parameter's
// label for a parameter, the label of a fieldbus object or test register the pages write, else the
// register in hexadecimal.
std::string SettingName(unsigned short address);
// The text of a confirm's warning: its message, then the entries that are no number, the values the
// drive refused and those it did not answer for, each group under its heading, one name a line.
std::string ConfirmWarningText(const ConfirmWarning& warning);

// The key filter of pages in which Enter must not end the dialog (shared with brellix's pages).
using platform::gui::SwallowEnterKey;

// Sets the texts of controls from language texts: {control id, text id}.
void SetLangTexts(platform::gui::CDialogBase& dialog, const std::vector<std::pair<int, int>>& texts);

// The normal, hover and click pictures of a picture button: GetPicDir() + "/" + name + "Normal.png",
// "Hover.png" and "Click.png".
void SetButtonPictures(CButtonExt* button, const std::string& name);
