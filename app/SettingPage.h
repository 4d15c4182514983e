#pragma once
// What the settings pages and their shared child pages have in common, on top of the page kit:
// - CPageFields: the values of a page, each bound to its control (edit, list, check box or a group
//   of radio buttons) and to its 32-bit parameter. Loading shows what the drive reported (-1 in an
//   edit after a failed read, no selection or no radio button for a value that failed or that no
//   item stands for); writing sends only what the drive reported or what the user entered, and
//   nothing for a list or radio group that shows no choice; a value the drive did not take is read
//   again and the control shows what the drive holds (the entry stays when that read fails too).
//   Whether the user changed a control is told by comparing it with what the load put there.
// - CChildPage: a page shown inside other pages (the wizard and the settings pages that reuse its
//   stages) with a loaded flag: it writes nothing before its first load. CFieldsPage is one with its
//   page fields, which by default it loads and writes all, in the order they were added.
// - CChildPageHost: creates the child pages of a page as child windows over an area of the page,
//   shows one of them at a time, loads and writes them.
#include "core/SettingExchange.h"
#include "core/SettingField.h"
#include "platform/gui/Dialog.h"

#include <QRect>

#include <string>
#include <vector>

class CPageFields {
public:
    enum class Kind { Edit, List, Check, Radios };

    explicit CPageFields(platform::gui::CDialogBase& page) : m_page(page) {}

    // Binds a value to its control(s) and its parameter address. A list's item index is the value;
    // a check box is 0 or 1; radio button k of the group stands for the value k. Fields are loaded
    // and written in the order they are added; a field is named by its (first) control id.
    void AddEdit(int id, unsigned short address) { Add(Kind::Edit, {id}, address); }
    void AddList(int id, unsigned short address) { Add(Kind::List, {id}, address); }
    void AddCheck(int id, unsigned short address) { Add(Kind::Check, {id}, address); }
    void AddRadios(const std::vector<int>& ids, unsigned short address) { Add(Kind::Radios, ids, address); }

    // Reads the field's parameter and shows it; true when the read succeeded.
    bool Load(int id);
    // Loads every field, in order.
    void LoadAll();
    // Shows a value the page read itself (`ok` false: the read failed) and takes it as the field's.
    void ShowRead(int id, bool ok, int value);
    // Puts a text the user chose elsewhere (an item of a list, a row of the database) into an edit
    // and takes its leading integer as the user's entry ("750.000000" gives 750, beyond 32 bits the
    // nearest 32-bit value); a text without digits is no value and is not written.
    void ShowChosen(int id, const std::string& text);

    // Takes in what the user did with the controls since they were last shown or written.
    void Collect();
    // Writes what the field may send (after Collect) and counts the outcome; a value the drive did
    // not take gives way to what it holds.
    FieldWriteResult Write(int id);
    // Writes every field, in order.
    FieldWriteResult WriteAll();

    // The same write in two halves, for a page worker that writes while the UI thread goes on:
    // PrepareWrite takes in the control and appends what the field may send to `writes` (what it
    // may not send is counted in `result`); FinishWrite, once the worker is done, takes a value the
    // drive took as what the drive holds, and shows what it holds for one it did not take.
    void PrepareWrite(int id, std::vector<FieldWrite>& writes, FieldWriteResult& result);
    void FinishWrite(const FieldWrite& write);

    // The field's value as of the last Collect, load or write.
    const CSettingValue& Value(int id) const;

private:
    struct Field {
        Kind kind;
        std::vector<int> ids;
        unsigned short address;
        CSettingValue value;
        std::string shownText; // edits: the text the load or the last write left
        int shownState = -1;   // lists, check boxes, radio groups: the index or check state shown
        // The value as it stood when the control was last shown or written: a control put back as it
        // was shown stands for this value again, not for an entry made and undone in between.
        CSettingValue shownValue;
        std::string preparedText; // what the control showed when its write was prepared
        int preparedState = -1;
    };

    void Add(Kind kind, std::vector<int> ids, unsigned short address);
    Field& Find(int id);
    const Field& Find(int id) const;
    void Show(Field& field);
    void ForgetUnshownValue(Field& field);
    void TakeAsShown(Field& field);
    int ControlState(const Field& field) const;
    void Collect(Field& field);
    void WriteField(Field& field, FieldWriteResult& result);

    platform::gui::CDialogBase& m_page;
    std::vector<Field> m_fields;
};

class CChildPage : public platform::gui::CDialogBase {
public:
    using CDialogBase::CDialogBase;

    // Fills the page from the drive (its LoadFromDrive); from then on it may write.
    void Load();
    // Writes the page (its WriteToDrive) once it has been loaded; before that nothing.
    FieldWriteResult Write();
    bool IsLoaded() const { return m_bLoaded; }

protected:
    virtual void LoadFromDrive() {}
    virtual FieldWriteResult WriteToDrive() { return {}; }

private:
    bool m_bLoaded = false;
};

class CFieldsPage : public CChildPage {
public:
    using CChildPage::CChildPage;

    CPageFields& Fields() { return m_fields; }

protected:
    void LoadFromDrive() override { m_fields.LoadAll(); }
    FieldWriteResult WriteToDrive() override { return m_fields.WriteAll(); }

    CPageFields m_fields{*this};
};

class CChildPageHost {
public:
    explicit CChildPageHost(platform::gui::CDialogBase& host) : m_host(host) {}

    // Creates `page` as a hidden child window of the host, over `area` (the host's client
    // coordinates); its OnInitDialog runs now.
    void Create(platform::gui::CDialogBase& page, const QRect& area);
    // The same over the rectangle of one of the host's controls (usually an invisible frame).
    void Create(platform::gui::CDialogBase& page, int areaControlId);
    // Shows `page` and hides the host's other child pages; null hides them all.
    void Show(platform::gui::CDialogBase* page);
    platform::gui::CDialogBase* Shown() const { return m_shown; }

    // Loads a child page and shows it.
    void LoadAndShow(CChildPage& page);
    // Writes every child page that has been loaded, in the order they were created.
    FieldWriteResult WriteLoaded();

private:
    platform::gui::CDialogBase& m_host;
    std::vector<platform::gui::CDialogBase*> m_pages;
    platform::gui::CDialogBase* m_shown = nullptr;
};
