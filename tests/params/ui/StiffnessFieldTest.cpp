// The stiffness list as a value: what it shows for a value read is written back only when the item
// is exactly that value (5 shown as "59" on station 17 is not written as 59); a pick is the user's.
#include "params/StiffnessField.h"

#include "params/TuningLists.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace {

QComboBox* ListOf(int station, QComboBox& list) {
    for (const std::string& item : StiffnessItems(station))
        list.addItem(QString::fromStdString(item));
    list.setCurrentIndex(0);
    return &list;
}

TEST(StiffnessField, WritesTheDrivesValueOnlyWhenTheListShowsItExactly) {
    struct Case {
        int station;
        bool ok;
        int value;
        const char* shown;          // the item selected afterwards (the list starts at item 0)
        std::optional<int> written; // what a write sends
    };
    const Case cases[] = {
        {17, true, 59, "59", 59},
        {17, true, 5, "59", std::nullopt},  // the first item beginning with "5"
        {17, true, 8, "80", std::nullopt},  // "80" comes last in the search
        {17, true, 90, "80", std::nullopt}, // begins no item: the selection stays
        {17, false, -1, "80", std::nullopt},
        {1, true, 0, "0", 0},
        {1, true, 3, "3", 3},
        {1, true, 45, "0", std::nullopt},
        {1, true, -1, "0", std::nullopt}, // a drive value of -1, read: no item
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.station) + "/" + std::to_string(c.value));
        QComboBox list;
        CStiffnessField field;
        field.Bind(ListOf(c.station, list));
        field.ShowRead(c.ok, c.value);
        EXPECT_EQ(list.currentText().toStdString(), c.shown);
        EXPECT_EQ(field.ToWrite(), c.written);
    }
}

TEST(StiffnessField, APickIsTheUsersValue) {
    QComboBox list;
    CStiffnessField field;
    field.Bind(ListOf(17, list));
    field.ShowRead(true, 5); // shown as "59", not written
    list.setCurrentIndex(list.findText("62"));
    EXPECT_EQ(field.ToWrite(), 62); // taken in as a pick
    field.Written();
    EXPECT_EQ(field.Value().ToWrite(), 62);
    // The item already shown, picked: the user's value.
    field.ShowRead(true, 5);
    field.Picked();
    EXPECT_EQ(field.ToWrite(), 59);
}

} // namespace
