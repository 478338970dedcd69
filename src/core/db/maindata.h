#pragma once

#include "database.h"
#include "dberror.h"
#include "list.h"
#include "statementrunner.h"

#include <optional>

// The main window's connection, shared lists and statement runner. Every window
// that shows or changes these gets this object by reference.
class MainData
{
public:
    MainData();

    // The start-up sequence: open the connection, then the product, materials,
    // paints and orders lists in this order, stopping at the first failure.
    // Returns the failure's text, or an empty text when everything opened.
    // A damaged file (DbError::Kind::Damaged) is then open for reading only: every
    // change through the runner or the connection fails as damaged.
    QString openAtStartUp(const QString &path);
    // The failure of the last start-up, if any.
    const std::optional<DbError> &startUpFailure() const { return m_startUpFailure; }
    void closeConnection();

    // Reopens every open list over the connection, the main window's and those of
    // the other windows alike, after the database's content was replaced; each list
    // keeps its statement. The start-up lists that a failed start left closed are
    // opened too. The first list that fails raises DbError.
    void reopenOpenLists();

    Database db;
    List products;
    List materials;
    List paints;
    List orders;
    List orderLines;
    List lastLine;
    StatementRunner runner;

private:
    std::optional<DbError> m_startUpFailure;
};
