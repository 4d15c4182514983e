#pragma once
// The base of every tool page: a modeless dialog floating over the main window's page area, found
// by its page id (its dialog id).
#include "platform/gui/Dialog.h"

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

    virtual int GetPageId() const { return GetDialogId(); }
    // The factory brought an open page back.
    virtual void OnPageShown() {}

    // The frame that hosts the page in the page area (set by the factory).
    void SetFrame(QMdiSubWindow* frame) { m_frame = frame; }
    QMdiSubWindow* Frame() const { return m_frame; }
    // Brings the page to the front and activates it, as a click on its caption does.
    void Activate();
    void setVisible(bool visible) override;

protected:
    // Closing: the page hides and tells its main window, which destroys it.
    void OnClose() override;
    // Hides the page (Escape, and Enter in pages that do not swallow it); it stays open.
    void OnCancel() override { hide(); }
    void OnOK() override { hide(); }
    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    QMdiSubWindow* m_frame = nullptr;
};

// The key filter of pages in which Enter must not end the dialog.
bool SwallowEnterKey(int key);
