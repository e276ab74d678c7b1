/*
 * Simulated clicks, keys and drops drive the grid of stations, the direct-sale panel and the goods
 * list, and the results are read back from the widgets, the accounts and the event log. Most tests
 * build the whole main window through mainForm(), which writes the settings and the price list to
 * disk first; the layout tests put a bare grid over accounts of their own. Questions are answered
 * from m_answer and recorded in m_texts and m_defaults. A modal dialog blocks the call that opens
 * it, so a zero timer started beforehand handles it from inside the dialog's event loop.
 */
#include "core/eventlog/eventhead.h"
#include "core/eventlog/eventlog.h"
#include "core/stations/accounts.h"
#include "eventlogsupport.h"
#include "mainformfixture.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/sessionend.h"
#include "testsupport.h"
#include "ui/app/mainform.h"
#include "ui/catalogue/goodscommands.h"
#include "ui/catalogue/goodslistbox.h"
#include "ui/settlement/sesseditform.h"
#include "ui/stations/linkmark.h"
#include "ui/stations/pccontainer.h"
#include "ui/stations/pcpanel.h"
#include "ui/stations/primyprodej.h"
#include "ui/stations/selectionframe.h"
#include "ui/stations/stationkeys.h"

#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QtTest>

namespace {

// The colour tells two things at once: whether the account is open and whether its panel is
// selected. The direct-sale panel is checked against the two Open colours even while nothing is on
// its account.
const QColor OpenSelected(129, 207, 112);
const QColor OpenNotSelected(186, 228, 177);
const QColor ClosedSelected(255, 125, 125);
const QColor ClosedNotSelected(255, 191, 191);

// A station's panel is asked for its own colour; for other widgets the palette's window colour is
// read.
QColor colourOf(const QWidget *widget)
{
    if (const auto *panel = qobject_cast<const TPC_Panel *>(widget))
        return panel->Colour();
    return widget->palette().color(QPalette::Window);
}

// What a tooltip shows, as Qt tells plain text from rich text.
QString shownToolTip(const QWidget *widget)
{
    // Tests compare with what staff would read, so a tip that Qt would take for rich text is
    // rendered and turned back into plain text. Escaped characters and line breaks then compare as
    // they look on screen.
    const QString tip = widget->toolTip();
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument shown;
    shown.setHtml(tip);
    return shown.toPlainText();
}

// The name must belong to a label somewhere below parent, since the result of the search is used
// at once.
QString labelText(const QWidget *parent, const char *name)
{
    return parent->findChild<QLabel *>(QString::fromLatin1(name))->text();
}

} // namespace

// QObject has to stay the first base, as moc requires. The fixture supplies the settings path, the
// working folder, the lookup of controls by name and the answers to questions.
class TestStations : public QObject, TMainFormFixture
{
    Q_OBJECT

    // Goods priced 25, 10 and 0.
    std::unique_ptr<TMainForm> mainForm(int stations = 24,
                                        const QStringList &names = {QStringLiteral("Pivo"),
                                                                    QStringLiteral("Chips"),
                                                                    QStringLiteral("Voda")})
    {
        // Settings and goods have to be on disk before the form is constructed. Both are written
        // again on each call, so a second form in the same test starts from the same station count
        // and price list.
        WriteBytes(settingsPath(),
                   QByteArray("[General]\r\nStanic=") + QByteArray::number(stations) + "\r\n");
        GoodsCatalogue goods;
        // Pairs the names with the prices by index, so names needs at least three entries. Item 0
        // costs 25, item 1 costs 10 and item 2 is free; the sums expected in the tests follow from
        // that.
        for (int i = 0; i < 3; ++i)
            goods.AddItem(names[i], std::vector<double>{25, 10, 0}[size_t(i)]);
        goods.SaveGoods();
        auto form = std::make_unique<TMainForm>(
            TLoggedOnUser{QStringLiteral("Jana"), QStringLiteral("user"), false}, settingsPath());
        form->show();
        return form;
    }

    // Null for a station the grid does not have, as panelsNamedAndCaptioned checks with PC 08 of
    // seven.
    static TPC_Panel *panel(TMainForm &form, int station)
    {
        return control<TPC_Container>(&form, "PC_Container")->Panel(station);
    }

    // A press and release come first, as in a real double click: Qt's item views treat a double
    // click on a row that was not pressed before as a plain press. The point is in the viewport's
    // coordinates, so the events go to the viewport and not to the list.
    static void doubleClickGoods(TMainForm &form, int row)
    {
        auto *list = control<TGoodsListBox>(&form, "LB_Zbozi");
        QWidget *viewport = list->viewport();
        const QPoint point = list->visualRect(list->model()->index(row, 0)).center();
        QTest::mousePress(viewport, Qt::LeftButton, {}, point);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, point);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, point);
    }

private Q_SLOTS:
    void initTestCase() { StartCase(); }
    void cleanupTestCase() { EndCase(); }
    void init() { StartTest(); }

    // Panels stand 165 px apart across and 85 px down, starting at 5, 5. The number in a row is
    // the width divided by 165, rounded down: 825 gives exactly 5, 824 just 4, and the fifth panel
    // then moves to 5, 90.
    void layout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("lefts");
        QTest::addColumn<QList<int>>("tops");
        QTest::newRow("700: four a row")
            << 700 << QList<int>{5, 170, 335, 500, 5} << QList<int>{5, 5, 5, 5, 90};
        QTest::newRow("825: five a row")
            << 825 << QList<int>{5, 170, 335, 500, 665} << QList<int>{5, 5, 5, 5, 5};
        QTest::newRow("824: four a row")
            << 824 << QList<int>{5, 170, 335, 500, 5} << QList<int>{5, 5, 5, 5, 90};
        // 100 / 165 is 0, yet a row holds at least one panel, so the grid becomes a single column.
        QTest::newRow("100: one a row")
            << 100 << QList<int>{5, 5, 5, 5, 5} << QList<int>{5, 90, 175, 260, 345};
    }
    void layout()
    {
        QFETCH(int, width);
        QFETCH(QList<int>, lefts);
        QFETCH(QList<int>, tops);
        GoodsCatalogue goods;
        TAccounts accounts(24, goods);
        TPC_Container grid(accounts, Settings, nullptr, {}, {}, nullptr);
        // High enough for 24 panels one below another: the last top is 5 + 23 * 85 = 1960. No
        // vertical scroll bar then takes away from the width under test, which the viewport check
        // confirms.
        grid.resize(width, 24 * 85 + 10);
        grid.show();
        QCOMPARE(grid.viewport()->width(), width);
        for (int i = 0; i < lefts.size(); ++i)
            QCOMPARE(grid.FPanels()[size_t(i)]->pos(), QPoint(lefts[i], tops[i]));
        // Six rows of four at 700: the last row's top is 430.
        if (width == 700)
            QCOMPARE(grid.FPanels().back()->pos(), QPoint(500, 430));
    }

    // A paired station's link mark sits inside its panel, clear of the start button.
    void linkMarkClearOfTheButton()
    {
        GoodsCatalogue goods;
        TAccounts accounts(1, goods);
        TPC_Container grid(accounts, Settings, nullptr, {}, {}, nullptr);
        TPC_Panel *panel = grid.Panel(1);
        auto *mark = new TLinkMark(panel);
        mark->SetMark(TStationLinkState::Mark::Connected);
        // Button and mark are both children of the panel, so their geometries share its
        // coordinates and can be compared directly.
        const QRect button = panel->findChild<QPushButton *>(QStringLiteral("B_Start"))->geometry();
        QVERIFY(panel->rect().contains(mark->geometry()));
        // The button's rectangle is grown by one pixel on each side, so the mark must keep a gap
        // and not merely avoid overlapping.
        QVERIFY(!mark->geometry().intersects(button.adjusted(-1, -1, 1, 1)));
        // The mark ends at the same pixel column as the button, which keeps the two aligned on the
        // right.
        QCOMPARE(mark->geometry().right(), button.right());
    }

    // Every station's panel is there as soon as the grid is, also those out of view.
    void allPanelsMadeWithTheGrid()
    {
        GoodsCatalogue goods;
        TAccounts accounts(64, goods);
        TPC_Container grid(accounts, Settings, nullptr, {}, {}, nullptr);
        // Counted before the grid is sized or shown, so the panels cannot depend on scrolling or
        // painting.
        QCOMPARE(grid.findChildren<TPC_Panel *>().size(), 64);
        grid.resize(700, 300);
        grid.show();
        grid.CaptionPanels();
        QCOMPARE(grid.Panel(64)->NameText(), QStringLiteral("PC 64"));
        // PC 40 has index 39: row 9, column 3 with four in a row, so x = 5 + 3 * 165 = 500 and y =
        // 5 + 9 * 85 = 770. That is far below the 300 px window, and the panel is in place without
        // any scrolling.
        QCOMPARE(grid.Panel(40)->pos(), QPoint(500, 770));
        QVERIFY(!grid.Panel(65));
    }

    // With Stanic=7 in the settings the grid has exactly seven panels. A closed station shows a
    // dash for both its time and its goods.
    void panelsNamedAndCaptioned()
    {
        auto form = mainForm(7);
        TPC_Panel *seventh = panel(*form, 7);
        QVERIFY(seventh);
        QVERIFY(!panel(*form, 8));
        QCOMPARE(seventh->NameText(), QStringLiteral("PC 07"));
        QCOMPARE(seventh->InetText(), QStringLiteral("Internet: -"));
        QCOMPARE(seventh->GoodsText(), QStringLiteral("Zboží: -"));
        QCOMPARE(seventh->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(seventh->Button()->text(), QStringLiteral("Spustit"));
        QCOMPARE(seventh->Button()->geometry(), QRect(75, 6, 75, 20));
        // The button never takes the keyboard focus.
        QWidget *focused = QApplication::focusWidget();
        // The click also opens the station, so the focus is compared across a change of the
        // button's text and the panel's state, not just across an idle press.
        QTest::mouseClick(seventh->Button(), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), focused);
    }

    // A press on the button of a station that is not selected selects it, then opens it.
    void buttonSelectsThenStarts()
    {
        auto form = mainForm();
        TPC_Panel *third = panel(*form, 3);
        // The direct-sale account is the one selected when the window opens.
        QCOMPARE(colourOf(control<QWidget>(form.get(), "P_PrimyProdej")), OpenSelected);
        QCOMPARE(colourOf(third), ClosedNotSelected);
        QCOMPARE(labelText(form.get(), "L_PPcena"), QStringLiteral("Zboží: 0,00 Kč (0 ks)"));

        QTest::mouseClick(third->Button(), Qt::LeftButton);
        QCOMPARE(form->Accounts().Selected(), 3);
        QVERIFY(third->Account().Active());
        QCOMPARE(third->Button()->text(), QStringLiteral("Ukončit"));
        QCOMPARE(colourOf(third), OpenSelected);
        QCOMPARE(colourOf(control<QWidget>(form.get(), "P_PrimyProdej")), OpenNotSelected);
        // Waited for rather than compared at once, as the text may come a moment after the click.
        QTRY_COMPARE(third->InetText(), QStringLiteral("Internet: 0:00:00 (0,00 Kč)"));
        QCOMPARE(third->GoodsText(), QStringLiteral("Zboží: 0,00 Kč"));
        QTRY_COMPARE(labelText(form.get(), "SB_Message"),
                     QStringLiteral("Zahajuji sezení na PC 03..."));

        // A press on another, closed station.
        QTest::mousePress(panel(*form, 5), Qt::LeftButton);
        // A press alone selects the station and leaves it closed. PC 03 stays open and merely
        // loses its selected colour.
        QCOMPARE(colourOf(panel(*form, 5)), ClosedSelected);
        QCOMPARE(colourOf(third), OpenNotSelected);
    }

    // The keyboard alone: Tab from the goods to the grid, the arrows within the rows, a number
    // typed, Enter and Space on the selected station, the menu key, Ctrl+0 and Enter for the
    // direct-sale account. The selected panel's frame shows where the keys go.
    void keyboardWorksTheGrid()
    {
        auto form = mainForm(24);
        // Focus and key events depend on the window being active, so nothing is typed before it
        // is.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        auto *grid = control<TPC_Container>(form.get(), "PC_Container");
        auto *list = control<TGoodsListBox>(form.get(), "LB_Zbozi");
        auto *sale = control<QWidget>(form.get(), "P_PrimyProdej");
        TAccounts &accounts = form->Accounts();
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), grid);

        // The viewport's width depends on the window, so the row length is computed as the grid's
        // layout does it. At least two columns are needed for the steps to the right below.
        const int columns = grid->viewport()->width() / TPC_Container::Step;
        QVERIFY(columns >= 2);
        QTest::keyClick(grid, Qt::Key_Right); // from the direct-sale account to PC 01
        QCOMPARE(accounts.Selected(), 1);
        QCOMPARE(panel(*form, 1)->Mark(), TSelectionMark::Focused);
        QTest::keyClick(grid, Qt::Key_Right);
        QTest::keyClick(grid, Qt::Key_Down);
        // Right leads from PC 01 to PC 02, and Down adds one row's worth: with four columns that
        // is PC 06. Left and Up then undo both steps.
        QCOMPARE(accounts.Selected(), 2 + columns);
        QTest::keyClick(grid, Qt::Key_Left);
        QTest::keyClick(grid, Qt::Key_Up);
        QCOMPARE(accounts.Selected(), 1);
        QTest::keyClick(grid, Qt::Key_Up); // nothing above the first row
        QTest::keyClick(grid, Qt::Key_Left);
        QCOMPARE(accounts.Selected(), 1);
        QCOMPARE(panel(*form, 2)->Mark(), TSelectionMark::None);

        // "2" "4": PC 24, scrolled into view; "9" "9" is no station, so the second 9 is PC 09.
        QTest::keyClicks(grid, QStringLiteral("24"));
        QCOMPARE(accounts.Selected(), 24);
        // The panel's rectangle in the viewport's coordinates. Containing it shows that the panel
        // is visible as a whole, not just by an edge.
        const QRect shown(panel(*form, 24)->mapTo(grid->viewport(), QPoint()),
                          panel(*form, 24)->size());
        QVERIFY(grid->viewport()->rect().contains(shown));
        QTest::keyClicks(grid, QStringLiteral("99"));
        QCOMPARE(accounts.Selected(), 9);
        // No pause is needed before this digit: 93 is not among the 24 stations, so the 3 starts a
        // new number.
        QTest::keyClick(grid, Qt::Key_3);
        QCOMPARE(accounts.Selected(), 3);
        QTest::qWait(TStationKeys::DigitPause + 100);
        QTest::keyClick(grid, Qt::Key_2);
        QCOMPARE(accounts.Selected(), 2);

        // On a closed station Enter does what its button does and opens it; no dialog comes up.
        QTest::keyClick(grid, Qt::Key_Return);
        QVERIFY(accounts.Station(2).Active());
        // Space on an open station is "Ukončit": the settlement dialog, here taken back.
        QTimer::singleShot(0, this, [] {
            auto *bill = qobject_cast<TSessEditForm *>(QApplication::activeModalWidget());
            QVERIFY(bill);
            bill->findChild<QPushButton *>(QStringLiteral("BB_Resume"))->click();
        });
        // Returns after the dialog has closed, so the timer above has to be started first. The way
        // back leaves the account open, which the next check relies on.
        QTest::keyClick(grid, Qt::Key_Space);
        QVERIFY(accounts.Station(2).Active());
        auto *popup = control<QMenu>(form.get(), "PM_Panel");
        // Shift+F10 and the menu key must open the same popup. It is closed in between, or the
        // second check would pass on the first one still being open.
        QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(popup->isVisible());
        popup->close();
        QTest::keyClick(grid, Qt::Key_Menu);
        QTRY_VERIFY(popup->isVisible());
        popup->close();

        // Ctrl+0: the direct-sale account and its panel; Enter settles it only above 0.
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // Through the window, as the window system delivers it: Ctrl+0 is a shortcut.
        QTest::keyClick(form->windowHandle(), Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(accounts.Selected(), TAccounts::DirectSale);
        QCOMPARE(QApplication::focusWidget(), sale);
        QCOMPARE(panel(*form, 2)->Mark(), TSelectionMark::None);
        QCOMPARE(sale->findChild<TSelectionFrame *>()->Mark(), TSelectionMark::Focused);
        // The account's total is still 0, so Enter must not bring up the settlement. With one item
        // for 10 added, the same key does.
        QTest::keyClick(sale, Qt::Key_Return);
        QVERIFY(!QApplication::activeModalWidget());
        accounts.DirectSaleAccount().AddGoods(1);
        bool settled = false;
        // Closes the dialog without settling. settled stays false if another window, or none, is
        // modal at that moment, so the flag also proves that the right dialog came up.
        QTimer::singleShot(0, this, [&settled] {
            settled = qobject_cast<TSessEditForm *>(QApplication::activeModalWidget());
            if (settled)
                QApplication::activeModalWidget()->close();
        });
        QTest::keyClick(sale, Qt::Key_Return);
        QVERIFY(settled);
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(QApplication::focusWidget(), sale);
        // Tab goes round to the goods: the grid shows its selection without the focus colour.
        QTest::keyClick(sale, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), list);
        // The account remains selected after the focus has left it; the frame changes from the
        // focus colour to the plain one instead of going away.
        QCOMPARE(sale->findChild<TSelectionFrame *>()->Mark(), TSelectionMark::Selected);
    }

    // The selected panel, station or direct sale, has a dark 3 px frame over its colour; the
    // others have none.
    void selectionFrame()
    {
        auto form = mainForm(8);
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        auto *sale = control<QWidget>(form.get(), "P_PrimyProdej");

        // The colour without focus: the goods list holds the keys in this test, before the click
        // and after it.
        const QColor dark = SelectionFrameColour(TSelectionMark::Selected);
        QImage image = sale->grab().toImage();
        for (const QPoint &edge : {QPoint(0, 0), QPoint(2, 2), QPoint(image.width() - 1, 20)})
            QCOMPARE(image.pixelColor(edge), dark);
        QCOMPARE(image.pixelColor(3, 3), OpenSelected);

        // 40, 40 lies beside the button, which starts at x = 75 and ends at y = 25, so the press
        // selects PC 05 without touching it.
        QTest::mousePress(panel(*form, 5), Qt::LeftButton, {}, QPoint(40, 40));
        // A click leaves the keys where they were.
        QCOMPARE(QApplication::focusWidget(), control<QWidget>(form.get(), "LB_Zbozi"));
        image = panel(*form, 5)->grab().toImage();
        // The panel is 160 by 80, so 159, 79 is its far corner and 80, 77 lies in the innermost of
        // the three rows along the bottom.
        for (const QPoint &edge : {QPoint(0, 0), QPoint(2, 40), QPoint(159, 79), QPoint(80, 77)})
            QCOMPARE(image.pixelColor(edge), dark);
        QCOMPARE(image.pixelColor(4, 40), ClosedSelected);
        image = panel(*form, 4)->grab().toImage();
        QVERIFY(image.pixelColor(2, 40) != dark);
        // The direct-sale panel had its frame at this very pixel before the press; now its colour
        // shows there.
        QCOMPARE(sale->grab().toImage().pixelColor(2, 2), OpenNotSelected);
    }

    // The first letters typed in the goods list select the first item they begin.
    void typeAheadInTheGoods()
    {
        auto form =
            mainForm(2, {QStringLiteral("Pivo"), QStringLiteral("Chips"), QStringLiteral("Čaj")});
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        auto *list = control<TGoodsListBox>(form.get(), "LB_Zbozi");
        list->setFocus();
        QTest::keyClicks(list, QStringLiteral("ch"));
        QCOMPARE(form->Goods().Index(), 1);
        // Letters typed within Qt's input interval form one search text. Without this wait the P
        // would make it "chp", which no item begins with.
        QTest::qWait(QApplication::keyboardInputInterval() + 100);
        QTest::keyClick(list, Qt::Key_P);
        QCOMPARE(form->Goods().Index(), 0);
        // Enter adds the selected item to the selected account, here the direct sale.
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(form->Accounts().DirectSaleAccount().Units(), 1);
    }

    // A double click adds one piece to whichever account is selected. The test goes through the
    // three cases in turn: the direct sale, a closed station and an open one.
    void doubleClickRouting()
    {
        auto form = mainForm();
        TPC_Panel *second = panel(*form, 2);

        doubleClickGoods(*form, 1); // the direct-sale account is selected at start
        QCOMPARE(form->Accounts().DirectSaleAccount().GoodsCounts(),
                 (std::vector<int32_t>{0, 1, 0}));
        QCOMPARE(labelText(form.get(), "L_PPcena"), QStringLiteral("Zboží: 10,00 Kč (1 ks)"));
        QCOMPARE(shownToolTip(control<QWidget>(form.get(), "P_PrimyProdej")),
                 QStringLiteral("1x Chips"));

        QTest::mousePress(second, Qt::LeftButton);
        doubleClickGoods(*form, 0);
        // A closed station takes no goods: its counts stay an empty list, without even the three
        // zeros of an open account, and the status line says why.
        QVERIFY(second->Account().GoodsCounts().empty());
        QTRY_COMPARE(labelText(form.get(), "SB_Message"),
                     QStringLiteral("Akci nelze provést, účet zvoleného počítače není aktivní."));

        second->ButtonClick();
        doubleClickGoods(*form, 0);
        doubleClickGoods(*form, 0);
        QCOMPARE(second->Account().GoodsCounts(), (std::vector<int32_t>{2, 0, 0}));
        QCOMPARE(shownToolTip(second), QStringLiteral("2x Pivo"));
        // Two pieces at 25 each.
        QTRY_COMPARE(second->GoodsText(), QStringLiteral("Zboží: 50,00 Kč"));
        QTRY_COMPARE(labelText(form.get(), "SB_Message"),
                     QStringLiteral("Položka přidána na účet PC 02."));
    }

    // A drop adds to the station it lands on and leaves the selection where it was.
    void dropOnStations()
    {
        auto form = mainForm();
        TPC_Container *grid = control<TPC_Container>(form.get(), "PC_Container");
        // ButtonClick called directly opens the station without selecting it, unlike a mouse click
        // on the button. The selection thus stays on the direct sale, which the last check of this
        // test needs.
        panel(*form, 4)->ButtonClick();
        QMimeData goods;
        // The payload is the item's index under the list's own type: 1 is Chips, hence the counts
        // 0, 1, 0 below.
        goods.setData(TGoodsListBox::MimeType, "1");
        QMimeData other;
        other.setText(QStringLiteral("1"));
        QVERIFY(grid->PanelDragOver(&goods));
        // The same "1" as plain text is refused, so it is the type that decides and not the
        // content.
        QVERIFY(!grid->PanelDragOver(&other));

        grid->PanelDragDrop(panel(*form, 4), &goods);
        grid->PanelDragDrop(panel(*form, 6), &goods);
        QCOMPARE(panel(*form, 4)->Account().GoodsCounts(), (std::vector<int32_t>{0, 1, 0}));
        // Dropping on a closed station adds nothing and does not open it either.
        QVERIFY(!panel(*form, 6)->Account().Active());
        QCOMPARE(form->Accounts().Selected(), int(TAccounts::DirectSale));
    }

    // Any press selects the station; only a left click on the button opens it.
    void pressesSelectTheStation_data()
    {
        QTest::addColumn<bool>("onButton");
        QTest::addColumn<Qt::MouseButton>("mouseButton");
        QTest::addColumn<bool>("opened");
        QTest::newRow("left on the button") << true << Qt::LeftButton << true;
        QTest::newRow("right on the button") << true << Qt::RightButton << false;
        QTest::newRow("left beside it") << false << Qt::LeftButton << false;
    }
    void pressesSelectTheStation()
    {
        QFETCH(bool, onButton);
        QFETCH(Qt::MouseButton, mouseButton);
        QFETCH(bool, opened);
        auto form = mainForm();
        TPC_Panel *second = panel(*form, 2);
        if (onButton)
            QTest::mouseClick(second->Button(), mouseButton);
        else
            QTest::mouseClick(second, mouseButton, {}, QPoint(20, 70));
        QCOMPARE(second->Account().Active(), opened);
        QCOMPARE(form->Accounts().Selected(), 2);
    }

    // The popup's command works on the selected account, so the same call first cancels PC 01 and
    // later empties the direct sale. For a station the account closes; the direct-sale account
    // goes on under a new number.
    void cancelFromThePopup()
    {
        auto form = mainForm();
        TPC_Panel *first = panel(*form, 1);
        QTest::mouseClick(first->Button(), Qt::LeftButton);
        first->AddGoods(0);
        QTRY_VERIFY(first->InetText() != QStringLiteral("Internet: -"));

        m_answer = false;
        form->MI_SessCancelClick();
        QCOMPARE(m_texts, QStringList{QStringLiteral("Opravdu si přejete stornovat tento účet bez "
                                                     "zaúčtování?")});
        // No is the default, so Enter pressed by habit does not throw an account away.
        QCOMPARE(m_defaults, QList{QMessageBox::No});
        QVERIFY(first->Account().Active());

        m_answer = true;
        form->MI_SessCancelClick();
        QVERIFY(!first->Account().Active());
        QCOMPARE(first->Button()->text(), QStringLiteral("Spustit"));
        QCOMPARE(first->toolTip(), QString());
        // Cancelling closes the account but leaves its station selected.
        QCOMPARE(colourOf(first), ClosedSelected);
        QTRY_COMPARE(labelText(form.get(), "SB_Message"),
                     QStringLiteral("Sezení na PC 01 stornováno bez zaúčtování."));
        QVERIFY(!form->AnyAccountOpen());

        // The direct-sale account: emptied with a new number.
        form->PrimyProdej()->SetSelected(true);
        form->Accounts().DirectSaleAccount().AddGoods(0);
        // Taken before the cancel, to be compared with the number the account has afterwards.
        const QString number = form->Accounts().DirectSaleAccount().AccountNo();
        QVERIFY(form->AnyAccountOpen());
        form->MI_SessCancelClick();
        QVERIFY(!form->AnyAccountOpen());
        QVERIFY(form->Accounts().DirectSaleAccount().AccountNo() != number);
        QCOMPARE(labelText(form.get(), "L_PPcena"), QStringLiteral("Zboží: 0,00 Kč (0 ks)"));
        QTRY_COMPARE(labelText(form.get(), "SB_Message"),
                     QStringLiteral("Účet přímého prodeje stornován bez zaúčtování."));
    }

    // Opening, cancelling and giving up accounts are logged with what the accounts held; the
    // accounts reopened at the next start are named.
    void accountEventsLogged()
    {
        // The log and its head file are both removed, and the log is reset, so that the rows can
        // be addressed by index below without events of earlier tests in front of them.
        QFile::remove(EventsFile);
        QFile::remove(EventsHeadFile);
        EventLog.SetFolder(m_dir.path());
        EventLog.Reset();
        QString first;
        QString second;
        QString sale;
        {
            auto form = mainForm();
            TPC_Panel *one = panel(*form, 1);
            QTest::mouseClick(one->Button(), Qt::LeftButton);
            one->AddGoods(0);
            first = u'#' + one->Account().AccountNo();
            form->MI_SessCancelClick();
            form->PrimyProdej()->SetSelected(true);
            form->MI_SessCancelClick(); // nothing on it: nothing to log
            TPC_Panel *two = panel(*form, 2);
            QTest::mouseClick(two->Button(), Qt::LeftButton);
            two->AddGoods(1);
            second = u'#' + two->Account().AccountNo();
            form->Accounts().DirectSaleAccount().AddGoods(0);
            sale = u'#' + form->Accounts().DirectSaleAccount().AccountNo();
            form->ClearConfirmClose(); // as at a session end: the accounts are kept
            QVERIFY(form->close());
        }
        {
            // Opened on the same files, so it brings back the accounts the first form left open.
            // That shows as the row between the last start and the two given-up accounts.
            auto form = mainForm();
            QVERIFY(form->close()); // "Ano": the accounts are given up
        }
        EventLog.SetFolder(QString());
        QStringList seen;
        for (const QStringList &row : EventRows(EventsFile))
            seen << QStringList{row[2], row[3], row[4]}.join(u'|');
        // Columns 2 to 4 are the kind, the place and the account number. The cancel of the empty
        // direct sale has no row here, and a restore names no single place or number, so two of
        // its columns are empty.
        QCOMPARE(seen, (QStringList{
                           QStringLiteral("Zahájení sezení|PC 01|") + first,
                           QStringLiteral("Storno sezení|PC 01|") + first,
                           QStringLiteral("Zahájení sezení|PC 02|") + second,
                           QStringLiteral("Obnova účtů||"),
                           QStringLiteral("Opuštěný účet|PC 02|") + second,
                           QStringLiteral("Opuštěný účet|přímý prodej|") + sale,
                       }));
        const QList<QStringList> rows = EventRows(EventsFile);
        // Row 1 is the cancel on PC 01, which held one item at 25.
        QVERIFY2(rows[1][6].contains(QStringLiteral("zboží 25,00")), qPrintable(rows[1][6]));
        // The restore names both accounts in its detail column, the station first and the direct
        // sale after it.
        QCOMPARE(rows[3][6], QStringLiteral("%1 (PC 02), %2 (přímý prodej)").arg(second, sale));
        // Row 5 is the direct sale given up with one item at 25. The amount of PC 02 in row 4 is
        // not compared, as it may include time on the clock.
        QCOMPARE(rows[5][5], QStringLiteral("25,00"));
        QCOMPARE(FirstBrokenEventLine(ReadBytes(EventsFile)), 0);
    }

    // The session ends over the settlement dialog: it closes without settling and without asking,
    // no journal line is written, and the account stays open for the next start.
    void sessionEndDuringSettlement_data()
    {
        QTest::addColumn<int>("station");
        QTest::newRow("PC 01") << 1;
        // 0 is no station here: it picks the direct-sale branch of the test.
        QTest::newRow("direct sale") << 0;
    }
    void sessionEndDuringSettlement()
    {
        QFETCH(int, station);
        auto form = mainForm();
        bool dialogShown = false;
        // Started before any of the clicks. A zero timer waits for an event loop, and the first
        // one to run is the dialog's own, so the session ends exactly while the settlement is
        // open.
        QTimer::singleShot(0, [&dialogShown] {
            dialogShown = qobject_cast<TSessEditForm *>(QApplication::activeModalWidget());
            SessionEnd::begin();
        });
        if (station > 0) {
            panel(*form, station)->ButtonClick();
            panel(*form, station)->AddGoods(1);
            // The second press of the button is "Ukončit" and opens the settlement; the call
            // returns once the ended session has closed it.
            panel(*form, station)->ButtonClick();
            QVERIFY(panel(*form, station)->Account().Active());
            QCOMPARE(panel(*form, station)->Account().GoodsCounts(),
                     (std::vector<int32_t>{0, 1, 0}));
        } else {
            form->PrimyProdej()->AddGoods(1);
            form->PrimyProdej()->Settle();
            QCOMPARE(form->Accounts().DirectSaleAccount().GoodsCounts(),
                     (std::vector<int32_t>{0, 1, 0}));
        }
        // Without this flag the checks would also pass if the dialog had not come up at all.
        QVERIFY(dialogShown);
        QVERIFY(m_texts.isEmpty());
        // Neither journal may exist, as a settlement would have written a line.
        QVERIFY(!QFile::exists(QStringLiteral("log.txt")));
        QVERIFY(!QFile::exists(QStringLiteral("log.csv")));
    }

    // An open station, or free goods on the direct-sale account (its total 0): the closing
    // question warns and an Enter by habit answers No.
    void openAccountLocksThePriceListAndWarnsAtClose_data()
    {
        QTest::addColumn<int>("station");
        QTest::newRow("PC 09") << 9;
        QTest::newRow("free goods on the direct sale") << 0;
    }
    // The free item makes the point of the second row: its account is worth 0, yet it counts as
    // open and must be warned about like a running station.
    void openAccountLocksThePriceListAndWarnsAtClose()
    {
        QFETCH(int, station);
        auto form = mainForm();
        QVERIFY(!form->AnyAccountOpen());
        if (station > 0)
            panel(*form, station)->ButtonClick();
        else
            form->PrimyProdej()->AddGoods(2);
        QVERIFY(form->AnyAccountOpen());
        m_answer = false;
        // close() returns false when the question is answered No, so the window is still there.
        QVERIFY(!form->close());
        // value(0) gives an empty text if nothing was asked, which fails the comparison instead of
        // asserting.
        QCOMPARE(m_texts.value(0),
                 QStringLiteral("Pozor, existují aktivní účty. V případě ukončení programu "
                                "nebudou zaúčtovány.\r\nOpravdu si přejete aplikaci ukončit?"));
        QCOMPARE(m_defaults, QList{QMessageBox::No});
    }

    // A goods name is shown as it is, tags and all, one line per goods line.
    void hintsArePlainText()
    {
        auto form = mainForm(
            24, {QStringLiteral("<b>Pivo</b>"), QStringLiteral("<S>  x"), QStringLiteral("Voda")});
        TPC_Panel *first = panel(*form, 1);
        first->ButtonClick();
        first->AddGoods(0);
        first->AddGoods(0);
        first->AddGoods(1);
        form->PrimyProdej()->AddGoods(1);
        QCOMPARE(shownToolTip(first), QStringLiteral("2x <b>Pivo</b>\n1x <S>  x"));
        QCOMPARE(shownToolTip(control<QWidget>(form.get(), "P_PrimyProdej")),
                 QStringLiteral("1x <S>  x"));
    }
};

// The class is declared in this source file, so the moc output has to be included after it for the
// test to link.
QTEST_MAIN(TestStations)
#include "tst_stations.moc"
