#include "ui/users/userslistdelegate.h"

#include "core/users/userobject.h"

#include <QPainter>
#include <QPixmap>

namespace {

const QColor SelectedYellow(255, 255, 128);
const QColor Green(0, 128, 0);

} // namespace

TUsersListDelegate::TUsersListDelegate(const TUserObject &users, QObject *parent)
    : QStyledItemDelegate(parent),
      m_users(users), IL_ListBox{QPixmap(QStringLiteral(":/pictures/user_active.png")),
                                 QPixmap(QStringLiteral(":/pictures/user_inactive.png")),
                                 QPixmap(QStringLiteral(":/pictures/user_nopassword.png"))}
{}

QList<int> TUsersListDelegate::Icons(const QModelIndex &index) const
{
    const int user = index.data(StoreIndexRole).toInt();
    if (user < 0 || user >= m_users.Count())
        return {};
    QList<int> icons{m_users.GetUser(user).Enabled != 0 ? 0 : 1};
    if (m_users.HasNoPassword(user))
        icons << 2;
    return icons;
}

void TUsersListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const QRect rect = option.rect;
    painter->save();
    painter->fillRect(rect, option.state & QStyle::State_Selected
                                ? SelectedYellow
                                : option.palette.color(QPalette::ToolTipBase));
    QFont bold = option.font;
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(Green);
    const QRect text(rect.left() + 20, rect.top() + 5, rect.width() - 24, rect.height() - 5);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());

    const QList<int> icons = Icons(index);
    if (!icons.isEmpty())
        painter->drawPixmap(rect.left(), rect.top() + 3, IL_ListBox.at(icons.first()));
    if (icons.contains(2))
        painter->drawPixmap(rect.right() + 1 - 20, rect.top() + 2, IL_ListBox.at(2));
    painter->restore();
}

QSize TUsersListDelegate::sizeHint(const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    return {QStyledItemDelegate::sizeHint(option, index).width(), ItemHeight};
}
