#pragma once

#include <QAbstractListModel>
#include <QList>

// A list model whose rows follow a list of records that carry an `id`. A new list is applied
// as the change it is at the ends: the rows whose ids stay in front and at the back are kept
// (and refreshed in place when their record changed), the rows between are removed and the
// new ones inserted. An append is thus one insertion, a deletion one removal, a reaction one
// changed row; the cost is linear in the rows.
template<typename T>
class RecordListModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    const QList<T> &items() const { return m_items; }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_items.size());
    }

    void setItems(const QList<T> &next)
    {
        const qsizetype oldSize = m_items.size();
        const qsizetype newSize = next.size();
        qsizetype front = 0;
        while (front < oldSize && front < newSize && m_items[front].id == next[front].id)
            ++front;
        qsizetype back = 0;
        while (back < oldSize - front && back < newSize - front
               && m_items[oldSize - 1 - back].id == next[newSize - 1 - back].id)
            ++back;

        if (oldSize - back > front) {
            beginRemoveRows({}, int(front), int(oldSize - back - 1));
            m_items.remove(front, oldSize - back - front);
            endRemoveRows();
        }
        if (newSize - back > front) {
            beginInsertRows({}, int(front), int(newSize - back - 1));
            m_items.insert(front, newSize - back - front, T());
            std::copy(next.begin() + front, next.begin() + (newSize - back),
                      m_items.begin() + front);
            endInsertRows();
        }
        refreshChanged(next, 0, front);
        refreshChanged(next, newSize - back, newSize);
    }

private:
    // Rows in [from, to) keep their id; tell the view about those whose record changed.
    void refreshChanged(const QList<T> &next, qsizetype from, qsizetype to)
    {
        qsizetype runStart = -1;
        for (qsizetype row = from; row <= to; ++row) {
            const bool changed = row < to && !(m_items[row] == next[row]);
            if (changed) {
                m_items[row] = next[row];
                if (runStart < 0)
                    runStart = row;
            } else if (runStart >= 0) {
                emit dataChanged(index(int(runStart)), index(int(row - 1)));
                runStart = -1;
            }
        }
    }

    QList<T> m_items;
};
