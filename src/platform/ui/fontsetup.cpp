#include "platform/ui/fontsetup.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>

#include <fontconfig/fontconfig.h>

#include <memory>

void ReadFontConfiguration()
{
    FcInit();
}

namespace {

QString FirstInstalledStandIn(const QString &family)
{
    // Qt's list of families asks fontconfig nothing; QFontDatabase::hasFamily would run
    // fontconfig's substitution for every name. The family itself is not looked up first: Qt
    // lists the generic names (Sans Serif) as families, and finds no typeface under them without
    // the ranking.
    const QStringList installed = QFontDatabase::families();
    const auto isInstalled = [&installed](const QString &name) {
        return installed.contains(name, Qt::CaseInsensitive);
    };
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(),
                                                                          FcPatternDestroy);
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY,
                       reinterpret_cast<const FcChar8 *>(name.constData()));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcChar8 *candidate = nullptr;
    for (int i = 0; FcPatternGetString(pattern.get(), FC_FAMILY, i, &candidate) == FcResultMatch;
         ++i) {
        const QString standIn = QString::fromUtf8(reinterpret_cast<const char *>(candidate));
        if (isInstalled(standIn))
            return standIn;
    }
    return family;
}

} // namespace

QString InstalledFamily(const QString &family)
{
    static QHash<QString, QString> known;
    auto found = known.constFind(family);
    if (found == known.constEnd())
        found = known.insert(family, family.isEmpty() ? family : FirstInstalledStandIn(family));
    return *found;
}

void UseInstalledApplicationFamily()
{
    QFont font = QGuiApplication::font();
    const QString family = InstalledFamily(font.family());
    if (family == font.family())
        return;
    font.setFamily(family);
    // QApplication::setFont would also drop the fonts a desktop theme gives particular widgets.
    QGuiApplication::setFont(font);
}

QFont WithoutShaping(QFont font)
{
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return font;
}
