#pragma once

#include <QPixmap>
#include <QStyledItemDelegate>

class TUserObject;

// Draws an account of the user list: its name in bold green, icon 0 (active) or 1 (inactive) on
// the left and icon 2 on the right while it has no password. Items carry their store index.
class TUsersListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int ItemHeight = 22;
    static constexpr int StoreIndexRole = Qt::UserRole;

    TUsersListDelegate(const TUserObject &users, QObject *parent);

    // The icons an item shows, left to right.
    QList<int> Icons(const QModelIndex &index) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const TUserObject &m_users;
    QList<QPixmap> IL_ListBox;
};
