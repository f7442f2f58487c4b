// A big page keeps the program busy for seconds after the page has answered
// (the source window's fill, the composer's measure of a page it refuses):
// the user sees the busy window within about a second, and the text arrives
// whole.

#include "app/windowregistry.h"
#include "composer/composerwindow.h"
#include "document/menubuilder.h"
#include "document/optfunctions.h"
#include "platform/busywait.h"
#include "platform/htmleditview.h"
#include "platform/pagefit.h"
#include "platform/sourcearea.h"
#include "source/sourcewindow.h"
#include "support/files.h"
#include "support/scriptedprompter.h"
#include "support/testenv.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

namespace {

using TestEngine::settle;

// The longest time, from the moment the command began, that the window
// neither answered nor showed a busy window.
class StallWatch : public QObject
{
public:
    StallWatch()
    {
        m_poll.setInterval(20);
        connect(&m_poll, &QTimer::timeout, this, [this] { tick(); });
        qApp->installEventFilter(this);
        m_clock.start();
        m_poll.start();
    }
    bool everShown() const { return m_everShown; }
    qint64 longestUnshown()
    {
        tick();
        return m_longest;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched->objectName() != QLatin1String("BusyWait") || !watched->isWidgetType())
            return false;
        if (event->type() == QEvent::Show) {
            tick();
            m_shown = true;
            m_everShown = true;
        } else if (event->type() == QEvent::Hide) {
            m_shown = false;
            m_since = m_clock.elapsed();
        }
        return false;
    }

private:
    void tick()
    {
        const qint64 now = m_clock.elapsed();
        if (!m_shown)
            m_longest = qMax(m_longest, now - m_since);
        m_since = now;
    }

    QTimer m_poll;
    QElapsedTimer m_clock;
    qint64 m_since = 0;
    qint64 m_longest = 0;
    bool m_shown = false;
    bool m_everShown = false;
};

// lines lines of a paragraph of words words each, the last paragraph marked.
QString pageOf(int lines, int words)
{
    QString page = "<html><head><title>T</title></head><body>\r\n";
    page.reserve(lines * (words * 5 + 9));
    const QString line = "<p>" + QString("word ").repeated(words) + "</p>\r\n";
    for (int i = 0; i < lines; ++i)
        page += line;
    return page + "<p id=\"last\">end</p>\r\n</body></html>";
}

const ScriptedPrompter::Message kTooLarge{
    "This page is too large for the composer. It stays in the source window, where it can be "
    "edited and saved.",
    "Assistant: Quorl", Prompter::Icon::Exclamation, Prompter::Buttons::Ok,
    Prompter::Answer::Ok};

// A window that freezes without a sign for longer is taken for hung; the
// busy window itself shows after a second of a wait that answers.
constexpr qint64 kFeltMs = 1000;

} // namespace

class TestBigPageStalls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup() { TestEnv::unloadWindows(); }
    void editorSwitchShowsTheBusyWindow();
    void refusedOpenShowsTheBusyWindow();
    void refusedSwitchShowsTheBusyWindow();
    void longLoadSaysSo_data();
    void longLoadSaysSo();

private:
    TestEnv m_env;
    ComposerWindow *c = nullptr;
    SourceWindow *q = nullptr;
};

void TestBigPageStalls::initTestCase()
{
    registerWindows();
}

void TestBigPageStalls::init()
{
    m_env.clearSettings();
    BusyWait::setShowAfterMs(1000);
    q = Quorl();
    c = Composr();
}

void TestBigPageStalls::editorSwitchShowsTheBusyWindow()
{
    // 9.5 MB in 500 000 short lines, as dense as the composer takes.
    const QString page = pageOf(500000, 2);
    q->area->setText(page);
    q->show();
    ShowVevevodi();
    QVERIFY(QTest::qWaitForWindowExposed(c));
    QVERIFY(TestEngine::waitUntil([this] { return c->txtComp->isIdle(); }, 120000));
    q->area->setText(QString());

    StallWatch watch;
    QElapsedTimer clock;
    clock.start();
    Menus::find(c, "mnuViewEditor")->trigger();
    const qint64 took = clock.elapsed();
    const qint64 unshown = watch.longestUnshown();
    qInfo("File > Editor took %lld ms, %lld ms at most without a busy window", took, unshown);
    QVERIFY(q->isVisible());
    QVERIFY(!c->isVisible());
    const QString text = q->area->text();
    QVERIFY(text.size() >= 9500000);
    QVERIFY(text.contains("<p id=\"last\">end</p>"));
    QCOMPARE(text.count("<p>"), 500000);
    QVERIFY2(unshown < kFeltMs, qPrintable(QString::number(unshown)));
}

void TestBigPageStalls::refusedOpenShowsTheBusyWindow()
{
    const QString path = m_env.scratch("dense.html");
    // Over the composer's limit in bytes.
    const QString page = pageOf(PageFit::engineLimits().bytes / 5000 + 100, 1000);
    QVERIFY(TestFiles::write(path, page.toUtf8()));
    q->area->setText("<p>old</p>");
    q->star.clear();
    q->show();
    ShowVevevodi();
    QVERIFY(QTest::qWaitForWindowExposed(c));
    QVERIFY(settle(c->txtComp));

    ScriptedPrompter p;
    p.expect(ScriptedPrompter::OpenFile{"", path});
    p.expect(kTooLarge);
    StallWatch watch;
    QElapsedTimer clock;
    clock.start();
    Menus::find(c, "mnuOpen")->trigger();
    QTRY_VERIFY(p.allAnswered());
    const qint64 took = clock.elapsed();
    const qint64 unshown = watch.longestUnshown();
    qInfo("Open took %lld ms, %lld ms at most without a busy window", took, unshown);
    QV_VERIFY_PROMPTS(p);
    QVERIFY(q->isVisible());
    QCOMPARE(q->area->text(), page);
    QCOMPARE(q->DocumentPath, path);
    QVERIFY2(unshown < kFeltMs, qPrintable(QString::number(unshown)));
}

void TestBigPageStalls::refusedSwitchShowsTheBusyWindow()
{
    // Over the composer's limit in bytes, as text in the source window.
    const QString page = pageOf(PageFit::engineLimits().bytes / 5000 + 100, 1000);
    q->area->setText(page);
    q->star.clear();
    q->show();
    QVERIFY(QTest::qWaitForWindowExposed(q));

    ScriptedPrompter p;
    p.expect(kTooLarge);
    StallWatch watch;
    QElapsedTimer clock;
    clock.start();
    Menus::find(q, "mnuVevevodi")->trigger();
    QTRY_VERIFY(p.allAnswered());
    const qint64 unshown = watch.longestUnshown();
    qInfo("F2 took %lld ms, %lld ms at most without a busy window", clock.elapsed(), unshown);
    QV_VERIFY_PROMPTS(p);
    QVERIFY(q->isVisible());
    QVERIFY2(unshown < kFeltMs, qPrintable(QString::number(unshown)));
    // Near a second here, more on a busier machine: never without a sign.
    QVERIFY(watch.everShown());
}

void TestBigPageStalls::longLoadSaysSo_data()
{
    QTest::addColumn<bool>("fromSource");
    QTest::newRow("File > Open") << false;
    QTest::newRow("F2 from the source window") << true;
}

void TestBigPageStalls::longLoadSaysSo()
{
    QFETCH(bool, fromSource);
    // 10 MB in 200 000 paragraphs: the engine takes seconds to lay it out.
    const QString page = pageOf(200000, 8);
    const QString path = m_env.scratch("big.html");
    QVERIFY(TestFiles::write(path, page.toUtf8()));
    q->area->setText(fromSource ? page : QString("<p>old</p>"));
    q->DocumentPath = fromSource ? path : QString();
    q->star.clear();
    q->show();
    ScriptedPrompter p;
    if (fromSource) {
        QVERIFY(QTest::qWaitForWindowExposed(q));
    } else {
        ShowVevevodi();
        QVERIFY(QTest::qWaitForWindowExposed(c));
        QVERIFY(settle(c->txtComp));
        p.expect(ScriptedPrompter::OpenFile{"", path});
    }

    // Either the wait's window or the busy cursor and a status text.
    const auto signShows = [this] {
        if (BusyWait::isUnderWay())
            return true;
        const QCursor *cursor = QApplication::overrideCursor();
        return cursor && cursor->shape() == Qt::BusyCursor
               && c->panelText(1).startsWith("Loading big.html");
    };
    QElapsedTimer clock;
    clock.start();
    qint64 unsignedSince = 0, longestUnsigned = 0;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        const qint64 now = clock.elapsed();
        if (signShows() || (c->isVisible() && c->txtComp->isIdle()))
            unsignedSince = now;
        longestUnsigned = qMax(longestUnsigned, now - unsignedSince);
    });
    poll.start();
    Menus::find(fromSource ? static_cast<QWidget *>(q) : c,
                fromSource ? "mnuVevevodi" : "mnuOpen")
        ->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(c));
    QVERIFY(TestEngine::waitUntil(signShows, 5000));
    // Keys typed while the page loads reach it once it stands.
    if (fromSource)
        QTest::keyClicks(c->txtComp->focusProxy(), "xyz");
    QVERIFY(TestEngine::waitUntil([this] { return c->txtComp->isIdle(); }, 120000));
    const qint64 loaded = clock.elapsed();
    poll.stop();
    qInfo("The page stood after %lld ms, %lld ms at most without a sign", loaded,
          longestUnsigned);
    QV_VERIFY_PROMPTS(p);
    QVERIFY2(longestUnsigned < kFeltMs + 300, qPrintable(QString::number(longestUnsigned)));
    QV_TRY_COMPARE(c->panelText(1), ComposerWindow::readyText);
    QVERIFY(!QApplication::overrideCursor());
    if (fromSource)
        QV_TRY_VERIFY(c->txtComp->bodyText().value_or(QString()).contains("xyz"));
}

QTEST_MAIN(TestBigPageStalls)
#include "tst_bigpagestalls.moc"
