#pragma once

#include "database.h"
#include "list.h"
#include "statementrunner.h"

// The main window's connection, shared lists and statement runner. Every window
// that shows or changes these gets this object by reference.
class MainData
{
public:
    MainData();

    // The start-up sequence: open the connection, then the product, materials,
    // paints and orders lists in this order, stopping at the first failure.
    // Returns the failure's text, or an empty text when everything opened.
    QString openAtStartUp(const QString &path);
    void closeConnection();

    // Reopens every open list over the connection, the main window's and those of
    // the other windows alike, after the database's content was replaced; each list
    // keeps its statement. The first list that fails raises DbError.
    void reopenOpenLists();

    Database db;
    List ZQ_type_products;
    List ZQ_type_materials;
    List ZQ_type_paints;
    List ZQ_order;
    List ZQ_nomenkl;
    List ZQ_count_nom;
    StatementRunner ZQ_exe;
};
