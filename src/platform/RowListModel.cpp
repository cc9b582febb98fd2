/*
 * Keeps one QVariant record per row and wraps each change in the matching model notification
 * (reset, insert, remove or dataChanged) so attached views stay in step. A row index out of range
 * is ignored.
 */
#include "platform/RowListModel.h"

RowListModel::RowListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int RowListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant RowListModel::data(const QModelIndex &index, int role) const
{
    // Only RowRole returns the record. Any other role, or an index past the end, gives an invalid
    // QVariant.
    if (!index.isValid() || index.row() >= m_rows.size() || role != RowRole)
        return {};
    return m_rows.at(index.row());
}

void RowListModel::setRows(const QVariantList &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void RowListModel::appendRows(const QVariantList &rows)
{
    if (rows.isEmpty())
        return;
    const int first = int(m_rows.size());
    // Example: with 3 rows, appending 2 inserts rows 3 to 4. An empty list returns early, so the
    // last row never falls below the first.
    beginInsertRows(QModelIndex(), first, first + int(rows.size()) - 1);
    m_rows.append(rows);
    endInsertRows();
}

void RowListModel::replaceRow(int row, const QVariant &value)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row] = value;
    const QModelIndex at = index(row);
    Q_EMIT dataChanged(at, at);
}

void RowListModel::removeRowAt(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}
