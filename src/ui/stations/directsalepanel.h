#pragma once

class QLabel;
class QWidget;

// The direct-sale panel below the goods list, as TPrimyProdej drives it: a raised frame with the
// account's caption and its price.
struct TDirectSalePanel
{
    QWidget *Panel;
    QLabel *Caption; // "Účet přímého prodeje"
    QLabel *Price;

    static TDirectSalePanel Build(QWidget *parent);
};
