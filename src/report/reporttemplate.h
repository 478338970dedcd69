#pragma once

#include "reportband.h"

#include <QList>
#include <QSizeF>

// The paper and its margins, in millimetres. Width and height are the sheet's as
// it lies in portrait; landscape turns it.
struct ReportPageSetup
{
    double paperWidth = 210;
    double paperHeight = 297;
    bool landscape = false;
    double marginLeft = 10;
    double marginTop = 10;
    double marginRight = 10;
    double marginBottom = 10;

    // The sheet as printed, orientation applied.
    QSizeF pageSize() const;
    // The printable width and height inside the margins.
    double contentWidth() const;
    double contentHeight() const;

    bool operator==(const ReportPageSetup &other) const = default;
};

// A document template: a page setup and bands. The designer edits it in place;
// reading and writing its file is TemplateFile's job.
struct ReportTemplate
{
    QString comment;  // the file's own note, kept when the template is saved again
    ReportPageSetup page;
    QList<ReportBand> bands;

    // The first band of a kind, or null.
    const ReportBand *firstBand(ReportBand::Kind kind) const;

    // The settings a new template starts with: A4 landscape, margins 10 mm, no bands.
    static ReportTemplate blank();

    bool operator==(const ReportTemplate &other) const = default;
};
