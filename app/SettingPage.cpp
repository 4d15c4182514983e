/*
 * Keeps three things in step for each bound control: what the drive reported, what the control
 * shows and what the user entered. Showing a field records a snapshot of its control, and
 * collecting compares the control with that snapshot, so that only a difference counts as an
 * entry. A write collects first and then runs either in one go or split into a prepare and a
 * finish half. The remaining code places child pages over a host page and gathers the results of
 * their writes.
 */
#include "app/SettingPage.h"

#include <QComboBox>
#include <QWidget>

#include <stdexcept>

using platform::gui::BST_CHECKED;
using platform::gui::BST_UNCHECKED;
using platform::gui::CDialogBase;

void CPageFields::Add(Kind kind, std::vector<int> ids, unsigned short address) {
    m_fields.push_back(Field{kind, std::move(ids), address, {}, {}, -1, {}, {}, -1});
    // Until the first load, what the controls hold counts as shown.
    TakeAsShown(m_fields.back());
}

// Text, state and value are taken together, because Collect restores the value when the text or
// state still matches.
void CPageFields::TakeAsShown(Field& field) {
    field.shownText = m_page.GetDlgItemText(field.ids.front());
    field.shownState = ControlState(field);
    field.shownValue = field.value;
}

CPageFields::Field& CPageFields::Find(int id) {
    return const_cast<Field&>(static_cast<const CPageFields*>(this)->Find(id));
}

// Only the first id of a radio group finds its field; the ids of its other buttons throw, as does
// an id that was not added.
const CPageFields::Field& CPageFields::Find(int id) const {
    for (const Field& field : m_fields)
        if (field.ids.front() == id)
            return field;
    throw std::out_of_range("no field for control " + std::to_string(id));
}

// The control shows what the Part shows for the value: its decimal text (-1 after a failed read),
// the item or radio button the value stands for, none when it stands for none.
void CPageFields::Show(Field& field) {
    // Shown() alone does not tell whether there is a value: the -1 of a failed read is not 0 and
    // would tick a check box.
    const bool known = field.value.IsRead() || (field.value.IsChanged() && !field.value.IsInvalid());
    const int value = field.value.Shown();
    switch (field.kind) {
    case Kind::Edit:
        m_page.SetDlgItemText(field.ids.front(), EditText(value));
        break;
    case Kind::List:
        if (auto* combo = m_page.Item<QComboBox>(field.ids.front())) {
            // With 4 items, the values 0 to 3 select one; 4 or -1 clears the selection.
            const bool item = known && value >= 0 && value < combo->count();
            combo->setCurrentIndex(item ? value : -1);
            if (!item)
                ForgetUnshownValue(field);
        }
        break;
    case Kind::Check:
        m_page.CheckDlgButton(field.ids.front(), known && value != 0 ? BST_CHECKED : BST_UNCHECKED);
        break;
    case Kind::Radios: {
        const bool inGroup = known && value >= 0 && value < static_cast<int>(field.ids.size());
        for (std::size_t k = 0; k < field.ids.size(); ++k)
            m_page.CheckDlgButton(field.ids[k],
                                  inGroup && static_cast<int>(k) == value ? BST_CHECKED : BST_UNCHECKED);
        if (!inGroup)
            ForgetUnshownValue(field);
        break;
    }
    }
    // Comes after ForgetUnshownValue, so that the snapshot holds the forgotten state; otherwise
    // Collect would bring the unshown value back from it.
    TakeAsShown(field);
}

// A list or radio group that shows no choice writes nothing until the user makes one: a value the
// drive reported that no item or button stands for is not sent back.
void CPageFields::ForgetUnshownValue(Field& field) {
    // Only a plain reading is dropped; an entry of the user's stays even when no item stands for
    // it.
    if (field.value.IsRead() && !field.value.IsChanged())
        field.value.SetReadFailed();
}

int CPageFields::ControlState(const Field& field) const {
    switch (field.kind) {
    case Kind::Edit:
        // An edit has no state of its own; Collect compares its text instead.
        return -1;
    case Kind::List: {
        auto* combo = m_page.Item<QComboBox>(field.ids.front());
        return combo ? combo->currentIndex() : -1;
    }
    case Kind::Check:
        return m_page.IsDlgButtonChecked(field.ids.front()) == BST_CHECKED ? 1 : 0;
    case Kind::Radios:
        for (std::size_t k = 0; k < field.ids.size(); ++k)
            if (m_page.IsDlgButtonChecked(field.ids[k]) == BST_CHECKED)
                return static_cast<int>(k);
        return -1;
    }
    return -1;
}

bool CPageFields::Load(int id) {
    Field& field = Find(id);
    const bool ok = ReadSettingValue(field.value, field.address);
    Show(field);
    return ok;
}

void CPageFields::LoadAll() {
    // A failed read does not end the loop: that field shows its failure and the next one is read.
    for (Field& field : m_fields) {
        ReadSettingValue(field.value, field.address);
        Show(field);
    }
}

void CPageFields::ShowRead(int id, bool ok, int value) {
    Field& field = Find(id);
    if (ok)
        field.value.SetRead(value);
    else
        field.value.SetReadFailed();
    Show(field);
}

void CPageFields::ShowChosen(int id, const std::string& text) {
    Field& field = Find(id);
    const EditNumber number = ParseEditNumber(text);
    if (number.kind == EditNumberKind::NoDigits)
        field.value.SetUserInvalid();
    else
        field.value.SetUserValue(number.value);
    m_page.SetDlgItemText(id, text);
    // With the text in the snapshot, a later Collect restores the number taken here instead of
    // parsing the text again under its stricter whole-number rule.
    TakeAsShown(field);
}

void CPageFields::Collect(Field& field) {
    if (field.kind == Kind::Edit) {
        const std::string text = m_page.GetDlgItemText(field.ids.front());
        // If 100 was shown, 200 was typed and collected, and 100 is then typed back, the field
        // returns to its read value instead of becoming an entry of 100.
        if (text == field.shownText) {
            field.value = field.shownValue;
            return;
        }
        const EditNumber number = ParseEditNumber(text);
        if (number.IsWhole())
            field.value.SetUserValue(number.value);
        else
            field.value.SetUserInvalid();
        return;
    }
    const int state = ControlState(field);
    // A choice that was cleared (-1 where an item was shown) is no entry and leaves the value as
    // it is.
    if (state == field.shownState)
        field.value = field.shownValue;
    else if (state >= 0)
        field.value.SetUserValue(state);
}

void CPageFields::Collect() {
    for (Field& field : m_fields)
        Collect(field);
}

void CPageFields::WriteField(Field& field, FieldWriteResult& result) {
    Collect(field);
    // The result is shared by all fields of a WriteAll, so only a rise of the count during this
    // call tells that this field failed.
    const int failedBefore = result.failed;
    WriteSettingValue(field.value, field.address, result);
    if (result.failed != failedBefore) {
        // Not taken: the control shows what the drive holds in place of the entry it refused.
        if (const std::optional<int> held = ReadHeldValue(field.address, result)) {
            field.value.SetRead(*held);
            Show(field);
        }
    } else if (!field.value.IsChanged() && field.value.IsRead()) {
        // Written: what the control shows now is what the drive holds.
        TakeAsShown(field);
    }
}

FieldWriteResult CPageFields::Write(int id) {
    FieldWriteResult result;
    WriteField(Find(id), result);
    return result;
}

FieldWriteResult CPageFields::WriteAll() {
    FieldWriteResult result;
    for (Field& field : m_fields)
        WriteField(field, result);
    return result;
}

void CPageFields::PrepareWrite(int id, std::vector<FieldWrite>& writes, FieldWriteResult& result) {
    Field& field = Find(id);
    Collect(field);
    const std::optional<int> value = field.value.ToWrite();
    if (!value)
        return CountUnsent(field.value, field.address, result);
    // Text and state are both kept, whatever the kind, so that FinishWrite can tell whether the
    // control was touched in between.
    field.preparedText = m_page.GetDlgItemText(id);
    field.preparedState = ControlState(field);
    // The entry starts as not written and without a held value; both are to be filled in before it
    // goes to FinishWrite.
    writes.push_back({id, field.address, *value, false, {}});
}

void CPageFields::FinishWrite(const FieldWrite& write) {
    Field& field = Find(write.id);
    // What the user changed meanwhile stays a change of the user's.
    const bool untouched =
        m_page.GetDlgItemText(write.id) == field.preparedText && ControlState(field) == field.preparedState;
    if (!write.written) {
        // Not taken: the control shows what the drive holds in place of the entry it refused.
        if (write.held && untouched) {
            field.value.SetRead(*write.held);
            Show(field);
        }
        return;
    }
    // The snapshot moves on only for an untouched control. If 100 was shown, 200 prepared and 300
    // typed meanwhile, it stays at 100 and the next Collect takes 300 as a new entry.
    field.value.SetWritten();
    if (untouched)
        TakeAsShown(field);
}

const CSettingValue& CPageFields::Value(int id) const {
    return Find(id).value;
}

void CChildPage::Load() {
    // The page counts as loaded even when reads failed, since LoadFromDrive returns no outcome;
    // the state of each value tells that.
    LoadFromDrive();
    m_bLoaded = true;
}

FieldWriteResult CChildPage::Write() {
    return m_bLoaded ? WriteToDrive() : FieldWriteResult{};
}

void CChildPageHost::Create(CDialogBase& page, const QRect& area) {
    // Qt::Widget drops the dialog's window flag, so that the page is embedded in the host instead
    // of being a window of its own.
    page.setParent(&m_host, Qt::Widget);
    page.Create(&m_host);
    page.setGeometry(area);
    page.hide();
    // Only the pointer is kept, so the page has to live as long as the host object uses it.
    m_pages.push_back(&page);
}

void CChildPageHost::Create(CDialogBase& page, int areaControlId) {
    const QWidget* frame = m_host.GetDlgItem(areaControlId);
    // The frame may sit deeper in the host's widget tree, so its corner is mapped to host
    // coordinates; without such a control the page covers the whole host.
    Create(page, frame ? QRect(frame->mapTo(&m_host, QPoint(0, 0)), frame->size()) : m_host.rect());
}

void CChildPageHost::Show(CDialogBase* page) {
    for (CDialogBase* p : m_pages)
        if (p != page)
            p->hide();
    if (page)
        page->show();
    m_shown = page;
}

void CChildPageHost::LoadAndShow(CChildPage& page) {
    page.Load();
    Show(&page);
}

FieldWriteResult CChildPageHost::WriteLoaded() {
    FieldWriteResult result;
    // Create also takes dialogs that are no CChildPage; these have nothing to write and are passed
    // over.
    for (CDialogBase* p : m_pages)
        if (auto* child = dynamic_cast<CChildPage*>(p))
            result += child->Write();
    return result;
}
