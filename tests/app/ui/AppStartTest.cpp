// The program's start: Qt's own texts (standard buttons of boxes and dialogs) in its language.
#include "app/App.h"
#include "core/LanguageManager.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Builds a new button box on each call, so the label returned reflects the translations installed
// at that moment. The button asked for must be one of the four created here, since button()
// returns null for others.
QString ButtonText(QDialogButtonBox::StandardButton which) {
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Yes | QDialogButtonBox::No |
                         QDialogButtonBox::Cancel);
    // Qt may mark a keyboard shortcut in the label: "&No" must become "No" to match the plain
    // texts compared below.
    return box.button(which)->text().remove('&');
}

TEST(AppStart, StandardButtonsFollowTheLanguage) {
    const QString file = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_zh_CN.qm";
    if (!QFileInfo::exists(file))
        GTEST_SKIP() << "Qt's Chinese translation is not installed: " << file.toStdString();

    EXPECT_TRUE(InstallQtTranslations(LANGUAGE_CHINESE));
    const QString ok = ButtonText(QDialogButtonBox::Ok), yes = ButtonText(QDialogButtonBox::Yes),
                  no = ButtonText(QDialogButtonBox::No);
    EXPECT_EQ(ok.toStdString(), "确定");
    for (const QString& text : {yes, no, ButtonText(QDialogButtonBox::Cancel)}) {
        // Stops the test before at(0) would index an empty string.
        ASSERT_FALSE(text.isEmpty());
        // U+4E00 starts the main block of Chinese characters; a Latin "Y" (0x59) falls below it.
        EXPECT_GE(text.at(0).unicode(), 0x4E00) << "not Chinese: " << text.toStdString();
    }

    // An English start (any code but Chinese) keeps Qt's own English texts.
    for (int code : {LANGUAGE_ENGLISH, 7}) {
        // Chinese is still installed from the steps above, so the English labels also show that
        // this call removes it.
        EXPECT_FALSE(InstallQtTranslations(code));
        EXPECT_EQ(ButtonText(QDialogButtonBox::Ok).toStdString(), "OK") << code;
        EXPECT_EQ(ButtonText(QDialogButtonBox::No).toStdString(), "No") << code;
    }
}

} // namespace
