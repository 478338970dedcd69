#pragma once

#include "catalogues/catalogues.h"

#include <QList>
#include <QMenu>

class Dialogs;
class List;
class StatementRunner;

// The pop-up menu of a catalogue list with the items "Удалить запись" and
// "Просмотр". Delete asks, deletes the list's current record and reopens the
// lists concerned; View leaves the filling of the edit fields to the window that
// shows the record. Either item with no current record only says so.
class CatalogueMenu : public QMenu
{
    Q_OBJECT
public:
    CatalogueMenu(Dialogs &dialogs, const StatementRunner &runner, Catalogue catalogue, List &list,
                  QWidget *parent = nullptr);

    // The lists reopened after a delete, in this order (the menu's own list alone by default).
    void setReopenedAfterDelete(const QList<List *> &lists) { m_reopened = lists; }
    List &list() const { return m_list; }

    QAction *deleteAction;
    QAction *viewAction;

public slots:
    void deleteClick();
    void viewClick();

signals:
    // "Просмотр" on a current record of the list.
    void viewRequested();

private:
    Dialogs &m_dialogs;
    const StatementRunner &m_runner;
    Catalogue m_catalogue;
    List &m_list;
    QList<List *> m_reopened;
};

// The editable grids' own delete (Ctrl+Del): asks, deletes the list's current
// record and reopens that list alone, the cursor staying at the same place.
void deleteFromGrid(Dialogs &dialogs, const StatementRunner &runner, Catalogue catalogue, List &list);
