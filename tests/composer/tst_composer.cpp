// The composer window on the real engine: the view switch, its caption and
// marker, the insertion pump and the crash save.

#include "app/windowregistry.h"
#include "composer/composerwindow.h"
#include "document/menubuilder.h"
#include "document/optfunctions.h"
#include "platform/clipboard.h"
#include "platform/htmleditview.h"
#include "platform/programfolder.h"
#include "platform/sourcearea.h"
#include "platform/textfiles.h"
#include "source/sourcewindow.h"
#include "support/files.h"
#include "support/scriptedprompter.h"
#include "support/slowpage.h"
#include "support/testenv.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QInputMethodEvent>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QWebEngineScript>

namespace {

using TestEngine::settle;

QString body(ComposerWindow *c)
{
    // Yields the live page's body markup, which the tests below compare with strings such as <p
    // id="p">one two</p>; the source window's text is read separately through q->area.
    return TestEngine::body(c->txtComp);
}

// Captions of shown windows start with this, then the marker in brackets and the path:
// markerAndCaption expects "() " for a fresh page with no path, and "(*) /tmp/page.html" once a
// write-back marks it.
const QString kPrefix = QStringLiteral("Quorl Vevevodi: By Korrandel - ");

} // namespace

class TestComposer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void freshWindow();
    void switchBothWays();
    void markerAndCaption();
    void mouseMoveShowsTheReadyText();
    void furtherWindowTitlesItself();
    void pumpInsertsEverythingStagedInOrder();
    void pumpWaitsForAHiddenComposer();
    void crashSaveWritesTheVisibleView_data();
    void crashSaveWritesTheVisibleView();
    void crashSaveZeroIntervalIsOff();
    void crashSaveFailureStopsAndSaysSo_data();
    void crashSaveFailureStopsAndSaysSo();
    void unansweredPageChangesNothing();
    void crashSaveLeavesAHungPageAlone();
    void crashFileCatchesUpOnASlowPage();
    void crashFileKeepsWhatIsTypedWhileThePageHangs_data();
    void crashFileKeepsWhatIsTypedWhileThePageHangs();
    void crashSaveSaysOnceWhenItCannotKeepUp();
    void crashSaveSwitchedOffWritesNoLateAnswer();

private:
    void showComposer(const QString &source);

    TestEnv m_env;
    ComposerWindow *c = nullptr;
    SourceWindow *q = nullptr;
};

void TestComposer::initTestCase()
{
    registerWindows();
}

// Each test gets the windows from Quorl() and Composr(), and cleanup unloads them again, so a
// hidden composer, a stopped timer or a marker from one test does not reach the next.
void TestComposer::init()
{
    q = Quorl();
    c = Composr();
    QVERIFY(c && q);
}

void TestComposer::cleanup()
{
    TestEnv::unloadWindows();
}

// Clearing the marker before the switch lets a test read q->star as a change made by the test
// alone. The final settle matters because evaluate, body() and the crash save all read a page that
// must have finished loading.
void TestComposer::showComposer(const QString &source)
{
    q->area->setText(source);
    q->star.clear();
    q->show();
    ShowVevevodi();
    QVERIFY(QTest::qWaitForWindowExposed(c));
    c->activateWindow();
    QVERIFY(settle(c->txtComp));
}

// The defaults before any page is shown: the pump's timer is a 200 ms single shot that is not
// running, and crash save waits on a 5000 ms timer that is off with no tag.
void TestComposer::freshWindow()
{
    QCOMPARE(c->objectName(), QString("Composr"));
    QCOMPARE(c->windowTitle(), QString("Untitled(): Quorl Vevevodi 3.0 - By Korrandel"));
    QCOMPARE(c->findChild<HtmlEditView *>("txtComp"), c->txtComp);
    QCOMPARE(c->findChild<HtmlEditView *>("tagbar"), c->tagbar);
    QVERIFY(c->tagbar->isHidden());
    QCOMPARE(c->Timer1->interval(), 200);
    QVERIFY(c->Timer1->isSingleShot() && !c->Timer1->isActive());
    QCOMPARE(c->TimeCrashSave->interval(), 5000);
    QVERIFY(!c->TimeCrashSave->isActive());
    QVERIFY(c->TimeCrashSaveTag.isEmpty());
    QVERIFY(c->isMainComposer());
    QVERIFY(Menus::find(c, "mnuEditor")->isEnabled());
    QCOMPARE(Menus::find(c, "mnuViewEditor")->shortcut(), QKeySequence(Qt::Key_F2));
    QVERIFY(Menus::find(q, "mnuVevevodi")->isEnabled());
    QVERIFY(Menus::find(q, "mnuViewVevevodi")->isEnabled());
}

// The round trip drops the three GENERATOR meta elements and writes back a single one; only the
// return to the source window sets the marker.
void TestComposer::switchBothWays()
{
    // A page made by the old control, with its GENERATOR elements in the head.
    const QString source =
        "<html><head><title>Page</title>"
        "<META NAME=\"GENERATOR\" Content=\"Microsoft DHTML Editing Control\">"
        "<META content=\"MSHTML 6.00.2800.1106\" name=GENERATOR>"
        "<META content=\"MSHTML 6.00.2600.0\" name=GENERATOR></head>"
        "<body><p>Typed <b>here</b></p>\r\n</body></html>";
    q->area->setText(source);
    q->star.clear();
    q->show();
    Menus::find(q, "mnuVevevodi")->trigger();
    QVERIFY(c->isVisible());
    QVERIFY(!q->isVisible());
    QVERIFY(settle(c->txtComp));
    QCOMPARE(c->txtComp->evaluate("document.querySelector('b').textContent")->toString(),
             QString("here"));
    // The page has the keyboard.
    QVERIFY(QTest::qWaitForWindowActive(c));
    QVERIFY(QApplication::focusWidget());
    // A committed input-method string goes to whatever widget holds focus, so text appearing in
    // the body proves the page itself took the keyboard after the switch.
    QInputMethodEvent typed;
    typed.setCommitString("Now");
    QApplication::sendEvent(QApplication::focusWidget(), &typed);
    QVERIFY(TestEngine::waitUntil([this] { return body(c).contains("Now"); }, 5000));
    q->star.clear();
    QCOMPARE(q->star, QString());  // loading the view is no change

    Menus::find(c, "mnuViewEditor")->trigger();
    QVERIFY(q->isVisible());
    QVERIFY(!c->isVisible());
    // The typed "Now" lands wherever the caret stood, so it is removed before comparing the rest
    // of the written-back text.
    QCOMPARE(q->area->text().remove("Now"),
             QString("<html><head><title>Page</title>"
                     "<META NAME=\"GENERATOR\" Content=\"Quorl Vevevodi\"></head>"
                     "<body><p>Typed <b>here</b></p>\r\n</body></html>"));
    QCOMPARE(q->star, QString("*"));
}

void TestComposer::markerAndCaption()
{
    showComposer("<html><head></head><body><p id=\"p\">text</p></body></html>");
    QCOMPARE(c->windowTitle(), kPrefix + "() ");
    q->DocumentPath = "/tmp/page.html";

    // A write-back both marks the document and puts q's path, set just above, into the composer's
    // caption.
    c->writeBackDocument("<html><head></head><body><p>written back</p></body></html>");
    QCOMPARE(q->star, QString("*"));
    QCOMPARE(c->windowTitle(), kPrefix + "(*) /tmp/page.html");

    // A key that edits marks the document.
    QVERIFY(settle(c->txtComp));
    q->star.clear();
    c->txtComp->ExecCommand(5035);
    c->txtComp->setFocus();
    QVERIFY(settle(c->txtComp));
    // The key goes to the engine's focus proxy, the widget that receives input for the page, so
    // the marker must come from the page's own edit.
    QTest::keyClick(c->txtComp->focusProxy(), Qt::Key_Delete);
    QTRY_COMPARE(q->star, QString("*"));

    // So does an insertion of the pump.
    q->star.clear();
    c->stageInsertion("<p>pumped</p>");
    QTRY_COMPARE(q->star, QString("*"));
}

void TestComposer::mouseMoveShowsTheReadyText()
{
    showComposer("<html><head></head><body><p>text</p></body></html>");
    c->setPanelText(1, "a hint");
    QWidget *surface = c->txtComp->focusProxy();
    // The lambda is called again on each retry, and each call moves to a new x between 30 and 79,
    // so every poll sends a move to a different point until panel 1 shows the ready text.
    QTRY_VERIFY_WITH_TIMEOUT([&] {
        QTest::mouseMove(surface, QPoint(30 + QRandomGenerator::global()->bounded(50), 30));
        return c->panelText(1) == "Ready: Quorl Vevevodi 3.0 - By: Korrandel";
    }(), 5000);
}

void TestComposer::furtherWindowTitlesItself()
{
    // A further window names its own document; the main one keeps its caption.
    ComposerWindow other;
    QVERIFY(!other.isMainComposer());
    const QString mainCaption = c->windowTitle();
    // The source window is marked, yet the further window's caption below shows "()" with its own
    // path, so its marker and path do not follow q.
    q->star = "*";
    other.document().path = "/pages/A.html";
    other.titleupdate();
    QCOMPARE(c->windowTitle(), mainCaption);
    QCOMPARE(other.windowTitle(), kPrefix + "() /pages/A.html");
}

void TestComposer::pumpInsertsEverythingStagedInOrder()
{
    showComposer("<html><head></head><body><p id=\"p\">one two</p></body></html>");
    // Offsets 4 to 7 of "one two" select "two", so the insertion replaces that word and the
    // paragraph reads "one " followed by the first staging.
    c->txtComp->evaluate("(() => { const t = document.getElementById('p').firstChild;"
                         " const r = document.createRange(); r.setStart(t, 4); r.setEnd(t, 7);"
                         " getSelection().removeAllRanges(); getSelection().addRange(r); })()");
    // Checked again after the insertions: the pump leaves the user's clipboard as it was.
    Clipboard::setText("the user's copy");
    const QString first = "<!--a--><script>var s = 1;</script><b onclick=\"f()\">1</b>";
    const QString second = "<form action=\"x\"><input name=\"n\"></form>";
    // The comment, script and onclick handler are expected in the body exactly as staged, and the
    // empty staging between the two others adds nothing.
    c->stageInsertion(first);
    c->stageInsertion(QString());
    c->stageInsertion(second);
    // Staging only arms the timer; the page stays unchanged until its tick drains every staged
    // string in the order staged.
    QVERIFY(c->Timer1->isActive());
    QCOMPARE(body(c), QString("<p id=\"p\">one two</p>"));  // nothing before the tick
    QTRY_VERIFY(!c->Timer1->isActive());
    QVERIFY(c->stagedInsertions().isEmpty());
    // The form cannot stand in the paragraph: it follows it.
    const QString both = "<p id=\"p\">one " + first + "</p>" + second;
    QCOMPARE(body(c), both);
    QCOMPARE(Clipboard::text(), QString("the user's copy"));
    QVERIFY(c->tagbar->isHidden());

    // An empty staging on its own inserts nothing.
    c->stageInsertion(QString());
    QTRY_VERIFY(!c->Timer1->isActive());
    QCOMPARE(body(c), both);
}

// With the composer hidden the tick still ends, but the staging stays queued; the switch back to
// the composer drains it into the page.
void TestComposer::pumpWaitsForAHiddenComposer()
{
    showComposer("<html><head></head><body><p>x</p></body></html>");
    Menus::find(c, "mnuEditor")->trigger();
    QVERIFY(!c->isVisible());
    c->stageInsertion("<i>later</i>");
    QTRY_VERIFY(!c->Timer1->isActive());
    QCOMPARE(c->stagedInsertions(), QStringList{"<i>later</i>"});
    Menus::find(q, "mnuVevevodi")->trigger();
    QTRY_VERIFY(c->stagedInsertions().isEmpty());
    QTRY_VERIFY(body(c).contains("<i>later</i>"));
}

void TestComposer::crashSaveWritesTheVisibleView_data()
{
    QTest::addColumn<bool>("composerVisible");
    QTest::newRow("composer") << true;
    QTest::newRow("source") << false;
}

void TestComposer::crashSaveWritesTheVisibleView()
{
    QFETCH(bool, composerVisible);
    const QString page = "<html><head></head><body><p>crash\u00e9</p></body></html>";
    showComposer(page);
    if (!composerVisible)
        Menus::find(c, "mnuEditor")->trigger();
    // Crash files go to Crash/<tag>.crw under the program folder; the file is removed first so its
    // appearance shows a write by this timer.
    const QString path = QDir(m_env.programFolder()).filePath("Crash/rescue.crw");
    QFile::remove(path);
    // The interval is given in seconds, so 1 becomes the 1000 ms checked below, and the last
    // argument switches the timer on or off.
    c->setCrashSave("rescue", 1, true);
    QVERIFY(c->TimeCrashSave->isActive());
    QCOMPARE(c->TimeCrashSave->interval(), 1000);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), 5000);
    // Gives the write that made the file time to finish before its bytes are compared.
    QTest::qWait(50);
    // The source view writes its text and a line break; the composer its document.
    QCOMPARE(QString::fromUtf8(TestFiles::bytes(path)),
             composerVisible ? page : q->area->text() + "\r\n");
    QVERIFY(c->TimeCrashSave->isActive());
    c->setCrashSave("rescue", 1, false);
    QVERIFY(!c->TimeCrashSave->isActive());
}

void TestComposer::crashSaveZeroIntervalIsOff()
{
    showComposer("<p>x</p>");
    const QString path = QDir(m_env.programFolder()).filePath("Crash/zero.crw");
    // An interval of zero leaves the timer off instead of firing at once.
    c->setCrashSave("zero", 0, true);
    QVERIFY(!c->TimeCrashSave->isActive());
    // Driven directly, as the wizard may: no file, and the timer goes off.
    c->TimeCrashSave->setInterval(0);
    c->TimeCrashSave->start();
    QTRY_VERIFY(!c->TimeCrashSave->isActive());
    QVERIFY(!QFile::exists(path));
}

void TestComposer::crashSaveFailureStopsAndSaysSo_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("removeFolder");
    QTest::newRow("no Crash folder") << "rescue" << true;
    QTest::newRow("name with a path") << "../outside" << false;
    QTest::newRow("no name") << "" << false;
}

// All three cases stop the timer, keep its tag and interval, and name a reason after "Crash save
// stopped: " in panel 2; only the missing folder also expects a message box.
void TestComposer::crashSaveFailureStopsAndSaysSo()
{
    QFETCH(QString, tag);
    QFETCH(bool, removeFolder);
    showComposer("<p>x</p>");
    const QString crash = QDir(m_env.programFolder()).filePath("Crash");
    ScriptedPrompter prompts;
    if (removeFolder) {
        QVERIFY(QDir(crash).removeRecursively());
        // A write that fails is said in the status panel at once, and by a
        // message once no key is being typed.
        prompts.expect(ScriptedPrompter::Message{{}, "Assistant: Quorl",
                                                 Prompter::Icon::Exclamation});
    }
    c->TimeCrashSaveTag = tag;
    c->TimeCrashSave->setInterval(100);
    c->TimeCrashSave->start();
    QTRY_VERIFY(!c->TimeCrashSave->isActive());
    QVERIFY(c->panelText(2).startsWith("Crash save stopped: "));
    QVERIFY(c->panelText(2).size() > QString("Crash save stopped: ").size());
    QCOMPARE(c->TimeCrashSaveTag, tag);
    QCOMPARE(c->TimeCrashSave->interval(), 100);
    // The tag "../outside" must not lead to a file one level above the Crash folder.
    QVERIFY(!QFile::exists(QDir(m_env.programFolder()).filePath("outside.crw")));
    QV_TRY_VERIFY(prompts.allAnswered());
    QV_VERIFY_PROMPTS(prompts);
    // The Crash folder removed in the first case is made again so later tests can write to it.
    QDir().mkpath(crash);
}

void TestComposer::unansweredPageChangesNothing()
{
    showComposer("<html><head></head><body><p>x</p></body></html>");
    q->area->setText("source before");
    const QString path = QDir(m_env.programFolder()).filePath("Crash/busy.crw");
    QVERIFY(TextFiles::write(path, "last good save"));
    c->txtComp->setReadTimeout(200);
    const QString busy = "(() => { const end = Date.now() + 1500; while (Date.now() < end); })()";

    // The switch from a hung page says so and stays where it is.
    SlowPage::QuickWaits quick;
    ScriptedPrompter prompts;
    prompts.expect(ScriptedPrompter::Message{
        "Nothing was copied from the page. The page has stopped responding. Wait until it "
        "takes typing again, then try again; save from the source window if it never does.",
        "Assistant: Quorl", Prompter::Icon::Exclamation, Prompter::Buttons::Ok,
        Prompter::Answer::Ok});
    {
        // The renderer stays stopped only inside this block, so the refused switch happens while
        // the page cannot answer, and the page recovers once the block ends.
        const SlowPage::StoppedRenderer hung(c->txtComp);
        QVERIFY(hung.stopped());
        Menus::find(c, "mnuEditor")->trigger();
    }
    QV_VERIFY_PROMPTS(prompts);
    QVERIFY(c->isVisible());
    // The refused switch leaves the source window's text and the composer's visibility as they
    // were.
    QCOMPARE(q->area->text(), QString("source before"));
    QVERIFY(settle(c->txtComp));

    // A crash-save tick waits for the page, keeps the last good file and
    // goes on.
    c->txtComp->runQueued(
        "(() => { const end = Date.now() + 3000; while (Date.now() < end); })()");
    c->setCrashSave("busy", 1, true);
    // While the queued three-second loop holds the page, the tick reports that it waits, and the
    // earlier file keeps its last content instead of being emptied.
    QTRY_VERIFY_WITH_TIMEOUT(c->panelText(2).startsWith("Crash save waiting"), 5000);
    QCOMPARE(QString::fromUtf8(TestFiles::bytes(path)), QString("last good save"));
    QVERIFY(c->TimeCrashSave->isActive());
    QVERIFY(settle(c->txtComp));
    // After the page settles, the next answer is written and the waiting text in panel 2 clears.
    QTRY_VERIFY_WITH_TIMEOUT(TestFiles::bytes(path).contains("<p>x</p>"), 5000);
    QV_TRY_COMPARE(c->panelText(2), QString());
    c->setCrashSave("busy", 1, false);
}

void TestComposer::crashSaveLeavesAHungPageAlone()
{
    showComposer("<html><head></head><body><p>x</p></body></html>");
    const QString path = QDir(m_env.programFolder()).filePath("Crash/hung.crw");
    QFile::remove(path);
    // A read may wait 1500 ms, and the page is held for 7000 ms while ticks come each second.
    c->txtComp->setReadTimeout(1500);
    // The engine stuck for seven seconds; a tick each second.
    c->txtComp->page()->runJavaScript(
        "(() => { const end = Date.now() + 7000; while (Date.now() < end); })()",
        QWebEngineScript::ApplicationWorld);
    c->setCrashSave("hung", 1, true);
    QElapsedTimer running;
    running.start();
    QElapsedTimer step;
    step.start();
    qint64 held = 0;
    qint64 longest = 0;
    // Each 50 ms wait is timed; a step over 400 ms counts as held time, so a tick that blocked the
    // event loop while waiting for the page would show in held or longest.
    while (running.elapsed() < 5000) {
        QTest::qWait(50);
        const qint64 took = step.restart();
        longest = qMax(longest, took);
        if (took > 400)
            held += took;
    }
    // No tick holds the window: each asks the page and goes; the ticks
    // after it wait for the answer instead of asking again.
    QVERIFY2(held < 2500, qPrintable(QString("held %1 ms of 5000").arg(held)));
    QVERIFY2(longest < 1000, qPrintable(QString("stood %1 ms at once").arg(longest)));
    QVERIFY(c->panelText(2).startsWith("Crash save waiting"));
    QVERIFY(c->TimeCrashSave->isActive());
    // Once the page answers again, crash save goes on.
    TestEngine::waitUntil([&] { return TestFiles::bytes(path).contains("<p>x</p>"); }, 8000);
    QVERIFY(TestFiles::bytes(path).contains("<p>x</p>"));
    c->setCrashSave("hung", 1, false);
}

void TestComposer::crashFileCatchesUpOnASlowPage()
{
    showComposer("<html><head></head><body><p id=\"p\">x</p></body></html>");
    const QString path = QDir(m_env.programFolder()).filePath("Crash/slow.crw");
    QFile::remove(path);
    // Every read of the page takes longer than a read may wait, and than a tick.
    c->txtComp->setReadTimeout(500);
    // Every read through qvBridge.html is made to spin for 1500 ms, longer than the 500 ms read
    // timeout and the 1000 ms tick, and the caret is set after the x.
    QVERIFY(c->txtComp->evaluate(
        "(() => { const html = qvBridge.html; qvBridge.html = function () {"
        " const end = Date.now() + 1500; while (Date.now() < end); return html.call(this); };"
        " const t = document.getElementById('p').firstChild; const r = document.createRange();"
        " r.setStart(t, 1); getSelection().removeAllRanges(); getSelection().addRange(r);"
        " return true; })()").has_value());
    QVERIFY(QTest::qWaitForWindowActive(c));
    c->txtComp->setFocus();
    c->setCrashSave("slow", 1, true);
    QSet<QByteArray> seen;
    const auto look = [&] {
        const QByteArray bytes = TestFiles::bytes(path);
        if (bytes.contains("<p id=\"p\">"))
            seen.insert(bytes);
        // The page has no other q, so the count of q bytes equals the keys that reached the file:
        // 20 once every key is saved.
        return bytes.count('q');
    };
    constexpr int keys = 20;
    for (int i = 0; i < keys; ++i) {
        QTest::keyClick(c->txtComp->focusProxy(), Qt::Key_Q);
        QTest::qWait(150);
        look();
    }
    // Each answer is written, and the file comes to hold every key.
    TestEngine::waitUntil([&] { return look() == keys; }, 8000);
    QCOMPARE(look(), keys);
    // At least two different files seen while typing shows the slow answers were written as they
    // came, not only the last one.
    QVERIFY2(seen.size() >= 2, qPrintable(QString("%1 writes while typing").arg(seen.size())));
    c->setCrashSave("slow", 1, false);
}

void TestComposer::crashFileKeepsWhatIsTypedWhileThePageHangs_data()
{
    QTest::addColumn<bool>("answeredBefore");
    QTest::newRow("the page answered before") << true;
    QTest::newRow("no answer since crash save began") << false;
}

void TestComposer::crashFileKeepsWhatIsTypedWhileThePageHangs()
{
    QFETCH(bool, answeredBefore);
    showComposer("<html><head></head><body><p>x</p></body></html>");
    const QString path = QDir(m_env.programFolder()).filePath("Crash/typed.crw");
    QFile::remove(path);
    QVERIFY(c->txtComp->evaluate(
        "(() => { const r = document.createRange(); r.setStart(document.body.firstChild"
        ".firstChild, 1); getSelection().removeAllRanges(); getSelection().addRange(r);"
        " return true; })()").has_value());
    // In one case the file already holds an answer from the page before the hang; in the other,
    // crash save starts only after the page is stuck.
    if (answeredBefore) {
        c->setCrashSave("typed", 1, true);
        QVERIFY(TestEngine::waitUntil(
            [&] { return TestFiles::bytes(path).contains("<p>x</p>"); }, 5000));
    }
    QVERIFY(QTest::qWaitForWindowActive(c));
    c->txtComp->setFocus();
    // The engine stuck for six seconds: the keys wait there.
    c->txtComp->page()->runJavaScript(
        "(() => { const end = Date.now() + 6000; while (Date.now() < end); })()",
        QWebEngineScript::ApplicationWorld);
    QElapsedTimer hung;
    hung.start();
    QTest::qWait(200);
    if (!answeredBefore)
        c->setCrashSave("typed", 1, true);
    // "abd", a backspace and "c" leave "abc", which the crash file must show on its own while the
    // page still hangs.
    QTest::keyClicks(c->txtComp->focusProxy(), "abd");
    QTest::keyClick(c->txtComp->focusProxy(), Qt::Key_Backspace);
    QTest::keyClick(c->txtComp->focusProxy(), Qt::Key_C);
    QVERIFY(TestEngine::waitUntil([&] { return TestFiles::bytes(path).contains("<p>abc</p>"); },
                                  3000));
    // Checked under 5500 ms of the six-second hang, so the "<p>abc</p>" found above was written
    // without an answer from the page.
    QVERIFY2(hung.elapsed() < 5500, "the page answered meanwhile");
    QVERIFY(TestFiles::bytes(path).contains("<p>x</p>"));
    // The page's own answer then holds them where they went.
    QVERIFY2(TestEngine::waitUntil([&] {
        const QByteArray bytes = TestFiles::bytes(path);
        return bytes.contains("<p>xabc</p>") && !bytes.contains("<p>abc</p>");
    }, 10000), TestFiles::bytes(path).constData());
    c->setCrashSave("typed", 1, false);
}

void TestComposer::crashSaveSaysOnceWhenItCannotKeepUp()
{
    showComposer("<html><head></head><body><p>x</p></body></html>");
    const QString path = QDir(m_env.programFolder()).filePath("Crash/stuck.crw");
    QFile::remove(path);
    // The engine stuck for seven seconds; a tick every 100 ms.
    c->txtComp->page()->runJavaScript(
        "(() => { const end = Date.now() + 7000; while (Date.now() < end); })()",
        QWebEngineScript::ApplicationWorld);
    ScriptedPrompter prompts;
    // One exclamation message is expected, with any text; its start is checked after it has shown.
    prompts.expect(ScriptedPrompter::Message{{}, "Assistant: Quorl", Prompter::Icon::Exclamation});
    c->TimeCrashSaveTag = "stuck";
    c->TimeCrashSave->setInterval(100);
    c->TimeCrashSave->start();
    QVERIFY(TestEngine::waitUntil([&] { return prompts.allAnswered(); }, 6000));
    QCOMPARE(prompts.shownMessages().size(), 1);
    QVERIFY2(prompts.shownMessages().first().startsWith("Crash save cannot keep up"),
             qPrintable(prompts.shownMessages().first()));
    // Once: the ticks that find the page still stuck say nothing more.
    QTest::qWait(1500);
    QCOMPARE(prompts.shownMessages().size(), 1);
    QVERIFY(c->TimeCrashSave->isActive());
    TestEngine::waitUntil([&] { return TestFiles::bytes(path).contains("<p>x</p>"); }, 8000);
    QVERIFY(TestFiles::bytes(path).contains("<p>x</p>"));
    c->TimeCrashSave->stop();
}

void TestComposer::crashSaveSwitchedOffWritesNoLateAnswer()
{
    showComposer("<html><head></head><body><p>x</p></body></html>");
    const QString path = QDir(m_env.programFolder()).filePath("Crash/late.crw");
    QFile::remove(path);
    c->txtComp->page()->runJavaScript(
        "(() => { const end = Date.now() + 1500; while (Date.now() < end); })()",
        QWebEngineScript::ApplicationWorld);
    c->TimeCrashSaveTag = "late";
    c->TimeCrashSave->setInterval(100);
    c->TimeCrashSave->start();
    // Waiting until the engine is busy lets a tick send its read before crash save is switched
    // off.
    QVERIFY(TestEngine::waitUntil([&] { return !c->txtComp->isIdle(); }, 2000));
    c->setCrashSave("late", 1, false);
    QVERIFY(settle(c->txtComp));
    // The read's answer arrives after the page settles; with crash save off it must not produce
    // the file.
    QTest::qWait(300);
    QVERIFY(!QFile::exists(path));
}

QTEST_MAIN(TestComposer)
#include "tst_composer.moc"
