// Typing is never dropped without a question: every command that drops or
// replaces a page asks to save it first, even where the page has not yet
// answered for the keys typed just before.

#include "app/windowregistry.h"
#include "composer/composerwindow.h"
#include "document/menubuilder.h"
#include "document/openers.h"
#include "document/optfunctions.h"
#include "document/recentfiles.h"
#include "document/templates.h"
#include "platform/htmleditview.h"
#include "platform/programexit.h"
#include "platform/programfolder.h"
#include "platform/settingsstore.h"
#include "platform/sourcearea.h"
#include "platform/windowdirectory.h"
#include "shell/crashwizard.h"
#include "shell/restorewindow.h"
#include "shell/startupassistant.h"
#include "shell/templatewindow.h"
#include "source/sourcewindow.h"
#include "support/files.h"
#include "support/scriptedprompter.h"
#include "support/slowpage.h"
#include "support/testenv.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPointer>
#include <QTest>

#include <functional>

namespace {

using TestEngine::settle;

// The caret goes after "one" (offset 3), so keys typed there read "onexyz" in the page and in the
// saved file.
const QString kPage =
    QStringLiteral("<html><head><title>t</title></head><body><p id=\"p\">one</p></body></html>");
const QString kTitle = QStringLiteral("Assistant: Quorl");
const QString kSaveFirst =
    QStringLiteral("File not saved. Would you like to save your file first?");

// The scripted answer is Yes, so each test can then check that the file holds the typed keys. The
// viewer row passes a path-prefixed text and YesNoCancel instead of the defaults.
ScriptedPrompter::Message saveFirst(const QString &text = kSaveFirst,
                                    Prompter::Buttons buttons = Prompter::Buttons::YesNo)
{
    return {text, kTitle, Prompter::Icon::Question, buttons, Prompter::Answer::Yes};
}

// Answered No, so the program stays up after the close; initTestCase makes an actual program exit
// fail the test.
const ScriptedPrompter::Message kNoExit{"Are you sure you want to exit?",
                                        "Confirm Exit: Quorl Vevevodi", Prompter::Icon::Question,
                                        Prompter::Buttons::YesNo, Prompter::Answer::No};

// The caret at the end of the page's text, and the keyboard in the page.
bool caretAtEnd(ComposerWindow *window)
{
    // Returns false if the window is never exposed or its page does not settle, before any caret
    // is placed.
    if (!QTest::qWaitForWindowExposed(window) || !settle(window->txtComp))
        return false;
    // Places a collapsed range at offset 3 of the paragraph's text node, right after "one".
    // value_or(false) turns a script with no result into a failure.
    const bool placed = window->txtComp
                            ->evaluate(QStringLiteral(
                                "(() => { const t = document.getElementById('p').firstChild;"
                                " const r = document.createRange(); r.setStart(t, 3);"
                                " getSelection().removeAllRanges(); getSelection().addRange(r);"
                                " return true; })()"))
                            .value_or(false)
                            .toBool();
    window->activateWindow();
    window->txtComp->setFocus();
    // True only when the caret was placed and the window also became active with the keyboard in
    // the page.
    return placed && QTest::qWaitForWindowActive(window);
}

// Keys typed into a page that takes seconds to answer for them, as a big
// page does.
void typeIntoBusyPage(ComposerWindow *window, const QString &keys)
{
    // The page is made busy for 2500 ms, and the 100 ms pause lets that start before the keys are
    // sent. So the keys arrive while the page cannot yet answer for them.
    SlowPage::keepBusy(window->txtComp, 2500);
    QTest::qWait(100);
    QTest::keyClicks(window->txtComp->focusProxy(), keys);
}

} // namespace

class TestUnsavedWork : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void keysThePageHasNotAnsweredForAreOffered_data();
    void keysThePageHasNotAnsweredForAreOffered();
    void everyCommandThatReplacesThePageAsksFirst_data();
    void everyCommandThatReplacesThePageAsksFirst();
    void keysHeldForAPageBeingPutInPlaceAreOffered();
    void keysHeldForAPageBeingPutInPlaceAreSaved_data();
    void keysHeldForAPageBeingPutInPlaceAreSaved();
    void crashLoadLeavesThePageWithLateTyping();

private:
    // The main document at a file of its own, shown in the composer.
    bool showComposer(const QString &path);
    // The main document at path, its caret after "one" in the source
    // window; F2 to a page slow to stand, and "xyz" typed at once.
    bool typeWhileF2PutsThePage(const QString &path);

    TestEnv m_env;
    // Held as a member, so it covers every row of the test object rather than a single function.
    SlowPage::QuickWaits m_quick;
    // Set again in init for each row, since cleanup unloads the windows between rows.
    ComposerWindow *c = nullptr;
    SourceWindow *q = nullptr;
};

void TestUnsavedWork::initTestCase()
{
    registerWindows();
    // Turns any program exit into a test failure; a No answer to the exit confirmation must keep
    // the program running.
    ProgramExit::setHandlerForTests([] { QFAIL("the program ended"); });
}

void TestUnsavedWork::init()
{
    m_env.clearSettings();
    q = Quorl();
    c = Composr();
}

void TestUnsavedWork::cleanup()
{
    TestEnv::unloadWindows();
    // Deferred deletions run before the next row, so windows closed in cleanup are gone when init
    // looks them up.
    TestEnv::flushDeletes();
}

bool TestUnsavedWork::showComposer(const QString &path)
{
    // Returns false if the file cannot be written. Otherwise it fills the source window with the
    // same page, clears its star, and places the composer's caret after "one".
    if (!TestFiles::write(path, kPage.toUtf8()))
        return false;
    q->area->setText(kPage);
    q->DocumentPath = path;
    q->show();
    ShowVevevodi();
    q->star.clear();
    return caretAtEnd(c);
}

bool TestUnsavedWork::typeWhileF2PutsThePage(const QString &path)
{
    if (!TestFiles::write(path, kPage.toUtf8()))
        return false;
    q->area->setText(kPage);
    // indexOf("one") + 3 puts the source caret right after "one".
    q->area->setSelStart(kPage.indexOf("one") + 3);
    q->DocumentPath = path;
    q->star.clear();
    q->show();
    if (!QTest::qWaitForWindowActive(q))
        return false;
    // The page stays busy for 2000 ms, so the trigger returns before the page is in place in the
    // composer.
    SlowPage::keepBusy(c->txtComp, 2000);
    Menus::find(q, "mnuVevevodi")->trigger();
    // The keys go to whichever window is active once the trigger returns: the composer page or the
    // source area.
    QTest::keyClicks(c->isActiveWindow() ? c->txtComp->focusProxy() : q->area, "xyz");
    return true;
}

void TestUnsavedWork::keysThePageHasNotAnsweredForAreOffered_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Exit") << "Exit";
    QTest::newRow("File > Open") << "Open";
    QTest::newRow("File > New") << "New";
    QTest::newRow("close box of a viewer window") << "viewer";
}

void TestUnsavedWork::keysThePageHasNotAnsweredForAreOffered()
{
    QFETCH(QString, command);
    QVERIFY(showComposer(m_env.scratch("main.html")));
    ComposerWindow *typedInto = c;
    QString path = m_env.scratch("main.html");
    QPointer<ComposerWindow> viewer;
    if (command == u"viewer") {
        path = m_env.scratch("viewer.html");
        QVERIFY(TestFiles::write(path, kPage.toUtf8()));
        viewer = new ComposerWindow;
        // Deleted on close, so after viewer->close() the QPointer may already be null; the delete
        // at the end runs only if it survived.
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->load();
        QVERIFY(viewer->txtComp->LoadDocument(path));
        viewer->document().path = path;
        Openers::showWindow(viewer);
        QVERIFY(caretAtEnd(viewer));
        typedInto = viewer;
    }

    ScriptedPrompter p;
    // The viewer's question is prefixed with its native path and ": " and offers YesNoCancel; the
    // main window's question uses the plain text and YesNo.
    if (command == u"viewer")
        p.expect(saveFirst(QDir::toNativeSeparators(path) + ": " + kSaveFirst,
                           Prompter::Buttons::YesNoCancel));
    else
        p.expect(saveFirst());
    // Both a close of the main composer and a viewer's close box lead on to the exit confirmation,
    // scripted with the answer No.
    if (command == u"Exit" || command == u"viewer")
        p.expect(kNoExit);
    typeIntoBusyPage(typedInto, "xyz");
    if (command == u"viewer")
        viewer->close();
    else if (command == u"Exit")
        c->close();
    else
        Menus::find(c, "mnu" + command)->trigger();
    QV_VERIFY_PROMPTS(p);
    // Yes wrote the keys; the page still holds them.
    QVERIFY2(TestFiles::bytes(path).contains("onexyz"), TestFiles::bytes(path).constData());
    // The star is empty after the Yes, which shows the save cleared the modified mark.
    QVERIFY(typedInto->document().star.isEmpty());
    QVERIFY(TestEngine::body(typedInto->txtComp).contains("onexyz"));
    if (viewer)
        delete viewer;
}

void TestUnsavedWork::everyCommandThatReplacesThePageAsksFirst_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("inSource");  // typed and given in the source window
    QTest::newRow("composer File > Open") << "Open" << false;
    QTest::newRow("composer File > New") << "New" << false;
    QTest::newRow("composer Recent") << "Recent" << false;
    QTest::newRow("composer Import Template") << "ImportTemplate" << false;
    QTest::newRow("template manager") << "templates" << false;
    QTest::newRow("restore point") << "restore" << false;
    QTest::newRow("start-up assistant, Open Existing File") << "assistantOpen" << false;
    QTest::newRow("start-up assistant, recent list") << "assistantRecent" << false;
    QTest::newRow("source File > Open") << "Open" << true;
    QTest::newRow("source Recent") << "Recent" << true;
    QTest::newRow("source Import Template") << "ImportTemplate" << true;
    QTest::newRow("start-up assistant over the source window") << "assistantOpen" << true;
}

void TestUnsavedWork::everyCommandThatReplacesThePageAsksFirst()
{
    QFETCH(QString, command);
    QFETCH(bool, inSource);
    const QString path = m_env.scratch("main.html");
    QVERIFY(showComposer(path));
    // other.html is both a recent file and MRU entry "1", so Recent item 0 and the assistant's
    // recent list have something to open.
    QVERIFY(TestFiles::write(m_env.scratch("other.html"), "<p>other</p>"));
    RecentFiles::addFromComposer(m_env.scratch("other.html"));
    SettingsStore::setValue("MRUs", "1", m_env.scratch("other.html"));
    if (inSource) {
        c->showSourceView();
        QVERIFY(QTest::qWaitForWindowActive(q));
        q->area->setFocus();
        q->area->setSelStart(q->area->text().indexOf("one") + 3);
        QTest::keyClicks(q->area, "xyz");
        // The typing in the source area is waited for before the command runs, so the question
        // cannot come before the keys are there.
        QTRY_VERIFY(q->area->text().contains("onexyz"));
    } else {
        typeIntoBusyPage(c, "xyz");
    }
    // Decides whose menus Open, New and Import Template are triggered from.
    QWidget *window = inSource ? static_cast<QWidget *>(q) : c;

    // Maps each row's command to the action that replaces the page; at() throws for a name not
    // listed here.
    const std::map<QString, std::function<void()>> commands = {
        {"Open", [&] { Menus::find(window, "mnuOpen")->trigger(); }},
        {"New", [&] { Menus::find(window, "mnuNew")->trigger(); }},
        {"Recent", [&] { inSource ? q->OpenRecent(0) : c->OpenRecent(0); }},
        {"ImportTemplate", [&] { Menus::find(window, "mnuImportTemplate")->trigger(); }},
        {"templates",
         [&] {
             auto *manager = WindowDirectory::touch<TemplateManager>("templates");
             // The origin is set to the composer, so the template is opened over it.
             Openers::setOrigin(manager, c);
             manager->openTemplate();
         }},
        {"restore",
         [&] {
             c->RestorePoint();
             WindowDirectory::touch<RestoreWindow>("restore")->ok();
         }},
        {"assistantOpen",
         [&] { WindowDirectory::touch<StartUpAssistant>("StartUp")->openExistingFile(); }},
        {"assistantRecent",
         [&] {
             auto *assistant = WindowDirectory::touch<StartUpAssistant>("StartUp");
             assistant->listRecent->setCurrentRow(0);
             assistant->openRecent();
         }},
    };
    ScriptedPrompter p;
    // Every row expects exactly one save-first question, answered Yes.
    p.expect(saveFirst());
    commands.at(command)();
    QV_VERIFY_PROMPTS(p);
    QVERIFY2(TestFiles::bytes(path).contains("onexyz"), TestFiles::bytes(path).constData());
    QVERIFY(q->star.isEmpty());
    if (inSource)
        QVERIFY(q->area->text().contains("onexyz"));
    else
        QVERIFY(TestEngine::body(c->txtComp).contains("onexyz"));
}

void TestUnsavedWork::keysHeldForAPageBeingPutInPlaceAreOffered()
{
    // F2 holds the keys typed until the page stands in the composer.
    QVERIFY(typeWhileF2PutsThePage(m_env.scratch("main.html")));
    // The star is still empty because the keys are held until the page stands, so the question
    // must come even though the document has no mark yet.
    QVERIFY(q->star.isEmpty());

    ScriptedPrompter p;
    // Answered No this time, so nothing is written and the held keys must still reach the page
    // afterwards.
    p.expect(ScriptedPrompter::Message{kSaveFirst, kTitle, Prompter::Icon::Question,
                                       Prompter::Buttons::YesNo, Prompter::Answer::No});
    p.expect(kNoExit);
    c->close();
    QV_VERIFY_PROMPTS(p);
    // The keys go on to the page once it stands.
    // Polled with pauses: each read holds the keys that come meanwhile.
    QTRY_VERIFY_WITH_TIMEOUT(TestEngine::body(c->txtComp).contains("xyz"), 15000);
}

void TestUnsavedWork::keysHeldForAPageBeingPutInPlaceAreSaved_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("cancelled");  // the wait for the page
    QTest::newRow("Exit, saved") << "Exit" << false;
    QTest::newRow("File > Save") << "Save" << false;
    QTest::newRow("File > Save, cancelled") << "Save" << true;
}

void TestUnsavedWork::keysHeldForAPageBeingPutInPlaceAreSaved()
{
    // A save that comes while F2 still holds the keys writes them: its read
    // waits until the page stands and has them.
    QFETCH(QString, command);
    QFETCH(bool, cancelled);
    const QString path = m_env.scratch("main.html");
    QVERIFY(typeWhileF2PutsThePage(path));
    // Confirms that F2 is still putting the page in place when the command comes.
    QVERIFY(!c->txtComp->isIdle());

    ScriptedPrompter p;
    // Cancel is pressed on the wait as soon as it shows.
    if (cancelled)
        SlowPage::cancelWhenShown(this);
    if (command == u"Exit") {
        p.expect(saveFirst());
        p.expect(kNoExit);
        c->close();
    } else {
        Menus::find(c, "mnuSave")->trigger();
    }
    QV_VERIFY_PROMPTS(p);
    if (cancelled) {
        // Nothing written, and the keys still go on to the page.
        QCOMPARE(TestFiles::bytes(path), kPage.toUtf8());
        QTRY_VERIFY_WITH_TIMEOUT(TestEngine::body(c->txtComp).contains("onexyz"), 15000);
        QVERIFY(!c->document().star.isEmpty());
        return;
    }
    QVERIFY2(TestFiles::bytes(path).contains("onexyz"), TestFiles::bytes(path).constData());
    QVERIFY(TestEngine::body(c->txtComp).contains("onexyz"));
}

void TestUnsavedWork::crashLoadLeavesThePageWithLateTyping()
{
    // An untitled page takes a crash file only when it holds no work.
    QVERIFY(showComposer(m_env.scratch("main.html")));
    // Clearing the path makes the main document untitled, which is the case the crash load
    // distinguishes.
    q->DocumentPath.clear();
    const QString crashFile = QDir(ProgramFolder::resolve("Crash")).filePath("doc.crw");
    QVERIFY(TestFiles::write(crashFile, "<html><body><p>recovered</p></body></html>"));
    auto *wizard = WindowDirectory::touch<CrashWizard>("crashRecover");
    wizard->show();
    wizard->FileCrash->setCurrentItem(
        wizard->FileCrash->findItems("doc.crw", Qt::MatchExactly).value(0));
    QVERIFY(wizard->FileCrash->currentItem());
    QVERIFY(caretAtEnd(c));
    // The typing happens after the caret is placed, so the page holds work the page itself may not
    // yet have answered for.
    typeIntoBusyPage(c, "xyz");

    ScriptedPrompter p;
    p.expect(ScriptedPrompter::Message{"Are you sure you want to load this document?", kTitle,
                                       Prompter::Icon::Question, Prompter::Buttons::YesNo,
                                       Prompter::Answer::Yes});
    wizard->btnLoad->click();
    QV_VERIFY_PROMPTS(p);
    // The main page still holds its typing, so the crash file must have gone elsewhere.
    QVERIFY(TestEngine::body(c->txtComp).contains("onexyz"));
    QPointer<ComposerWindow> own;
    // Scans the top-level windows for a composer that is not the main one, which is where the
    // crash file was opened.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<ComposerWindow *>(widget);
        if (window && !window->isMainComposer())
            own = window;
    }
    QVERIFY(own);
    QVERIFY(settle(own->txtComp));
    // That window holds just the recovered paragraph.
    QCOMPARE(TestEngine::body(own->txtComp), QString("<p>recovered</p>"));
    delete own;
}

QTEST_MAIN(TestUnsavedWork)
#include "tst_unsavedwork.moc"
