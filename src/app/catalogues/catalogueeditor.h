#pragma once

#include "catalogues/catalogues.h"
#include "widgets/datagrid.h"

#include <QList>
#include <array>
#include <QString>
#include <QStringList>

class AppContext;
class CatalogueMenu;
class List;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QWidget;

// The commands the three catalogue windows share, run for one catalogue as its
// descriptor says: Add and Change from the edit fields, View of a record in them,
// the window's own pop-up menu, and the editable grid's in-place edits and Ctrl+Del.
// The window builds its frame and keeps its handlers, which delegate here.
class CatalogueEditor
{
public:
    // The main window's list of the catalogue, or the window's own list of it.
    enum class ListRole {
        Shared,
        Own
    };

    // A list reopened after a command. fromLast: its cursor goes to the last record
    // before the record is looked for, so that a record not found leaves it there
    // rather than on the first.
    struct Reopen
    {
        ListRole list;
        bool fromLast;
    };

    // An edit field and the column it shows and writes, under its label.
    struct Field
    {
        enum class Editor {
            Text,
            Price,  // starts as "0" and takes the decimal key filter
            Choice  // a combo box of the items that also takes typed text
        };
        QString column;
        const char *objectName;
        QString label;
        Editor editor;
        int stretch;
        QStringList items;
    };

    struct Kind
    {
        Catalogue catalogue;
        // The grid: the catalogue's columns under their titles at these widths, those
        // that stay in place while it scrolls sideways, whether its cells are edited
        // in place (and Ctrl+Del deletes), the column its type-ahead search uses (keys
        // typed in a filter list are ignored), and whether a title click remembers
        // its column in the main window's search state rather than the window's own.
        QList<int> columnWidths;
        int frozenColumns;
        bool editableGrid;
        DataGrid::SearchColumn searchColumn;
        bool sortSetsMainSearch;
        // The edit fields left to right, the name first.
        QList<Field> fields;
        // The lists reopened after Add, in this order; with addFindsName each cursor
        // then goes to the first record whose name begins with the added name.
        QList<Reopen> afterAdd;
        bool addFindsName;
        // The lists reopened after Change, each cursor then on the changed record;
        // with changeDeclinedReopens this happens also when the change is declined.
        QList<Reopen> afterChange;
        bool changeDeclinedReopens;
        // The lists the own pop-up menu's delete reopens, in this order.
        QList<ListRole> afterMenuDelete;
    };

    // The edit fields of a material or a paint, labelled alike in both windows: the
    // name, the sign, the prices per piece, per square metre and per running metre
    // and the comment, under these object names; the name's field takes nameStretch.
    static QList<Field> pricedItemFields(Catalogue catalogue, const std::array<const char *, 6> &objectNames,
                                         int nameStretch);

    // ownList is null for a window that works on the main window's list itself.
    CatalogueEditor(AppContext &context, const Kind &kind, List *ownList);

    List &list(ListRole role) const;
    // The list the window's grid and navigator show and its commands act on.
    List &workingList() const;

    // Gives the grid its columns, list and behaviour.
    void setUpGrid(DataGrid *grid);
    // The window's own pop-up menu over its working list.
    CatalogueMenu *addMenu(QWidget *parent);
    // The edit fields, each under its label, in a row of the grid.
    void addFields(QGridLayout *grid);
    QLineEdit *lineEdit(const QString &column) const;
    QComboBox *comboBox(const QString &column) const;

    // Shows the window; one with its own list opens it, fits the grid's widths and
    // enables the grid first.
    void showWindow(QWidget *window, DataGrid *grid);

    void insertClick();
    void editClick();
    // View of the working list's current record.
    void viewClick();
    // The edit fields get the trimmed texts of the list's current record; a box gets
    // the item its text names (the empty first item when none does).
    void viewRecord(const List &list);
    void cellEdited(int row, const QString &field, const QString &text);
    void gridKeyDown(int key, Qt::KeyboardModifiers modifiers);

private:
    CatalogueTexts texts() const;
    int fieldIndex(const QString &column) const;

    AppContext &m_context;
    Kind m_kind;
    List *m_own;
    QList<QWidget *> m_edits;
    SearchFamily m_search;
};
