/*
 * Keeps at most one Qt translator installed, dropping the previous one on each call before trying
 * the next.
 */
#include "core/QtTranslations.h"

#include "core/LanguageManager.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

bool InstallQtTranslations(int language) {
    static QTranslator* installed = nullptr;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    if (language != LANGUAGE_CHINESE)
        return false;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator.get()))
        return false;
    // installTranslator takes no ownership, so the static keeps the pointer for the next call; a
    // failed load or install leaves it null.
    installed = translator.release();
    return true;
}
