// The composer's File commands on the real engine: what they load, save and
// remember, what they ask, and what a failure leaves behind.

#include "app/windowregistry.h"
#include "composer/composerwindow.h"
#include "document/menubuilder.h"
#include "document/optfunctions.h"
#include "document/recentfiles.h"
#include "platform/htmleditview.h"
#include "platform/pagefit.h"
#include "platform/programexit.h"
#include "platform/settingsstore.h"
#include "platform/sourcearea.h"
#include "source/sourcewindow.h"
#include "support/files.h"
#include "support/scriptedprompter.h"
#include "support/slowpage.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QWebEnginePage>

#include <csignal>

using Msg = ScriptedPrompter::Message;
using Icon = Prompter::Icon;
using Buttons = Prompter::Buttons;
using Answer = Prompter::Answer;

namespace {

using TestEngine::settle;
using TestFiles::bytes;

// Reads the body markup that the composer's engine holds, so the tests compare what the page shows
// rather than the source area's text.
QString body(ComposerWindow *c)
{
    return TestEngine::body(c->txtComp);
}

// QVERIFY returns only from this helper on a failed write, so the calling test goes on and fails
// later on the missing content.
void writeFile(const QString &path, const QByteArray &content)
{
    QVERIFY(TestFiles::write(path, content));
}

// The question asked before Open, a recent entry, New or Exit when the unsaved marker is set; each
// test pairs it with the answer it scripts.
const QString kSaveFirst = "File not saved. Would you like to save your file first?";
// The message, title, icon, button and scripted answer that both too-large tests expect when a
// page goes back to the source window.
const Msg kTooLarge{"This page is too large for the composer. It stays in the source window, "
                    "where it can be edited and saved.",
                    "Assistant: Quorl", Prompter::Icon::Exclamation, Prompter::Buttons::Ok,
                    Prompter::Answer::Ok};

} // namespace

class TestComposerFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void openLoadsAndRemembers();
    void openAListedFileKeepsTheList();
    void openWhenModified();
    void unreadableFileChangesNothing();
    void pageTooLargeStaysInTheSourceWindow_data();
    void pageTooLargeStaysInTheSourceWindow();
    void pageOverTheLimitsIsRefusedAtOnce_data();
    void pageOverTheLimitsIsRefusedAtOnce();
    void saveWritesTheSourceText();
    void typingKeepsThePageEncoding_data();
    void typingKeepsThePageEncoding();
    void failedSaveKeepsMarkerAndPath();
    void newAsksAndClears();
    void recentEntry();
    void exitAnswers_data();
    void exitAnswers();
    void closeUnloadsTheListAndRunsExit();
    void openAndSaveAreStable();
    void exitAfterAnUnansweredRead();

private:
    void showComposer(const QString &page);
    // The page in a file to open in the composer, or in the source window
    // to switch from.
    void offerPage(bool opened, const QString &path, const QString &page, ScriptedPrompter &p);

    // Holds settings and scratch paths; init clears the settings before every test so recent
    // entries and crash keys never carry over.
    TestEnv m_env;
    ComposerWindow *c = nullptr;
    SourceWindow *q = nullptr;
    // Counts calls of the exit handler installed in initTestCase; init resets it so each test sees
    // only the exits it caused.
    int m_exits = 0;
};

void TestComposerFiles::initTestCase()
{
    registerWindows();
    // Replaces the program's exit with a counter, so Exit and close can run without ending the
    // test process.
    ProgramExit::setHandlerForTests([this] { ++m_exits; });
}

void TestComposerFiles::init()
{
    m_env.clearSettings();
    // q and c are taken anew from Quorl() and Composr() before each test, after cleanup has
    // unloaded the windows.
    q = Quorl();
    c = Composr();
    m_exits = 0;
}

void TestComposerFiles::cleanup()
{
    TestEnv::unloadWindows();
}

// Puts the page in the source area and clears the marker so it starts unchanged, then shows the
// composer and waits until the window is exposed and the engine has settled.
void TestComposerFiles::showComposer(const QString &page)
{
    q->area->setText(page);
    q->star.clear();
    ShowVevevodi();
    QVERIFY(QTest::qWaitForWindowExposed(c));
    QVERIFY(settle(c->txtComp));
}

// With opened, the page waits in a file and the next Open dialog is scripted to return it;
// otherwise the composer starts from "<p>old</p>", switches to source view, and the page is typed
// into the source area for the next ShowVevevodi.
void TestComposerFiles::offerPage(bool opened, const QString &path, const QString &page,
                                  ScriptedPrompter &p)
{
    writeFile(path, page.toUtf8());
    showComposer("<p>old</p>");
    if (opened) {
        p.expect(ScriptedPrompter::OpenFile{"", path});
    } else {
        c->showSourceView();
        QVERIFY(settle(c->txtComp));
        q->area->setText(page);
    }
}

void TestComposerFiles::openLoadsAndRemembers()
{
    showComposer("<p>old</p>");
    const QString path = m_env.scratch("page.html");
    writeFile(path, "<html><head><title>T</title></head><body><p>from file</p></body></html>");
    ScriptedPrompter p;
    p.expect(ScriptedPrompter::OpenFile{"", path});
    // Triggers the menu action rather than calling Open, so the menu wiring is covered as well.
    Menus::find(c, "mnuOpen")->trigger();
    QV_VERIFY_PROMPTS(p);
    QCOMPARE(body(c), QString("<p>from file</p>"));
    QCOMPARE(q->DocumentPath, path);
    QCOMPARE(q->star, QString());               // loading is not a change
    QCOMPARE(c->windowTitle(), SourceWindow::captionPrefix + "() " + path);
    QCOMPARE(q->comdlg.FileName, QString());
    // The newest entry is stored under key "4" and appears in slot 4 of the recent lists in both
    // windows.
    QCOMPARE(SettingsStore::value("MRUs", "4"), path);
    QCOMPARE(RecentFiles::pathOf(c->menus.recent[4]), path);
    QCOMPARE(RecentFiles::pathOf(q->recent[4]), path);  // both windows follow
    // The open dialog is given "html" as its default suffix.
    QCOMPARE(p.lastFileRequest().defaultSuffix, QString("html"));
}

void TestComposerFiles::openAListedFileKeepsTheList()
{
    showComposer("<p>x</p>");
    const QString a = m_env.scratch("a.html"), b = m_env.scratch("b.html");
    writeFile(a, "<p>a</p>");
    writeFile(b, "<p>b</p>");
    ScriptedPrompter p;
    for (const QString &path : {a, b, a}) {
        p.expect(ScriptedPrompter::OpenFile{"", path});
        c->Open();
    }
    QV_VERIFY_PROMPTS(p);
    // Opening a, then b, then a again: a went to key "4" and moved to "3" when b arrived;
    // reopening the listed a leaves that order, so b keeps "4".
    QCOMPARE(SettingsStore::value("MRUs", "3"), a);
    QCOMPARE(SettingsStore::value("MRUs", "4"), b);
    QCOMPARE(body(c), QString("<p>a</p>"));
    QCOMPARE(q->DocumentPath, a);
}

void TestComposerFiles::openWhenModified()
{
    showComposer("<p>mine</p>");
    const QString current = m_env.scratch("current.html");
    // A path is set so that Yes has a file to save to without asking for a name.
    q->DocumentPath = current;
    q->star = "*";
    ScriptedPrompter p;
    p.expect(Msg{kSaveFirst, "Assistant: Quorl", Icon::Question, Buttons::YesNo, Answer::Yes});
    c->Open();   // saves, opens nothing
    QV_VERIFY_PROMPTS(p);
    QVERIFY(bytes(current).contains("<p>mine</p>"));
    QCOMPARE(q->star, QString());

    q->star = "*";
    // The filter is set in comdlg's "name|pattern" form; the dialog receives it as "Text (*.txt)".
    q->comdlg.Filter = "Text|*.txt";
    p.expect(Msg{kSaveFirst, "Assistant: Quorl", Icon::Question, Buttons::YesNo, Answer::No});
    // The dialog is cancelled, so nothing is opened and the marker stays set.
    p.expect(ScriptedPrompter::OpenFile{"", std::nullopt});
    c->Open();
    QV_VERIFY_PROMPTS(p);
    // Answered No, the dialog keeps the filter of its last use.
    QCOMPARE(p.lastFileRequest().filter, QString("Text (*.txt)"));
    QCOMPARE(q->star, QString("*"));
}

void TestComposerFiles::unreadableFileChangesNothing()
{
    showComposer("<p>keep me</p>");
    const QString kept = m_env.scratch("kept.html");
    q->DocumentPath = kept;
    const QString missing = m_env.scratch("gone.html");
    ScriptedPrompter p;
    p.expect(ScriptedPrompter::OpenFile{"", missing});
    p.expect(Msg{"", "Assistant: Quorl", Icon::Critical, Buttons::Ok});
    c->Open();
    // The second attempt goes through recent entry 4, which names the same missing file.
    SettingsStore::setValue("MRUs", "4", missing);
    RecentFiles::showKeys(0);
    p.expect(Msg{"", "Assistant: Quorl", Icon::Critical, Buttons::Ok});
    c->OpenRecent(4);
    QV_VERIFY_PROMPTS(p);
    // Only the start of the first message is pinned: the missing path followed by CRLF; the rest
    // of the text may vary.
    QVERIFY(p.shownMessages().at(0).startsWith("Unable to open " + missing + "\r\n"));
    QCOMPARE(body(c), QString("<p>keep me</p>"));
    QCOMPARE(q->DocumentPath, kept);
}

void TestComposerFiles::pageTooLargeStaysInTheSourceWindow_data()
{
    // The same two rows feed pageOverTheLimitsIsRefusedAtOnce.
    QTest::addColumn<bool>("opened");
    QTest::newRow("opened in the composer") << true;
    QTest::newRow("switched to from the source window") << false;
}

void TestComposerFiles::pageTooLargeStaysInTheSourceWindow()
{
    QFETCH(bool, opened);
    const QString path = m_env.scratch("huge.html");
    const QString page = "<html><head><title>T</title></head><body><p>huge</p></body></html>";
    ScriptedPrompter p;
    offerPage(opened, path, page, p);
    p.expect(kTooLarge);
    // The renderer dies while the page is put in place, as it does on a page
    // too large for the engine; the page may move to a new renderer first.
    QWebEnginePage *engine = c->txtComp->page();
    bool died = false;
    // Kills the given renderer unless a termination was already seen; connected to
    // renderProcessPidChanged, it also kills any new renderer the page moves to before that.
    const auto killer = [&died](qint64 pid) {
        if (!died && pid > 0)
            ::kill(pid_t(pid), SIGKILL);
    };
    const auto c1 = connect(engine, &QWebEnginePage::renderProcessTerminated,
                            [&died] { died = true; });
    const auto c2 = connect(engine, &QWebEnginePage::renderProcessPidChanged, killer);
    // The pid is read before the load starts; the kill waits until isIdle reports that the engine
    // is busy with the page.
    const qint64 pid = engine->renderProcessPid();
    QVERIFY(pid > 0);
    if (opened)
        c->Open();
    else
        ShowVevevodi();
    // Killing an idle renderer would not model a crash while the page is being put in place.
    QVERIFY(!c->txtComp->isIdle());
    killer(pid);
    // Recovery through a new renderer can be slow, hence the long timeout.
    QTRY_VERIFY_WITH_TIMEOUT(q->isVisible(), 20000);
    // Both lambdas hold a reference to the local died, so they are disconnected before it goes out
    // of scope.
    disconnect(c1);
    disconnect(c2);
    QV_VERIFY_PROMPTS(p);
    QVERIFY(!c->isVisible());
    // The page's text is in the source window as read, or as it was typed.
    QCOMPARE(q->area->text(), page);
    // Read from a file, the page keeps that path and no marker; typed in the source area, it has
    // no path and is marked unsaved.
    QCOMPARE(q->DocumentPath, opened ? path : QString());
    QCOMPARE(q->star, opened ? QString() : QString("*"));
    // The caption names the file Save writes.
    QCOMPARE(q->windowTitle(), SourceWindow::captionPrefix + "(" + q->star + ") " + q->DocumentPath);

    // The page the engine could not take is not given to it again.
    QVERIFY(settle(c->txtComp));
    p.expect(kTooLarge);
    ShowVevevodi();
    // Idle right after the request means the engine was never handed the page again.
    QVERIFY(c->txtComp->isIdle());
    // The message can arrive through the event loop, so the test polls until it is answered.
    QTRY_VERIFY(p.allAnswered());
    QV_VERIFY_PROMPTS(p);
    QVERIFY(q->isVisible());
    QVERIFY(!c->isVisible());
    QCOMPARE(q->area->text(), page);
}

void TestComposerFiles::pageOverTheLimitsIsRefusedAtOnce_data()
{
    pageTooLargeStaysInTheSourceWindow_data();
}

void TestComposerFiles::pageOverTheLimitsIsRefusedAtOnce()
{
    QFETCH(bool, opened);
    const QString path = m_env.scratch("dense.html");
    // Builds a body with as many <i> elements as PageFit::engineLimits() allows, so the page is
    // judged too dense before it reaches the engine.
    const QString page = "<html><head><title>T</title></head><body>"
                         + QString("<i>x</i>").repeated(PageFit::engineLimits().elements)
                         + "</body></html>";
    ScriptedPrompter p;
    offerPage(opened, path, page, p);
    p.expect(kTooLarge);
    if (opened)
        c->Open();
    else
        ShowVevevodi();
    // Said at once: the engine is not given the page.
    QVERIFY(c->txtComp->isIdle());
    QTRY_VERIFY(p.allAnswered());
    QV_VERIFY_PROMPTS(p);
    QVERIFY(q->isVisible());
    QVERIFY(!c->isVisible());
    QCOMPARE(q->area->text(), page);
    QCOMPARE(q->DocumentPath, opened ? path : QString());
    QCOMPARE(q->windowTitle(), SourceWindow::captionPrefix + "(" + q->star + ") " + q->DocumentPath);
    // The composer still shows the page that offerPage put there.
    QCOMPARE(body(c), QString("<p>old</p>"));

    // Asked again, the same at once; the source window keeps its text and
    // takes what is typed.
    q->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(q));
    p.expect(kTooLarge);
    Menus::find(q, "mnuVevevodi")->trigger();
    QVERIFY(c->txtComp->isIdle());
    QTRY_VERIFY(p.allAnswered());
    QV_VERIFY_PROMPTS(p);
    QVERIFY(q->isVisible());
    QVERIFY(!c->isVisible());
    q->area->setFocus();
    QTest::keyClicks(q->area, "ok");
    // The two typed characters land in the refused page, showing the source area still takes
    // input.
    QCOMPARE(q->area->text().size(), page.size() + 2);
}

void TestComposerFiles::saveWritesTheSourceText()
{
    showComposer("<html><head><META NAME=\"GENERATOR\" Content=\"Microsoft DHTML Editing "
                 "Control\"></head><body><p>caf\u00e9</p></body></html>");
    const QString path = m_env.scratch("saved");
    ScriptedPrompter p;
    p.expect(ScriptedPrompter::SaveFile{"", path});
    c->Save();
    QV_VERIFY_PROMPTS(p);
    QCOMPARE(q->DocumentPath, path + ".html");
    const QByteArray saved = bytes(path + ".html");
    // The accented character is written as UTF-8.
    QVERIFY2(saved.contains("<p>caf\xc3\xa9</p>"), saved.constData());
    QVERIFY(saved.endsWith("</html>\r\n"));
    QVERIFY(!saved.endsWith("\r\n\r\n"));
    // The file is the source area's text followed by one CRLF, never two.
    QCOMPARE(q->area->text() + "\r\n", QString::fromUtf8(saved));
    QCOMPARE(q->star, QString());
    QCOMPARE(c->windowTitle(), SourceWindow::captionPrefix + "() " + path + ".html");
    // The next dialog proposes the name Save left behind.
    QCOMPARE(q->comdlg.FileName, path + ".html");

    // A titled document is saved without a question.
    q->star = "*";
    // With a path already set, Save asks nothing, so no new expectation is queued.
    c->Save();
    QV_VERIFY_PROMPTS(p);
    QCOMPARE(q->star, QString());
}

void TestComposerFiles::typingKeepsThePageEncoding_data()
{
    QTest::addColumn<QByteArray>("charset");
    QTest::addColumn<QByteArray>("cafe");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("windows-1252") << QByteArray("windows-1252") << QByteArray("caf\xe9")
                                  << QByteArray("<p>caf\xe9 \xe9\xe9</p>");
    QTest::newRow("utf-8") << QByteArray("utf-8") << QByteArray("caf\xc3\xa9")
                           << QByteArray("<p>caf\xc3\xa9 \xc3\xa9\xc3\xa9</p>");
}

void TestComposerFiles::typingKeepsThePageEncoding()
{
    QFETCH(QByteArray, charset);
    QFETCH(QByteArray, cafe);
    QFETCH(QByteArray, saved);
    showComposer("<p>x</p>");
    const QString path = m_env.scratch("encoded.html");
    writeFile(path, "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                    "charset=" + charset + "\"></head><body><p>" + cafe
                        + " &eacute;</p></body></html>\r\n");
    ScriptedPrompter p;
    p.expect(ScriptedPrompter::OpenFile{"", path});
    c->Open();
    QVERIFY(settle(c->txtComp));
    // Typed at the end of the paragraph, as the editing control types it.
    c->txtComp->runQueued("var p = document.querySelector('p');"
                          "getSelection().collapse(p, p.childNodes.length);"
                          "document.execCommand('insertText', false, '\u00e9');");
    QVERIFY(settle(c->txtComp));
    QVERIFY2(body(c).contains(u"\u00e9\u00e9"), qPrintable(body(c)));
    c->Save();
    QV_VERIFY_PROMPTS(p);
    const QByteArray written = bytes(path);
    QVERIFY2(written.contains(saved), written.constData());
    // The charset declaration survives the save.
    QVERIFY(written.contains("charset=" + charset));
}

void TestComposerFiles::failedSaveKeepsMarkerAndPath()
{
    showComposer("<p>text</p>");
    q->star = "*";
    const QString old = m_env.scratch("old.html");
    q->DocumentPath = old;
    // The folders do not exist, so the write fails and an error is shown.
    const QString bad = m_env.scratch("no/such/folder/new.html");
    ScriptedPrompter p;
    p.expect(ScriptedPrompter::SaveFile{"", bad});
    p.expect(Msg{"", "Assistant: Quorl", Icon::Critical, Buttons::Ok});
    c->SaveAs();
    QV_VERIFY_PROMPTS(p);
    QCOMPARE(q->DocumentPath, old);
    QCOMPARE(q->star, QString("*"));
    // A failed SaveAs leaves the path, the marker and the name the dialog proposes as they were.
    QCOMPARE(q->comdlg.FileName, QString());

    // With no path, Save asks for a name first, and the same failure leaves the path empty.
    q->DocumentPath.clear();
    p.expect(ScriptedPrompter::SaveFile{"", bad});
    p.expect(Msg{"", "Assistant: Quorl", Icon::Critical, Buttons::Ok});
    c->Save();
    QV_VERIFY_PROMPTS(p);
    QCOMPARE(q->DocumentPath, QString());
    QCOMPARE(q->star, QString("*"));
}

void TestComposerFiles::newAsksAndClears()
{
    showComposer("<p>page</p>");
    q->DocumentPath = m_env.scratch("doc.html");
    q->star = "*";
    q->comdlg.FileName = "x.html";
    ScriptedPrompter p;
    const QString question = "Are you sure you want to close existing document?";
    // The unsaved page is offered a save first; Yes saves it and New ends.
    const Msg saveFirst{"File not saved. Would you like to save your file first?", "Assistant: Quorl", Icon::Question,
                        Buttons::YesNo, Answer::No};
    p.expect(saveFirst);
    p.expect(Msg{question, "Assistant: Quorl", Icon::Question, Buttons::YesNo, Answer::No,
                 Answer::No});
    c->New();
    // The first New is refused, so the page is untouched.
    QCOMPARE(body(c), QString("<p>page</p>"));
    p.expect(saveFirst);
    p.expect(Msg{question, "Assistant: Quorl", Icon::Question, Buttons::YesNo, Answer::Yes});
    c->New();
    QV_VERIFY_PROMPTS(p);
    // After New the composer is titled Untitled with an empty marker.
    QCOMPARE(c->windowTitle(), QString("Untitled(): Quorl Vevevodi 3.0 - By Korrandel"));
    QVERIFY(settle(c->txtComp));
    QVERIFY(!body(c).contains("page"));
    QCOMPARE(q->DocumentPath, QString());
    QCOMPARE(q->comdlg.FileName, QString());
    QCOMPARE(q->star, QString("*"));       // New leaves the marker alone
}

void TestComposerFiles::recentEntry()
{
    showComposer("<p>mine</p>");
    QAction *recent = Menus::find(c, "mnuRecent");
    // The recent-files menu is disabled while nothing is listed; adding an entry enables it.
    QVERIFY(!recent->isEnabled());  // nothing listed yet
    const QString other = m_env.scratch("other.html");
    writeFile(other, "<p>other</p>");
    RecentFiles::addFromComposer(other);
    QVERIFY(recent->isEnabled());
    ScriptedPrompter p;
    q->star = "*";
    q->DocumentPath = m_env.scratch("current.html");
    p.expect(Msg{kSaveFirst, "Assistant: Quorl", Icon::Question, Buttons::YesNo, Answer::No});
    c->menus.recent[4]->trigger();
    QV_VERIFY_PROMPTS(p);
    QCOMPARE(body(c), QString("<p>other</p>"));
    QCOMPARE(q->DocumentPath, other);
    // Opening a recent entry also leaves its path as the name the next dialog proposes.
    QCOMPARE(q->comdlg.FileName, other);
}

void TestComposerFiles::exitAnswers_data()
{
    // Columns: the answer to the exit question, the crash file name, whether that file exists, the
    // expected exit count, the expected Crash/crash setting, and the folder holding the file.
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("crashFile");
    QTest::addColumn<int>("exits");
    QTest::addColumn<QString>("crashKey");
    QTest::addColumn<bool>("inUserFolder");  // where a read-only program folder puts it
    // Answering No exits nothing, leaves the crash file, and writes no setting.
    QTest::newRow("no") << Answer::No << "doc" << true << 0 << "unset" << false;
    // With an empty name the setting is still written as "0".
    QTest::newRow("yes, no crash name") << Answer::Yes << "" << false << 1 << "0" << false;
    QTest::newRow("yes, crash file deleted") << Answer::Yes << "doc" << true << 1 << "0" << false;
    // Yes with no crash file on disk leaves the setting unset.
    QTest::newRow("yes, crash file missing")
        << Answer::Yes << "doc" << false << 1 << "unset" << false;
    // A name reaching outside the crash folder never deletes anything there.
    QTest::newRow("yes, name with a path")
        << Answer::Yes << "../doc" << true << 1 << "0" << false;
    QTest::newRow("yes, crash file in the user folder")
        << Answer::Yes << "doc" << true << 1 << "0" << true;
}

void TestComposerFiles::exitAnswers()
{
    QFETCH(Answer, answer);
    QFETCH(QString, tag);
    QFETCH(bool, crashFile);
    QFETCH(int, exits);
    QFETCH(QString, crashKey);
    QFETCH(bool, inUserFolder);
    c->TimeCrashSaveTag = tag;
    // The file the name stands for: inside the crash folder, or beside it.
    const QString folder = (inUserFolder ? m_env.userFolder() : m_env.programFolder()) + "/Crash";
    QVERIFY(QDir().mkpath(folder));
    // The file is named tag plus ".crw"; with "../doc" it lands beside the Crash folder rather
    // than inside it.
    const QString path = QDir(folder).filePath(tag + ".crw");
    // Removed first so a file left over from an earlier row does not count.
    QFile::remove(path);
    if (crashFile)
        writeFile(path, "x");
    ScriptedPrompter p;
    p.expect(Msg{"Are you sure you want to exit?", "Confirm Exit: Quorl Vevevodi",
                 Icon::Question, Buttons::YesNo, answer, Answer::No});
    c->Exit();
    QV_VERIFY_PROMPTS(p);
    QCOMPARE(m_exits, exits);
    QCOMPARE(SettingsStore::value("Crash", "crash", "unset"), crashKey);
    // The file survives only on No or when the name holds a '/'; for "yes, crash file deleted"
    // this expects false.
    QCOMPARE(QFile::exists(path), crashFile && (answer == Answer::No || tag.contains('/')));
    QFile::remove(path);
}

void TestComposerFiles::closeUnloadsTheListAndRunsExit()
{
    // Registers a window named "insHTML" and loads it, so the test can see whether closing unloads
    // it.
    WindowDirectory::registerWindow("insHTML", [] { return new QWidget; });
    WindowDirectory::touch("insHTML");
    showComposer("<p>x</p>");
    ScriptedPrompter p;
    p.expect(Msg{"Are you sure you want to exit?", "Confirm Exit: Quorl Vevevodi",
                 Icon::Question, Buttons::YesNo, Answer::No});
    QVERIFY(!c->close());
    QV_VERIFY_PROMPTS(p);
    QVERIFY(c->isVisible());
    // The close is refused, yet the registered window is unloaded, so unloading happens before the
    // question is asked.
    QVERIFY(!WindowDirectory::isLoaded("insHTML"));
    QCOMPARE(m_exits, 0);
}

void TestComposerFiles::openAndSaveAreStable()
{
    showComposer("<p>x</p>");
    const QString path = m_env.scratch("stable.html");
    writeFile(path, "<html>\r\n<head><title>T</title></head>\r\n<body>\r\n<p>text</p>\r\n"
                    "</body>\r\n</html>\r\n");
    QByteArray previous;
    // Three rounds of Open and Save on the same file; from the second round on, each save must
    // equal the one before, so repeated round trips change nothing.
    for (int round = 0; round < 3; ++round) {
        ScriptedPrompter p;
        p.expect(ScriptedPrompter::OpenFile{"", path});
        c->Open();
        QV_VERIFY_PROMPTS(p);
        QVERIFY(settle(c->txtComp));
        c->Save();
        const QByteArray saved = bytes(path);
        if (round > 0)
            QCOMPARE(saved, previous);
        previous = saved;
    }
}

void TestComposerFiles::exitAfterAnUnansweredRead()
{
    showComposer("<p>work</p>");
    const QString path = m_env.scratch("busy.html");
    q->DocumentPath = path;
    // SlowPage::QuickWaits shortens the waits for an unanswered page.
    SlowPage::QuickWaits quick;
    const Msg noAnswer{"Nothing was copied from the page. The page has stopped responding. Wait "
                       "until it takes typing again, then try again; save from the source window "
                       "if it never does.",
                       "Assistant: Quorl", Icon::Exclamation, Buttons::Ok};
    const Msg exit{"Are you sure you want to exit?", "Confirm Exit: Quorl Vevevodi",
                   Icon::Question, Buttons::YesNo, Answer::Yes};
    ScriptedPrompter p;
    // Kept in an optional so that reset() can end the hang partway through the test.
    std::optional<SlowPage::StoppedRenderer> hung(c->txtComp);
    p.expect(noAnswer);
    c->Save();
    QV_VERIFY_PROMPTS(p);
    // The failed save leaves the marker set.
    QCOMPARE(q->star, QString("*"));

    // Still hung: Yes saves again, fails again, and the program goes on.
    p.expect(Msg{kSaveFirst, "Assistant: Quorl", Icon::Question, Buttons::YesNo, Answer::Yes});
    p.expect(noAnswer);
    p.expect(Msg{"The file was not saved, so Quorl Vevevodi did not exit.", "Assistant: Quorl",
                 Icon::Exclamation, Buttons::Ok});
    c->Exit();
    QV_VERIFY_PROMPTS(p);
    QCOMPARE(m_exits, 0);
    // Nothing was written while the renderer was stopped.
    QVERIFY(!QFile::exists(path));

    // Answering again: Yes saves, then the exit is asked for as ever.
    hung.reset();
    QVERIFY(settle(c->txtComp));
    p.expect(Msg{kSaveFirst, "Assistant: Quorl", Icon::Question, Buttons::YesNo, Answer::Yes});
    p.expect(exit);
    c->Exit();
    QV_VERIFY_PROMPTS(p);
    QVERIFY(bytes(path).contains("<p>work</p>"));
    QCOMPARE(m_exits, 1);
}

QTEST_MAIN(TestComposerFiles)
#include "tst_composerfiles.moc"
