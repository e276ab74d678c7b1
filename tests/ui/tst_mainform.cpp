#include "core/settings/settings.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/validateedit.h"
#include "testsupport.h"
#include "ui/app/mainform.h"
#include "ui/catalogue/goodslistbox.h"
#include "ui/catalogue/itemeditform.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

class TestMainForm : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_startDir;
    QStringList m_questions;
    bool m_answer = true;

    QString settingsPath() const { return m_dir.filePath(QStringLiteral("settings.ini")); }

    static TLoggedOnUser administrator()
    {
        return {QStringLiteral("Administrátor"), QStringLiteral("admin"), true};
    }

    static void writeGoods(int count)
    {
        GoodsCatalogue goods;
        for (int i = 0; i < count; ++i)
            goods.AddItem(QStringLiteral("Zboží %1").arg(i), 10 + i);
        QVERIFY(goods.SaveGoods().ok);
    }

    // A press on the goods list at a row, or below the last row for -1.
    static void pressGoods(TMainForm &form, int row, Qt::MouseButton button)
    {
        QWidget *viewport = form.LB_Zbozi->viewport();
        const QPoint point =
            row >= 0 ? form.LB_Zbozi->visualRect(form.LB_Zbozi->model()->index(row, 0)).center()
                     : QPoint(10, viewport->height() - 5);
        QTest::mousePress(viewport, button, {}, point);
        QTest::mouseRelease(viewport, button, {}, point);
    }

private Q_SLOTS:
    void initTestCase()
    {
        PinCzechRegionalSettings();
        m_startDir = QDir::currentPath();
    }

    void init()
    {
        QDir::setCurrent(m_dir.path());
        for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files))
            QFile::remove(m_dir.filePath(name));
        m_questions.clear();
        m_answer = true;
        MessageBox::setResponder([this](const MessageBox::Request &request) {
            m_questions << request.title + u'|' + request.text;
            return m_answer ? QMessageBox::Yes : QMessageBox::No;
        });
    }

    void cleanupTestCase() { QDir::setCurrent(m_startDir); }

    void startsAsDesigned()
    {
        writeGoods(3);
        TMainForm form(administrator(), settingsPath());
        form.show();
        QCOMPARE(form.windowTitle(), QStringLiteral("Velmorin"));
        QCOMPARE(form.size(), QSize(880, 600));
        QCOMPARE(form.minimumSize(), QSize(880, 580));
        QCOMPARE(form.LB_Zbozi->model()->rowCount(), 3);
        QCOMPARE(form.SB_User->text(), QStringLiteral("Administrátor (admin)"));
        QCOMPARE(form.FGoodsIndex, -1);
        QVERIFY(!form.M_Reporty->isEnabled());
        QVERIFY(m_questions.isEmpty());
    }

    // A text from before the window (a failed backup) comes after the start's own message.
    void postStatusAfterStart()
    {
        const QString failure = QStringLiteral("Zálohu datových souborů nelze vytvořit: plný disk");
        TMainForm form(administrator(), settingsPath());
        form.PostStatusAfterStart(failure);
        form.show();
        QTRY_COMPARE_WITH_TIMEOUT(form.SB_Message->text(), QStringLiteral("Inicializace..."), 3000);
        QTRY_COMPARE_WITH_TIMEOUT(form.SB_Message->text(), failure, 5000);
    }

    void layoutFromSettings()
    {
        WriteBytes(settingsPath(),
                   "[Layout]\r\nMainWidth=1000\r\nMainHeight=100\r\nLB_Width=250\r\n");
        TMainForm form(administrator(), settingsPath());
        form.show();
        QCOMPARE(form.width(), 1000);
        QCOMPARE(form.height(), 580);
        QCOMPARE(form.P_Left->width(), 250);
    }

    void goodsPopupGating_data()
    {
        QTest::addColumn<bool>("admin");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("newItem");
        QTest::addColumn<bool>("editDelete");
        QTest::newRow("admin on an item") << true << 1 << true << true;
        QTest::newRow("admin below the items") << true << -1 << true << false;
        QTest::newRow("user on an item") << false << 1 << false << false;
        QTest::newRow("user below the items") << false << -1 << false << false;
    }
    void goodsPopupGating()
    {
        QFETCH(bool, admin);
        QFETCH(int, row);
        writeGoods(2);
        TLoggedOnUser user = administrator();
        user.administrator = admin;
        TMainForm form(user, settingsPath());
        form.show();
        QCOMPARE(form.MI_Moznosti->isEnabled(), admin);
        QCOMPARE(form.MI_Users->isEnabled(), admin);

        pressGoods(form, row, Qt::RightButton);
        QCOMPARE(form.FGoodsIndex, row);
        Q_EMIT form.LB_Zbozi->customContextMenuRequested(QPoint(10, 10));
        QTRY_VERIFY(form.PM_Cenik->isVisible());
        QTEST(form.MI_NewItem->isEnabled(), "newItem");
        QTEST(form.MI_EditItem->isEnabled(), "editDelete");
        QTEST(form.MI_DelItem->isEnabled(), "editDelete");
        form.PM_Cenik->close();
    }

    void deleteWritesCatalogueAtOnce()
    {
        writeGoods(4);
        TMainForm form(administrator(), settingsPath());
        form.show();
        pressGoods(form, 1, Qt::LeftButton);
        form.MI_DelItemClick();
        QCOMPARE(form.FGoodsIndex, -1);
        QCOMPARE(form.LB_Zbozi->model()->rowCount(), 3);
        GoodsCatalogue onDisk;
        onDisk.LoadGoods();
        QCOMPARE(onDisk.GoodsCount(), 3);
        QCOMPARE(onDisk.ItemName(1), QStringLiteral("Zboží 2"));
        QVERIFY(m_questions.isEmpty());
    }

    void newItemWritesCatalogueAtOnce()
    {
        TMainForm form(administrator(), settingsPath());
        form.show();
        QTimer::singleShot(0, [] {
            auto *dialog = qobject_cast<TItemEditForm *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->findChild<TValidateEdit *>(QStringLiteral("E_NazevZbozi"))
                ->setText(QStringLiteral("  Káva "));
            dialog->findChild<TValidateEdit *>(QStringLiteral("JVVE_Cost"))->setValue(25.5);
            dialog->findChild<QPushButton *>(QStringLiteral("BB_Save"))->click();
        });
        form.MI_NewItemClick();
        QCOMPARE(form.LB_Zbozi->model()->rowCount(), 1);
        GoodsCatalogue onDisk;
        onDisk.LoadGoods();
        QCOMPARE(onDisk.GoodsCount(), 1);
        QCOMPARE(onDisk.ItemName(0), QStringLiteral("Káva"));
        QCOMPARE(onDisk.ItemPrice(0), 25.5);
    }

    void closeQuery_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("closed");
        QTest::newRow("Yes") << true << true << true;
        QTest::newRow("No") << true << false << false;
        QTest::newRow("session end") << false << false << true;
    }
    void closeQuery()
    {
        QFETCH(bool, confirm);
        QFETCH(bool, answer);
        QFETCH(bool, closed);
        m_answer = answer;
        TMainForm form(administrator(), settingsPath());
        form.show();
        if (!confirm)
            form.ClearConfirmClose();
        QCOMPARE(form.close(), closed);
        QCOMPARE(m_questions,
                 confirm
                     ? QStringList{QStringLiteral("Velmorin|Opravdu si přejete aplikaci ukončit?")}
                     : QStringList{});
        QCOMPARE(QFile::exists(settingsPath()), closed);
        QCOMPARE(QFile::exists(QStringLiteral("zbozi.dat")), closed);
    }
};

QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
