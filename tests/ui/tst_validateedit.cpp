/*
 * Checks an edit field that filters keys as they are typed, brings numbers within bounds when it
 * is left, and reports changed values. Tests of the filter, colour and suffix use a single field
 * that is never shown; those about entering and leaving use Form, because they need real focus
 * changes. The Czech regional settings are set once for the whole run, and the expected numbers
 * depend on their decimal comma.
 */
#include "platform/core/regionalsettings.h"
#include "platform/ui/validateedit.h"

#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace Qt::StringLiterals;
using Kind = TValidateEdit::Kind;
// Lets addColumn and QFETCH carry the enum as a column type.
Q_DECLARE_METATYPE(Kind)

namespace {

// Types text as key presses; unlike QTest::keyClicks it takes any character.
void type(QWidget *widget, const QString &text)
{
    for (QChar ch : text) {
        // asciiToKey is meant for ASCII alone. Other characters go out as an unknown key, and the
        // field takes them from the event's text.
        const Qt::Key key =
            ch.unicode() < 0x80 ? QTest::asciiToKey(char(ch.unicode())) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(ch), Qt::NoModifier);
    }
}

// Two edits in a shown window, so that focus can really move from one to the other.
struct Form
{
    // Owns both edits as its children, so they go with it and are not deleted separately.
    QWidget window;
    TValidateEdit *edit;
    TValidateEdit *other;

    explicit Form(Kind kind)
    {
        auto *layout = new QVBoxLayout(&window);
        edit = new TValidateEdit(kind, &window);
        other = new TValidateEdit(Kind::AnyText, &window);
        layout->addWidget(edit);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("window not active");
        edit->setFocus(Qt::TabFocusReason);
    }
    // Leaving is what triggers the correction and the report. With Tab as the reason a line edit
    // normally selects its whole text on entry, so a test that needs the cursor elsewhere has to
    // move it.
    void leave() { other->setFocus(Qt::TabFocusReason); }
    void enter() { edit->setFocus(Qt::TabFocusReason); }
};

} // namespace

class TestValidateEdit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void typing_data();
    void typing();
    void boundsOnLeaving_data();
    void boundsOnLeaving();
    void escapeRestoresValueOnEntry();
    void reportsNewValues();
    void redWhileAboveZero();
    void suffixIsNotPartOfText();
};

void TestValidateEdit::initTestCase()
{
    RegionalSettings czech;
    czech.decimalSeparator = u',';
    czech.shortDateFormat = QStringLiteral("%-d.%-m.%Y");
    czech.longTimeFormat = QStringLiteral("%-H:%M:%S");
    RegionalSettings::setCurrent(czech);
}

void TestValidateEdit::typing_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("minimumZero");
    // 0 stands for no limit: typing() then leaves the length unset.
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("integer: digits only") << Kind::Integer << false << 0 << u"12a,5 "_s << u"125"_s;
    QTest::newRow("integer: sign first only")
        << Kind::Integer << false << 0 << u"-1-2"_s << u"-12"_s;
    QTest::newRow("integer: no sign above minimum 0")
        << Kind::Integer << true << 0 << u"-5"_s << u"5"_s;
    QTest::newRow("integer: at most 2 characters")
        << Kind::Integer << false << 2 << u"991"_s << u"99"_s;
    // The point is turned into a comma, the second separator is dropped, 3 still fits as the
    // second decimal, and 4 and 5 do not: 1,23.
    QTest::newRow("real: either separator, once, two decimals")
        << Kind::Real << false << 0 << u"1.2,345"_s << u"1,23"_s;
    QTest::newRow("real: sign") << Kind::Real << false << 0 << u"-0,5"_s << u"-0,5"_s;
    QTest::newRow("letters") << Kind::Letters << false << 0 << u"Kč1 $€"_s << u"Kč"_s;
    QTest::newRow("letters: at most 2") << Kind::Letters << false << 2 << u"EUR"_s << u"EU"_s;
    QTest::newRow("letters and digits")
        << Kind::LettersDigits << false << 0 << u"+420 603-ab"_s << u"420603ab"_s;
    // The snowman and the Chinese character are dropped but the spaces around them stay, which
    // leaves three in a row.
    QTest::newRow("text: only what Windows-1250 holds")
        << Kind::AnyText << false << 0 << u"Čaj € ☃ 茶 ß"_s << u"Čaj €   ß"_s;
}

void TestValidateEdit::typing()
{
    QFETCH(Kind, kind);
    QFETCH(bool, minimumZero);
    QFETCH(int, maxLength);
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    TValidateEdit edit(kind);
    if (minimumZero)
        edit.setMinimum(0);
    if (maxLength)
        edit.setMaxLength(maxLength);
    // Typing has to start from an empty field, whatever the kind shows at first.
    edit.clear();
    type(&edit, typed);
    QCOMPARE(edit.text(), expected);
}

void TestValidateEdit::boundsOnLeaving_data()
{
    // Each row runs with the bounds 1 and 64. Text that is no number, empty or a lone sign, counts
    // as 0 and so ends at 1.
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("above the maximum") << Kind::Integer << u"99"_s << u"64"_s;
    QTest::newRow("below the minimum") << Kind::Integer << u"0"_s << u"1"_s;
    QTest::newRow("within") << Kind::Integer << u"24"_s << u"24"_s;
    QTest::newRow("empty counts as 0, brought to the minimum")
        << Kind::Integer << QString() << u"1"_s;
    QTest::newRow("real shown with its decimals") << Kind::Real << u"12,5"_s << u"12,50"_s;
    QTest::newRow("a sign alone counts as 0") << Kind::Real << u"-"_s << u"1,00"_s;
    QTest::newRow("real above the maximum") << Kind::Real << u"64,01"_s << u"64,00"_s;
}

void TestValidateEdit::boundsOnLeaving()
{
    QFETCH(Kind, kind);
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    Form form(kind);
    form.edit->setMinimum(1);
    form.edit->setMaximum(64);
    form.edit->clear();
    // 99 can be typed although it is above the maximum; it becomes 64 only on leaving.
    QTest::keyClicks(form.edit, typed);
    form.leave();
    QCOMPARE(form.edit->text(), shown);
}

void TestValidateEdit::escapeRestoresValueOnEntry()
{
    Form form(Kind::Real);
    form.leave();
    // Set while the focus is elsewhere, so that 5 is the value found on entry and the one Escape
    // returns to. The spy is created later and does not count this change.
    form.edit->setValue(5);
    form.enter();
    QSignalSpy changed(form.edit, &TValidateEdit::valueChanged);
    form.edit->selectAll();
    QTest::keyClicks(form.edit, u"17,2"_s);
    QTest::keyClick(form.edit, Qt::Key_Escape);
    QCOMPARE(form.edit->text(), u"5,00"_s);
    form.leave();
    QCOMPARE(changed.count(), 0);

    // A text edit the same way.
    form.other->setText(u"abc"_s);
    // The other field already had the focus when its text was set. Going away and back makes "abc"
    // its text on entry.
    form.enter();
    form.other->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(form.other, u"def"_s);
    QTest::keyClick(form.other, Qt::Key_Escape);
    QCOMPARE(form.other->text(), u"abc"_s);
}

void TestValidateEdit::reportsNewValues()
{
    Form form(Kind::Real);
    QSignalSpy changed(form.edit, &TValidateEdit::valueChanged);

    form.edit->setValue(3);
    QCOMPARE(changed.count(), 1);
    // Setting by code reports as well, but not when the value stays the same.
    form.edit->setValue(3);
    QCOMPARE(changed.count(), 1);

    // Left unchanged: nothing; left changed: once.
    form.enter();
    form.leave();
    QCOMPARE(changed.count(), 1);
    form.enter();
    // End drops the selection made on entry; otherwise Backspace would empty the field. 3,00
    // becomes 3,0 and then 3,09.
    QTest::keyClick(form.edit, Qt::Key_End);
    QTest::keyClick(form.edit, Qt::Key_Backspace);
    QTest::keyClick(form.edit, Qt::Key_9);
    form.leave();
    QCOMPARE(changed.count(), 2);
    QCOMPARE(form.edit->value(), 3.09);

    // Enter reports without leaving.
    form.enter();
    form.edit->selectAll();
    QTest::keyClicks(form.edit, u"7"_s);
    QTest::keyClick(form.edit, Qt::Key_Return);
    QCOMPARE(changed.count(), 3);
    QCOMPARE(form.edit->text(), u"7,00"_s);
    // Enter has already reported the 7, so leaving must not report it a second time.
    form.leave();
    QCOMPARE(changed.count(), 3);
}

void TestValidateEdit::redWhileAboveZero()
{
    TValidateEdit edit(Kind::Integer);
    edit.setTextColour(Qt::darkGreen);
    edit.setRedAboveZero(true);
    const auto colour = [&] { return edit.palette().color(QPalette::Text); };
    QCOMPARE(colour(), QColor(Qt::darkGreen));
    edit.setValue(2);
    QCOMPARE(colour(), QColor(Qt::red));
    edit.clear();
    QTest::keyClicks(&edit, u"-3"_s);
    QCOMPARE(colour(), QColor(Qt::darkGreen));
    // Deletes the minus sign, turning -3 into 3. The colour must follow the typing at once,
    // without the field being left.
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QCOMPARE(colour(), QColor(Qt::red));
}

void TestValidateEdit::suffixIsNotPartOfText()
{
    TValidateEdit edit(Kind::Real);
    edit.setDisplaySuffix(u" Kč"_s);
    edit.setValue(12.5);
    QCOMPARE(edit.text(), u"12,50"_s);
    QCOMPARE(edit.value(), 12.5);
    // The suffix is kept out of text() and value(), so the right margin has to reserve its width
    // or the number could run into it.
    QVERIFY(edit.textMargins().right() >= edit.fontMetrics().horizontalAdvance(u" Kč"_s));
}

QTEST_MAIN(TestValidateEdit)
#include "tst_validateedit.moc"
