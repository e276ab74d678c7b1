/*
 * Moves the registration settings between settings.ini and their struct, and checks whether they
 * can serve for a sale. Loading is lenient and reports nothing: what it cannot use falls back to
 * the struct's defaults. Whether the numbers and the address have the right form is told only by
 * EetSettingsProblem, which neither loading nor saving calls.
 */
#include "core/eet/eetsettings.h"

#include "core/eet/eetfields.h"
#include "platform/core/inifile.h"

#include <algorithm>

namespace {

const QString Section = QStringLiteral("EET");

// Only the exact texts 1 and 0 count; a missing key or a word such as "true" gives `def`.
bool readFlag(const IniFile &ini, const QString &key, bool def)
{
    const QString text = ini.readString(Section, key, QString());
    if (text == QStringLiteral("1"))
        return true;
    if (text == QStringLiteral("0"))
        return false;
    return def;
}

} // namespace

TEetSettings LoadEetSettings(const QString &path)
{
    TEetSettings settings;
    IniFile ini(path);
    ini.load(); // an unreadable file gives the defaults, as the other settings do
    settings.Zapnuto = readFlag(ini, QStringLiteral("Zapnuto"), settings.Zapnuto);
    settings.DIC = ini.readString(Section, QStringLiteral("DIC"), settings.DIC);
    settings.Provozovna =
        ini.readString(Section, QStringLiteral("Provozovna"), settings.Provozovna);
    settings.Pokladna = ini.readString(Section, QStringLiteral("Pokladna"), settings.Pokladna);
    // Read with an empty default so that a key left blank also keeps the preset address, unlike
    // the texts above, which take what readString returns.
    const QString address = ini.readString(Section, QStringLiteral("Adresa"), QString());
    if (!address.isEmpty())
        settings.Adresa = address;
    bool ok = false;
    // An empty or non-numeric text clears `ok` and the default stays; a number is clamped, so 1
    // becomes 2 and 30 becomes 10.
    const int wait = ini.readString(Section, QStringLiteral("Cekani"), QString()).toInt(&ok);
    if (ok)
        settings.Cekani = std::clamp(wait, TEetSettings::MinCekani, TEetSettings::MaxCekani);
    settings.TiskPOK = readFlag(ini, QStringLiteral("TiskPOK"), settings.TiskPOK);
    settings.CA = ini.readString(Section, QStringLiteral("CA"), settings.CA);
    return settings;
}

FileResult SaveEetSettings(const QString &path, const TEetSettings &settings)
{
    IniFile ini(path);
    // The present file is loaded first because save() writes out what `ini` holds; if loading
    // fails, nothing is written and the file keeps its contents.
    if (const FileResult loaded = ini.load(); !loaded)
        return loaded;
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    ini.writeString(Section, QStringLiteral("Zapnuto"), flag(settings.Zapnuto));
    ini.writeString(Section, QStringLiteral("DIC"), settings.DIC);
    ini.writeString(Section, QStringLiteral("Provozovna"), settings.Provozovna);
    ini.writeString(Section, QStringLiteral("Pokladna"), settings.Pokladna);
    ini.writeString(Section, QStringLiteral("Adresa"), settings.Adresa);
    ini.writeString(Section, QStringLiteral("Cekani"), QString::number(settings.Cekani));
    ini.writeString(Section, QStringLiteral("TiskPOK"), flag(settings.TiskPOK));
    ini.writeString(Section, QStringLiteral("CA"), settings.CA);
    return ini.save();
}

// Checks run in a fixed order and the first failure is returned, so with several wrong values the
// next message appears only once the one before it is put right.
QString EetSettingsProblem(const TEetSettings &settings)
{
    if (!EetFields::IsEic(settings.DIC))
        return QStringLiteral("DIČ musí být CZ a 8 až 10 číslic.");
    if (!EetFields::IsIdJednotky(settings.Provozovna))
        return QStringLiteral("Číslo provozovny musí být 1 až 9 číslic bez nuly na začátku.");
    if (!EetFields::IsIdPokl(settings.Pokladna))
        return QStringLiteral("Označení pokladny smí mít 1 až 20 znaků: písmena bez diakritiky, "
                              "číslice, mezeru a . , : ; / # - _");
    if (!settings.Adresa.startsWith(QStringLiteral("https://")))
        return QStringLiteral("Adresa služby musí začínat https://");
    if (settings.Cekani < TEetSettings::MinCekani || settings.Cekani > TEetSettings::MaxCekani)
        return QStringLiteral("Čekání na odpověď musí být 2 až 10 sekund.");
    return QString();
}
