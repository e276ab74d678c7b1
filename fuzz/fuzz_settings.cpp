// settings.ini: load, save, load again.
#include "fuzzenv.h"

#include "core/settings/settings.h"
#include "platform/core/regionalsettings.h"

#include <cmath>

namespace {

// Takes one input through three loads, with a save after each, to show that settings always load
// within their limits and settle after the first save. The first two loads are compared with a
// small tolerance for reals, the second and third by bits, and the last save must repeat the bytes
// of the one before. A layout value that falls back to the caller's current one shows up as a
// difference, since the loads are given different layouts.
const QString File = QStringLiteral("settings.ini");

struct Values
{
    TSettings settings;
    TWindowLayout layout;
};

// Loading must succeed for whatever the input holds, with the station count and time slot length
// already brought into range.
void load(Values &values, const TWindowLayout &current)
{
    const SettingsLoadResult loaded = LoadSettings(Fuzz::Path(File), values.settings, current);
    FUZZ_CHECK(loaded.file.ok);
    values.layout = loaded.layout;
    const TSettings &s = values.settings;
    FUZZ_CHECK(s.Stanic >= TSettings::MinStanic && s.Stanic <= TSettings::MaxStanic);
    FUZZ_CHECK(s.TimeSlotLength >= 1);
}

// Reals are written with 15 significant digits: the first save may round them.
bool nearlySame(double a, double b)
{
    // The bit test comes first because equal infinities subtract to NaN and would fail the second
    // test. The tolerance is relative: for 25.0 it is 2.5e-13.
    return Fuzz::SameBits(a, b) || std::fabs(a - b) <= 1e-14 * std::fabs(a);
}

// The caller picks how the three reals are compared; texts and whole numbers must match exactly.
bool sameValues(const Values &a, const Values &b, bool (*same)(double, double))
{
    const TSettings &x = a.settings;
    const TSettings &y = b.settings;
    return x.Stanic == y.Stanic && same(x.DPH, y.DPH) && x.Mena == y.Mena &&
           same(x.CenaFixed, y.CenaFixed) && x.TimeSlotLength == y.TimeSlotLength &&
           same(x.CenaTimeSlot, y.CenaTimeSlot) && x.Web == y.Web && x.Telefon == y.Telefon &&
           a.layout.MainWidth == b.layout.MainWidth && a.layout.MainHeight == b.layout.MainHeight &&
           a.layout.LB_Width == b.layout.LB_Width;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::Init(argc, argv);
    // The Czech form: a decimal comma.
    RegionalSettings czech;
    czech.decimalSeparator = u',';
    RegionalSettings::setCurrent(czech);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::ClearFolder();
    Fuzz::WriteFile(File, Fuzz::Input(data, size));

    // Different window layouts at each load show a key that was not written.
    Values first, second, third;
    load(first, {880, 600, 180});
    FUZZ_CHECK(SaveSettings(Fuzz::Path(File), first.settings, first.layout).ok);
    load(second, {-1, -2, -3});
    FUZZ_CHECK(sameValues(first, second, nearlySame));
    FUZZ_CHECK(SaveSettings(Fuzz::Path(File), second.settings, second.layout).ok);
    // Kept before the third save overwrites the file, as the bytes that save must reproduce.
    const QByteArray saved = Fuzz::ReadFile(File);
    load(third, {-4, -5, -6});
    // These values have already been through one write, so no further rounding is allowed.
    FUZZ_CHECK(sameValues(second, third, Fuzz::SameBits));
    // Saving what was read changes nothing more.
    FUZZ_CHECK(SaveSettings(Fuzz::Path(File), third.settings, third.layout).ok);
    FUZZ_CHECK(Fuzz::ReadFile(File) == saved);
    return 0;
}
