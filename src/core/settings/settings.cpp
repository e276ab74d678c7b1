/*
 * Turns the lines of the settings file into typed values and back. Each value is read as text and
 * parsed strictly by the helpers at the top, and a text they refuse gives way to a default instead
 * of stopping the load. LoadSettings and SaveSettings must agree on section, key and text form, so
 * a change to one needs the same change in the other. Reals go through the regional decimal
 * separator in both directions.
 */
#include "core/settings/settings.h"

#include "platform/core/filelocations.h"
#include "platform/core/inifile.h"
#include "platform/core/regionalsettings.h"

#include <QDir>
#include <QFileInfo>

#include <QStringList>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

// Holds the defaults of TSettings' member initialisers until a caller passes it to LoadSettings or
// sets its fields.
TSettings Settings;

namespace {

// The section names as they stand in the file, shared by loading and saving. Changing one would
// leave the values in existing files unread.
const QString General = QStringLiteral("General");
const QString Layout = QStringLiteral("Layout");
const QString Receipt = QStringLiteral("Uctenka");
const QString Reports = QStringLiteral("Reporty");
// "DPH" is this section and also a key of [General]: the key holds the single rate of a whole
// bill, the section the rates per item.
const QString Vat = QStringLiteral("DPH");
const QString Seller = QStringLiteral("Prodejce");

// Decimal, or hexadecimal after "0x" when at least one digit follows; anything else is unreadable.
bool parseInteger(const QString &text, int32_t &value)
{
    bool ok = false;
    qlonglong parsed = 0;
    // The size check makes a bare "0x" fall through to the decimal branch, where it fails. "0x1F"
    // gives 31.
    if (text.size() >= 3 &&
        (text.startsWith(QStringLiteral("0x")) || text.startsWith(QStringLiteral("0X"))))
        parsed = text.mid(2).toLongLong(&ok, 16);
    else if (!text.isEmpty() && !text.at(0).isSpace())
        parsed = text.toLongLong(&ok, 10);
    // Parsing in 64 bits lets a number that is too large be refused instead of wrapped:
    // "0xFFFFFFFF" is 4294967295 and fails, it does not become -1. `value` is written only on
    // success.
    if (!ok || parsed < std::numeric_limits<int32_t>::min() ||
        parsed > std::numeric_limits<int32_t>::max())
        return false;
    value = int32_t(parsed);
    return true;
}

// The form [+-]digits[SEP[digits]] or [+-]SEP digits, then an optional exponent, with ASCII
// digits. Scanned by hand: a regular expression here would load PCRE2 at every start.
bool isRealText(const QString &text, QChar point)
{
    // Both lambdas below advance this one position, so the order of their calls is the grammar.
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto digits = [&] {
        const qsizetype from = i;
        while (i < n && text.at(i) >= u'0' && text.at(i) <= u'9')
            ++i;
        return i - from;
    };
    const auto sign = [&] {
        if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
            ++i;
    };
    sign();
    const qsizetype whole = digits();
    qsizetype fraction = 0;
    if (i < n && text.at(i) == point) {
        ++i;
        fraction = digits();
    }
    // At least one digit is needed on either side of the separator: with a comma, "15," and ",5"
    // pass, while "," and "+" fail.
    if (whole == 0 && fraction == 0)
        return false;
    // An exponent mark needs digits after it, so "1e" and "1e+" are refused.
    if (i < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        ++i;
        sign();
        if (digits() == 0)
            return false;
    }
    // The whole text must be used up: "15 Kč" stops at position 2 and is refused.
    return i == n;
}

// A real in the regional form; only the regional decimal separator is accepted.
bool parseReal(const QString &text, double &value)
{
    if (!isRealText(text, RegionalSettings::current().decimalSeparator))
        return false;
    bool ok = false;
    // The conversion can still fail after the shape check, as for "1e999", which is too large for
    // a double; `value` then keeps what it had.
    const double parsed = FromRegionalDecimal(text).toDouble(&ok);
    if (ok)
        value = parsed;
    return ok;
}

int32_t readInteger(const IniFile &ini, const QString &section, const QString &key, int32_t def)
{
    // The empty fallback text is one that parseInteger refuses, so a missing key and an unreadable
    // value both end in `def`.
    int32_t value = def;
    return parseInteger(ini.readString(section, key, QString()), value) ? value : def;
}

double readReal(const IniFile &ini, const QString &section, const QString &key, double def)
{
    double value = def;
    return parseReal(ini.readString(section, key, QString()), value) ? value : def;
}

QString realText(double value)
{
    // Fifteen significant digits hide binary rounding noise and drop trailing zeros, so 21.0 is
    // written as "21". Very large values come out with an exponent, which isRealText accepts.
    return ToRegionalDecimal(QString::number(value, 'g', 15));
}

bool readFlag(const IniFile &ini, const QString &section, const QString &key)
{
    // Only the number 1 switches a flag on; 0, 2, a missing key and unreadable text all mean off.
    return readInteger(ini, section, key, 0) == 1;
}

// A rate as the settings hold it: 0..100, two decimals at most.
bool parseRate(QString text, double &rate)
{
    text = text.trimmed();
    // The decimals are what follows the separator: "21,55" has 5 - 2 - 1 = 2 and passes, "21,555"
    // has 3 and fails. Exponents are refused because "1e-3" would get past this count with three
    // decimals.
    const qsizetype point = text.indexOf(RegionalSettings::current().decimalSeparator);
    if (text.isEmpty() || (point >= 0 && text.size() - point - 1 > 2) || !parseReal(text, rate) ||
        text.contains(u'e', Qt::CaseInsensitive))
        return false;
    // `rate` is already written when the range is checked, so "150" returns false but leaves 150
    // behind. Callers must not use `rate` after a false.
    return rate >= 0 && rate <= 100;
}

} // namespace

std::vector<double> ParseVatRates(const QString &text)
{
    std::vector<double> rates;
    // One bad part empties the whole result. An empty text, or a trailing ';' as in "21;12;",
    // yields an empty part and so gives no rates.
    for (const QString &part : text.split(u';')) {
        double rate = 0;
        if (!parseRate(part, rate))
            return {};
        // "-0" passes the range check as negative zero; adding 0.0 makes it plain zero, so it is
        // not written back as "-0".
        rate += 0.0;
        // The first occurrence stays in its place, which matters because the first rate is the
        // default for goods: "21;12;21" gives 21 and 12.
        if (std::find(rates.begin(), rates.end(), rate) == rates.end())
            rates.push_back(rate);
    }
    return rates;
}

QString VatRatesText(const std::vector<double> &rates)
{
    QStringList parts;
    for (const double rate : rates)
        parts << realText(rate);
    return parts.join(u';');
}

bool ParseCashRounding(const QString &text, TCashRounding &rounding)
{
    QString value = text.trimmed();
    value.replace(u',', u'.');
    bool ok = false;
    const double step = value.toDouble(&ok);
    if (!ok)
        return false;
    // Comparing exactly is sound because 0.5, 1 and 0 have exact binary forms. Any other step,
    // such as 0.1, returns false and leaves `rounding` as it was.
    if (step == 0.5)
        rounding = TCashRounding::Half;
    else if (step == 1.0)
        rounding = TCashRounding::Whole;
    else if (step == 0.0)
        rounding = TCashRounding::None;
    else
        return false;
    return true;
}

QString CashRoundingText(TCashRounding rounding)
{
    // There is no default label, so a compiler that checks enum switches can point out a new
    // enumerator that has no text yet.
    switch (rounding) {
    case TCashRounding::Half:
        return FormatFixed(0.5);
    case TCashRounding::Whole:
        return FormatFixed(1.0);
    case TCashRounding::None:
        break;
    }
    return QStringLiteral("0");
}

QString SettingsPath()
{
    return QDir(SettingsFolder()).filePath(SettingsFile);
}

SettingsLoadResult LoadSettings(const QString &path, TSettings &settings,
                                const TWindowLayout &current)
{
    // The atomics make TSettings impossible to copy, so the caller's object is filled in place and
    // only the layout and the file's result are returned.
    SettingsLoadResult result;
    IniFile ini(path);
    // A failed load is recorded but does not end the function: the reads below still run and set
    // every field to its default.
    result.file = ini.load();

    settings.Telefon = ini.readString(General, QStringLiteral("Telefon"), QString());
    settings.Web = ini.readString(General, QStringLiteral("Web"), QString());
    // A readable number out of range goes to the nearest limit, so 100 gives 64 and 0 gives 1;
    // only an unreadable one gives 24.
    settings.Stanic = std::clamp(readInteger(ini, General, QStringLiteral("Stanic"), 24),
                                 TSettings::MinStanic, TSettings::MaxStanic);
    settings.CenaFixed = readReal(ini, General, QStringLiteral("CenaFixed"), 15.0);
    // A slot length below 1 cannot price anything; it counts as unreadable.
    const int32_t slot = readInteger(ini, General, QStringLiteral("TimeSlotLength"),
                                     int32_t(TSettings::DefaultTimeSlotLength));
    // The check is done on the signed number: cast first, -5 would become a slot of 4294967291.
    settings.TimeSlotLength = slot >= 1 ? uint32_t(slot) : TSettings::DefaultTimeSlotLength;
    settings.CenaTimeSlot = readReal(ini, General, QStringLiteral("CenaTimeSlot"), 15.0);
    settings.DPH = readReal(ini, General, QStringLiteral("DPH"), 19.0);
    settings.Mena = ini.readString(General, QStringLiteral("Mena"), QStringLiteral("Kč"));
    // An unknown choice prints nothing, as a café that never chose.
    const int32_t print = readInteger(ini, Receipt, QStringLiteral("Tisk"), 0);
    // The numbers are the values of TReceiptPrint, which SaveSettings writes by a cast, so the
    // enumerators must keep their order.
    settings.ReceiptPrint = print == 1   ? TReceiptPrint::Ask
                            : print == 2 ? TReceiptPrint::Always
                                         : TReceiptPrint::Never;
    settings.ReceiptPrinter = ini.readString(Receipt, QStringLiteral("Tiskarna"), QString());
    const QString paper = ini.readString(Receipt, QStringLiteral("Papir"), QStringLiteral("80"));
    // Any text other than "58" and "A4" means the 80 mm roll.
    settings.ReceiptPaper = paper == QStringLiteral("58")   ? TReceiptPaper::Roll58
                            : paper == QStringLiteral("A4") ? TReceiptPaper::A4
                                                            : TReceiptPaper::Roll80;
    // Keys count from 1 and the array from 0: ReceiptHeader[0] is Radek1.
    for (size_t i = 0; i < settings.ReceiptHeader.size(); ++i)
        settings.ReceiptHeader[i] =
            ini.readString(Receipt, QStringLiteral("Radek%1").arg(i + 1), QString());

    settings.ReportPrinter = ini.readString(Reports, QStringLiteral("Tiskarna"), QString());
    settings.DphPodlePolozek = readFlag(ini, Vat, QStringLiteral("PodlePolozek"));
    const std::vector<double> rates =
        ParseVatRates(ini.readString(Vat, QStringLiteral("Sazby"), QString()));
    // The list is taken whole or not at all: "21;x" gives both default rates, not 21 alone.
    settings.DphSazby = rates.empty() ? std::vector<double>{21.0, 12.0} : rates;
    double internetRate = 21.0;
    // The default is set again because parseRate may have overwritten it with a rate out of range.
    if (!parseRate(ini.readString(Vat, QStringLiteral("Internet"), QString()), internetRate))
        internetRate = 21.0;
    settings.DphInternet = internetRate;
    settings.Neplatce = readFlag(ini, Vat, QStringLiteral("Neplatce"));
    TCashRounding rounding = TCashRounding::Half;
    if (!ParseCashRounding(
            ini.readString(General, QStringLiteral("ZaokrouhleniHotovosti"), QString()), rounding))
        rounding = TCashRounding::Half;
    settings.ZaokrouhleniHotovosti = rounding;
    settings.Prodejce.Nazev = ini.readString(Seller, QStringLiteral("Nazev"), QString());
    settings.Prodejce.Sidlo = ini.readString(Seller, QStringLiteral("Sidlo"), QString());
    settings.Prodejce.ICO = ini.readString(Seller, QStringLiteral("ICO"), QString());
    settings.Prodejce.DIC = ini.readString(Seller, QStringLiteral("DIC"), QString());
    settings.Prodejce.Provozovna = ini.readString(Seller, QStringLiteral("Provozovna"), QString());

    result.layout.MainWidth =
        readInteger(ini, Layout, QStringLiteral("MainWidth"), current.MainWidth);
    result.layout.MainHeight =
        readInteger(ini, Layout, QStringLiteral("MainHeight"), current.MainHeight);
    // SaveSettings leaves this key out while no width was chosen, and the caller's current value,
    // which may be NoLeftWidth, then stands.
    result.layout.LB_Width = readInteger(ini, Layout, QStringLiteral("LB_Width"), current.LB_Width);
    return result;
}

int32_t LoadBackupDays(const QString &path)
{
    constexpr int32_t defaultDays = 30;
    IniFile ini(path);
    ini.load();
    // Needs no TSettings, so the backup period can be read without loading the rest. If the file
    // cannot be loaded, the default applies.
    const int32_t days =
        readInteger(ini, QStringLiteral("Backup"), QStringLiteral("Days"), defaultDays);
    // 0 must pass, as it turns the backups off; only a negative number falls back to 30.
    return days >= 0 ? days : defaultDays;
}

FileResult SaveSettings(const QString &path, const TSettings &settings, const TWindowLayout &layout)
{
    IniFile ini(path);
    // An unreadable file is not replaced: its other lines would be lost.
    if (!ini.load())
        return FileResult::failure(
            QStringLiteral("Unable to write to %1").arg(QFileInfo(path).absoluteFilePath()));

    ini.writeString(General, QStringLiteral("Telefon"), settings.Telefon);
    ini.writeString(General, QStringLiteral("Web"), settings.Web);
    ini.writeString(General, QStringLiteral("Stanic"), QString::number(settings.Stanic));
    ini.writeString(General, QStringLiteral("CenaFixed"), realText(settings.CenaFixed));
    ini.writeString(General, QStringLiteral("TimeSlotLength"),
                    QString::number(settings.TimeSlotLength.load()));
    ini.writeString(General, QStringLiteral("CenaTimeSlot"), realText(settings.CenaTimeSlot));
    ini.writeString(General, QStringLiteral("DPH"), realText(settings.DPH));
    ini.writeString(General, QStringLiteral("Mena"), settings.Mena);
    ini.writeString(General, QStringLiteral("ZaokrouhleniHotovosti"),
                    CashRoundingText(settings.ZaokrouhleniHotovosti));
    ini.writeString(Layout, QStringLiteral("MainWidth"), QString::number(layout.MainWidth));
    ini.writeString(Layout, QStringLiteral("MainHeight"), QString::number(layout.MainHeight));
    // When the width is left out, an LB_Width line already in the file stays as it is.
    if (layout.LB_Width != NoLeftWidth)
        ini.writeString(Layout, QStringLiteral("LB_Width"), QString::number(layout.LB_Width));

    ini.writeString(Receipt, QStringLiteral("Tisk"),
                    QString::number(int32_t(settings.ReceiptPrint)));
    ini.writeString(Receipt, QStringLiteral("Tiskarna"), settings.ReceiptPrinter);
    // Indexed by TReceiptPaper, so the order must follow the enum: Roll58 is 0, Roll80 is 1 and A4
    // is 2. The texts are those LoadSettings compares with.
    static const QString papers[] = {QStringLiteral("58"), QStringLiteral("80"),
                                     QStringLiteral("A4")};
    ini.writeString(Receipt, QStringLiteral("Papir"), papers[int32_t(settings.ReceiptPaper)]);
    for (size_t i = 0; i < settings.ReceiptHeader.size(); ++i)
        ini.writeString(Receipt, QStringLiteral("Radek%1").arg(i + 1), settings.ReceiptHeader[i]);
    // An empty name is not written, so it does not erase a printer the file already names.
    if (!settings.ReportPrinter.isEmpty())
        ini.writeString(Reports, QStringLiteral("Tiskarna"), settings.ReportPrinter);
    // Written as "1" or "0" because readFlag takes nothing but 1 as on.
    ini.writeString(Vat, QStringLiteral("PodlePolozek"),
                    settings.DphPodlePolozek ? u"1"_s : u"0"_s);
    ini.writeString(Vat, QStringLiteral("Sazby"), VatRatesText(settings.DphSazby));
    ini.writeString(Vat, QStringLiteral("Internet"), realText(settings.DphInternet));
    ini.writeString(Vat, QStringLiteral("Neplatce"), settings.Neplatce ? u"1"_s : u"0"_s);
    ini.writeString(Seller, QStringLiteral("Nazev"), settings.Prodejce.Nazev);
    ini.writeString(Seller, QStringLiteral("Sidlo"), settings.Prodejce.Sidlo);
    ini.writeString(Seller, QStringLiteral("ICO"), settings.Prodejce.ICO);
    ini.writeString(Seller, QStringLiteral("DIC"), settings.Prodejce.DIC);
    ini.writeString(Seller, QStringLiteral("Provozovna"), settings.Prodejce.Provozovna);
    // A failed save gives the same message as a failed load above, so the text does not tell the
    // caller which step failed.
    if (!ini.save())
        return FileResult::failure(
            QStringLiteral("Unable to write to %1").arg(QFileInfo(path).absoluteFilePath()));
    return FileResult::success();
}
