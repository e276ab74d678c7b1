/*
 * Sorts user names by the rules of a given locale and compares the outcome with a fixed order.
 * Each row's names are put into list items with their original positions, sorted with
 * UserNameOrder as the comparison, and checked to have kept name and position together.
 */
#include "core/users/usernameorder.h"

#include <QtTest>

#include <algorithm>

class TestUserNameOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sorted_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("sorted");
        const QStringList staff = {"Zuzana", "Šárka", "chris", "Hana", "Čestmír",
                                   "Cyril",  "alena", "Adam",  "Sára", "Ivan"};
        // In Czech, Č is a letter of its own after C, and ch sorts as one letter between H and I,
        // so Čestmír follows Cyril and chris follows Hana.
        QTest::newRow("Czech") << QLocale(QLocale::Czech, QLocale::Czechia) << staff
                               << QStringList{"Adam",  "alena", "Cyril", "Čestmír", "Hana",
                                              "chris", "Ivan",  "Sára",  "Šárka",   "Zuzana"};
        // In English, Č sorts with C, so the second letters e, h and y decide.
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedKingdom) << staff
                                 << QStringList{"Adam", "alena", "Čestmír", "chris", "Cyril",
                                                "Hana", "Ivan",  "Sára",    "Šárka", "Zuzana"};
        // Names that differ only in case are equal here: they keep their store order.
        QTest::newRow("case only")
            << QLocale(QLocale::Czech, QLocale::Czechia) << QStringList{"eva", "Eva", "EVA", "Dana"}
            << QStringList{"Dana", "eva", "Eva", "EVA"};
    }
    void sorted()
    {
        QFETCH(QLocale, locale);
        QFETCH(QStringList, names);
        QList<TUserListItem> list;
        for (const QString &name : names)
            list.append({name, int(list.size())});
        const UserNameOrder order(locale);
        // A plain std::sort may reorder names the comparison calls equal, such as eva and Eva.
        std::stable_sort(
            list.begin(), list.end(),
            [&](const TUserListItem &a, const TUserListItem &b) { return order(a.Name, b.Name); });
        QStringList result;
        for (const TUserListItem &item : list) {
            QCOMPARE(names.at(item.Index), item.Name);
            result << item.Name;
        }
        QTEST(result, "sorted");
    }
};

QTEST_GUILESS_MAIN(TestUserNameOrder)
#include "tst_usernameorder.moc"
