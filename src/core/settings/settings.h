#pragma once

#include "platform/core/fileio.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

// When a settled bill's receipt is printed: "nikdy", "na dotaz", "vždy".
enum class TReceiptPrint : int32_t
{
    Never,
    Ask,
    Always,
};

enum class TReceiptPaper : int32_t
{
    Roll58,
    Roll80,
    A4,
};

// What a cash total is brought to; a card payment is never rounded.
enum class TCashRounding : int32_t
{
    Half,  // 0,50 (the default)
    Whole, // 1,00
    None,
};

// Who issues the bills, as the receipt names them.
struct TSeller
{
    QString Nazev; // name or firm
    QString Sidlo; // the registered seat (address)
    QString ICO;
    QString DIC;
    QString Provozovna; // the premises' address, when it differs from the seat
};

// All configurable values of the program. The three tariff fields are read by the session clocks
// on their own threads while the settings dialog may write them, so they are atomics.
struct TSettings
{
    static constexpr int32_t MinStanic = 1;
    static constexpr int32_t MaxStanic = 64;
    static constexpr uint32_t DefaultTimeSlotLength = 900;

    int32_t Stanic = 24;
    double DPH = 19.0;
    QString Mena = QStringLiteral("Kč");
    std::atomic<double> CenaFixed = 15.0;
    std::atomic<uint32_t> TimeSlotLength = DefaultTimeSlotLength;
    std::atomic<double> CenaTimeSlot = 15.0;
    QString Web;
    QString Telefon;
    TReceiptPrint ReceiptPrint = TReceiptPrint::Never;
    QString ReceiptPrinter; // empty: the system's default printer
    TReceiptPaper ReceiptPaper = TReceiptPaper::Roll80;
    std::array<QString, 3> ReceiptHeader; // free lines printed below the seller
    QString ReportPrinter;                // the last printer a report went to; empty: none yet

    // VAT per goods item: off, every bill is at DPH alone.
    bool DphPodlePolozek = false;
    std::vector<double> DphSazby = {21.0, 12.0}; // the rates in use; the first is the default
    double DphInternet = 21.0;                   // the rate of internet time
    bool Neplatce = false;                       // no VAT anywhere: not a VAT payer
    TCashRounding ZaokrouhleniHotovosti = TCashRounding::Half;
    TSeller Prodejce;

    // The rate a goods item without one of its own takes.
    double DefaultGoodsRate() const { return DphSazby.empty() ? DphInternet : DphSazby.front(); }
};

// The one process-wide settings record; read at the moment of use, never copied.
extern TSettings Settings;

// The main window's layout, which settings.ini keeps beside the settings.
struct TWindowLayout
{
    int MainWidth = 880;
    int MainHeight = 600;
    int LB_Width = 180; // NoLeftWidth: the user never chose one, and none is written
};
inline constexpr int NoLeftWidth = -1;

inline const QString SettingsFile = QStringLiteral("settings.ini");

// settings.ini: beside the executable, or in the user's configuration folder when the program
// is installed (SettingsFolder()).
QString SettingsPath();

struct SettingsLoadResult
{
    TWindowLayout layout;
    FileResult file; // an unreadable file still gives the defaults
};

// Reads settings.ini into `settings`; missing or unreadable values keep their defaults, and the
// layout keys default to `current`, the window's present layout.
SettingsLoadResult LoadSettings(const QString &path, TSettings &settings,
                                const TWindowLayout &current);
// How many days the daily backups of the data files are kept: [Backup] Days= of settings.ini,
// 30 when missing, unreadable or negative; 0 turns the backups off.
int32_t LoadBackupDays(const QString &path);

// "21;12;0" and back: rates 0..100 with at most two decimals, in the regional form; empty for a
// text with anything else. Repeats are dropped.
std::vector<double> ParseVatRates(const QString &text);
QString VatRatesText(const std::vector<double> &rates);
// "0,50", "1,00" or "0" (regional separator; "." read too); false for anything else.
bool ParseCashRounding(const QString &text, TCashRounding &rounding);
QString CashRoundingText(TCashRounding rounding);

// Writes the settings and the layout into settings.ini, keeping every other line of the file.
// On failure the error is "Unable to write to %s" with the file's full path.
FileResult SaveSettings(const QString &path, const TSettings &settings,
                        const TWindowLayout &layout);
