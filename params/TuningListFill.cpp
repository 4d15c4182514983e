/*
 * Moves texts and selections between the tuning list rules and Qt combo boxes; a null list is
 * ignored. The stiffness items depend on g_StationAddress at the time of filling, so a change of
 * station needs a refill.
 */
#include "params/TuningListFill.h"

#include "core/LanguageManager.h"
#include "core/MultiConnect.h"
#include "params/TuningLists.h"

#include <QComboBox>

void FillTuningModeList(QComboBox* list) {
    if (!list)
        return;
    list->clear();
    for (int id : TUNING_MODE_TEXT_IDS)
        list->addItem(QString::fromStdString(GetLangText(id)));
    list->setCurrentIndex(0);
}

void FillStiffnessList(QComboBox* list) {
    if (!list)
        return;
    list->clear();
    for (const std::string& item : StiffnessItems(g_StationAddress))
        list->addItem(QString::fromStdString(item));
    list->setCurrentIndex(0);
}

void SelectStiffness(QComboBox* list, int value) {
    if (!list)
        return;
    std::vector<std::string> items;
    for (int i = 0; i < list->count(); ++i)
        items.push_back(list->itemText(i).toStdString());
    // Qt clears the selection on index -1, so this check is what keeps the current item when
    // nothing matches.
    if (const int item = FindStiffnessItem(items, value); item >= 0)
        list->setCurrentIndex(item);
}
