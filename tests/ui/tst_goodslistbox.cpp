#include "core/catalogue/goodscatalogue.h"
#include "core/settings/settings.h"
#include "platform/core/regionalsettings.h"
#include "testsupport.h"
#include "ui/catalogue/goodsitemdelegate.h"
#include "ui/catalogue/goodslistbox.h"
#include "ui/catalogue/goodslistmodel.h"

#include <QSplitter>
#include <QtTest>

class TestGoodsListBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { PinCzechRegionalSettings(); }

    // However far the column is pushed, the widest price keeps its room; the name gives way.
    void aPriceIsNeverCut_data()
    {
        QTest::addColumn<double>("price");
        QTest::newRow("top of the range") << 999999.99;
        QTest::newRow("bottom of the range") << -999999.99;
        QTest::newRow("an absurd price from an old file") << 123456789012345678901234.0;
    }
    void aPriceIsNeverCut()
    {
        QFETCH(double, price);
        TSettings settings;
        GoodsCatalogue goods;
        goods.AddItem(QStringLiteral("Cola"), 30);
        GoodsListModel model(goods);
        QSplitter splitter;
        splitter.setChildrenCollapsible(false);
        auto *list = new TGoodsListBox(&splitter);
        list->setModel(&model);
        list->setItemDelegate(new GoodsItemDelegate(settings, list));
        splitter.addWidget(new QWidget(&splitter));
        splitter.resize(900, 300);
        splitter.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splitter));

        // A price added later widens the column's minimum too.
        goods.AddItem(QStringLiteral("Velmi dlouhý název zboží"), price);
        model.refresh();
        splitter.setSizes({10, 890});
        QCoreApplication::processEvents();

        QFont font = list->font();
        font.setPointSize(10);
        font.setBold(true);
        const int priceWidth =
            QFontMetrics(font).horizontalAdvance(FormatMoney(price, settings.Mena));
        const QRect row = list->visualRect(model.index(1, 0));
        // The price is drawn at the right end of the row, inside the row's margins of 4.
        const int room =
            std::min(row.right() + 1, list->viewport()->width()) - std::max(row.left(), 0) - 8;
        QVERIFY2(room >= priceWidth,
                 qPrintable(QStringLiteral("%1 < %2").arg(room).arg(priceWidth)));
    }

    // A held Enter sells one unit: the key's auto-repeats are ignored; the arrows' still move.
    void heldEnterSellsOnce()
    {
        GoodsCatalogue goods;
        for (const char *name : {"Pivo", "Chips", "Voda"})
            goods.AddItem(QString::fromLatin1(name), 10);
        GoodsListModel model(goods);
        TGoodsListBox list;
        list.setModel(&model);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setCurrentIndex(model.index(0, 0));
        QSignalSpy sold(&list, &TGoodsListBox::doubleClicked);
        QSignalSpy popups(&list, &QWidget::customContextMenuRequested);

        const auto send = [&list](QEvent::Type type, Qt::Key key, bool repeat, ulong time) {
            QKeyEvent event(type, key, Qt::NoModifier, QString(), repeat);
            event.setTimestamp(time);
            QApplication::sendEvent(&list, &event);
        };
        const auto press = [&](Qt::Key key, bool repeat) {
            send(QEvent::KeyPress, key, repeat, 0);
        };
        press(Qt::Key_Return, false);
        for (int i = 0; i < 25; ++i)
            press(Qt::Key_Return, true);
        QCOMPARE(sold.size(), 1);
        // The server's repeat is a release and a press of the same time, which Qt does not always
        // mark; a press of its own time is the hand's.
        send(QEvent::KeyRelease, Qt::Key_Return, false, 1000);
        send(QEvent::KeyPress, Qt::Key_Return, false, 1000);
        QCOMPARE(sold.size(), 1);
        send(QEvent::KeyRelease, Qt::Key_Return, false, 1040);
        send(QEvent::KeyPress, Qt::Key_Return, false, 1200);
        QCOMPARE(sold.size(), 2);
        press(Qt::Key_Enter, false);
        press(Qt::Key_Enter, true);
        QCOMPARE(sold.size(), 3);
        press(Qt::Key_Menu, false);
        press(Qt::Key_Menu, true);
        QCOMPARE(popups.size(), 1);

        press(Qt::Key_Down, false);
        press(Qt::Key_Down, true);
        QCOMPARE(list.currentIndex().row(), 2);
    }
};

QTEST_MAIN(TestGoodsListBox)
#include "tst_goodslistbox.moc"
