#include "ui/settlement/settlementlayout.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

// How a control spans its area from left to right; its top comes from the table.
enum class Column
{
    GoodsHeader,
    GoodsName,
    GoodsPrice,
    GoodsCount,
    GoodsTotal,
    Header,      // across the sum panel
    Caption,     // the dotted caption up to the units
    LongCaption, // the dotted caption up to the amount
    Units,
    Discount,
    Kind,
    Amount,
    VatRate,
    VatBase,
    VatAmount,
    ReceivedCaption,
    Received,
    Confirm,
    EditConfirm,
    Resume,
    Cash,
    Card,
    Exact,
};

struct Cell
{
    std::string_view name;
    Column column;
    int top;
};

constexpr int L = TSettlementLayout::LineStep;
constexpr int VatHeader = 5 * L + 2;
constexpr int VatLine = VatHeader + TSettlementLayout::HeaderHeight;
constexpr int P = TSettlementLayout::PaymentLine;

constexpr Cell Cells[] = {
    // The goods area; a row's controls stand at its row's top.
    {"L_Header1", Column::GoodsHeader, 0},
    {"NameLabel", Column::GoodsName, 0},
    {"PriceLabel", Column::GoodsPrice, 0},
    {"CountEdit", Column::GoodsCount, 0},
    {"TotalLabel", Column::GoodsTotal, 0},
    // The sum panel.
    {"L_Header2", Column::Header, 0},
    {"L_Internet", Column::Caption, L},
    {"L_PocetInet", Column::Units, L},
    {"JVVE_SlevaInet", Column::Discount, L},
    {"L_SlevaInet", Column::Kind, L},
    {"L_CenaInet", Column::Amount, L},
    {"L_Zbozi", Column::Caption, 2 * L},
    {"L_PocetZbozi", Column::Units, 2 * L},
    {"JVVE_SlevaZbozi", Column::Discount, 2 * L},
    {"L_SlevaZbozi", Column::Kind, 2 * L},
    {"L_CenaZbozi", Column::Amount, 2 * L},
    {"L_Zaokrouhl", Column::LongCaption, 3 * L},
    {"L_CenaZaokrouhl", Column::Amount, 3 * L},
    {"L_Celkem", Column::LongCaption, 4 * L},
    {"L_CenaCelkem", Column::Amount, 4 * L},
    {"L_Header3", Column::Header, VatHeader},
    {"L_DphSazba", Column::VatRate, VatLine},
    {"L_DphZaklad", Column::VatBase, VatLine},
    {"L_DphCastka", Column::VatAmount, VatLine},
    // The bottom panel: the payment's line, then the money and the buttons.
    {"RB_Hotove", Column::Cash, 6},
    {"RB_Kartou", Column::Card, 6},
    {"BB_Presne", Column::Exact, 4},
    {"L_PrijCastka", Column::ReceivedCaption, P + 8},
    {"JVVE_PrijCastka", Column::Received, P + 8},
    {"BB_EditEnd", Column::Confirm, P + 6},
    {"BB_EditEnd (edit)", Column::EditConfirm, 6},
    {"BB_Resume", Column::Resume, P + 38},
};

// An amount right-aligned so that it ends at `right`.
QRect amountAt(int right, int top, int width)
{
    return QRect(right - width, top, width, L);
}

} // namespace

QRect TSettlementLayout::Place(std::string_view name, int row) const
{
    const auto cell = std::find_if(std::begin(Cells), std::end(Cells),
                                   [name](const Cell &c) { return c.name == name; });
    if (cell == std::end(Cells))
        throw std::logic_error("no place for " + std::string(name));
    const int y = RowTop + RowStep * row;
    // The goods rows, from the right: the line total, the count, the unit price; the name takes
    // the rest.
    const int totalLeft = m.goodsWidth - 4 - m.rowAmount;
    const int countLeft = totalLeft - 4 - m.count;
    const int priceLeft = countLeft - 3 - m.rowAmount;
    // The sum panel, from the right: the amount, the discount's kind and its edit, the units or
    // the time; the dotted caption runs up to them.
    const int kindLeft = AmountRight() - m.sumAmount - 26;
    const int discountLeft = kindLeft - 1 - m.discount;
    const int unitsLeft = discountLeft - 4 - m.units;
    const int top = cell->top + (name.starts_with("L_Dph") ? row * L : 0);
    const int right = m.width - 6;
    switch (cell->column) {
    case Column::GoodsHeader:
        return QRect(0, 0, m.goodsWidth, HeaderHeight);
    case Column::GoodsName:
        return QRect(4, y, priceLeft - 6, 14);
    case Column::GoodsPrice:
        return QRect(priceLeft, y, m.rowAmount, 14);
    case Column::GoodsCount:
        return QRect(countLeft, y - (m.countHeight - 13) / 2, m.count, m.countHeight);
    case Column::GoodsTotal:
        return QRect(totalLeft, y, m.rowAmount, 14);
    case Column::Header:
        return QRect(0, top, m.width, HeaderHeight);
    case Column::Caption:
        return QRect(4, top, unitsLeft - 4, L);
    case Column::LongCaption:
        return QRect(4, top, AmountRight() - m.sumAmount - 8, L);
    case Column::Units:
        return QRect(unitsLeft, top, m.units, L);
    case Column::Discount:
        return QRect(discountLeft, top + 1, m.discount, L - 2);
    case Column::Kind:
        return QRect(kindLeft, top + 1, 24, L - 2);
    case Column::Amount:
        return amountAt(AmountRight(), top, m.sumAmount);
    case Column::VatRate:
        return QRect(4, top, 80, L);
    case Column::VatBase:
        return amountAt(210, top, std::max(90, m.sumAmount));
    case Column::VatAmount:
        return amountAt(AmountRight(), top, std::max(90, m.sumAmount));
    case Column::ReceivedCaption:
        return QRect(6, top, 96, 22);
    case Column::Received:
        return QRect(104, top, 110, 22);
    case Column::Confirm:
        return QRect(right - 110, top, 110, 26);
    case Column::EditConfirm:
        // In the middle of the panel.
        return QRect(112 + (m.width - m.baseWidth) / 2, top, 118, 26);
    case Column::Cash:
        return QRect(6, top, 80, 22);
    case Column::Card:
        return QRect(90, top, 80, 22);
    case Column::Exact:
        return QRect(right - 110, top, 110, 24);
    case Column::Resume: {
        const int width = std::max(110, m.resumeButton);
        return QRect(right - width, top, width, 26);
    }
    }
    return {};
}
