#include "platform/busywait.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestBusyWait : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { BusyWait::setShowAfterMs(1000); }

    void endsAsTold_data();
    void endsAsTold();
    void showsWhatItWaitsForAndCancels();
    void heldKeysArriveInOrderAfterTheWait();
    void clicksElsewhereAreDropped();
    void whenNoneUnderWayWaitsForTheLast();
    void showsOverTheWindowItWaitsFor();
    void showWhileStandsBeforeTheWorkStarts();
};

void TestBusyWait::endsAsTold_data()
{
    QTest::addColumn<bool>("finish");
    QTest::addColumn<int>("afterMs");
    QTest::newRow("finished at once") << true << -1;
    QTest::newRow("finished later") << true << 50;
    QTest::newRow("given up later") << false << 50;
}

void TestBusyWait::endsAsTold()
{
    QFETCH(bool, finish);
    QFETCH(int, afterMs);
    BusyWait wait(QStringLiteral("Reading"));
    auto end = [&] { finish ? wait.finish() : wait.giveUp(); };
    if (afterMs < 0)
        end();
    else
        QTimer::singleShot(afterMs, &wait, end);
    bool seenUnderWay = false;
    QTimer::singleShot(10, this, [&] { seenUnderWay = BusyWait::isUnderWay(); });
    const auto outcome = wait.exec();
    QCOMPARE(outcome, finish ? BusyWait::Outcome::Finished : BusyWait::Outcome::GivenUp);
    QCOMPARE(seenUnderWay, afterMs >= 0);
    QVERIFY(!BusyWait::isUnderWay());
    QVERIFY(!QApplication::overrideCursor());
}

void TestBusyWait::showsWhatItWaitsForAndCancels()
{
    BusyWait::setShowAfterMs(100);
    BusyWait wait(QStringLiteral("Reading the page"));
    QString shown;
    QTimer::singleShot(400, this, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() != QLatin1String("BusyWait") || !w->isVisible())
                continue;
            shown = w->findChild<QLabel *>(QStringLiteral("lblWhat"))->text();
            QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdCancel")),
                              Qt::LeftButton);
        }
    });
    QTimer::singleShot(3000, &wait, &BusyWait::finish);  // never needed
    QCOMPARE(wait.exec(), BusyWait::Outcome::Cancelled);
    QCOMPARE(shown, QStringLiteral("Reading the page"));
}

void TestBusyWait::heldKeysArriveInOrderAfterTheWait()
{
    QLineEdit edit;
    edit.show();
    edit.activateWindow();
    edit.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&edit));
    QTest::keyClicks(&edit, QStringLiteral("ab"));

    BusyWait wait(QStringLiteral("Reading"));
    QString during;
    QTimer::singleShot(20, this, [&] {
        QTest::keyClicks(&edit, QStringLiteral("cd"));
        QTest::keyClick(&edit, Qt::Key_Home);
        QTest::keyClicks(&edit, QStringLiteral("e"));
        during = edit.text();
        wait.finish();
    });
    wait.exec();
    QCOMPARE(during, QStringLiteral("ab"));
    // What the caller does with the answer comes first, then the keys.
    edit.setText(edit.text() + u'|');
    // A key typed at once after the wait goes behind those typed during it.
    QTest::keyClicks(&edit, QStringLiteral("f"));
    QTRY_COMPARE(edit.text(), QStringLiteral("efab|cd"));
    QTest::keyClicks(&edit, QStringLiteral("g"));
    QCOMPARE(edit.text(), QStringLiteral("efgab|cd"));
}

void TestBusyWait::clicksElsewhereAreDropped()
{
    QPushButton button(QStringLiteral("Save"));
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    int clicks = 0;
    connect(&button, &QPushButton::clicked, this, [&] { ++clicks; });
    BusyWait wait(QStringLiteral("Reading"));
    QTimer::singleShot(20, this, [&] {
        QTest::mouseClick(&button, Qt::LeftButton);
        wait.finish();
    });
    wait.exec();
    QCoreApplication::processEvents();
    QCOMPARE(clicks, 0);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicks, 1);
}

void TestBusyWait::whenNoneUnderWayWaitsForTheLast()
{
    QStringList order;
    BusyWait outer(QStringLiteral("outer"));
    QTimer::singleShot(10, this, [&] {
        BusyWait::whenNoneUnderWay(this, [&] { order << QStringLiteral("then"); });
        BusyWait inner(QStringLiteral("inner"));
        QTimer::singleShot(10, &inner, &BusyWait::finish);
        inner.exec();
        order << QStringLiteral("inner ended");
        QTimer::singleShot(30, &outer, [&] {
            order << QStringLiteral("outer ends");
            outer.finish();
        });
    });
    outer.exec();
    QTRY_COMPARE(order, (QStringList{QStringLiteral("inner ended"), QStringLiteral("outer ends"),
                                     QStringLiteral("then")}));
}

// A wait that begins as a dialog closes finds no active window yet: its
// window shows over the window it waits for all the same, not in a corner.
void TestBusyWait::showsOverTheWindowItWaitsFor()
{
    QWidget main;
    main.setGeometry(400, 300, 600, 400);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QDialog dialog(&main);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QApplication::setActiveWindow(&dialog);
    dialog.hide();
    QApplication::setActiveWindow(nullptr);
    BusyWait::setShowAfterMs(50);
    BusyWait wait(QStringLiteral("Opening page.html"));
    QPoint centre;
    QTimer::singleShot(300, this, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("BusyWait") && w->isVisible())
                centre = w->geometry().center();
        }
        wait.finish();
    });
    QCOMPARE(wait.exec(), BusyWait::Outcome::Finished);
    QVERIFY2((centre - main.geometry().center()).manhattanLength() < 20,
             qPrintable(QStringLiteral("%1,%2").arg(centre.x()).arg(centre.y())));
}

// Work that holds the window's thread cannot let the window show later: it
// stands, exposed, before the work starts, and goes with it.
void TestBusyWait::showWhileStandsBeforeTheWorkStarts()
{
    QWidget main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    bool ran = false;
    BusyWait::showWhile(QStringLiteral("Showing the page's text"), [&] {
        ran = true;
        QWidget *shown = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("BusyWait") && w->isVisible())
                shown = w;
        }
        QVERIFY(shown);
        QVERIFY(shown->windowHandle()->isExposed());
        QCOMPARE(shown->findChild<QLabel *>(QStringLiteral("lblWhat"))->text(),
                 QStringLiteral("Showing the page's text"));
        QVERIFY(!shown->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->isEnabled());
        QVERIFY(BusyWait::isUnderWay());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    });
    QVERIFY(ran);
    QVERIFY(!BusyWait::isUnderWay());
    QVERIFY(!QApplication::overrideCursor());
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(w->objectName() != QLatin1String("BusyWait") || !w->isVisible());
}

QTEST_MAIN(TestBusyWait)
#include "tst_busywait.moc"
