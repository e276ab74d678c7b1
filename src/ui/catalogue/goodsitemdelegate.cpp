/*
 * Paints the rows of the goods list and works out how wide they must be. Painting and both width
 * calculations use the same bold font, margins and gap between name and price, so a change to one
 * of these has to be made in all of them. The settings are held by reference: a changed currency
 * shows at the next paint, but a width the list has cached stays until its pricesChanged() is
 * called.
 */
#include "ui/catalogue/goodsitemdelegate.h"

#include "core/settings/settings.h"
#include "platform/core/regionalsettings.h"
#include "ui/catalogue/goodslistmodel.h"

#include <QPainter>

#include <algorithm>

GoodsItemDelegate::GoodsItemDelegate(const TSettings &settings, QObject *parent)
    : QStyledItemDelegate(parent), m_settings(settings)
{}

QFont GoodsItemDelegate::RowFont(const QFont &viewFont)
{
    QFont font = viewFont;
    font.setPointSize(10);
    font.setBold(true);
    return font;
}

QString GoodsItemDelegate::priceText(const QModelIndex &index) const
{
    return FormatMoney(index.data(GoodsListModel::PriceRole).toDouble(), m_settings.Mena);
}

void GoodsItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    LB_ZboziDrawItem(painter, option, index);
}

void GoodsItemDelegate::LB_ZboziDrawItem(QPainter *painter, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    // The view paints its rows with one painter, so the font and pen set here must not leak into
    // the next row.
    painter->save();
    painter->fillRect(option.rect, selected ? QColor(255, 255, 128)
                                            : option.palette.color(QPalette::ToolTipBase));
    const QFont font = RowFont(option.font);
    painter->setFont(font);

    const QRect text = option.rect.adjusted(Margin, Margin, -Margin, -Margin);
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine;
    const QString price = priceText(index);
    // A long name gives way to the price instead of running under it.
    const QFontMetrics metrics(font);
    // In a row 200 pixels wide the text has 192; a price of 60 and a gap of 7 leave 125 for the
    // name. In a row too narrow for that the result is negative and is clamped to 0 below.
    const int nameWidth =
        text.width() - metrics.horizontalAdvance(price) - metrics.averageCharWidth();
    painter->setPen(QColor(0, 128, 0));
    painter->drawText(text, flags | Qt::AlignLeft,
                      metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                         std::max(nameWidth, 0)));
    // The text colour that belongs to the background: black on the fixed yellow.
    painter->setPen(selected ? QColor(Qt::black) : option.palette.color(QPalette::ToolTipText));
    painter->drawText(text, flags | Qt::AlignRight, price);
    painter->restore();
}

QSize GoodsItemDelegate::sizeHint(const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    return {QStyledItemDelegate::sizeHint(option, index).width(), ItemHeight};
}

int GoodsItemDelegate::minimumWidth(const QStyleOptionViewItem &option,
                                    const QAbstractItemModel &model) const
{
    // Prices are measured by their shape, every digit made the font's widest: no price needs more
    // room than its shape. A shape only grows with the price's size, so the dearest price and the
    // lowest one below zero give the widest two; a thousand prices are not formatted for it.
    const int rows = model.rowCount();
    // Both start at zero, so for prices 25 and 140 the pair measured is 140 and 0, and with -5
    // added it is 140 and -5.
    double highest = 0;
    double lowest = 0;
    for (int row = 0; row < rows; ++row) {
        const double price = model.index(row, 0).data(GoodsListModel::PriceRole).toDouble();
        highest = std::max(highest, price);
        lowest = std::min(lowest, price);
    }
    const QFontMetrics metrics(RowFont(option.font));
    // The same gap and margins that painting subtracts; at exactly the minimum width the name
    // beside the widest price shape has no room left.
    const int room = metrics.averageCharWidth() + 2 * Margin;
    if (rows == 0)
        return room;
    // If 4 were the widest digit, 140 would be measured as 444. Characters other than digits keep
    // their own width.
    QChar widestDigit = u'0';
    for (char16_t digit = u'1'; digit <= u'9'; ++digit)
        if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widestDigit))
            widestDigit = QChar(digit);
    int widest = 0;
    for (const double price : {highest, lowest}) {
        QString shape = FormatMoney(price, m_settings.Mena);
        for (QChar &character : shape)
            if (character >= u'0' && character <= u'9')
                character = widestDigit;
        widest = std::max(widest, metrics.horizontalAdvance(shape));
    }
    return widest + room;
}

// Name and price are added row by row, as the longest name need not stand beside the longest
// price: 80 + 60 needs more than 100 + 30. Unlike the minimum, this formats every price and
// measures its real digits.
int GoodsItemDelegate::wholeWidth(const QStyleOptionViewItem &option,
                                  const QAbstractItemModel &model) const
{
    const QFontMetrics metrics(RowFont(option.font));
    int widest = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        widest =
            std::max(widest, metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) +
                                 metrics.horizontalAdvance(priceText(index)));
    }
    return widest + metrics.averageCharWidth() + 2 * Margin;
}
