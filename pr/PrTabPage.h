#pragma once
// How the PR window and its four tab pages reach each other.
//
// The window (CPrModeSetting, page 319) owns the PR image and hosts the pages in its tab control,
// in the order of PrTab. It calls on its pages:
// - Refresh: fill the page from the image (dropping edits the page has not stored). The window
//   refreshes after an upload, after a PR file was read and on WM_PR_REFRESH.
// - Validate: check what Store would store; on refusal the page shows its own message (the page
//   keeps the user's text) and returns false.
// - Store: write the page into the image, without checking (the window validates first where it
//   must).
// - OnTabSelected: its tab has just been selected (default: Refresh). When the control tab is
//   selected the window also stores the path page.
// - CanLeave: the page's tab is to be left; a page holding an entry it refuses keeps its tab.
// - NewPaths: the window's new-path-table button (the path page only).
// A download validates the control and the path page, stores both and then sends a copy of the
// image; an upload hands its blocks to the window, which loads them into the image on its own
// thread. So the image is only ever used on the window's thread, and a page may change it at any
// time; IsBusy tells a page that a transfer runs, should it want to refuse something meanwhile.
// The pages' own drive accesses (the hand page's path 0, triggers and stop, the list's writes) go
// through g_MultiConnect and take their turn between the transfer's blocks.
#include "platform/Types.h"
#include "platform/gui/Dialog.h"

#include <memory>
#include <string>
#include <vector>

class CPrParameter;

// Posted to the PR window: the control and path pages refresh from the image.
constexpr UINT WM_PR_REFRESH = 0x7F9;

// The tabs of the PR window, in order.
enum PrTab : int {
    PR_TAB_CONTROL = 0,   // control settings (CPrControlSetting)
    PR_TAB_PATH = 1,      // path table (CPrPathSetting)
    PR_TAB_HAND = 2,      // hand operation (CPrHandOperation)
    PR_TAB_PARAMETER = 3, // PR parameter list (CPrParameterManage)
};
constexpr int PR_TABS = 4;

// What a page reaches of the window.
class CPrPageHost {
public:
    virtual ~CPrPageHost() = default;
    // The window's image of the drive's PR area.
    virtual CPrParameter& PrParameter() = 0;
    // A transfer (upload, download, save, restore) is under way.
    virtual bool IsBusy() const = 0;
    // Posts WM_PR_REFRESH to the window.
    virtual void PostPrRefresh() = 0;
    // A page wrote `count` registers from `first` to the drive and into the image. An upload that
    // runs meanwhile may have read them before: it must not bring their old words back.
    virtual void NoteDriveWrite(unsigned first, int count) {
        (void)first;
        (void)count;
    }
};

// A tab page of the PR window. The window creates it as its child over the tab area
// (CChildPageHost) and shows one page at a time.
class CPrTabPage : public platform::gui::CDialogBase {
public:
    CPrTabPage(CPrPageHost& host, int dialogId, int widthDu, int heightDu)
        : CDialogBase(dialogId, widthDu, heightDu), m_pOwner(&host) {}

    // Which tab the page is (its place in the tab control).
    virtual PrTab Tab() const = 0;
    // The language text of its tab.
    virtual int TabTextId() const = 0;

    virtual void Refresh() {}
    virtual bool Validate() { return true; }
    virtual void Store() {}
    virtual void OnTabSelected() { Refresh(); }
    // Another tab is about to be selected: false keeps this one (the page has said why).
    virtual bool CanLeave() { return true; }
    // The name under which the page lists the value whose pair holds `reg`; empty when none.
    virtual std::string ListedName(unsigned reg) const {
        (void)reg;
        return {};
    }
    virtual void NewPaths() {}

protected:
    // A tab page never ends by itself: Enter and Escape leave it shown.
    void OnOK() override {}
    void OnCancel() override {}
    // Refuses an edit whose text is no whole number: the focus goes to it and the box names it.
    void RefuseNotANumber(int editId, const std::string& name);

    CPrPageHost* const m_pOwner;
};

// The pages of the PR window, made for `host`, in any order (the window orders them by Tab()).
// Defined in PrTabPages.cpp beside the pages.
std::vector<std::unique_ptr<CPrTabPage>> CreatePrTabPages(CPrPageHost& host);
