#include "typeaheadsearch.h"

#include "datagrid.h"
#include "db/list.h"

namespace {

constexpr char16_t kEsc = 27;

bool isIdField(const QString &field)
{
    return field.compare(QStringLiteral("id"), Qt::CaseInsensitive) == 0;
}

// The first record, in the list's order, whose value begins with the text
// (case-sensitive); for the key the record whose id is the text read as a number.
void locateText(List &list, const QString &field, const QString &text)
{
    if (!isIdField(field) || text.isEmpty()) {
        list.locate(field, text, List::Match::Prefix);
        return;
    }
    bool number = false;
    const qlonglong id = text.toLongLong(&number);
    if (!number)
        return;
    const int column = list.fieldIndex(field);
    const ListModel *records = list.model();
    list.locateIf([&](int row) {
        const QVariant &value = records->value(row, column);
        return !value.isNull() && value.toLongLong() == id;
    });
}

}  // namespace

void TypeAheadSearch::type(DataGrid &grid, QChar c)
{
    SearchFamily *family = m_behaviour.search;
    List *list = grid.list();
    if (!family || !list)
        return;
    QString field = m_behaviour.searchColumn == SearchColumn::Remembered ? family->column : grid.currentField();
    for (const QString &ignored : std::as_const(m_behaviour.ignoredSearchFields)) {
        if (!field.isEmpty() && ignored.compare(field, Qt::CaseInsensitive) == 0)
            return;
    }
    if (m_behaviour.searchColumn == SearchColumn::CurrentRemembered && !field.isEmpty())
        family->column = field;

    family->text.append(c);
    if (c == QChar(kEsc)) {
        family->text.clear();
        if (m_behaviour.afterEsc == AfterEsc::Stop)
            return;
    }
    if (!list->isOpen())
        return;
    // The remembered column may be empty, or a field of another family's list.
    if (field.isEmpty() || list->fieldIndex(field) < 0)
        field = grid.firstDataField();
    if (!field.isEmpty())
        locateText(*list, field, family->text);
}

void TypeAheadSearch::rememberSort(const QString &field)
{
    if (m_behaviour.sortRemembers)
        m_behaviour.sortRemembers->column = field;
}
