#pragma once

#include "widgets/datagrid.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>

class CatalogueMenu;
class Dialogs;
class MainData;
class ProjectGrid;

// What the windows share: the connection with its lists and statement runner, the
// dialogs, the data folder (of the database and the template), the project table, the search state of the main
// window's grids and the three catalogue menus carried by other windows' controls.
// Actions that reach across windows travel as this object's signals, so no window
// needs to know the main window.
class AppContext : public QObject
{
    Q_OBJECT
public:
    AppContext(MainData &data, Dialogs &dialogs, const QString &dataFolder);
    ~AppContext() override;

    MainData &data() const { return m_data; }
    Dialogs &dialogs() const { return m_dialogs; }
    // The folder of c_tamrik.db and c_tamrik.fr3 (see DataLocation); ends with a separator.
    const QString &dataFolder() const { return m_dataFolder; }

    // The project table, owned by the main window, known once that window is built.
    ProjectGrid *project() const { return m_project; }
    void setProject(ProjectGrid *project) { m_project = project; }

    // The search state of the orders and specification grids; the paints and
    // product types catalogues' title clicks set its remembered column too.
    SearchFamily mainSearch;

    // Pop-up menus over the shared product and paints lists, carried by the product
    // types window's label and the paints window's grid.
    CatalogueMenu *pm1;
    CatalogueMenu *pm3;

    // The order whose lines the specification list was last loaded with, and its
    // record stamp as it stood then. Lines an order leaves behind when it is
    // deleted stay shown; deleting them is guarded by this stamp.
    struct ShownOrder
    {
        qint64 id = 0;
        QString stamp;
    };
    ShownOrder shownOrder;

    // The clock that stamps new orders; tests set their own time.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

signals:
    // Reprice every project line from the current catalogue prices.
    void repriceRequested();
    // Bring the main window to the front and make it active.
    void mainWindowRequested();
    // Start the main window's focus timer.
    void focusTimerRequested();
    // The project's lines went into an order: the selection window's list of
    // products added in this session is emptied.
    void projectStored();
    // The database's content was replaced by a restored copy and every open list
    // read again: what the windows show of the former content is to be dropped.
    void databaseReplaced();

private:
    MainData &m_data;
    Dialogs &m_dialogs;
    QString m_dataFolder;
    ProjectGrid *m_project = nullptr;
};
