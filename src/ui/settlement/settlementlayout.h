#pragma once

#include <QRect>

#include <string_view>

// Where every control of the settlement dialog sits inside its area (the goods rows, the sum
// panel, the bottom panel), in one table: the dialog measures its fonts, then asks here by the
// control's name. The areas themselves are stacked by the dialog, as their contents grow.
class TSettlementLayout
{
public:
    static constexpr int HeaderHeight = 16;
    static constexpr int RowTop = 22;
    static constexpr int RowStep = 16;
    static constexpr int LineStep = 18;
    // The payment's line ("Hotově", "Kartou", "Přesně") above the money received.
    static constexpr int PaymentLine = 28;
    static constexpr int ControlsHeight = 38 + PaymentLine;
    // With "Pokračovat v sezení" below "Vyúčtovat".
    static constexpr int ControlsHeightWithResume = 70 + PaymentLine;
    // The sum panel's height: its header, five lines, the VAT header and a line per rate.
    static constexpr int SumHeight(int vatRows)
    {
        return 5 * LineStep + 2 + HeaderHeight + vatRows * LineStep + 2;
    }

    struct TMeasures
    {
        int width;        // the dialog's inner width
        int goodsWidth;   // the goods area's, less its scroll bar
        int baseWidth;    // the width the dialog is designed for
        int rowAmount;    // an amount in the goods rows' font
        int count;        // a count edit: five digits and the suffix
        int countHeight;  // a count edit's height
        int sumAmount;    // an amount in the sum panel's bold font
        int discount;     // a discount edit
        int units;        // the units or the time of the sum panel
        int resumeButton; // "Pokračovat v sezení"
    };

    explicit TSettlementLayout(const TMeasures &measures) : m(measures) {}

    // The control's rectangle in its area; `row` is the goods row for the rows' controls and the
    // rate's row for the VAT table's.
    QRect Place(std::string_view name, int row = 0) const;
    int AmountRight() const { return m.width - 4; }

private:
    TMeasures m;
};
