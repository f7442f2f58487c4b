// The composer's commands on a page slow to answer: they wait for it as long
// as it works, keys typed meanwhile land where they belong, Cancel leaves
// everything as it was, and what the wait deletes is not used after it.

#include "app/windowregistry.h"
#include "composer/composerwindow.h"
#include "dialogs/pagepropsdialog.h"
#include "document/menubuilder.h"
#include "document/previewwindow.h"
#include "platform/htmleditview.h"
#include "platform/sourcearea.h"
#include "platform/windowdirectory.h"
#include "source/sourcewindow.h"
#include "support/composerpage.h"
#include "support/files.h"
#include "support/scriptedprompter.h"
#include "support/slowpage.h"
#include "support/testenv.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using Msg = ScriptedPrompter::Message;
using TestEngine::settle;

namespace {

// One paragraph with id "p" whose text is "one"; the checks below look for "one", for the whole
// "<p id=\"p\">one</p>" markup in the source window, and for "oneab" once the keys typed during a
// wait are added after it.
const QString kPage = QStringLiteral(
    "<html><head><title>t</title></head><body><p id=\"p\">one</p></body></html>");

// Types text with the keyboard into the composer's page, as the user would
// who typed on while a command waited.
void type(const QString &text)
{
    HtmlEditView *page = Composr()->txtComp;
    // QTest::keyClicks sends to exactly the widget it is given, so the keys go to the view's focus
    // proxy when it has one and to the view itself otherwise.
    QTest::keyClicks(page->focusProxy() ? page->focusProxy() : page, text);
}

} // namespace

// Every test is data-driven: init clears the settings and cleanup unloads the windows, so each row
// starts from a freshly shown composer.
class TestPageWaits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void whatTheWaitDeletesIsNotUsed_data();
    void whatTheWaitDeletesIsNotUsed();
    void slowPageIsWaitedFor_data();
    void slowPageIsWaitedFor();
    void cancelChangesNothing_data();
    void cancelChangesNothing();

private:
    ComposerWindow *showComposer();
    // Gives scratch file paths and clears the settings before each row.
    TestEnv m_env;
};

void TestPageWaits::initTestCase()
{
    // Run once, before any row creates or looks up a window.
    registerWindows();
}

void TestPageWaits::init()
{
    m_env.clearSettings();
}

void TestPageWaits::cleanup()
{
    // Unloading after each row keeps a window left hidden or half-closed by one row from being
    // reused by the next.
    TestEnv::unloadWindows();
}

// Returns nullptr if the page cannot be shown or the window never becomes active; each caller
// stops at QVERIFY(c). The focus goes to txtComp so that type() and keys sent inside a wait land
// in the page.
ComposerWindow *TestPageWaits::showComposer()
{
    ComposerWindow *c = ComposerPage::showAt(kPage, 3);
    if (!c)
        return nullptr;
    c->activateWindow();
    if (!QTest::qWaitForWindowActive(c))
        return nullptr;
    c->txtComp->setFocus();
    // The source window's star is cleared so the document counts as unmodified at the start;
    // cancelChangesNothing snapshots it and compares it afterwards.
    Quorl()->star.clear();
    return c;
}

void TestPageWaits::whatTheWaitDeletesIsNotUsed_data()
{
    QTest::addColumn<QString>("kind");
    // Each row picks one of the three branches below by its "kind" value.
    QTest::newRow("a key hold past its limit") << "hold";
    QTest::newRow("a dialog closed") << "dialog";
    QTest::newRow("a viewer window closed") << "viewer";
}

void TestPageWaits::whatTheWaitDeletesIsNotUsed()
{
    // Each read outlasts a key hold's limit, and the wait's own loop runs
    // the deletions queued meanwhile.
    QFETCH(QString, kind);
    // A scoped object: it lasts until the test function returns, including the early return of a
    // failed QVERIFY.
    SlowPage::QuickWaits quick;
    ComposerWindow *c = showComposer();
    QVERIFY(c);
    SourceWindow *q = Quorl();
    if (kind == "hold") {
        // Typed while the page is read: the keys follow the switch.
        SlowPage::keepBusy(c->txtComp, 1500);
        // The callback runs while the wait is showing, inside its own loop. The 400 ms pause there
        // lets the hold's limit pass before "xyz" is typed.
        SlowPage::whenWaitShows(this, [](QWidget *) {
            QTest::qWait(400);  // past the hold's limit
            type("xyz");
        });
        // The switch hides the composer and shows the source window. So the keys must end up in
        // the source text, and the composer's last known HTML must not hold them.
        Menus::find(c, "mnuEditor")->trigger();
        QVERIFY(q->isVisible());
        QVERIFY(!c->isVisible());
        // QTRY because the keys can arrive after the trigger has returned.
        QTRY_VERIFY(q->area->text().contains("xyz"));
        QVERIFY(q->area->text().contains("one"));
        QVERIFY(!c->txtComp->lastKnownHtml().contains("xyz"));
    } else if (kind == "dialog") {
        Menus::find(c, "mnuPageProps")->trigger();
        // A QPointer turns null when the dialog is deleted, so the check at the end can tell that
        // the unload really deleted it.
        QPointer<PagePropsDialog> dialog =
            qobject_cast<PagePropsDialog *>(WindowDirectory::loaded("pageProps"));
        QVERIFY(dialog);
        dialog->txtBGColour->setText("#FFFFFF");
        SlowPage::keepBusy(c->txtComp, 1500);
        // The dialog is unloaded from inside the wait, while the handler of its own OK button is
        // still running.
        SlowPage::whenWaitShows(this, [](QWidget *) { WindowDirectory::unload("pageProps"); });
        dialog->OKButton->click();
        // Runs the deferred deletions now, so that !dialog tests the deletion itself rather than a
        // deletion still queued.
        TestEnv::flushDeletes();
        QVERIFY(!dialog);
        // What was confirmed is done all the same.
        QCOMPARE(ComposerPage::value("document.body.getAttribute('bgcolor')"),
                 QString("#FFFFFF"));
    } else {
        const QString path = m_env.scratch("viewer.html");
        QVERIFY(TestFiles::write(path, kPage.toUtf8()));
        // A second composer with a file of its own. The QPointer lets the lambda and the final
        // check see when deleteLater has removed it.
        QPointer<ComposerWindow> viewer(new ComposerWindow);
        viewer->load();
        QVERIFY(viewer->txtComp->LoadDocument(path));
        viewer->document().path = path;
        viewer->show();
        QVERIFY(settle(viewer->txtComp));
        // Appending "typed" and setting the star to "*" give the Save command an unsaved change to
        // write.
        QVERIFY(viewer->txtComp->evaluate("document.body.append('typed'), true").has_value());
        viewer->document().star = "*";
        SlowPage::keepBusy(viewer->txtComp, 1500);
        SlowPage::whenWaitShows(this, [viewer](QWidget *) { viewer->deleteLater(); });
        Menus::find(viewer, "mnuSave")->trigger();
        TestEnv::flushDeletes();
        QVERIFY(!viewer);
        // The window went away during the wait, so the file must still hold exactly the bytes
        // written before.
        QCOMPARE(TestFiles::bytes(path), kPage.toUtf8());
    }
}

void TestPageWaits::slowPageIsWaitedFor_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("busyMs");
    // "what" is the text expected in the wait's lblWhat label, read when the wait shows.
    QTest::addColumn<QString>("what");
    // Two rows are slower than the fixed deadline reads once had.
    QTest::newRow("switch, 12 s") << "mnuEditor" << 12000
                                  << "Copying the page to the source window";
    QTest::newRow("save, 12 s") << "mnuSave" << 12000 << "Saving slow.html";
    QTest::newRow("preview") << "mnuPreview" << 1500 << "Preparing the preview";
    QTest::newRow("print") << "mnuPrint" << 1500 << "Preparing the page to print";
    QTest::newRow("page title") << "mnuPageTitle" << 1500 << "Reading the page";
}

void TestPageWaits::slowPageIsWaitedFor()
{
    QFETCH(QString, command);
    QFETCH(int, busyMs);
    QFETCH(QString, what);
    SlowPage::QuickWaits quick;
    // Raised to 60000 ms so that even the 12000 ms rows are waited for rather than cut off.
    HtmlEditView::setStallLimitMs(60000);
    ComposerWindow *c = showComposer();
    QVERIFY(c);
    SourceWindow *q = Quorl();
    const QString path = m_env.scratch("slow.html");
    // The source window's path is set to slow.html; the save row expects the label "Saving
    // slow.html" and checks that file's bytes.
    q->DocumentPath = path;
    ScriptedPrompter prompts;
    // Print expects a printer prompt with false as its scripted value; the page-title row expects
    // an input prompt answered "Slow", checked afterwards in document.title.
    if (command == "mnuPrint")
        prompts.expect(ScriptedPrompter::Printer{false});
    if (command == "mnuPageTitle")
        prompts.expect(ScriptedPrompter::Input{"Enter the page title", "Quorl Vevevodi",
                                               QString("Slow")});
    SlowPage::keepBusy(c->txtComp, busyMs);
    QString shown;
    // Captured by reference so the label's text can be compared after the trigger returns; "ab" is
    // typed while the command still waits.
    SlowPage::whenWaitShows(this, [&shown](QWidget *w) {
        shown = w->findChild<QLabel *>("lblWhat")->text();
        type("ab");
    });
    Menus::find(c, command)->trigger();
    // Fails unless every expected prompt came, in order.
    QV_VERIFY_PROMPTS(prompts);
    QCOMPARE(shown, what);
    QVERIFY(q->area->text().contains("<p id=\"p\">one</p>"));
    // The keys typed meanwhile land, in order, in the window that has the
    // keyboard once the command is done.
    if (command == "mnuEditor") {
        QVERIFY(q->isVisible());
        QTRY_VERIFY(q->area->text().contains("ab"));
        // The composer is hidden after the switch, so the checks below on the composer page do not
        // apply to this row.
        return;
    }
    if (command == "mnuSave")
        QVERIFY(TestFiles::bytes(path).contains("<p id=\"p\">one</p>"));
    if (command == "mnuPreview") {
        QTRY_VERIFY(TheBrowser()->isVisible());
        QVERIFY(!c->isVisible());
    }
    if (command == "mnuPageTitle")
        QTRY_VERIFY(ComposerPage::value("document.title") == "Slow");
    // Preview hides the composer (checked above), so only the other rows check the page text:
    // "one" followed by the typed "ab" gives "oneab".
    if (command != "mnuPreview")
        QV_TRY_VERIFY(ComposerPage::value("document.body.textContent") == "oneab");
}

void TestPageWaits::cancelChangesNothing_data()
{
    QTest::addColumn<QString>("command");
    // When true, the composer's star is set before the command, so Save and Save As have a change
    // they would write.
    QTest::addColumn<bool>("modified");
    QTest::newRow("switch") << "mnuEditor" << false;
    QTest::newRow("save") << "mnuSave" << true;
    QTest::newRow("save as") << "mnuSaveAs" << true;
}

void TestPageWaits::cancelChangesNothing()
{
    QFETCH(QString, command);
    QFETCH(bool, modified);
    SlowPage::QuickWaits quick;
    ComposerWindow *c = showComposer();
    QVERIFY(c);
    SourceWindow *q = Quorl();
    const QString path = m_env.scratch("kept.html");
    // Known bytes on disk, so the check at the end can prove that Cancel wrote nothing.
    QVERIFY(TestFiles::write(path, "on disk"));
    q->DocumentPath = path;
    q->area->setText("source text");
    if (modified)
        c->document().star = "*";
    // The title is refreshed first, so the snapshot taken next already reflects the star set
    // above.
    c->titleupdate();
    const QString title = c->windowTitle();
    const QString star = q->star;
    const QString page = ComposerPage::value("document.body.innerHTML");

    ScriptedPrompter prompts;  // a cancel needs no message
    const QString other = m_env.scratch("other.html");
    // Save As gets other.html from its file prompt; after Cancel that file must not exist.
    if (command == "mnuSaveAs")
        prompts.expect(ScriptedPrompter::SaveFile{"", other});
    // The page stays busy long enough for the wait to show, and cancelWhenShown presses its
    // Cancel.
    SlowPage::keepBusy(c->txtComp, 3000);
    SlowPage::cancelWhenShown(this);
    Menus::find(c, command)->trigger();
    QV_VERIFY_PROMPTS(prompts);
    // Every value snapshotted before the command is compared again: window visibility, source
    // text, path, star, title, file bytes, the new file and the page's HTML.
    QVERIFY(c->isVisible());
    QCOMPARE(q->area->text(), QString("source text"));
    QCOMPARE(q->DocumentPath, path);
    QCOMPARE(q->star, star);
    QCOMPARE(c->windowTitle(), title);
    QCOMPARE(TestFiles::bytes(path), QByteArray("on disk"));
    QVERIFY(!QFile::exists(other));
    QCOMPARE(ComposerPage::value("document.body.innerHTML"), page);
}

QTEST_MAIN(TestPageWaits)
#include "tst_pagewaits.moc"
