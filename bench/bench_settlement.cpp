#include "core/settlement/settlement.h"

#include <QElapsedTimer>

#include <cstdio>

// Time of one ComputeSettlement for a station bill of 100 goods lines; the dialog runs it after
// every keystroke that changes a count, a discount or the amount received.
int main()
{
    constexpr int Lines = 100;
    constexpr int Iterations = 200000;

    TSettings settings;
    TSettlementInput input;
    input.HasInternet = true;
    input.InetTime = 2820 / 86400.0;
    for (int i = 0; i < Lines; ++i) {
        input.Counts.push_back(i % 4);
        input.Prices.push_back(9.90 + 0.37 * i);
    }
    input.InetDiscount = 10;
    input.InetDiscountKind = dkPercent;
    input.GoodsDiscount = 5;
    input.Received = 5000;

    volatile double sink = 0.0;
    for (int i = 0; i < Iterations / 10; ++i)
        sink = sink + ComputeSettlement(input, settings).Total;

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < Iterations; ++i) {
        input.Received = 5000 + (i & 1); // keeps the call from being hoisted out of the loop
        sink = sink + ComputeSettlement(input, settings).Total;
    }
    const qint64 nanoseconds = timer.nsecsElapsed();

    std::printf("ComputeSettlement, %d-line bill: %.3f us per call (%d calls, %.1f ms)\n", Lines,
                double(nanoseconds) / Iterations / 1000.0, Iterations, nanoseconds / 1e6);
    return 0;
}
