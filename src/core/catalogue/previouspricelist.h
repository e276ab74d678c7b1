#pragma once

#include "core/catalogue/goodscatalogue.h"
#include "platform/core/fileio.h"

#include <QString>

// zbozi.dat.prev beside zbozi.dat: the price list as it was before its last edit. restore.dat
// counts the goods it was written against, and an item appended with accounts open reaches
// zbozi.dat a moment before restore.dat counts it: after a crash in between, the older list tells
// whether the price list only grew since, so that the accounts can still be reopened.
namespace PreviousPriceList {

inline const QString Suffix = QStringLiteral(".prev");

// Saves `edited` to `path`, the list it replaces (`before`) first beside it.
FileResult SaveEdit(const GoodsCatalogue &before, const GoodsCatalogue &edited,
                    const QString &path = GoodsCatalogue::DefaultFile);

// Whether a list of `count` goods became `current` by appended items alone: the older list kept
// beside `path` has `count` entries, and they are `current`'s first ones, names and prices.
bool GrewFrom(int count, const GoodsCatalogue &current,
              const QString &path = GoodsCatalogue::DefaultFile);

} // namespace PreviousPriceList
