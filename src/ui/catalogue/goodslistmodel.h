#pragma once

#include <QAbstractListModel>

class GoodsCatalogue;

// The price list as the goods list shows it: one row per goods index, in catalogue order.
class GoodsListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role
    {
        PriceRole = Qt::UserRole
    };

    explicit GoodsListModel(const GoodsCatalogue &goods, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // The catalogue changed; the list shows it anew.
    void refresh();

private:
    const GoodsCatalogue &m_goods;
};
