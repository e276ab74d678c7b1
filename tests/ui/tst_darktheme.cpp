/*
 * Gives the application a dark palette before any window exists, then opens two dialogs and a
 * station grid under it and checks their text. The dialogs are judged by the palettes of their
 * widgets: Unreadable returns the ones with too little contrast, and the list must be empty. The
 * panels do their own painting, which a palette cannot show, so there the rendered pixels are
 * read.
 */
#include "core/catalogue/goodscatalogue.h"
#include "core/settings/settings.h"
#include "core/stations/accounts.h"
#include "platform/ui/validateedit.h"
#include "testsupport.h"
#include "ui/catalogue/itemeditform.h"
#include "ui/settlement/sesseditform.h"
#include "ui/stations/pccontainer.h"
#include "ui/stations/pcpanel.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// From 0 for black to 1 for white, as the weights add up to 1; the dark palette's 0x30 grey gives
// about 0.19 and its 0xee about 0.93.
double Luminance(const QColor &colour)
{
    return 0.2126 * colour.redF() + 0.7152 * colour.greenF() + 0.0722 * colour.blueF();
}

// Every widget that has a background of its own shows text of a colour far from it.
QStringList Unreadable(const QWidget &window)
{
    QStringList found;
    const QPalette system = QApplication::palette();
    // findChildren leaves out the window itself, so it is put in first.
    QList<const QWidget *> widgets{&window};
    for (const QWidget *child : window.findChildren<QWidget *>())
        widgets << child;
    for (const QWidget *widget : widgets) {
        const QPalette &palette = widget->palette();
        const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
            {QPalette::Window, QPalette::WindowText}, {QPalette::Base, QPalette::Text}};
        for (const auto &[back, text] : pairs) {
            if (palette.color(back) == system.color(back))
                continue; // the theme's own pair
            // A white background (1.0) that kept the theme's 0xee text (0.93) differs by only 0.07
            // and is listed; with black text the difference is 1 and it passes.
            if (std::abs(Luminance(palette.color(back)) - Luminance(palette.color(text))) < 0.4)
                found << widget->objectName() + u'/' + palette.color(back).name() + u'/' +
                             palette.color(text).name();
        }
    }
    return found;
}

} // namespace

// Under a dark desktop theme (light text on dark backgrounds), the program's fixed light
// backgrounds keep dark text.
class TestDarkTheme : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    GoodsCatalogue m_goods;
    TSettings m_settings;

private Q_SLOTS:
    void initTestCase()
    {
        PinCzechRegionalSettings();
        QPalette dark;
        for (const auto role :
             {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::ToolTipBase})
            dark.setColor(role, QColor(0x30, 0x30, 0x30));
        for (const auto role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText})
            dark.setColor(role, QColor(0xee, 0xee, 0xee));
        QApplication::setPalette(dark);
        m_settings.Mena = QStringLiteral("Kč");
        m_goods.AddItem(QStringLiteral("Káva"), 45);
        m_goods.AddItem(QStringLiteral("Minerálka"), 25);
    }

    void settlementDialog()
    {
        // Declared before the form, so the accounts outlive it.
        TAccounts accounts(2, m_goods, m_settings);
        accounts.Select(1);
        accounts.Station(1).StartSession();
        accounts.Station(1).AddGoods(0);
        TSessEditForm form(nullptr, true, accounts, m_settings, QStringLiteral("Jana"), {});
        form.show();
        QCOMPARE(Unreadable(form), QStringList());
        accounts.Station(1).EndSession();
    }

    void itemDialog()
    {
        TItemEditForm form(nullptr, -1, m_goods, m_settings);
        form.show();
        QCOMPARE(Unreadable(form), QStringList());
    }

    // The station panels paint their own light colours: their text is painted black.
    void stationPanels()
    {
        TAccounts accounts(1, m_goods, m_settings);
        TPC_Container grid(accounts, m_settings, nullptr, {}, {}, nullptr);
        grid.resize(400, 200);
        grid.show();
        TPC_Panel *panel = grid.Panel(1);
        const QImage image = panel->grab().toImage();
        // Starts at the top of qGray's range, so a scan that met no dark pixel fails. Text left in
        // the theme's 0xee would read 238, while black strokes come out near 0, well under the
        // limit of 80.
        int darkest = 255;
        for (int y = 4; y < image.height() - 4; ++y)
            for (int x = 8; x < 70; ++x) // left of the start button
                darkest = std::min(darkest, qGray(image.pixel(x, y)));
        QVERIFY2(darkest < 80, qPrintable(QString::number(darkest)));
    }
};

QTEST_MAIN(TestDarkTheme)
#include "tst_darktheme.moc"
