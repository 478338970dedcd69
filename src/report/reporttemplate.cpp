#include "reporttemplate.h"

// Landscape swaps the two portrait lengths; for example, 210×297 becomes 297×210.
QSizeF ReportPageSetup::pageSize() const
{
    return landscape ? QSizeF(paperHeight, paperWidth) : QSizeF(paperWidth, paperHeight);
}

double ReportPageSetup::contentWidth() const
{
    return pageSize().width() - marginLeft - marginRight;
}

double ReportPageSetup::contentHeight() const
{
    return pageSize().height() - marginTop - marginBottom;
}

const ReportBand *ReportTemplate::firstBand(ReportBand::Kind kind) const
{
    for (const ReportBand &band : bands) {
        if (band.kind == kind)
            return &band;
    }
    return nullptr;
}

// Only the orientation differs from a default-constructed template; the paper, margins and empty
// band list are the field defaults.
ReportTemplate ReportTemplate::blank()
{
    ReportTemplate t;
    t.page.landscape = true;
    return t;
}
