#pragma once

#include "projectgrid.h"

#include <QColor>
#include <QFont>
#include <QStringList>

// What the project grid knows of one of its 19 columns: width in pixels, whether
// the user may type into the cells, the cell kind, the items of a combo cell and
// how the cells look. The titles are kProjectColumnTitles.
struct ProjectGridColumn
{
    int width;
    bool readOnly;
    ProjectGrid::CellKind kind;
    QStringList items;

    static bool isValid(int column);
    // The column's description; column must be valid.
    static const ProjectGridColumn &at(int column);

    static QFont cellFont(int column);
    // Invalid for the columns on the plain base colour.
    static QColor cellBackground(int column);
};
