/*
 * A table model over an ImportPlan that it keeps by reference. m_fields maps model columns from
 * FirstField on to catalogue column indices with the id column left out, and m_shown maps view
 * rows to plan rows; setOnlyWork rebuilds m_shown inside a model reset. data takes each cell's
 * text and colours from its row's status, its list of changes and its errorColumn.
 */
#include "exchange/importplanmodel.h"

#include <QBrush>
#include <QColor>
#include <QFont>

namespace {

using Status = ImportRow::Status;

// Each tint has a light row shade and, for changed and faulty rows, a stronger shade for the cell
// concerned.
const QColor kNew(0xdf, 0xf3, 0xdf);
const QColor kChanged(0xfc, 0xf3, 0xcf);
const QColor kChangedCell(0xf6, 0xdc, 0x7a);
const QColor kError(0xf9, 0xdd, 0xdd);
const QColor kErrorCell(0xee, 0xa5, 0xa5);
const QColor kUnchangedText(0x70, 0x70, 0x70);

// Linear search for a catalogue column's change in the row; nullptr means the cell is unchanged.
// The pointer refers into row.changes.
const ImportRow::Change *changeOf(const ImportRow &row, int field)
{
    for (const ImportRow::Change &change : row.changes) {
        if (change.column == field)
            return &change;
    }
    return nullptr;
}

}  // namespace

ImportPlanModel::ImportPlanModel(const ImportPlan &plan, QObject *parent) : QAbstractTableModel(parent), m_plan(plan)
{
    // For catalogue columns [id, name, sign], m_fields becomes [1, 2], so model column 3 shows
    // catalogue column 1.
    const QList<CatalogueColumn> &columns = catalogueColumns(plan.catalogue);
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).kind() != CatalogueColumn::Kind::Id)
            m_fields.append(i);
    }
    // Starts with every plan row shown.
    setOnlyWork(false);
}

void ImportPlanModel::setOnlyWork(bool only)
{
    beginResetModel();
    m_shown.clear();
    for (int i = 0; i < m_plan.rows.size(); ++i) {
        // With only set, every row that is not Unchanged stays, error rows included.
        if (!only || m_plan.rows.at(i).status != Status::Unchanged)
            m_shown.append(i);
    }
    endResetModel();
}

int ImportPlanModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

int ImportPlanModel::columnCount(const QModelIndex &parent) const
{
    // Three fixed columns plus one for each field: two fields give 5 columns.
    return parent.isValid() ? 0 : FirstField + int(m_fields.size());
}

int ImportPlanModel::fieldOf(int column) const
{
    const int i = column - FirstField;
    // Column 2 (Error) gives i = -1 and so -1; a column past the fields gives -1 too.
    return i >= 0 && i < m_fields.size() ? m_fields.at(i) : -1;
}

QString ImportPlanModel::cellText(const ImportRow &row, int field) const
{
    if (const ImportRow::Change *change = changeOf(row, field))
        return change->before + QStringLiteral(" → ") + change->after;
    return row.values.value(field);
}

QVariant ImportPlanModel::data(const QModelIndex &index, int role) const
{
    // Guards against an index past the shown rows, possible while a view still holds a stale
    // index.
    if (!index.isValid() || index.row() >= m_shown.size())
        return {};
    const ImportRow &row = planRow(index.row());
    const int column = index.column();
    const int field = fieldOf(column);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // Tooltips repeat the display text, so values elided by a narrow column can still be read.
        if (column == RowNumber)
            return row.fileRow;
        if (column == Status)
            return importStatusText(row.status);
        if (field >= 0)
            return cellText(row, field);
        // The only column left here is Error, so the row's error text.
        return row.error;
    case Qt::BackgroundRole:
        switch (row.status) {
        case Status::New:
            return QBrush(kNew);
        case Status::Changed:
            // In a changed row, changed cells get the strong tint and the others the light one.
            return QBrush(field >= 0 && changeOf(row, field) ? kChangedCell : kChanged);
        case Status::Error:
            // In an error row, the Error column and the catalogue column named by errorColumn get
            // the strong tint.
            return QBrush(column == Error || (field >= 0 && field == row.errorColumn) ? kErrorCell : kError);
        case Status::Unchanged:
            break;
        }
        return {};
    case Qt::ForegroundRole:
        // Unchanged rows get grey text and no background.
        return row.status == Status::Unchanged ? QVariant(QBrush(kUnchangedText)) : QVariant();
    case Qt::TextAlignmentRole:
        return column == RowNumber ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    default:
        return {};
    }
}

QVariant ImportPlanModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and roles other than display fall to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == RowNumber)
        return QStringLiteral("Строка");
    if (section == Status)
        return QStringLiteral("Что будет");
    if (section == Error)
        return QStringLiteral("Ошибка");
    if (const int field = fieldOf(section); field >= 0)
        return catalogueColumns(m_plan.catalogue).at(field).title;
    return {};
}
