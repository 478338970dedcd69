/*
 * Keeps the texts of a grid of project lines, one array of cells per line, and presents them to Qt
 * views as a table model. Column titles, fonts and backgrounds are cached per column when the
 * model is built. Every cell write goes through setText, which either signals the single cell at
 * once or, between beginUpdate and endUpdate, widens a dirty rectangle. The outermost endUpdate
 * then signals that rectangle once. Row count changes go through setLines and removeLine, which
 * wrap the vector resize in Qt's insert and remove notifications.
 */
#include "projectgridmodel.h"

#include "formparts.h"
#include "pricing/projectcolumns.h"
#include "projectgridcolumn.h"

#include <QColor>

// The model starts with one empty line; a background is stored only when valid, so an invalid one
// leaves a null QVariant and the view's default.
ProjectGridModel::ProjectGridModel(QObject *parent) : QAbstractTableModel(parent), m_rows(1)
{
    for (int column = 0; column < kColumns; ++column) {
        m_titles[column] = kProjectColumnTitles.value(column);
        m_fonts[column] = ProjectGridColumn::cellFont(column);
        const QColor background = ProjectGridColumn::cellBackground(column);
        if (background.isValid())
            m_backgrounds[column] = background;
    }
}

QVariant ProjectGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // Display and edit return the same text, so an editor opens with exactly what the cell
        // shows.
        return m_rows[index.row()][column];
    case Qt::FontRole:
        return m_fonts[column];
    case Qt::BackgroundRole:
        return m_backgrounds[column];
    case Qt::ForegroundRole:
        return column == ProjectColumn::ProductName ? QVariant(QColor(Qt::blue)) : QVariant();
    default:
        return {};
    }
}

QVariant ProjectGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and out-of-range sections get the base class defaults.
    if (orientation != Qt::Horizontal || !ProjectGridColumn::isValid(section))
        return QAbstractTableModel::headerData(section, orientation, role);
    const bool product = section == ProjectColumn::ProductName;
    switch (role) {
    case Qt::DisplayRole:
        return m_titles[section];
    case Qt::FontRole:
        return tahoma(13, product);
    case Qt::ForegroundRole:
        if (product)
            return QColor(Qt::black);
        // The ranges rely on the declaration order of ProjectColumn, from Quantity up to Area for
        // colour and up to Total for alignment.
        if (section >= ProjectColumn::Quantity && section <= ProjectColumn::Area)
            return QColor(Qt::blue);
        return {};
    case Qt::TextAlignmentRole:
        if (product || (section >= ProjectColumn::Quantity && section <= ProjectColumn::Total))
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        return int(Qt::AlignCenter);
    default:
        return {};
    }
}

Qt::ItemFlags ProjectGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!ProjectGridColumn::at(index.column()).readOnly)
        flags |= Qt::ItemIsEditable;
    return flags;
}

// Returns true for any edit, even one that leaves the text unchanged and so emits nothing.
bool ProjectGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    setText(index.row(), index.column(), value.toString());
    return true;
}

void ProjectGridModel::setText(int line, int column, const QString &text)
{
    QString &cell = m_rows[line][column];
    // An unchanged text neither marks the cell dirty nor signals.
    if (cell == text)
        return;
    cell = text;
    if (m_updateDepth > 0) {
        // For example, writes at (2,5) and then (4,1) leave rows 2 to 4 and columns 1 to 5 dirty,
        // unchanged cells inside included.
        m_dirtyTop = std::min(m_dirtyTop, line);
        m_dirtyBottom = std::max(m_dirtyBottom, line);
        m_dirtyLeft = std::min(m_dirtyLeft, column);
        m_dirtyRight = std::max(m_dirtyRight, column);
    } else {
        const QModelIndex changed = index(line, column);
        emit dataChanged(changed, changed);
    }
}

void ProjectGridModel::setTitle(int column, const QString &text)
{
    m_titles[column] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void ProjectGridModel::clearLine(int line)
{
    // Clearing goes through setText, so it joins a running batch and already empty cells signal
    // nothing.
    for (int column = 0; column < kColumns; ++column)
        setText(line, column, QString());
}

void ProjectGridModel::setLines(int count)
{
    const int now = lines();
    // For example, from 3 lines to 5, rows 3 and 4 are announced as inserted.
    if (count > now) {
        beginInsertRows({}, now, count - 1);
        m_rows.resize(count);
        endInsertRows();
    } else if (count < now) {
        beginRemoveRows({}, count, now - 1);
        m_rows.resize(count);
        endRemoveRows();
    }
}

void ProjectGridModel::removeLine(int line)
{
    beginRemoveRows({}, line, line);
    m_rows.erase(m_rows.begin() + line);
    endRemoveRows();
}

void ProjectGridModel::endUpdate()
{
    // An endUpdate without a matching beginUpdate is ignored; inner ones only decrement the depth.
    if (m_updateDepth == 0 || --m_updateDepth > 0)
        return;
    // Lines removed during the batch would leave the rectangle past the end, so its bottom is
    // clamped; with no writes, top INT_MAX exceeds bottom -1 and nothing is signalled.
    const int bottom = std::min(m_dirtyBottom, lines() - 1);
    if (m_dirtyTop <= bottom)
        emit dataChanged(index(m_dirtyTop, m_dirtyLeft), index(bottom, m_dirtyRight));
    // The sentinels are restored so the next batch starts with an empty rectangle.
    m_dirtyTop = m_dirtyLeft = INT_MAX;
    m_dirtyBottom = m_dirtyRight = -1;
}
