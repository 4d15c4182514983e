/*
 * Checks that a CItemEdit keeps the rectangle last given to SetRect when other code moves or
 * resizes it. The fixture exposes the parent window and places the edit at a known cell. The tests
 * then disturb its geometry and read it back.
 */
#include "app/widgets/ItemEdit.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

class ItemEditTest : public testing::Test {
protected:
    void SetUp() override {
        list.resize(300, 200);
        edit = new CItemEdit(&list);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        edit->SetRect(40, 60, 120, 22);
        edit->show();
    }

    QWidget list;
    CItemEdit* edit = nullptr;
    const QRect cell{40, 60, 120, 22};
};

TEST_F(ItemEditTest, StaysOnItsRectangleWhateverMovesIt) {
    const std::pair<const char*, std::function<void(CItemEdit*)>> moves[] = {
        {"move", [](CItemEdit* e) { e->move(0, 0); }},
        {"resize", [](CItemEdit* e) { e->resize(250, 40); }},
        {"setGeometry", [](CItemEdit* e) { e->setGeometry(5, 5, 10, 10); }},
        {"adjustSize", [](CItemEdit* e) { e->adjustSize(); }},
        {"hidden move then show",
         [](CItemEdit* e) {
             e->hide();
             e->move(100, 100);
             e->show();
         }},
    };
    EXPECT_EQ(edit->geometry(), cell);
    for (const auto& [name, move] : moves) {
        SCOPED_TRACE(name);
        move(edit);
        // Lets queued events run first, so a late geometry change would also be caught.
        QCoreApplication::processEvents();
        EXPECT_EQ(edit->geometry(), cell);
    }
}

TEST_F(ItemEditTest, FollowsANewRectangleFromItsOwner) {
    edit->SetRect(10, 100, 80, 20);
    edit->move(0, 0);
    EXPECT_EQ(edit->geometry(), QRect(10, 100, 80, 20));
}

// A rectangle the widget cannot take exactly does not send it round in circles.
TEST_F(ItemEditTest, ImpossibleRectangleDoesNotLoop) {
    // Qt does not give a widget a negative width, so its geometry can never equal this rectangle.
    // Correcting until both match would never end, hence only the position is compared.
    edit->SetRect(10, 10, -5, 20);
    edit->move(30, 30);
    EXPECT_EQ(edit->pos(), QPoint(10, 10));
}

} // namespace
