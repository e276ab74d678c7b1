#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// One payment as the registration sees it: what the settlement hands over once its journals hold
// the bill. A refund is a sale of its own with a negative amount.
struct TEetSale
{
    QString poradCis;                     // the document number, unique for the till
    QDateTime datTrzby;                   // when the money was taken, local time
    qint64 celkTrzba = 0;                 // cents actually received
    std::optional<qint64> urcenoCerpZuct; // cents taken now for later use (credit, a voucher)
    std::optional<qint64> cerpZuct;       // cents of this sale paid from such earlier money
};
