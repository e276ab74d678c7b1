/*
 * Drives the goods item dialog TItemEditForm and checks what reaches the catalogue, what is
 * refused and how the keyboard walks through it. Each test starts from the same two-entry
 * catalogue, and message boxes are answered by a responder that keeps their texts in m_messages.
 * The Dialog helper builds the form and finds its controls by object name; index -1 asks for a new
 * item, any other index edits that entry. The form writes into the catalogue it was given, so the
 * tests compare that catalogue after Save or Escape.
 */
#include "core/catalogue/goodscatalogue.h"
#include "core/settings/settings.h"
#include "platform/core/regionalsettings.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/validateedit.h"
#include "ui/catalogue/itemeditform.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Compared whole with the captured message, so a change of wording in the form has to be made here
// as well.
const QString EmptyName = u"Název zboží nemůžete ponechat prázdný!"_s;
const QString Duplicate = u"V seznamu již existuje zboží se stejným názvem!"_s;

// One catalogue entry reduced to name and price. The item's rate is left out and has its own test,
// rateFollowsTheItem().
struct Goods
{
    QString name;
    double price;
    bool operator==(const Goods &) const = default;
};

// Entries come in index order, so comparing two such lists checks count, order and values in one
// step.
QList<Goods> contents(const GoodsCatalogue &catalogue)
{
    QList<Goods> list;
    for (int i = 0; i < catalogue.GoodsCount(); ++i)
        list.append({catalogue.ItemName(i), catalogue.ItemPrice(i)});
    return list;
}

} // namespace

namespace QTest {
template <>
char *toString(const Goods &goods)
{
    // QtTest frees the returned text with delete[], so it has to be a copy made by qstrdup; the
    // buffer behind qPrintable is gone at the end of the statement.
    return qstrdup(qPrintable(goods.name + u" @ "_s + QString::number(goods.price)));
}
} // namespace QTest

class TestItemEditForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void save_data();
    void save();
    void refusalReturnsToTheName_data();
    void refusalReturnsToTheName();
    void fixedFrame();
    void editModeShowsTheEntry();
    void enterMovesOnThenSaves();
    void escapeClosesWithoutSaving();
    void nameTakesAtMost25Characters();
    void labelEndsInCurrency();
    void rateFollowsTheItem();

private:
    // The form is held by value and owns the controls, so the three pointers are valid just as
    // long as this struct lives.
    struct Dialog
    {
        // Must stay declared first: members are initialised in the order of declaration, and the
        // lookups below search the finished form.
        TItemEditForm form;
        TValidateEdit *name;
        TValidateEdit *price;
        QPushButton *save;
        Dialog(int index, GoodsCatalogue &catalogue, const TSettings &settings)
            : form(nullptr, index, catalogue, settings),
              name(form.findChild<TValidateEdit *>(u"E_NazevZbozi"_s)),
              price(form.findChild<TValidateEdit *>(u"JVVE_Cost"_s)),
              save(form.findChild<QPushButton *>(u"BB_Save"_s))
        {}
        // Shown and active, the name edit focused, as the modal dialog would be.
        void show()
        {
            form.show();
            form.activateWindow();
            // Focus and QApplication::focusWidget() count only in the active window, so the wait
            // has to come before setFocus().
            QVERIFY(QTest::qWaitForWindowActive(&form));
            name->setFocus(Qt::OtherFocusReason);
        }
    };

    GoodsCatalogue m_catalogue;
    TSettings m_settings;
    QStringList m_messages;
};

void TestItemEditForm::initTestCase()
{
    // With the decimal comma fixed here, "12,5" parses and 25 shows as "25,00" whatever the
    // regional settings of the machine are.
    RegionalSettings czech;
    czech.decimalSeparator = u',';
    czech.shortDateFormat = u"%-d.%-m.%Y"_s;
    czech.longTimeFormat = u"%-H:%M:%S"_s;
    RegionalSettings::setCurrent(czech);
}

void TestItemEditForm::init()
{
    // Saving changes the catalogue, so it is built anew for each test and each data row: index 0
    // is Čaj at 15, index 1 is Káva at 25.
    m_catalogue = GoodsCatalogue();
    m_catalogue.AddItem(u"Čaj"_s, 15);
    m_catalogue.AddItem(u"Káva"_s, 25);
    m_messages.clear();
    // Answering at once keeps a refusal from waiting for a user. Only the text is kept, not the
    // title.
    MessageBox::setResponder([this](const MessageBox::Request &request) {
        m_messages << request.text;
        return QMessageBox::Ok;
    });
}

void TestItemEditForm::cleanup()
{
    // The responder captured this, so it is taken out again and cannot be called once the test
    // object is gone.
    MessageBox::setResponder({});
}

void TestItemEditForm::save_data()
{
    // An index of -1 means a new item. An empty message means the save is accepted, nameAfter is
    // what the name edit holds after the click, and goods is the whole catalogue expected then.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("nameAfter");
    QTest::addColumn<QList<Goods>>("goods");

    const Goods tea{u"Čaj"_s, 15};
    const Goods coffee{u"Káva"_s, 25};
    QTest::newRow("new: blanks only refused")
        << -1 << u"  \t "_s << u"3"_s << EmptyName << QString() << QList<Goods>{tea, coffee};
    QTest::newRow("new: trimmed and appended")
        << -1 << u"  Kofola "_s << u"12,5"_s << QString() << u"Kofola"_s
        << QList<Goods>{tea, coffee, {u"Kofola"_s, 12.5}};
    QTest::newRow("new: same name refused, trimmed first")
        << -1 << u" Čaj "_s << u"1"_s << Duplicate << u"Čaj"_s << QList<Goods>{tea, coffee};
    // The comparison of names is case-sensitive: čaj is appended beside Čaj.
    QTest::newRow("new: differing in case accepted")
        << -1 << u"čaj"_s << u"16"_s << QString() << u"čaj"_s
        << QList<Goods>{tea, coffee, {u"čaj"_s, 16}};
    QTest::newRow("edit: blanks only refused")
        << 0 << u"   "_s << u"3"_s << EmptyName << QString() << QList<Goods>{tea, coffee};
    // A duplicate name is refused for a new item but not for a change, so the list ends with two
    // entries called Káva. The same row shows that a negative price is kept as typed.
    QTest::newRow("edit: another entry's name accepted")
        << 0 << u"Káva"_s << u"-2"_s << QString() << u"Káva"_s
        << QList<Goods>{{u"Káva"_s, -2}, coffee};
    // Brought into the range that the list and the journals show whole.
    QTest::newRow("edit: absurd price brought to the top")
        << 1 << u"Káva"_s << u"123456789012345678901234"_s << QString() << u"Káva"_s
        << QList<Goods>{tea, {u"Káva"_s, 999999.99}};
    QTest::newRow("new: absurd negative price brought to the bottom")
        << -1 << u"Záloha"_s << u"-5000000,5"_s << QString() << u"Záloha"_s
        << QList<Goods>{tea, coffee, {u"Záloha"_s, -999999.99}};
    // The limit itself has to pass unchanged; the rows above show only that values beyond it are
    // pulled in.
    QTest::newRow("new: the top itself")
        << -1 << u"Drahé"_s << u"999999,99"_s << QString() << u"Drahé"_s
        << QList<Goods>{tea, coffee, {u"Drahé"_s, 999999.99}};
    // A lone comma has no digits. The save still goes through and the old price of 25 becomes 0.
    QTest::newRow("edit: price that does not parse counts as 0")
        << 1 << u"Káva"_s << u","_s << QString() << u"Káva"_s << QList<Goods>{tea, {u"Káva"_s, 0}};
}

void TestItemEditForm::save()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, price);
    QFETCH(QString, message);
    QFETCH(QString, nameAfter);
    QFETCH(QList<Goods>, goods);

    Dialog dialog(index, m_catalogue, m_settings);
    dialog.name->setText(name);
    dialog.price->setText(price);
    // The form is not shown here: click() works on a hidden button, and no focus is involved.
    dialog.save->click();

    QCOMPARE(m_messages, message.isEmpty() ? QStringList() : QStringList{message});
    // A QDialog that has not been finished also reports Rejected, so for a refusal this says that
    // the form was not accepted, not that it was closed.
    QCOMPARE(dialog.form.result(), message.isEmpty() ? QDialog::Accepted : QDialog::Rejected);
    // The trimmed name is put back into the edit even on a refusal: " Čaj " reads "Čaj"
    // afterwards, and blanks alone leave it empty.
    QCOMPARE(dialog.name->text(), nameAfter);
    QCOMPARE(contents(m_catalogue), goods);
}

void TestItemEditForm::refusalReturnsToTheName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("selected");
    QTest::newRow("empty") << u"   "_s << QString();
    QTest::newRow("duplicate") << u" Čaj "_s << u"Čaj"_s;
}

// After either refusal the user corrects the name: the focus is back there, the text selected.
void TestItemEditForm::refusalReturnsToTheName()
{
    QFETCH(QString, typed);
    Dialog dialog(-1, m_catalogue, m_settings);
    dialog.show();
    dialog.name->setText(typed);
    // The focus is moved away from the name first, so finding it there afterwards shows that the
    // refusal brought it back.
    dialog.save->setFocus(Qt::TabFocusReason);
    QTest::keyClick(dialog.save, Qt::Key_Return);
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(dialog.form.isVisible());
    QCOMPARE(QApplication::focusWidget(), dialog.name);
    QTEST(dialog.name->selectedText(), "selected");
    // The selection covers the whole text, so the next key typed replaces it. For the blank name
    // both sides are empty.
    QCOMPARE(dialog.name->text(), dialog.name->selectedText());
}

void TestItemEditForm::fixedFrame()
{
    Dialog dialog(-1, m_catalogue, m_settings);
    dialog.show();
    const Qt::WindowFlags flags = dialog.form.windowFlags();
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    // Equal minimum and maximum sizes leave the user nothing to resize to.
    QCOMPARE(dialog.form.minimumSize(), dialog.form.maximumSize());
}

void TestItemEditForm::editModeShowsTheEntry()
{
    Dialog edit(1, m_catalogue, m_settings);
    QCOMPARE(edit.form.windowTitle(), u"Úprava položky zboží"_s);
    QCOMPARE(edit.name->text(), u"Káva"_s);
    QCOMPARE(edit.price->text(), u"25,00"_s);

    // A new item opens under the same title as a change, with an empty name and a price of 0.
    Dialog fresh(-1, m_catalogue, m_settings);
    QCOMPARE(fresh.form.windowTitle(), u"Úprava položky zboží"_s);
    QVERIFY(fresh.name->text().isEmpty());
    QCOMPARE(fresh.price->value(), 0.0);
}

void TestItemEditForm::enterMovesOnThenSaves()
{
    Dialog dialog(-1, m_catalogue, m_settings);
    dialog.show();
    QTest::keyClicks(dialog.name, u"Bageta"_s);
    // Return in an edit must move on rather than trigger Save, which would store the item before a
    // price is given.
    QTest::keyClick(dialog.name, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), dialog.price);
    QVERIFY(dialog.form.isVisible());
    // The typed digits have to replace what the price edit already shows, not join it.
    dialog.price->selectAll();
    QTest::keyClicks(dialog.price, u"35,9"_s);
    // Key_Enter is the key on the numeric pad, Key_Return the main one; the test uses both because
    // both have to move on.
    QTest::keyClick(dialog.price, Qt::Key_Enter);
    QCOMPARE(QApplication::focusWidget(), dialog.save);
    // The price is reformatted to two decimals once the edit is left: "35,9" becomes "35,90".
    QCOMPARE(dialog.price->text(), u"35,90"_s);
    // Still the two entries of init(): moving through the fields stores nothing until Save is
    // pressed.
    QVERIFY(m_catalogue.GoodsCount() == 2);
    QTest::keyClick(dialog.save, Qt::Key_Return);
    QCOMPARE(dialog.form.result(), QDialog::Accepted);
    QVERIFY(!dialog.form.isVisible());
    QCOMPARE(contents(m_catalogue).last(), (Goods{u"Bageta"_s, 35.9}));
}

// With rates per item, "Sazba DPH" after the price: by keyboard, for a new item and a change.
void TestItemEditForm::rateFollowsTheItem()
{
    // A local copy, because the last part of this test needs m_settings without rates per item.
    TSettings settings;
    settings.DphPodlePolozek = true;
    settings.DphSazby = {21.0, 12.0, 0.0};
    // Gives Káva the second rate of the list, so "12 %" in the box below cannot be a mere default.
    m_catalogue.PutItem(1, u"Káva"_s, 25, 12.0);
    {
        Dialog dialog(1, m_catalogue, settings);
        dialog.show();
        auto *rate = dialog.form.findChild<QComboBox *>(u"CB_Sazba"_s);
        QVERIFY(rate);
        QCOMPARE(rate->accessibleName(), u"Sazba DPH"_s);
        QCOMPARE(rate->currentText(), u"12 %"_s);
        QTest::keyClick(dialog.name, Qt::Key_Return);
        QTest::keyClick(dialog.price, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), rate);
        // One step down from 12 in the order of DphSazby reaches 0.
        QTest::keyClick(rate, Qt::Key_Down);
        QTest::keyClick(rate, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), dialog.save);
        QTest::keyClick(dialog.save, Qt::Key_Return);
        // An optional holding 0.0 is a rate of zero, which differs from an empty optional, an item
        // without a rate.
        QCOMPARE(m_catalogue.ItemRate(1), std::optional<double>(0.0));
    }
    {
        Dialog dialog(-1, m_catalogue, settings);
        dialog.show();
        QTest::keyClicks(dialog.name, u"Pivo"_s);
        dialog.save->click();
        // The rate was not touched, so the new item at index 2 takes the first of DphSazby, 21.
        QCOMPARE(m_catalogue.ItemRate(2), std::optional<double>(21.0));
    }
    // Without rates per item there is no choice, and a change keeps the item's rate.
    Dialog dialog(1, m_catalogue, m_settings);
    QVERIFY(!dialog.form.findChild<QComboBox *>(u"CB_Sazba"_s));
    dialog.show();
    dialog.save->click();
    // The rate of 0 chosen in the first block survives a save from a form that has no rate box.
    QCOMPARE(m_catalogue.ItemRate(1), std::optional<double>(0.0));
}

void TestItemEditForm::escapeClosesWithoutSaving()
{
    // Both fields are changed before Escape, so an unchanged catalogue shows that neither value
    // was stored.
    Dialog dialog(0, m_catalogue, m_settings);
    dialog.show();
    QTest::keyClicks(dialog.name, u"x"_s);
    QTest::keyClick(dialog.name, Qt::Key_Return);
    QTest::keyClicks(dialog.price, u"9"_s);
    QTest::keyClick(dialog.price, Qt::Key_Escape);
    QCOMPARE(dialog.form.result(), QDialog::Rejected);
    QVERIFY(!dialog.form.isVisible());
    QCOMPARE(contents(m_catalogue), (QList<Goods>{{u"Čaj"_s, 15}, {u"Káva"_s, 25}}));
    QVERIFY(m_messages.isEmpty());
}

void TestItemEditForm::nameTakesAtMost25Characters()
{
    Dialog dialog(-1, m_catalogue, m_settings);
    // Typed key by key, as the limit is meant for input: the 26th character is dropped and the
    // first 25 stay.
    QTest::keyClicks(dialog.name, QString(26, u'a'));
    QCOMPARE(dialog.name->text(), QString(25, u'a'));
}

void TestItemEditForm::labelEndsInCurrency()
{
    m_settings.Mena = u"EUR"_s;
    Dialog dialog(-1, m_catalogue, m_settings);
    const QString label = dialog.form.findChild<QLabel *>(u"L_1"_s)->text();
    // One label carries both captions, so the blanks are part of its text and are counted exactly:
    // 33 before the second caption and 15 before the currency.
    QCOMPARE(label, u"Název:"_s + QString(33, u' ') + u"cena:"_s + QString(15, u' ') + u"EUR."_s);
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(TestItemEditForm)
#include "tst_itemeditform.moc"
