/*
 * Serves the catalogue's names and prices as a flat Qt list that keeps no copy of them, so refresh
 * must be called after each change of the catalogue.
 */
#include "ui/catalogue/goodslistmodel.h"

#include "core/catalogue/goodscatalogue.h"

GoodsListModel::GoodsListModel(const GoodsCatalogue &goods, QObject *parent)
    : QAbstractListModel(parent), m_goods(goods)
{}

int GoodsListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_goods.GoodsCount();
}

QVariant GoodsListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_goods.GoodsCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_goods.ItemName(index.row());
    case PriceRole:
        return m_goods.ItemPrice(index.row());
    default:
        return {};
    }
}

void GoodsListModel::refresh()
{
    // The reset makes views drop their selection and current item as well.
    beginResetModel();
    endResetModel();
}
