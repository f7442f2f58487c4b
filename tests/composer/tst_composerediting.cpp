// The composer's editing commands through its real editing control: the
// control's own dialogs, undo over every kind of change, and which window's
// control a command addresses.

#include "app/windowregistry.h"
#include "composer/composerwindow.h"
#include "document/documentedit.h"
#include "document/menubuilder.h"
#include "document/optfunctions.h"
#include "document/pagesnippets.h"
#include "platform/htmleditview.h"
#include "platform/htmlfinddialog.h"
#include "platform/htmlfontdialog.h"
#include "platform/htmlimagedialog.h"
#include "platform/htmllinkdialog.h"
#include "platform/sourcearea.h"
#include "platform/spellchecker.h"
#include "platform/spelldialog.h"
#include "shell/restorewindow.h"
#include "source/sourcewindow.h"
#include "support/composerpage.h"
#include "support/files.h"
#include "support/scriptedprompter.h"
#include "support/testenv.h"

#include <QCheckBox>
#include <QApplication>
#include <QFontComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>

namespace {

using TestEngine::settle;

// Puts the caret inside the element matched by selector, selecting its text.
void selectIn(HtmlEditView *view, const QString &selector)
{
    // Builds a range over the matched element's contents and swaps it in for the current
    // selection, so the next command acts on exactly that text.
    view->runQueued(QString("(() => { const e = document.querySelector('%1');"
                            " const r = document.createRange(); r.selectNodeContents(e);"
                            " getSelection().removeAllRanges(); getSelection().addRange(r);"
                            " })()").arg(selector));
    // Waits for the queued script to finish so that the caller's command sees the new selection. A
    // failed QVERIFY here returns only from selectIn, and the calling test goes on to its own
    // checks.
    QVERIFY(settle(view));
}

} // namespace

// QTest runs each private slot as a test. init and cleanup wrap every slot, and every data row of
// a data-driven slot, so each one starts with a fresh composer in c and ends with the windows
// unloaded.
class TestComposerEditing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void fontDialog();
    void imageAndLinkDialogs();
    void cancelledDialogChangesNothing();
    void findDialogOpens();
    void undoAfterAPumpInsertion();
    void undoAfterATableEdit();
    void wholeDocumentEditIsOneUndoStep_data();
    void wholeDocumentEditIsOneUndoStep();
    void controlsAreTheWindowsOwn();
    void menuKeysWhileThePageHasTheFocus();
    void undoKeyActsInTurnWithTheTyping();
    void enterInALayerStaysInIt();
    void oneUndoStepPerPlace_data();
    void oneUndoStepPerPlace();
    void screenshotInDetailMode();

private:
    void showPage(const QString &body);
    // The page's widget that takes the keys, with the focus and the caret
    // where caretScript puts it; nullptr when the window was not active.
    QWidget *keysAt(const QString &caretScript);
    // Every comparison of page markup in these tests goes through this read of the body of c's
    // editing control.
    QString body() { return TestEngine::body(c->txtComp); }

    // Kept as a member so it lives exactly as long as the test object.
    TestEnv m_env;
    // Set by init before each test; wholeDocumentEditIsOneUndoStep replaces it with the window
    // ComposerPage::showAt returns.
    ComposerWindow *c = nullptr;
};

void TestComposerEditing::initTestCase()
{
    // Runs once before all tests. The spell check row of wholeDocumentEditIsOneUndoStep needs the
    // small fixture dictionary set here to turn "wrnog" into "wrong".
    registerWindows();
    SpellChecker::setDictionaryForTests(TestEnv::fixture("spell/small"));
}

void TestComposerEditing::init()
{
    c = Composr();
}

void TestComposerEditing::cleanup()
{
    TestEnv::unloadWindows();
}

// Wraps pageBody in a full page titled t and writes it into Quorl()'s area before ShowVevevodi()
// runs.
void TestComposerEditing::showPage(const QString &pageBody)
{
    Quorl()->area->setText("<html><head><title>t</title></head><body>" + pageBody
                           + "</body></html>");
    ShowVevevodi();
    // The window must be exposed before settle is asked for, so the control has loaded the page
    // the tests then select in.
    QVERIFY(QTest::qWaitForWindowExposed(c));
    QVERIFY(settle(c->txtComp));
}

// Activates c and gives up with nullptr if it does not become active within QTest's wait.
// Otherwise it focuses the editing control and runs caretScript there. It then returns the
// control's focus proxy, the widget the key events must go to, or nullptr if the control does not
// settle.
QWidget *TestComposerEditing::keysAt(const QString &caretScript)
{
    c->activateWindow();
    if (!QTest::qWaitForWindowActive(c))
        return nullptr;
    c->txtComp->setFocus();
    c->txtComp->runQueued(caretScript);
    // focusProxy is nullptr when the control has none, so callers check the result before sending
    // keys.
    return settle(c->txtComp) ? c->txtComp->focusProxy() : nullptr;
}

void TestComposerEditing::fontDialog()
{
    showPage("<p id=\"p\">word</p>");
    selectIn(c->txtComp, "#p");
    ScriptedPrompter p;
    // The lambda fills the dialog's controls when it opens; the markup check below shows that the
    // face and italic choice was applied.
    p.expect(ScriptedPrompter::Dialog{"HtmlFontDialog", [](QDialog *d) {
        // The static_cast relies on the prompter matching this dialog by the name HtmlFontDialog.
        auto *font = static_cast<HtmlFontDialog *>(d);
        font->cmbFace->setEditText("Arial");
        font->chkItalic->setChecked(true);
    }});
    Menus::find(c, "mnuFont")->trigger();
    QV_VERIFY_PROMPTS(p);
    QVERIFY(settle(c->txtComp));
    // The face wraps the italic, both inside the paragraph that was selected.
    QCOMPARE(body(), QString("<p id=\"p\"><font face=\"Arial\"><i>word</i></font></p>"));
    // The whole choice is one step of the history.
    c->txtComp->ExecCommand(5049);
    QVERIFY(settle(c->txtComp));
    QCOMPARE(body(), QString("<p id=\"p\">word</p>"));
}

// The image dialog is opened from the format bar's button, then the link dialog by command, so the
// prompter expects them in that order.
void TestComposerEditing::imageAndLinkDialogs()
{
    showPage("<p id=\"p\">ab</p>");
    selectIn(c->txtComp, "#p");
    ScriptedPrompter p;
    p.expect(ScriptedPrompter::Dialog{"HtmlImageDialog", [](QDialog *d) {
        auto *image = static_cast<HtmlImageDialog *>(d);
        image->txtSource->setText("pic.png");
        image->txtAlt->setText("A \"pic\"");
    }});
    c->findChild<QToolBar *>("frmformatbar")->findChild<QAction *>("btnImage")->trigger();
    p.expect(ScriptedPrompter::Dialog{"HtmlLinkDialog", [](QDialog *d) {
        static_cast<HtmlLinkDialog *>(d)->txtAddress->setText("next.html");
    }});
    c->txtComp->ExecCommand(5016);
    QV_VERIFY_PROMPTS(p);
    QVERIFY(settle(c->txtComp));
    // The inserted image replaced the selected "ab". The quotes in the alt text come out escaped
    // as &quot;, border="0" is added, and the link, with nothing selected, shows its own address
    // as its text.
    QCOMPARE(body(), QString("<p id=\"p\"><img src=\"pic.png\" alt=\"A &quot;pic&quot;\" "
                             "border=\"0\"><a href=\"next.html\">next.html</a></p>"));
}

// Each expectation has no callback and false as its third field, so every dialog is left without
// accepting. They are queued in the order the three commands below open them.
void TestComposerEditing::cancelledDialogChangesNothing()
{
    showPage("<p id=\"p\">ab</p>");
    selectIn(c->txtComp, "#p");
    ScriptedPrompter p;
    for (const char *name : {"HtmlFontDialog", "HtmlImageDialog", "HtmlLinkDialog"})
        p.expect(ScriptedPrompter::Dialog{name, {}, false});
    c->txtComp->ExecCommand(5009);
    c->txtComp->ExecCommand(5017);
    c->txtComp->ExecCommand(5016);
    QV_VERIFY_PROMPTS(p);
    QVERIFY(settle(c->txtComp));
    // After three declined dialogs the body must match the starting markup exactly.
    QCOMPARE(body(), QString("<p id=\"p\">ab</p>"));
}

void TestComposerEditing::findDialogOpens()
{
    showPage("<p>needle</p>");
    Menus::find(c, "mnuFind")->trigger();
    // The dialog is looked up as a child of the editing control, so that is where it must be
    // parented.
    auto *find = c->txtComp->findChild<HtmlFindDialog *>();
    QVERIFY(find);
    QVERIFY(find->isVisible());
    Menus::find(c, "mnuFind")->trigger();   // the same dialog again
    // A second trigger must reuse the open dialog; a count of 2 would mean a new one was created.
    QCOMPARE(c->txtComp->findChildren<HtmlFindDialog *>().size(), 1);
}

// A staged insertion lands in the page later, so the test polls for the rule rather than relying
// on settle alone. It then checks that Undo and Redo cover it like any other edit.
void TestComposerEditing::undoAfterAPumpInsertion()
{
    showPage("<p id=\"p\">text</p>");
    selectIn(c->txtComp, "#p");
    c->stageInsertion("<hr width=\"50%\">");
    QVERIFY(TestEngine::waitUntil([this] { return body().contains("<hr"); }));
    QAction *undo = Menus::find(c, "mnuUndo");
    undo->trigger();
    QVERIFY(settle(c->txtComp));
    QCOMPARE(body(), QString("<p id=\"p\">text</p>"));
    Menus::find(c, "mnuRedo")->trigger();
    QVERIFY(settle(c->txtComp));
    // Redo must restore the attribute too, not just a bare rule.
    QVERIFY(body().contains("<hr width=\"50%\">"));
}

void TestComposerEditing::undoAfterATableEdit()
{
    const QString table = "<table><tbody><tr><td id=\"a\">a</td><td>b</td></tr></tbody></table>";
    showPage(table);
    selectIn(c->txtComp, "#a");
    Menus::find(c, "mnuInsCol")->trigger();
    QVERIFY(settle(c->txtComp));
    // The new column's cell holds a non-breaking space, which the table did not contain before.
    QVERIFY(body().contains("&nbsp;"));
    Menus::find(c, "mnuUndo")->trigger();
    QVERIFY(settle(c->txtComp));
    // Undo must give back the table markup character for character.
    QCOMPARE(body(), table);
    // Merge outside a table does nothing and says nothing.
    showPage("<p id=\"p\">x</p>");
    selectIn(c->txtComp, "#p");
    // The prompter is created with no expectations before the merge, so any message the merge
    // showed would fail the prompt check below.
    ScriptedPrompter p;
    Menus::find(c, "mnuMerge")->trigger();
    QVERIFY(settle(c->txtComp));
    QV_VERIFY_PROMPTS(p);
    QCOMPARE(body(), QString("<p id=\"p\">x</p>"));
}

// Each row pairs a command with a JavaScript expression that the test evaluates through
// ComposerPage::value and compares with "true". "dialog" and "restore" are not menu names; the
// test body handles them in branches of their own.
void TestComposerEditing::wholeDocumentEditIsOneUndoStep_data()
{
    // The commands that write the whole page, and a script that is true once
    // the edit is in the page.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("made");
    QTest::newRow("page title") << "mnuPageTitle" << "document.title === 'changed'";
    QTest::newRow("head snippet")
        << "mnuDisableIEToolbar" << "!!document.querySelector('meta[http-equiv=imagetoolbar]')";
    // The misspelled "wrnog" in paragraph w becomes "wrong" only if ChangeAll is applied.
    QTest::newRow("spell check") << "mnuSpellCheck"
                                 << "document.getElementById('w').textContent === 'wrong'";
    // Page properties, meta block, rollover and navigation bar write this way.
    QTest::newRow("dialog edit") << "dialog" << "!!document.querySelector('meta[name=made]')";
    // The earlier page has no element with id p, so the expression is true only once that page has
    // replaced the current one.
    QTest::newRow("restore point") << "restore" << "!document.getElementById('p')";
}

void TestComposerEditing::wholeDocumentEditIsOneUndoStep()
{
    QFETCH(QString, command);
    QFETCH(QString, made);
    // The window that showAt returns becomes c for the rest of this test.
    c = ComposerPage::showAt("<html><head><title>title</title></head><body><p id=\"p\">hello"
                             "</p><p id=\"w\">wrnog</p></body></html>", 5);
    QVERIFY(c);
    c->txtComp->setFocus();
    // Falls back to the control itself when it has no focus proxy.
    QWidget *surface = c->txtComp->focusProxy() ? c->txtComp->focusProxy() : c->txtComp;
    QInputMethodEvent typed;
    typed.setCommitString(" world");
    // The typing goes in before the command, so the two undos below can show which change each one
    // takes back.
    QApplication::sendEvent(surface, &typed);
    const auto typedText = [] {
        return ComposerPage::value("document.getElementById('p').textContent");
    };
    // Polls because the committed text reaches the page asynchronously.
    QTRY_COMPARE(typedText(), QString("hello world"));

    ScriptedPrompter p;
    // Builds an expectation for a message that offers only Ok.
    const auto told = [](const QString &text, const QString &title, Prompter::Icon icon) {
        return ScriptedPrompter::Message{text, title, icon, Prompter::Buttons::Ok};
    };
    if (command == "mnuPageTitle") {
        p.expect(ScriptedPrompter::Input{"Enter the page title", "Quorl Vevevodi", "changed"});
    } else if (command == "mnuDisableIEToolbar") {
        p.expect(told("The required tag has been added", "Quorl", Prompter::Icon::None));
    } else if (command == "mnuSpellCheck") {
        p.expect(ScriptedPrompter::Dialog{"SpellDialog", [](QDialog *d) {
            static_cast<SpellDialog *>(d)->choose(SpellDialog::Action::ChangeAll);
        }});
        p.expect(told("Spell Checking Complete !", "Assistant: Quorl",
                      Prompter::Icon::Information));
    }
    if (command == "dialog") {
        // A stand-in for a dialog's pure edit, written back by the dialogs' route.
        QVERIFY(WholeDocument::apply(Composr(), {}, [](const QString &text) {
            EditedText edited(text, 0);
            edited.insert(edited.find(QLatin1String("</head>")), "<meta name=\"made\">");
            return edited.result();
        }));
    } else if (command == "restore") {
        // Fills the restore window's text with an earlier page, then queues the two questions its
        // ok() asks, in order: decline the offered save, then agree to proceed.
        auto *restore = WindowDirectory::touch<RestoreWindow>("restore");
        restore->txtRestore->setText("<html><head></head><body><p>earlier</p></body></html>");
        // The typing is unsaved: the save is offered first.
        p.expect(ScriptedPrompter::Message{"File not saved. Would you like to save your file first?", "Assistant: Quorl", Prompter::Icon::Question,
                                           Prompter::Buttons::YesNo, Prompter::Answer::No});
        p.expect(ScriptedPrompter::Message{
            "Using Restore Point is going to take your page back to the last time Restore "
            "Point was created. Proceed?",
            "Assistant: Quorl", Prompter::Icon::Question, Prompter::Buttons::YesNo,
            Prompter::Answer::Yes});
        restore->ok();
    } else {
        Menus::find(c, command)->trigger();
    }
    QV_VERIFY_PROMPTS(p);
    QVERIFY(settle(c->txtComp));
    // value returns its result as text, so a true expression reads "true".
    QCOMPARE(ComposerPage::value(made), QString("true"));

    // One Undo takes the edit back and keeps the typing; the next takes the typing.
    Menus::find(c, "mnuUndo")->trigger();
    QVERIFY(settle(c->txtComp));
    QCOMPARE(ComposerPage::value(made), QString("false"));
    QCOMPARE(typedText(), QString("hello world"));
    QCOMPARE(ComposerPage::value("document.title"), QString("title"));
    // Only the second Undo reaches the typing, leaving "hello".
    Menus::find(c, "mnuUndo")->trigger();
    QVERIFY(settle(c->txtComp));
    QCOMPARE(typedText(), QString("hello"));
}

void TestComposerEditing::controlsAreTheWindowsOwn()
{
    showPage("<p>main</p>");
    // A second composer window, as the file viewer opens them.
    ComposerWindow second;
    QVERIFY(!second.isMainComposer());
    QVERIFY(!c->txtComp->SnapToGrid());
    // Toggling Snap to Grid through the second window must change only its own control; c's
    // control stays off.
    Menus::find(&second, "mnuSnap")->trigger();
    QVERIFY(second.txtComp->SnapToGrid());
    QVERIFY(!c->txtComp->SnapToGrid());
    // The same holds for detail mode.
    Menus::find(&second, "mnuShowDetails")->trigger();
    QVERIFY(second.txtComp->ShowDetails());
    QVERIFY(!c->txtComp->ShowDetails());
}

void TestComposerEditing::menuKeysWhileThePageHasTheFocus()
{
    const QString table = "<table><tbody><tr><td id=\"a\">a</td></tr></tbody></table>";
    showPage(table);
    c->activateWindow();
    c->txtComp->setFocus();
    QWidget *page = c->txtComp->focusProxy();
    QVERIFY(page);
    QVERIFY(QTest::qWaitForWindowActive(c));
    // The page must have the focus and the window must be active before keys are sent to the focus
    // proxy.
    selectIn(c->txtComp, "#a");
    Menus::find(c, "mnuInsRow")->trigger();
    QVERIFY(settle(c->txtComp));
    QVERIFY(body() != table);
    // Ctrl+Z goes to the page itself, and the wait gives it up to 5000 ms to restore the table.
    QTest::keyClick(page, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(TestEngine::waitUntil([&] { return body() == table; }, 5000));
    // A menu key the page has no use for reaches the menu.
    ScriptedPrompter p;
    p.expect(ScriptedPrompter::Message{"File not saved. Would you like to save your file first?", "Assistant: Quorl", Prompter::Icon::Question,
                                       Prompter::Buttons::YesNo, Prompter::Answer::No});
    p.expect(ScriptedPrompter::Message{"Are you sure you want to close existing document?",
                                       "Assistant: Quorl", Prompter::Icon::Question,
                                       Prompter::Buttons::YesNo, Prompter::Answer::No});
    // The page does not use Ctrl+N, so it reaches the menu. The two queued questions, both
    // answered No, show that the command ran and that the page was kept.
    QTest::keyClick(page, Qt::Key_N, Qt::ControlModifier);
    QV_VERIFY_PROMPTS(p);
}

void TestComposerEditing::undoKeyActsInTurnWithTheTyping()
{
    showPage("<p id=\"p\">page</p>");
    c->activateWindow();
    c->txtComp->setFocus();
    QWidget *page = c->txtComp->focusProxy();
    QVERIFY(page);
    QVERIFY(QTest::qWaitForWindowActive(c));
    // Collapsing the range to its end puts the caret after "page".
    c->txtComp->runQueued("(() => { const r = document.createRange();"
                          " r.selectNodeContents(document.getElementById('p'));"
                          " r.collapse(false); getSelection().removeAllRanges();"
                          " getSelection().addRange(r); })()");
    QVERIFY(settle(c->txtComp));
    // Sends text as a committed input method event to the page widget, the same way typing
    // arrives.
    const auto type = [page](const QString &text) {
        QInputMethodEvent typed;
        typed.setCommitString(text);
        QApplication::sendEvent(page, &typed);
    };
    // A question still open holds back whatever is asked after it, not the keys.
    c->txtComp->runQueued("(() => { const end = Date.now() + 500;"
                          " while (Date.now() < end); })()");
    type("xyz");
    QTest::keyClick(page, Qt::Key_Z, Qt::ControlModifier);
    type("q");
    QVERIFY(settle(c->txtComp));
    QString now;
    QVERIFY2(TestEngine::waitUntil([&] { return (now = body()).contains(u'q'); }, 5000),
             qPrintable(now));
    // Where the caret comes back to is not what this is about.
    QCOMPARE(now.count(u'q'), 1);
    QCOMPARE(now.remove(u'q'), QString("<p id=\"p\">page</p>"));
}

void TestComposerEditing::enterInALayerStaysInIt()
{
    showPage(PageSnippets::layerElement());
    // Puts the caret at offset 3 in the layer's first text node; the expected markup below shows
    // that this falls just after "New".
    QWidget *page = keysAt("getSelection().collapse(document.querySelector('div').firstChild, 3)");
    QVERIFY(page);
    QTest::keyClick(page, Qt::Key_Return);
    QTest::keyClicks(page, "my");
    QVERIFY(settle(c->txtComp));
    // One layer, the new line inside it, what stood before the Enter in view.
    QV_TRY_COMPARE(body(), QString(PageSnippets::layerElement())
                               .replace("New Layer", "New<br>my Layer"));
}

// Two rows: the caret reaches the second paragraph either by Down and Home, or by a mouse click.
void TestComposerEditing::oneUndoStepPerPlace_data()
{
    QTest::addColumn<bool>("click");
    QTest::newRow("keys") << false;
    QTest::newRow("click") << true;
}

void TestComposerEditing::oneUndoStepPerPlace()
{
    QFETCH(bool, click);
    showPage("<p id=\"a\">one</p><p id=\"b\">two</p>");
    // Puts the caret at the end of "one", offset 3.
    QWidget *page = keysAt("getSelection().collapse(document.getElementById('a').firstChild, 3)");
    QVERIFY(page);
    // Finds a point 1 pixel inside the left edge of #b, halfway down. If the evaluation fails,
    // value_or yields an empty list, which the size check catches.
    const QVariantList start = c->txtComp->evaluate(
        "(() => { const r = document.getElementById('b').getBoundingClientRect();"
        " return [r.left + 1, r.top + r.height / 2]; })()").value_or(QVariant()).toList();
    QCOMPARE(start.size(), 2);
    // Typing, the caret moved at once to the start of the next paragraph,
    // typing there.
    QTest::keyClicks(page, "xy");
    if (click) {
        QTest::mouseClick(page, Qt::LeftButton, {},
                          QPoint(start[0].toInt(), start[1].toInt()));
    } else {
        // Down, then Home, puts the caret before "two".
        QTest::keyClick(page, Qt::Key_Down);
        QTest::keyClick(page, Qt::Key_Home);
    }
    QTest::keyClicks(page, "z");
    QV_TRY_COMPARE(body(), QString("<p id=\"a\">onexy</p><p id=\"b\">ztwo</p>"));
    // The first Ctrl+Z must remove only the "z", so moving the caret ends one undo step and starts
    // the next.
    QTest::keyClick(page, Qt::Key_Z, Qt::ControlModifier);
    QV_TRY_COMPARE(body(), QString("<p id=\"a\">onexy</p><p id=\"b\">two</p>"));
    // The second takes back "xy".
    QTest::keyClick(page, Qt::Key_Z, Qt::ControlModifier);
    QV_TRY_COMPARE(body(), QString("<p id=\"a\">one</p><p id=\"b\">two</p>"));
}

void TestComposerEditing::screenshotInDetailMode()
{
    // The test writes a picture only when QV_SCREENSHOT names a file; otherwise it is skipped.
    const QString out = qEnvironmentVariable("QV_SCREENSHOT");
    if (out.isEmpty())
        QSKIP("set QV_SCREENSHOT=<file> to write the picture");
    showPage("<h2>Prices</h2><table border=\"0\"><tr><td>Tea</td><td>2</td></tr>"
             "<tr><td>Cake</td><td>3</td></tr></table><form><input name=\"q\"></form>"
             "<a name=\"end\"></a><div style=\"position:absolute;left:300px;top:60px\">"
             "Layer</div>");
    // A fixed window size gives the picture the same dimensions on every run.
    c->resize(700, 420);
    Menus::find(c, "mnuShowDetails")->trigger();
    QVERIFY(settle(c->txtComp));
    // Waits a further 300 ms after settle before grabbing the window.
    QTest::qWait(300);
    // QPixmap::save picks the image format from the file name's suffix and returns false on
    // failure, which fails the test.
    QVERIFY(c->grab().save(out));
}

// Creates the application and runs every private slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestComposerEditing)
#include "tst_composerediting.moc"
