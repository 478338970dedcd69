/*
 * A catalogue list's pop-up menu and a grid delete share one delete path: both need a current
 * record, ask, delete by that record's id and reopen. The menu reopens each list in m_reopened in
 * order and reports every outcome by message. deleteFromGrid stays silent when there is no record
 * or the question is declined, and puts the cursor back near the deleted row.
 */
#include "catalogues/cataloguemenu.h"

#include "catalogues/cataloguemessages.h"
#include "db/dberror.h"
#include "db/list.h"
#include "db/names.h"
#include "main/dberrorreport.h"
#include "main/dialogs.h"

CatalogueMenu::CatalogueMenu(Dialogs &dialogs, const StatementRunner &runner, Catalogue catalogue, List &list,
                             QWidget *parent)
    : QMenu(parent), m_dialogs(dialogs), m_runner(runner), m_catalogue(catalogue), m_list(list), m_reopened{&list}
{
    deleteAction = addAction(QStringLiteral("Удалить запись"));
    deleteAction->setObjectName(QStringLiteral("NDelete"));
    viewAction = addAction(QStringLiteral("Просмотр"));
    viewAction->setObjectName(QStringLiteral("NView"));
    connect(deleteAction, &QAction::triggered, this, &CatalogueMenu::deleteClick);
    connect(viewAction, &QAction::triggered, this, &CatalogueMenu::viewClick);
}

void CatalogueMenu::deleteClick()
{
    using namespace catalogue_messages;
    if (!m_list.hasCurrent()) {
        m_dialogs.message(kNoRecord);
        return;
    }
    if (!m_dialogs.question(kDeleteCaption, kDeleteQuestion)) {
        m_dialogs.message(kDeleteCancelled);
        return;
    }
    try {
        deleteCatalogueRecord(m_runner, m_catalogue, m_list.integer(schema::id));
        // A DbError from any reopen stops the loop, so the later lists stay as they were and
        // kDeleted is not shown.
        for (List *list : std::as_const(m_reopened))
            list->reopen();
    } catch (const DbError &error) {
        showDbError(m_dialogs, error);
        return;
    }
    m_dialogs.message(kDeleted);
}

void CatalogueMenu::viewClick()
{
    if (!m_list.hasCurrent()) {
        m_dialogs.message(catalogue_messages::kNoRecord);
        return;
    }
    emit viewRequested();
}

void deleteFromGrid(Dialogs &dialogs, const StatementRunner &runner, Catalogue catalogue, List &list)
{
    using namespace catalogue_messages;
    if (!list.hasCurrent())
        return;
    if (!dialogs.question(kDeleteCaption, kGridDeleteQuestion))
        return;
    // The row is saved before the delete, because the reopen moves the cursor.
    const int row = list.row();
    try {
        deleteCatalogueRecord(runner, catalogue, list.integer(schema::id));
        list.reopen();
    } catch (const DbError &error) {
        showDbError(dialogs, error);
        return;
    }
    // The row is clamped to the last record: deleting row 4 of 5 leaves 4 records, so min(4, 3)
    // puts the cursor on row 3.
    list.setRow(std::min(row, list.recordCount() - 1));
}
