// The crash recovery wizard and the restore points: what they set, write
// and load, and what a refused value leaves alone.

#include "app/windowregistry.h"
#include "composer/composerwindow.h"
#include "dialogs/listeditor.h"
#include "platform/htmleditview.h"
#include "platform/programfolder.h"
#include "platform/sourcearea.h"
#include "shell/crashwizard.h"
#include "shell/restorewindow.h"
#include "source/sourcewindow.h"
#include "support/files.h"
#include "support/scriptedprompter.h"
#include "support/testenv.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

#include <memory>

using Msg = ScriptedPrompter::Message;
using Icon = Prompter::Icon;
using Buttons = Prompter::Buttons;
using Answer = Prompter::Answer;
using Interval = CrashWizard::Interval;

namespace {

using TestEngine::settle;

// The caption on the wizard's and restore window's prompts. "Invalid File Name" is the exception:
// it comes under the plain "Quorl" title with no icon (see configure and restoreNames).
const QString kTitle = "Assistant: Quorl";

// The crash folder inside the program folder. init recreates it empty before each test; some tests
// put a plain file at this path so that nothing can be written there.
QString crashFolder()
{
    return ProgramFolder::resolve("Crash");
}

// Path of a file inside the program-folder crash folder; for example, crashPath("doc.crw").
QString crashPath(const QString &name)
{
    return QDir(crashFolder()).filePath(name);
}

// The composer windows beside the main one, as the file viewer opens them.
QList<ComposerWindow *> furtherWindows()
{
    // Walks every top-level widget and keeps the composers that say they are not the main one. The
    // main composer from Composr() is left out, so a count covers only windows that loading
    // opened.
    QList<ComposerWindow *> list;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<ComposerWindow *>(widget);
        if (window && !window->isMainComposer())
            list << window;
    }
    return list;
}

// Builds a composer that is not the main one, holding the given page. star "*" marks its work as
// unsaved; an empty star marks the page as matching the disk. The returned unique_ptr deletes the
// window when the test ends.
std::unique_ptr<ComposerWindow> furtherWindow(const QString &html, const QString &star)
{
    auto window = std::make_unique<ComposerWindow>();
    window->load();
    window->txtComp->setDocumentHtml(html);
    window->document().star = star;
    window->show();
    return window;
}

} // namespace

// Qt Test class for the crash wizard and the restore window. Before each test, init clears the
// settings, empties and recreates the program crash folder, and removes the user crash folder.
// After each test, cleanup stops the crash-save timer and unloads every window, so no test sees
// files or timers left by another.
class TestCrashRestore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void interval_data();
    void interval();
    void configure_data();
    void configure();
    void configureFromEitherView_data();
    void configureFromEitherView();
    void loadCrashFile();
    void furtherWindowsHaveCrashFilesOfTheirOwn();
    void loadReplacesNoWork_data();
    void loadReplacesNoWork();
    void pagesComeBackUnderTheirNames();
    void loadSaysWhereBusyTypingIs();
    void disable();
    void restoreFileRoundTrip();
    void pointsSurviveCloseAndReopen();
    void restoreNames_data();
    void restoreNames();
    void specialFilesAreNotListed();
    void okWritesBothViews();
    void failuresAreReported();
    void readOnlyProgramFolderKeepsWorkInUserFolder();
    void listsBothFolders();
    void unwritableEverywhereIsSaidOnce();

private:
    void showComposer(const QString &html);
    CrashWizard *wizard(const QString &name, const QString &seconds);

    // Gives the tests their settings, the user folder, the program folder and scratch paths.
    TestEnv m_env;
};

void TestCrashRestore::initTestCase()
{
    // Runs once before any test, so the windows named through WindowDirectory later can be loaded.
    registerWindows();
}

void TestCrashRestore::init()
{
    m_env.clearSettings();
    // An earlier test may have left a plain file at the crash path, which the remove deletes;
    // removeRecursively handles the case where a folder stands there.
    QFile::remove(crashFolder());
    QDir(crashFolder()).removeRecursively();
    QDir().mkpath(crashFolder());
    // The user crash path is cleared as well, whether a file or a folder, but it is not recreated.
    // Crash save or the test itself creates it when needed.
    const QString userCrash = QDir(m_env.userFolder()).filePath("Crash");
    QFile::remove(userCrash);
    QDir(userCrash).removeRecursively();
}

void TestCrashRestore::cleanup()
{
    // Stops a crash save started by one test from writing files during the next one.
    Composr()->TimeCrashSave->stop();
    TestEnv::unloadWindows();
}

void TestCrashRestore::showComposer(const QString &html)
{
    // Hides the source window, so the composer is the only view showing when the visibility checks
    // run.
    Quorl()->hide();
    ComposerWindow *c = Composr();
    c->txtComp->setDocumentHtml(html);
    c->show();
    QVERIFY(settle(c->txtComp));
}

CrashWizard *TestCrashRestore::wizard(const QString &name, const QString &seconds)
{
    // touch loads the wizard if needed. The fields are filled after show, so the given name and
    // seconds replace anything that showing put there.
    auto *w = WindowDirectory::touch<CrashWizard>("crashRecover");
    w->show();
    w->txtDocName->setText(name);
    w->txtTimerValue->setText(seconds);
    return w;
}

// Rows for CrashWizard::interval, mapping seconds text to a status and milliseconds. Empty text
// gives 10000 ms. The largest accepted value is 65.535 s (65535 ms), so "70" and a 20-digit number
// are out of range. Milliseconds round half to even: 0.0025 s is 2.5 ms and gives 2, 0.0035 s is
// 3.5 ms and gives 4, and 0.00250001 s lies above the half and gives 3.
void TestCrashRestore::interval_data()
{
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("ms");
    QTest::newRow("empty") << "" << int(Interval::Ok) << 10000;
    QTest::newRow("fraction") << "2.5" << int(Interval::Ok) << 2500;
    QTest::newRow("60") << "60" << int(Interval::Ok) << 60000;
    QTest::newRow("largest") << "65.535" << int(Interval::Ok) << 65535;
    QTest::newRow("70") << "70" << int(Interval::OutOfRange) << 0;
    QTest::newRow("negative") << "-1" << int(Interval::OutOfRange) << 0;
    QTest::newRow("0") << "0" << int(Interval::Ok) << 0;
    QTest::newRow("abc") << "abc" << int(Interval::NotANumber) << 0;
    QTest::newRow("point only") << "." << int(Interval::NotANumber) << 0;
    QTest::newRow("half to even down") << "0.0025" << int(Interval::Ok) << 2;
    QTest::newRow("half to even up") << "0.0035" << int(Interval::Ok) << 4;
    QTest::newRow("above half") << "0.00250001" << int(Interval::Ok) << 3;
    QTest::newRow("many digits") << "99999999999999999999" << int(Interval::OutOfRange) << 0;
}

void TestCrashRestore::interval()
{
    QFETCH(QString, seconds);
    QFETCH(int, status);
    QFETCH(int, ms);
    // ms is compared only for Ok rows; the refused rows hold 0 there, which is never checked.
    const Interval value = CrashWizard::interval(seconds);
    QCOMPARE(int(value.status), status);
    if (status == Interval::Ok)
        QCOMPARE(value.ms, ms);
}

// An empty message means Configure succeeds. Name errors come under "Quorl" with no icon; interval
// errors come under kTitle with the critical icon.
void TestCrashRestore::configure_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<QString>("message");  // empty: configured
    QTest::newRow("configured") << "doc" << "2.5" << "";
    QTest::newRow("out of range") << "doc" << "70" << "Request could not be processed...";
    QTest::newRow("not a number") << "doc" << "abc" << "Request could not be processed...";
    QTest::newRow("no name") << "" << "5" << "Invalid File Name";
    QTest::newRow("path in name") << "../doc" << "5" << "Invalid File Name";
    QTest::newRow("control character") << "do\tc" << "5" << "Invalid File Name";
}

void TestCrashRestore::configure()
{
    QFETCH(QString, name);
    QFETCH(QString, seconds);
    QFETCH(QString, message);
    showComposer("<p>page</p>");
    ComposerWindow *c = Composr();
    // Starts from a running timer with a known tag and interval, so a refused value can be shown
    // to leave all three unchanged.
    c->TimeCrashSaveTag = "old";
    c->TimeCrashSave->setInterval(7000);
    c->TimeCrashSave->start();
    ScriptedPrompter p;
    if (message == "Invalid File Name")
        p.expect(Msg{message, "Quorl", Icon::None});
    else if (!message.isEmpty())
        p.expect(Msg{message, kTitle, Icon::Critical});
    // The click does the configuring; QV_VERIFY_PROMPTS then checks the prompts against what the
    // ScriptedPrompter was told to expect.
    wizard(name, seconds)->btnConfigure->click();
    QV_VERIFY_PROMPTS(p);
    QVERIFY(c->isVisible());
    if (message.isEmpty()) {
        QCOMPARE(c->TimeCrashSaveTag, name);
        // The row's 2.5 seconds becomes 2500 ms, and success also unloads the wizard.
        QCOMPARE(c->TimeCrashSave->interval(), 2500);
        QVERIFY(c->TimeCrashSave->isActive());
        QVERIFY(!WindowDirectory::isLoaded("crashRecover"));
    } else {
        // Nothing changes on a refused value.
        QCOMPARE(c->TimeCrashSaveTag, QString("old"));
        QCOMPARE(c->TimeCrashSave->interval(), 7000);
        QVERIFY(c->TimeCrashSave->isActive());
    }
}

void TestCrashRestore::configureFromEitherView_data()
{
    QTest::addColumn<bool>("fromSource");
    QTest::newRow("composer showing") << false;
    QTest::newRow("source showing") << true;
}

// Configure must leave the composer showing the text of whichever view was visible. Source text is
// carried into the composer when the source window was the one showing.
void TestCrashRestore::configureFromEitherView()
{
    QFETCH(bool, fromSource);
    showComposer("<p>composer document</p>");
    SourceWindow *q = Quorl();
    q->area->setText("<p>source text</p>");
    if (fromSource) {
        Composr()->hide();
        q->show();
    }
    // Seconds "0" is accepted, as the interval row "0" gives Ok with 0 ms, but the timer is left
    // inactive.
    wizard("never", "0")->btnConfigure->click();
    ComposerWindow *c = Composr();
    QVERIFY(c->isVisible());
    QVERIFY(!q->isVisible());
    QVERIFY(settle(c->txtComp));
    QCOMPARE(TestEngine::body(c->txtComp),
             QString(fromSource ? "<p>source text</p>" : "<p>composer document</p>"));
    // Seconds 0: configured, but the timer never fires.
    QCOMPARE(c->TimeCrashSaveTag, QString("never"));
    QVERIFY(!c->TimeCrashSave->isActive());
    // If a zero-interval timer had been started, 50 ms would give it time to fire; the missing
    // never.crw shows it did not.
    QTest::qWait(50);
    QVERIFY(!QFile::exists(QDir(crashFolder()).filePath("never.crw")));
}

void TestCrashRestore::loadCrashFile()
{
    showComposer("<p>current</p>");
    // Only the .crw file is listed, under its bare file name; the .txt file is left out.
    QVERIFY(TestFiles::write(QDir(crashFolder()).filePath("lost.crw"),
                             "<html><body><p>saved before the crash</p></body></html>"));
    QVERIFY(TestFiles::write(QDir(crashFolder()).filePath("notes.txt"), "not listed"));
    CrashWizard *w = wizard("", "");
    QCOMPARE(listEntries(w->FileCrash), QStringList{"lost.crw"});
    w->FileCrash->setCurrentRow(0);

    ScriptedPrompter p;
    // Answered No first: the wizard stays open and the composer keeps its page.
    const Msg question{"Are you sure you want to load this document?", kTitle, Icon::Question,
                       Buttons::YesNo, Answer::No};
    p.expect(question);
    w->btnLoad->click();
    QV_VERIFY_PROMPTS(p);
    QVERIFY(w->isVisible());
    QCOMPARE(TestEngine::body(Composr()->txtComp), QString("<p>current</p>"));

    // The same question answered Yes loads the file's body into the composer and unloads the
    // wizard.
    Msg yes = question;
    yes.answer = Answer::Yes;
    p.expect(yes);
    w->btnLoad->click();
    QV_VERIFY_PROMPTS(p);
    QVERIFY(settle(Composr()->txtComp));
    QCOMPARE(TestEngine::body(Composr()->txtComp), QString("<p>saved before the crash</p>"));
    QVERIFY(!WindowDirectory::isLoaded("crashRecover"));

    // Nothing selected: the Error 05 message.
    p.expect(yes);
    p.expect(Msg{"Error 05:\r\nAn error occured when trying to perform requested operation",
                 kTitle, Icon::Critical});
    wizard("", "")->btnLoad->click();
    QV_VERIFY_PROMPTS(p);
}

void TestCrashRestore::furtherWindowsHaveCrashFilesOfTheirOwn()
{
    // The main page and one extra window both carry "*". The main page's marker is kept on the
    // source window, Quorl(). The third window's empty star marks its page as matching the disk.
    showComposer("<p>main work</p>");
    Quorl()->star = "*";
    const auto viewer = furtherWindow("<p>viewer work</p>", "*");
    const auto unchanged = furtherWindow("<p>as on disk</p>", "");
    QVERIFY(settle(viewer->txtComp));
    QVERIFY(settle(unchanged->txtComp));
    // Crash files take the tag "doc": the main page's file is "doc.crw" and the unsaved extra
    // window's file is "doc - window 2.crw".
    Composr()->setCrashSave("doc", 1, true);
    const QString own = crashPath("doc - window 2.crw");
    QVERIFY(TestEngine::waitUntil([&] { return TestFiles::bytes(own).contains("viewer work"); },
                                  5000));
    // Compared with retries, like the waits around it.
    QV_TRY_COMPARE(viewer->crashFile(), own);
    // Each window's page answers in its own time: the main one may come second.
    QVERIFY(TestEngine::waitUntil(
        [] { return TestFiles::bytes(crashPath("doc.crw")).contains("main work"); }, 5000));
    // A window without unsaved work has no crash file.
    QTest::qWait(1200);
    // After another 1200 ms, the list sorted by name holds exactly these two files; the unchanged
    // window wrote none.
    QCOMPARE(QDir(crashFolder()).entryList(QDir::Files, QDir::Name),
             QStringList({"doc - window 2.crw", "doc.crw"}));
    // Once its work is saved, its crash file goes.
    viewer->document().star.clear();
    // Clearing the viewer's star marks its work as saved. Its crash file then disappears, while
    // the main one stays.
    QVERIFY(TestEngine::waitUntil([&] { return !QFile::exists(own); }, 5000));
    QVERIFY(QFile::exists(crashPath("doc.crw")));
}

void TestCrashRestore::loadReplacesNoWork_data()
{
    // intoMain is true only for a main-page file loaded onto a main page with no unsaved work.
    // Every other case opens a new extra window and leaves the main page alone.
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("mainUnsaved");
    QTest::addColumn<bool>("intoMain");
    QTest::newRow("a further window's file") << "doc - window 2.crw" << false << false;
    QTest::newRow("main file, main page unsaved") << "doc.crw" << true << false;
    QTest::newRow("main file, main page fresh") << "doc.crw" << false << true;
}

void TestCrashRestore::loadReplacesNoWork()
{
    QFETCH(QString, file);
    QFETCH(bool, mainUnsaved);
    QFETCH(bool, intoMain);
    showComposer("<p>current</p>");
    ComposerWindow *c = Composr();
    Quorl()->star = mainUnsaved ? "*" : "";
    // titleupdate rebuilds the caption from the star. The caption is saved so the test can show it
    // is untouched when the work goes to another window.
    c->titleupdate();
    const QString caption = c->windowTitle();
    QVERIFY(TestFiles::write(crashPath(file), "<html><body><p>recovered</p></body></html>"));
    CrashWizard *w = wizard("", "");
    // Selects the row by its exact text; value(0) gives null if no item matches.
    w->FileCrash->setCurrentItem(w->FileCrash->findItems(file, Qt::MatchExactly).value(0));
    ScriptedPrompter p;
    p.expect(Msg{"Are you sure you want to load this document?", kTitle, Icon::Question,
                 Buttons::YesNo, Answer::Yes});
    w->btnLoad->click();
    QV_VERIFY_PROMPTS(p);
    const QList<ComposerWindow *> further = furtherWindows();
    // The work loaded back is saved nowhere else: it is unsaved work.
    if (intoMain) {
        // Whichever window the work lands in, it is marked "*", since the crash file is its only
        // copy.
        QVERIFY(further.isEmpty());
        QVERIFY(settle(c->txtComp));
        QCOMPARE(TestEngine::body(c->txtComp), QString("<p>recovered</p>"));
        QCOMPARE(Quorl()->star, QString("*"));
        return;
    }
    QCOMPARE(further.size(), 1);
    // Takes ownership of the window the load opened, so it is deleted when the test ends.
    const std::unique_ptr<ComposerWindow> own(further.first());
    QVERIFY(own->isVisible());
    QVERIFY(settle(own->txtComp));
    QCOMPARE(TestEngine::body(own->txtComp), QString("<p>recovered</p>"));
    QCOMPARE(own->document().star, QString("*"));
    // The new window has no document path, and the main page's body, star and caption stay as they
    // were.
    QCOMPARE(own->document().path, QString());
    QCOMPARE(TestEngine::body(c->txtComp), QString("<p>current</p>"));
    QCOMPARE(Quorl()->star, QString(mainUnsaved ? "*" : ""));
    QCOMPARE(c->windowTitle(), caption);
}

void TestCrashRestore::pagesComeBackUnderTheirNames()
{
    // Crash files written while document paths were set must list those paths after the windows
    // are unloaded, and load them back.
    const QString mainPath = m_env.scratch("main page.html");
    const QString otherPath = m_env.scratch("other.html");
    showComposer("<p>main work</p>");
    Quorl()->DocumentPath = mainPath;
    Quorl()->star = "*";
    {
        const auto viewer = furtherWindow("<p>viewer work</p>", "*");
        viewer->document().path = otherPath;
        QVERIFY(settle(viewer->txtComp));
        Composr()->setCrashSave("doc", 1, true);
        QVERIFY(TestEngine::waitUntil(
            [&] { return TestFiles::bytes(crashPath("doc - window 2.crw")).contains("viewer work")
                         && TestFiles::bytes(crashPath("doc.crw")).contains("main work"); },
            5000));
        QTest::qWait(300);
        // The timer is stopped inside the block, before the viewer is destroyed when the block
        // ends.
        Composr()->TimeCrashSave->stop();
    }
    // The program starts again: a fresh page, and the wizard.
    TestEnv::unloadWindows();
    showComposer("<p>fresh</p>");
    CrashWizard *w = wizard("", "");
    // Each entry shows its path in parentheses after two spaces. Entries sort by file name, so
    // "doc - window 2.crw" comes before "doc.crw": a space sorts before '.'.
    QCOMPARE(listEntries(w->FileCrash),
             QStringList({"doc - window 2.crw  (" + otherPath + ")",
                          "doc.crw  (" + mainPath + ")"}));
    ScriptedPrompter p;
    const Msg yes{"Are you sure you want to load this document?", kTitle, Icon::Question,
                  Buttons::YesNo, Answer::Yes};
    p.expect(yes);
    // Row 1 is the main page's file. It goes into the fresh main composer and brings back the
    // document path and the star; the caption ends with "(*) " and the path.
    w->FileCrash->setCurrentRow(1);
    w->btnLoad->click();
    QV_VERIFY_PROMPTS(p);
    ComposerWindow *c = Composr();
    QVERIFY(settle(c->txtComp));
    QCOMPARE(TestEngine::body(c->txtComp), QString("<p>main work</p>"));
    QCOMPARE(Quorl()->DocumentPath, mainPath);
    QCOMPARE(Quorl()->star, QString("*"));
    QVERIFY(c->windowTitle().endsWith("(*) " + mainPath));

    p.expect(yes);
    // Row 0 is an extra window's file, so it opens in a new window that carries otherPath and "*".
    w = wizard("", "");
    w->FileCrash->setCurrentRow(0);
    w->btnLoad->click();
    QV_VERIFY_PROMPTS(p);
    const QList<ComposerWindow *> further = furtherWindows();
    QCOMPARE(further.size(), 1);
    const std::unique_ptr<ComposerWindow> own(further.first());
    QVERIFY(settle(own->txtComp));
    QCOMPARE(TestEngine::body(own->txtComp), QString("<p>viewer work</p>"));
    QCOMPARE(own->document().path, otherPath);
    QCOMPARE(own->document().star, QString("*"));
    QVERIFY(own->windowTitle().endsWith("(*) " + otherPath));
}

void TestCrashRestore::loadSaysWhereBusyTypingIs()
{
    // As crash save writes a page that was busy while the user typed.
    showComposer("<p>current</p>");
    // The file holds the marker comment that crash save writes. After the Yes, loading it shows an
    // information prompt, and the typed paragraph stays in the body.
    QVERIFY(TestFiles::write(crashPath("busy.crw"),
                             "<html><body><p>page</p>\n"
                             "<!-- Typed after crash save last read the page -->\n"
                             "<p>typed while busy</p>\n</body></html>"));
    CrashWizard *w = wizard("", "");
    w->FileCrash->setCurrentRow(0);
    ScriptedPrompter p;
    p.expect(Msg{"Are you sure you want to load this document?", kTitle, Icon::Question,
                 Buttons::YesNo, Answer::Yes});
    p.expect(Msg{"This document was saved while the page was busy. The text typed then is at "
                 "the end of the page, in a paragraph of its own: move it to where it belongs.",
                 kTitle, Icon::Information});
    w->btnLoad->click();
    QV_VERIFY_PROMPTS(p);
    QVERIFY(settle(Composr()->txtComp));
    QVERIFY(TestEngine::body(Composr()->txtComp).contains("<p>typed while busy</p>"));
}

void TestCrashRestore::disable()
{
    showComposer("<p>page</p>");
    // Configure sets tag "doc" and 5 s. Disable later stops the timer but keeps that tag and the
    // 5000 ms interval.
    wizard("doc", "5")->btnConfigure->click();
    QVERIFY(Composr()->TimeCrashSave->isActive());
    ScriptedPrompter p;
    p.expect(Msg{"Crash Recovery Wizard has been disabled successfully.", kTitle,
                 Icon::Information});
    wizard("", "")->btnDisableCRW->click();
    QV_VERIFY_PROMPTS(p);
    QVERIFY(!Composr()->TimeCrashSave->isActive());
    QCOMPARE(Composr()->TimeCrashSaveTag, QString("doc"));
    QCOMPARE(Composr()->TimeCrashSave->interval(), 5000);
}

void TestCrashRestore::restoreFileRoundTrip()
{
    // Braces and backslashes are RTF control characters, and CRLF line ends and a non-ASCII é are
    // included too. The round trip through the .rpw file shows all of them come back unchanged.
    const QString text = "<p>{braces} and \\back\\slashes</p>\r\n<p>caf\u00e9</p>\r\n";
    Quorl()->area->setText(text);
    QVERIFY(Quorl()->findChild<QAction *>("mnuRestore")->isEnabled());
    Quorl()->findChild<QAction *>("mnuRestore")->trigger();
    // Triggering the menu item shows the restore window, titled for the current editor contents.
    auto *r = WindowDirectory::touch<RestoreWindow>("restore");
    QVERIFY(r->isVisible());
    QCOMPARE(r->lblTitle->text(), QString("Current Editor Contents"));
    r->txtPRestoreName->setText("before rework");
    // Return in the name field sets the point, which is written to the program crash folder as
    // RTF.
    QTest::keyClick(r->txtPRestoreName, Qt::Key_Return);
    QCOMPARE(listEntries(r->File1), QStringList{"before rework.rpw"});
    QVERIFY(TestFiles::bytes(QDir(crashFolder()).filePath("before rework.rpw"))
                .startsWith("{\\rtf"));

    // Clearing the working copy first means the load must be what brings the text back.
    r->restorePoint(3);  // never set: empties the working copy
    QCOMPARE(r->txtRestore->text(), QString());
    r->File1->setCurrentRow(0);
    r->btnLoad->click();
    QCOMPARE(r->txtRestore->text(), text);
    QCOMPARE(r->lblTitle->text(), QString("Contents of loaded restore point"));

    // Remove acts on row 0, which is still selected, and leaves the list empty.
    r->btnRemove->click();
    QCOMPARE(listEntries(r->File1), QStringList{});
}

void TestCrashRestore::pointsSurviveCloseAndReopen()
{
    Quorl()->area->setText("first state");
    openRestoreFromSource();
    auto *r = WindowDirectory::touch<RestoreWindow>("restore");
    // Restore points set through the combo survive hiding the window. Reopening brings back the
    // same instance, showing the current source text.
    r->cmbRestore->setCurrentText("Restore 2");
    r->findChild<QPushButton *>("btnCreate")->click();
    QCOMPARE(r->lblTitle->text(), QString("Restore Point 2 Set"));
    // Because no slot is named "Restore 9", the later checks find slot 1 still unset.
    r->cmbRestore->setCurrentText("Restore 9");  // typed: matches no slot
    r->findChild<QPushButton *>("btnCreate")->click();
    r->CancelButton->click();
    QVERIFY(!r->isVisible());

    Quorl()->area->setText("second state");
    openRestoreFromSource();
    QCOMPARE(WindowDirectory::touch<RestoreWindow>("restore"), r);
    QCOMPARE(r->txtRestore->text(), QString("second state"));
    // chkStatus and btnRestore count from 0, so index 1 is "Restore 2".
    QVERIFY(r->chkStatus[1]->isChecked());
    QVERIFY(!r->chkStatus[0]->isChecked());
    r->btnRestore[1]->click();
    QCOMPARE(r->lblTitle->text(), QString("Restore Point 2"));
    QCOMPARE(r->txtRestore->text(), QString("first state"));
}

void TestCrashRestore::restoreNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("empty") << "" << QStringList{".rpw"};
    QTest::newRow("blanks kept") << "a b" << QStringList{"a b.rpw"};
    QTest::newRow("path") << "../../escape" << QStringList{};
    QTest::newRow("backslash") << "a\\b" << QStringList{};
}

void TestCrashRestore::restoreNames()
{
    QFETCH(QString, name);
    QFETCH(QStringList, listed);
    openRestoreFromSource();
    auto *r = WindowDirectory::touch<RestoreWindow>("restore");
    r->txtPRestoreName->setText(name);
    ScriptedPrompter p;
    if (listed.isEmpty())
        p.expect(Msg{"Invalid File Name", "Quorl", Icon::None});
    // Where the name leads, were it taken as a path: for "../../escape" the
    // folder above the program folder.
    const QString reached = QDir::cleanPath(crashFolder() + '/' + name + ".rpw");
    // Any file already there is removed first, so the later check shows that Set wrote nothing
    // outside the crash folder.
    if (listed.isEmpty())
        QFile::remove(reached);
    r->btnSet->click();
    QV_VERIFY_PROMPTS(p);
    QCOMPARE(listEntries(r->File1), listed);
    if (listed.isEmpty())
        QVERIFY(!QFile::exists(reached));
}

void TestCrashRestore::specialFilesAreNotListed()
{
    // Loading a FIFO as a restore point or crash file would wait for a
    // writer for good; a device may never end.
    const QDir crash(crashFolder());
    // Only the two regular files may be listed. The owner-only FIFOs, the link to a FIFO, the
    // /dev/zero link and both /proc links must all be left out.
    QVERIFY(TestFiles::write(crash.filePath("kept.rpw"), "{\\rtf1 kept}"));
    QVERIFY(TestFiles::write(crash.filePath("kept.crw"), "<p>kept</p>"));
    QVERIFY(::mkfifo(QFile::encodeName(crash.filePath("x.rpw")).constData(), 0600) == 0);
    QVERIFY(::mkfifo(QFile::encodeName(crash.filePath("y.crw")).constData(), 0600) == 0);
    QVERIFY(QFile::link(crash.filePath("x.rpw"), crash.filePath("z.rpw")));
    QVERIFY(QFile::link("/dev/zero", crash.filePath("zero.crw")));
    // Files of /proc look regular; /proc/kmsg blocks until the kernel logs.
    QVERIFY(QFile::link("/proc/kmsg", crash.filePath("kmsg.rpw")));
    QVERIFY(QFile::link("/proc/self/status", crash.filePath("status.crw")));
    openRestoreFromSource();
    QCOMPARE(listEntries(WindowDirectory::touch<RestoreWindow>("restore")->File1),
             QStringList{"kept.rpw"});
    QCOMPARE(listEntries(wizard("", "")->FileCrash), QStringList{"kept.crw"});
}

void TestCrashRestore::okWritesBothViews()
{
    showComposer("<p>now</p>");
    Quorl()->area->setText("<p>now</p>");
    Quorl()->star.clear();
    openRestoreFromSource();
    auto *r = WindowDirectory::touch<RestoreWindow>("restore");
    r->txtRestore->setText("<p>earlier</p>");
    // OK asks before it writes anything. Answered No, the window stays open and the source stays
    // as it was.
    const Msg question{"Using Restore Point is going to take your page back to the last time "
                       "Restore Point was created. Proceed?",
                       kTitle, Icon::Question, Buttons::YesNo, Answer::No};
    ScriptedPrompter p;
    p.expect(question);
    r->OKButton->click();
    QV_VERIFY_PROMPTS(p);
    QVERIFY(r->isVisible());
    QCOMPARE(Quorl()->area->text(), QString("<p>now</p>"));

    // Answered Yes, the working copy goes into the source, which is marked "*". The window closes,
    // and the composer shows the same page.
    Msg yes = question;
    yes.answer = Answer::Yes;
    p.expect(yes);
    r->OKButton->click();
    QV_VERIFY_PROMPTS(p);
    QVERIFY(!r->isVisible());
    QCOMPARE(Quorl()->area->text(), QString("<p>earlier</p>"));
    QCOMPARE(Quorl()->star, QString("*"));
    QVERIFY(settle(Composr()->txtComp));
    QCOMPARE(TestEngine::body(Composr()->txtComp), QString("<p>earlier</p>"));
    // The page before the restore is one Undo away in the source window.
    Quorl()->area->undo();
    QCOMPARE(Quorl()->area->text(), QString("<p>now</p>"));
}

void TestCrashRestore::failuresAreReported()
{
    // Load and Remove with nothing selected each report an error and leave the window open.
    openRestoreFromSource();
    auto *r = WindowDirectory::touch<RestoreWindow>("restore");
    ScriptedPrompter p;
    p.expect(Msg{"An error occurred when trying to load document.", kTitle, Icon::Critical});
    p.expect(Msg{"An error occurred when trying to remove document.", kTitle, Icon::Critical});
    r->btnLoad->click();
    r->btnRemove->click();
    QV_VERIFY_PROMPTS(p);
    QVERIFY(r->isVisible());

    // Without the crash folder Set fails and says so.
    QVERIFY(QDir(crashFolder()).removeRecursively());
    r->txtPRestoreName->setText("kept");
    p.expect(Msg{"An error occurred when trying to save document.", kTitle, Icon::Critical});
    // Set reports a save error and keeps the window open.
    r->btnSet->click();
    QV_VERIFY_PROMPTS(p);
    QVERIFY(r->isVisible());

    // And the wizard cannot list it.
    p.expect(Msg{"Error 04:\r\nUnable to perform requested action. Crash folder might have "
                 "been removed or moved",
                 kTitle, Icon::Critical});
    // Showing the wizard runs its listing. Without the folder that listing gives Error 04, and the
    // wizard hides and unloads.
    QWidget *wizard = WindowDirectory::touch("crashRecover");
    wizard->show();  // as its openers do right after loading
    QV_VERIFY_PROMPTS(p);
    QVERIFY(!wizard->isVisible());
    QVERIFY(!WindowDirectory::isLoaded("crashRecover"));
}

// An installed program folder cannot be written by its users. Root writes
// whatever the mode bits say, so a file stands where the crash folder should
// be: no one can write into that.
void TestCrashRestore::readOnlyProgramFolderKeepsWorkInUserFolder()
{
    QVERIFY(QDir(crashFolder()).removeRecursively());
    // A plain file at the program crash path sends all writes to the user folder's Crash. The
    // prompter expects nothing, so any prompt fails the check near the end.
    QVERIFY(TestFiles::write(crashFolder(), "not a folder"));
    const QDir user(QDir(m_env.userFolder()).filePath("Crash"));
    ScriptedPrompter p;  // no message: nothing failed

    showComposer("<p>typed work</p>");
    Quorl()->star = "*";
    Composr()->setCrashSave("doc", 1, true);
    // init removed the user-folder Crash, so crash save has to create it before the file can
    // appear there.
    QVERIFY(TestEngine::waitUntil(
        [&] { return TestFiles::bytes(user.filePath("doc.crw")).contains("typed work"); }, 5000));
    Composr()->TimeCrashSave->stop();
    CrashWizard *w = wizard("", "");
    // The wizard lists the file that is in the user folder.
    QCOMPARE(listEntries(w->FileCrash), QStringList{"doc.crw"});
    w->hide();

    Quorl()->area->setText("<p>kept point</p>");
    openRestoreFromSource();
    auto *r = WindowDirectory::touch<RestoreWindow>("restore");
    r->txtPRestoreName->setText("point");
    // The restore point also goes to the user folder, and loading it back after clearing the
    // working copy returns its text.
    QTest::keyClick(r->txtPRestoreName, Qt::Key_Return);
    QCOMPARE(listEntries(r->File1), QStringList{"point.rpw"});
    QVERIFY(user.exists("point.rpw"));
    r->txtRestore->setText(QString());
    r->File1->setCurrentRow(0);
    r->btnLoad->click();
    QCOMPARE(r->txtRestore->text(), QString("<p>kept point</p>"));
    QV_VERIFY_PROMPTS(p);
    // The program path is still a plain file: no fallback replaced it.
    QCOMPARE(QFileInfo(crashFolder()).isFile(), true);
}

void TestCrashRestore::listsBothFolders()
{
    const QDir user(QDir(m_env.userFolder()).filePath("Crash"));
    QVERIFY(QDir().mkpath(user.path()));
    QVERIFY(TestFiles::write(crashPath("old.crw"), "<p>from the program folder</p>"));
    QVERIFY(TestFiles::write(user.filePath("new.crw"), "<p>from the user folder</p>"));
    QVERIFY(TestFiles::write(crashPath("a.rpw"), "{\\rtf1 a}"));
    QVERIFY(TestFiles::write(user.filePath("b.rpw"), "{\\rtf1 b}"));
    showComposer("<p>current</p>");
    CrashWizard *w = wizard("", "");
    // Crash files from both folders share one list sorted by name: "new.crw" from the user folder
    // comes before "old.crw". The same holds for a.rpw and b.rpw.
    QCOMPARE(listEntries(w->FileCrash), (QStringList{"new.crw", "old.crw"}));
    // Row 0 is new.crw, so the composer shows the page from the user folder.
    w->FileCrash->setCurrentRow(0);
    ScriptedPrompter p;
    p.expect(Msg{"Are you sure you want to load this document?", kTitle, Icon::Question,
                 Buttons::YesNo, Answer::Yes});
    w->btnLoad->click();
    QV_VERIFY_PROMPTS(p);
    QVERIFY(settle(Composr()->txtComp));
    QCOMPARE(TestEngine::body(Composr()->txtComp), QString("<p>from the user folder</p>"));

    openRestoreFromSource();
    auto *r = WindowDirectory::touch<RestoreWindow>("restore");
    QCOMPARE(listEntries(r->File1), (QStringList{"a.rpw", "b.rpw"}));
}

// Where neither folder takes the crash file, the status bar says so at once,
// and the message, with the folder and what it costs, comes once and only
// when the user stops typing: every key typed across the tick reaches the
// page, none the message.
void TestCrashRestore::unwritableEverywhereIsSaidOnce()
{
    QVERIFY(QDir(crashFolder()).removeRecursively());
    // Plain files at both crash paths mean neither folder can be created.
    QVERIFY(TestFiles::write(crashFolder(), "not a folder"));
    const QString user = QDir(m_env.userFolder()).filePath("Crash");
    QVERIFY(TestFiles::write(user, "not a folder either"));
    showComposer("<p>work</p>");
    ComposerWindow *c = Composr();
    c->activateWindow();
    // The window has to be active, so that the key clicks reach the focused composer view.
    QVERIFY(QTest::qWaitForWindowActive(c));
    c->txtComp->setFocus();
    Quorl()->star = "*";

    // Keys go where the focus is, as a user's do; a message box shown is
    // answered only once all of them are typed.
    const QString keys = "typed across the tick, and on";
    // sent counts the keys typed so far, status keeps status-bar panel 2 as it was after the last
    // key, and told collects the message texts.
    qsizetype sent = 0;
    QString status;
    QStringList told;
    QTimer typist;
    // Every 80 ms the typist sends one of the 29 keys, which takes about 2.3 s in all. Only after
    // the last key does it close any visible message box and record its text.
    typist.setInterval(80);
    connect(&typist, &QTimer::timeout, this, [&] {
        if (sent < keys.size()) {
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : c, keys.at(sent++).toLatin1());
            if (sent == keys.size())
                status = c->panelText(2);
            return;
        }
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (box && box->isVisible()) {
                told << box->text();
                box->done(QMessageBox::Ok);
            }
        }
    });
    typist.start();
    c->setCrashSave("doc", 1, true);
    // Once a message has been recorded, the body must hold every key, which shows none of them
    // reached the box.
    QVERIFY(TestEngine::waitUntil([&] { return !told.isEmpty(); }, 10000));
    QVERIFY(TestEngine::waitUntil(
        [&] { return TestEngine::body(c->txtComp).contains(keys); }, 5000));
    // Exactly one message. Both the status bar and the message name the user folder in native
    // separators.
    QCOMPARE(told.size(), 1);
    QVERIFY2(status.contains(QDir::toNativeSeparators(user)), qPrintable(status));
    QVERIFY2(told.at(0).contains(QDir::toNativeSeparators(user)), qPrintable(told.at(0)));
    QVERIFY2(told.at(0).contains("Crash save keeps no copy of your work"), qPrintable(told.at(0)));
    // The failure stops the timer.
    QVERIFY(!c->TimeCrashSave->isActive());
    // Switched on again, it fails again without a second message.
    c->setCrashSave("doc", 1, true);
    // The timer stops again within the waits, and still no second message appears.
    QTest::qWait(1500);
    QVERIFY(TestEngine::waitUntil([&] { return !c->TimeCrashSave->isActive(); }, 3000));
    QTest::qWait(2000);
    QCOMPARE(told.size(), 1);
}

QTEST_MAIN(TestCrashRestore)
#include "tst_crashrestore.moc"
