#pragma once

#include "catalogues/catalogues.h"

#include <QString>
#include <QVariantList>

class List;
class ProjectTable;

// The database work of the material and paint pickers of the project table: which
// catalogue records a picker offers for a line, and what a choice writes into it.

// The field of a product type that holds its filter list of materials or of paints.
QString filterListField(FilterKind kind);

// A picker's statement and its bound values.
struct PickerQuery
{
    QString sql;
    QVariantList values;
};

// The whole catalogue for a blank filter list, otherwise the records whose ids the
// list names, in the database's own order. IdListError for a list that is not
// comma-separated whole numbers.
PickerQuery pickerQuery(FilterKind kind, const QString &filterList);

// Finds a line's product type: the product list's cursor moves to the first record
// whose name begins with the text (case-sensitive), and stays where it was when none
// does. Gives the filter list of the record then current, trimmed.
QString lineFilterList(List &products, const QString &productText, FilterKind kind);

// Gives the picker's own list the query of the filter list and reopens it on its first
// record. A list that is not ids raises IdListError before the picker's list is
// touched; DbError when the list cannot be opened.
void filterPickerList(List &list, FilterKind kind, const QString &filterList);

// A chosen material: a plywood's thickness into the line's thickness cell, the name
// into its material cell. The other cells wait for the recalculation.
void assignMaterial(ProjectTable &table, int row, const QString &materialName);
// A chosen paint: the name into the line's paint cell.
void assignPaint(ProjectTable &table, int row, const QString &paintName);
