/*
 * Runs a catalogue window's commands as its Kind descriptor directs. The descriptor's fields
 * become widgets in m_edits in the same order, so a field's index in Kind::fields is also its
 * widget's index, and texts() reads the widgets back keyed by column. Commands pick the shared or
 * the own list through list(), write through the main data's runner, then reopen the lists the
 * descriptor names and put their cursors back. A DbError is caught and shown through the context's
 * dialogs instead of reaching the window.
 */
#include "catalogues/catalogueeditor.h"

#include "main/appcontext.h"
#include "catalogues/cataloguelayout.h"
#include "catalogues/cataloguemenu.h"
#include "catalogues/cataloguemessages.h"
#include "db/dberror.h"
#include "db/list.h"
#include "db/maindata.h"
#include "db/names.h"
#include "main/dberrorreport.h"
#include "main/dialogs.h"
#include "text/numbers.h"
#include "pricing/productdefaults.h"
#include "widgets/keyfilter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QWidget>

using namespace catalogue_layout;
using namespace catalogue_messages;

CatalogueEditor::CatalogueEditor(AppContext &context, const Kind &kind, List *ownList)
    : m_context(context), m_kind(kind), m_own(ownList)
{}

// Each entry takes the catalogue table's field for its role and the object name in its slot, so
// slot 0 is the name and slot 5 the comment; no Choice field is made and items stay empty.
QList<CatalogueEditor::Field> CatalogueEditor::pricedItemFields(Catalogue catalogue,
                                                                const std::array<const char *, 6> &objectNames,
                                                                int nameStretch)
{
    using Role = CatalogueColumn::Role;
    const CatalogueTable &table = catalogueTable(catalogue);
    const auto field = [&](Role role, size_t at, const QString &label, Field::Editor editor, int stretch) {
        return Field{table.field(role), objectNames.at(at), label, editor, stretch, {}};
    };
    return {field(Role::Name, 0, QStringLiteral("Наименование"), Field::Editor::Text, nameStretch),
            field(Role::Sign, 1, QStringLiteral("Обозначение"), Field::Editor::Text, 2),
            field(Role::PricePerPiece, 2, QStringLiteral("Расценка за шт."), Field::Editor::Price, 1),
            field(Role::PricePerSquareMetre, 3, QStringLiteral("Расценка за м2"), Field::Editor::Price, 1),
            field(Role::PricePerRunningMetre, 4, QStringLiteral("Расценка за м."), Field::Editor::Price, 1),
            field(Role::Comment, 5, QStringLiteral("Примечания"), Field::Editor::Text, 3)};
}

// Own is honoured only when the window has its own list; otherwise both roles give the main data's
// list. Paints breaks out of the switch to the final return.
List &CatalogueEditor::list(ListRole role) const
{
    if (role == ListRole::Own && m_own)
        return *m_own;
    MainData &data = m_context.data();
    switch (m_kind.catalogue) {
    case Catalogue::Products:
        return data.products;
    case Catalogue::Materials:
        return data.materials;
    case Catalogue::Paints:
        break;
    }
    return data.paints;
}

List &CatalogueEditor::workingList() const
{
    return list(m_own ? ListRole::Own : ListRole::Shared);
}

// A title click is remembered either in the main window's search state or in this editor's own, as
// the descriptor says; the catalogue's filter fields are skipped by the type-ahead search.
void CatalogueEditor::setUpGrid(DataGrid *grid)
{
    setColumns(grid, catalogueGridColumns(m_kind.catalogue, m_kind.columnWidths));
    grid->setList(&workingList());
    if (m_kind.frozenColumns > 0)
        grid->setFrozenColumns(m_kind.frozenColumns);
    grid->setEditable(m_kind.editableGrid);
    DataGrid::Behaviour behaviour;
    behaviour.search = &m_search;
    behaviour.sortRemembers = m_kind.sortSetsMainSearch ? &m_context.mainSearch : &m_search;
    behaviour.searchColumn = m_kind.searchColumn;
    behaviour.afterEsc = DataGrid::AfterEsc::SearchEmpty;
    behaviour.ignoredSearchFields = catalogueTable(m_kind.catalogue).filterFields();
    grid->setBehaviour(behaviour);
}

// Lists to reopen are resolved through list(), so Own here means the shared list for a window
// without one.
CatalogueMenu *CatalogueEditor::addMenu(QWidget *parent)
{
    auto *menu =
        new CatalogueMenu(m_context.dialogs(), m_context.data().runner, m_kind.catalogue, workingList(), parent);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    QList<List *> reopened;
    for (ListRole role : m_kind.afterMenuDelete)
        reopened.append(&list(role));
    menu->setReopenedAfterDelete(reopened);
    return menu;
}

// Each field goes in the grid column equal to its index, and its widget is appended to m_edits in
// that order, which fieldIndex and texts() rely on.
void CatalogueEditor::addFields(QGridLayout *grid)
{
    for (int column = 0; column < m_kind.fields.size(); ++column) {
        const Field &field = m_kind.fields.at(column);
        if (field.editor == Field::Editor::Choice) {
            m_edits.append(addChoice(grid, column, field.objectName, field.label, field.items));
        } else {
            const bool price = field.editor == Field::Editor::Price;
            QLineEdit *edit =
                addField(grid, column, field.objectName, field.label, price ? QStringLiteral("0") : QString());
            if (price)
                KeyFilter::install(edit, &filterDecimalKey);
            m_edits.append(edit);
        }
        grid->setColumnStretch(column, field.stretch);
    }
}

int CatalogueEditor::fieldIndex(const QString &column) const
{
    for (int i = 0; i < m_kind.fields.size(); ++i) {
        if (m_kind.fields.at(i).column == column)
            return i;
    }
    return -1;
}

QLineEdit *CatalogueEditor::lineEdit(const QString &column) const
{
    // An unknown column gives -1, m_edits.value(-1) gives null, and qobject_cast of null is null,
    // so this returns null, as it does for a widget of the other kind.
    return qobject_cast<QLineEdit *>(m_edits.value(fieldIndex(column)));
}

QComboBox *CatalogueEditor::comboBox(const QString &column) const
{
    return qobject_cast<QComboBox *>(m_edits.value(fieldIndex(column)));
}

void CatalogueEditor::showWindow(QWidget *window, DataGrid *grid)
{
    if (m_own) {
        showWithOwnList(window, *m_own, grid, m_context.dialogs());
        return;
    }
    window->show();
    window->raise();
    window->activateWindow();
}

// Any widget that is not a combo box is read as a line edit.
CatalogueTexts CatalogueEditor::texts() const
{
    CatalogueTexts texts;
    for (int i = 0; i < m_kind.fields.size(); ++i) {
        QWidget *edit = m_edits.at(i);
        if (auto *combo = qobject_cast<QComboBox *>(edit))
            texts.insert(m_kind.fields.at(i).column, combo->currentText());
        else
            texts.insert(m_kind.fields.at(i).column, static_cast<QLineEdit *>(edit)->text());
    }
    return texts;
}

// The first field's column is the name column. With fromLast, the cursor goes to the last record
// before the prefix search, so a name not found leaves it there; without addFindsName, the lists
// are only reopened.
void CatalogueEditor::insertClick()
{
    const CatalogueTexts typed = texts();
    const QString &nameColumn = m_kind.fields.first().column;
    try {
        addCatalogueRecord(m_context.data().runner, m_kind.catalogue, typed);
        const QString name = trim32(typed.value(nameColumn));
        for (const Reopen &step : m_kind.afterAdd) {
            List &reopened = list(step.list);
            reopened.reopen();
            if (step.fromLast)
                reopened.last();
            if (m_kind.addFindsName)
                reopened.locate(nameColumn, name, List::Match::Prefix);
        }
    } catch (const DbError &error) {
        showDbError(m_context.dialogs(), error);
    }
}

// The update is built before the current record is checked, so an unchanged form reports
// kNoChangeData even with no current record. A declined change reopens the lists only with
// changeDeclinedReopens; each list is then located on the record's id exactly.
void CatalogueEditor::editClick()
{
    Dialogs &dialogs = m_context.dialogs();
    List &working = workingList();
    const bool current = working.hasCurrent();
    const qint64 id = working.integer(schema::id);
    const RecordUpdate update = catalogueUpdate(m_kind.catalogue, id, texts());
    if (update.isEmpty()) {
        dialogs.message(kNoChangeData);
        return;
    }
    if (!current) {
        dialogs.message(kNoRecord);
        return;
    }
    const QString idText = QString::number(id);
    try {
        if (dialogs.question(kChangeCaption, kChangeQuestion)) {
            update.run(m_context.data().runner);
        } else {
            dialogs.message(kChangeCancelled);
            if (!m_kind.changeDeclinedReopens)
                return;
        }
        for (const Reopen &step : m_kind.afterChange) {
            List &reopened = list(step.list);
            reopened.reopen();
            if (step.fromLast)
                reopened.last();
            reopened.locate(schema::id, idText, List::Match::Exact);
        }
    } catch (const DbError &error) {
        showDbError(dialogs, error);
    }
}

void CatalogueEditor::viewClick()
{
    const List &working = workingList();
    if (!working.hasCurrent()) {
        m_context.dialogs().message(kNoRecord);
        return;
    }
    viewRecord(working);
}

// A combo box gets the index defaultItemIndex picks for the stored text, and its edit text is set
// to that item's text, replacing what was typed.
void CatalogueEditor::viewRecord(const List &list)
{
    for (int i = 0; i < m_kind.fields.size(); ++i) {
        const Field &field = m_kind.fields.at(i);
        const QString stored = list.text(field.column);
        if (auto *combo = qobject_cast<QComboBox *>(m_edits.at(i))) {
            const int item = defaultItemIndex(field.items, stored);
            combo->setCurrentIndex(item);
            combo->setEditText(combo->itemText(item));
        } else {
            static_cast<QLineEdit *>(m_edits.at(i))->setText(trim32(stored));
        }
    }
}

// The id is read from the edited row before the write and is used to find the record again after
// the reopen. A CellEditError is shown as a plain message; other database errors go to the error
// report.
void CatalogueEditor::cellEdited(int row, const QString &field, const QString &text)
{
    List &working = workingList();
    try {
        const QString idText = working.text(row, schema::id);
        updateCatalogueCell(m_context.data().runner, m_kind.catalogue, idText.toLongLong(), field, text);
        working.reopen();
        working.locate(schema::id, idText, List::Match::Exact);
    } catch (const CellEditError &refused) {
        m_context.dialogs().message(refused.message());
    } catch (const DbError &error) {
        showDbError(m_context.dialogs(), error);
    }
}

// The modifiers must equal ControlModifier exactly, so Ctrl+Shift+Delete does nothing.
void CatalogueEditor::gridKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Delete && modifiers == Qt::ControlModifier)
        deleteFromGrid(m_context.dialogs(), m_context.data().runner, m_kind.catalogue, workingList());
}
