#pragma once

#include "core/eet/eetsale.h"
#include "core/eet/eetsettings.h"

#include <QByteArray>
#include <QString>

// The `Data` element of a sale in the namespace of its `Trzba`, as bytes that every attempt of
// the sale sends unchanged. `error` says which value has no form the service takes.
struct TEetDataResult
{
    QByteArray data;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

TEetDataResult BuildEetData(const TEetSale &sale, const TEetSettings &settings);
