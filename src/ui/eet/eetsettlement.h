#pragma once

#include "core/eet/eetsale.h"

#include <QString>

#include <functional>

class QWidget;

// What a settlement does with EET once its journals hold the bill: hands the sale to the desk's
// registration and waits for the answer through `show` and `done` (TEetSettlementWait, owned by
// `dialog`). False when nothing is waited for (EET off, or the sale could not be registered, which
// is told in a box over `dialog`); the caller then goes on at once.
bool StartEetSettlement(QWidget *dialog, const TEetSale &sale,
                        const std::function<void(const QString &)> &show,
                        const std::function<void()> &done);
