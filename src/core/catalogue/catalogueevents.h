#pragma once

class GoodsCatalogue;

// What a change of the price list records in events.csv: an item added (index -1), changed or
// deleted (the edited list is shorter).
void LogGoodsEdit(const GoodsCatalogue &before, const GoodsCatalogue &after, int index);
