#pragma once

#include "reportobject.h"

#include <QList>
#include <QString>

// A horizontal strip of the page holding objects.
//
// Kinds and where they print:
// - Title: once, at the top of the first page.
// - PageHeader: at the top of every page (on the first page below the title).
// - Data: with `dataSet` naming a data set the document is given, once per record
//   of that set, in the set's order; with a name the document is not given, not at
//   all; with no name, once. Data bands print in the order of the template.
// - PageFooter: at the bottom of every page; its height is kept free on every page.
struct ReportBand
{
    enum class Kind {
        Title,
        PageHeader,
        Data,
        PageFooter
    };

    Kind kind = Kind::Data;
    QString name;
    double height = 10;  // mm
    QString dataSet;     // Data bands only
    QList<ReportObject> objects;

    bool operator==(const ReportBand &other) const = default;
};
