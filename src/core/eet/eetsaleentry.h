#pragma once

#include "core/eet/eetsale.h"
#include "core/eet/eetsettings.h"

#include <QByteArray>
#include <QString>

// A sale as the EET journal's "sale" line keeps it and the sender takes it: its key, dat_trzby
// and celk_trzba as the Data holds them, and the Data bytes. `error` says which value the
// service would not take.
struct TEetSaleEntry
{
    QString key;
    QString datTrzby;
    QString celkTrzba;
    QByteArray data;
    QString error;

    bool ok() const { return error.isEmpty(); }
    QByteArray journalLine() const; // with its line end
};

TEetSaleEntry MakeEetSaleEntry(const TEetSale &sale, const TEetSettings &settings);
