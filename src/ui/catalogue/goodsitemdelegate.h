#pragma once

#include <QFont>
#include <QStyledItemDelegate>

struct TSettings;

// Draws a goods row: the name in green on the left, the price with the currency on the right,
// on light yellow when selected and on the tooltip background otherwise.
class GoodsItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int ItemHeight = 25;

    explicit GoodsItemDelegate(const TSettings &settings, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The narrowest row that shows every price of the model whole; the names give way to them.
    int minimumWidth(const QStyleOptionViewItem &option, const QAbstractItemModel &model) const;
    // The narrowest row that shows every name and its price whole.
    int wholeWidth(const QStyleOptionViewItem &option, const QAbstractItemModel &model) const;
    // The rows' font: the view's own at 10 pt bold.
    static QFont RowFont(const QFont &viewFont);

private:
    static constexpr int Margin = 4;
    void LB_ZboziDrawItem(QPainter *painter, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const;
    QString priceText(const QModelIndex &index) const;

    const TSettings &m_settings;
};
