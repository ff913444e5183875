/*
 * Sizes the closed box by letter count and elides long rows in the list.
 */
#include "common/ui/rowlist.h"

#include <QAbstractItemView>
#include <QComboBox>

void setUpRowList(QComboBox* list, int letters) {
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(letters);
    list->view()->setTextElideMode(Qt::ElideRight);
}
