#pragma once

#include <QString>
#include <QStringList>

class DataGrid;

// The search state of a family of grids: the characters typed so far and the
// remembered column (a field name). Grids of one family share one object.
struct SearchFamily
{
    QString text;
    QString column;
};

// A grid's type-ahead search: each typed character joins its family's search
// text, and the grid's list moves to the first record whose value in the
// search column begins with that text. It also holds which family a title
// click's sort remembers its column in.
class TypeAheadSearch
{
public:
    enum class SearchColumn {
        Remembered,         // the search family's remembered column
        Current,            // the current column
        CurrentRemembered,  // the current column, which also becomes the search family's remembered one
    };
    enum class AfterEsc {
        SearchEmpty,
        Stop
    };
    struct Behaviour
    {
        SearchFamily *search = nullptr;         // null: no type-ahead search
        SearchFamily *sortRemembers = nullptr;  // null: no title-click sorting
        SearchColumn searchColumn = SearchColumn::Current;
        AfterEsc afterEsc = AfterEsc::SearchEmpty;
        QStringList ignoredSearchFields;  // keys typed in these columns are ignored
    };

    void setBehaviour(const Behaviour &behaviour) { m_behaviour = behaviour; }
    const Behaviour &behaviour() const { return m_behaviour; }

    // Types one character in the grid; Esc empties the search text.
    void type(DataGrid &grid, QChar c);
    // A sort by the field becomes the sort family's remembered column.
    void rememberSort(const QString &field);

private:
    Behaviour m_behaviour;
};
