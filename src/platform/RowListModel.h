#pragma once

#include <QAbstractListModel>
#include <QVariant>
#include <QVariantList>

// A list of records, one per row, each kept as a QVariant (a record gadget
// or a QJsonObject) and handed to the row delegate under RowRole.
class RowListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { RowRole = Qt::UserRole + 1 };

    explicit RowListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = RowRole) const override;

    const QVariantList &rows() const { return m_rows; }
    bool isEmpty() const { return m_rows.isEmpty(); }
    QVariant rowAt(int row) const { return m_rows.value(row); }
    template<typename T>
    T rowAs(int row) const
    {
        return m_rows.value(row).template value<T>();
    }

    void setRows(const QVariantList &rows);
    void appendRows(const QVariantList &rows);
    void replaceRow(int row, const QVariant &value);
    void removeRowAt(int row);
    void clear() { setRows({}); }

    template<typename T>
    static QVariantList wrap(const QList<T> &records)
    {
        QVariantList out;
        out.reserve(records.size());
        for (const T &record : records)
            out.append(QVariant::fromValue(record));
        return out;
    }

private:
    QVariantList m_rows;
};
