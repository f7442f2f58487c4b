// The composer's whole-document commands, previews, own insertions, the
// insert-HTML dialog and the file viewer, on the real engine.

#include "app/windowregistry.h"
#include "composer/composerwindow.h"
#include "composer/fileviewer.h"
#include "composer/inserthtmldialog.h"
#include "document/helpwindow.h"
#include "document/menubuilder.h"
#include "document/optfunctions.h"
#include "document/pagesnippets.h"
#include "document/previewwindow.h"
#include "platform/clipboard.h"
#include "platform/htmleditview.h"
#include "platform/settingsstore.h"
#include "platform/sourcearea.h"
#include "platform/spellchecker.h"
#include "platform/spelldialog.h"
#include "source/sourcewindow.h"
#include "support/files.h"
#include "support/hangguard.h"
#include "support/pagereads.h"
#include "support/pdftext.h"
#include "support/recordingdialog.h"
#include "support/scriptedprompter.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

namespace {

using TestEngine::settle;

// Runs a script in the view and returns its result as text. If evaluate yields no value, it
// returns the marker "<no result>", so a comparison fails visibly instead of matching an empty
// string.
QString js(HtmlEditView *v, const QString &script)
{
    const auto value = v->evaluate(script);
    return value ? value->toString() : QStringLiteral("<no result>");
}

// Builds a scripted message that has only an OK button. Callers pass {} as the text where they
// read the text afterwards from shownMessages.
ScriptedPrompter::Message message(const QString &text, const QString &title,
                                  Prompter::Icon icon)
{
    return {text, title, icon, Prompter::Buttons::Ok};
}

} // namespace

// c and q are fetched again in every init. showComposer puts a page into q and brings up c with
// that page loaded.
class TestComposerDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void itemsAreUsable();
    void pageTitle_data();
    void pageTitle();
    void headSnippet();
    void spellCheck();
    void spellCheckWithoutDictionary();
    void spellDialogScreenshot();
    void stripHtmlShowsTheRenderedText();
    void printsTheSource();
    void previewReturnsToItsWindow_data();
    void previewReturnsToItsWindow();
    void previewReadsNoFile_data();
    void previewReadsNoFile();
    void browserPreview_data();
    void browserPreview();
    void browserPreviewOfAnUntitledPageInAnInstalledProgram();
    void highlightAndLinkReadTheSelection();
    void highlightWithoutAChoice();
    void highlightKeepsTheSelectionsMarkup();
    void flashObject();
    void handOversToOtherWindows();
    void insertHtmlStages_data();
    void insertHtmlStages();
    void fileViewerPageNames_data();
    void fileViewerPageNames();
    void viewerWindowSavesItsOwnFile();
    void viewerNeitherListsNorReadsSpecialFiles();
    void viewerWindowExitSavesTheDocument();
    void startUpSwitch();

private:
    void showComposer(const QString &source);

    // Supplies the scratch, fixture, program and user folders that the tests write into and read
    // from.
    TestEnv m_env;
    ComposerWindow *c = nullptr;
    SourceWindow *q = nullptr;
};

void TestComposerDocument::initTestCase()
{
    registerWindows();
    // Stand-ins for the windows other parts of the program build.
    WindowDirectory::registerWindow("MetaGen", [] { return new RecordingDialog; });
    WindowDirectory::registerWindow("hyperlinks", [] {
        auto *d = new RecordingDialog;
        (new QLineEdit(d))->setObjectName("txtTextToDisp");
        return d;
    });
    WindowDirectory::registerWindow("restore", [] {
        auto *d = new RecordingDialog;
        (new QPlainTextEdit(d))->setObjectName("txtRestore");
        (new QLabel(d))->setObjectName("lblTitle");
        return d;
    });
    WindowDirectory::registerWindow("loading", [] {
        auto *d = new RecordingDialog;
        (new HtmlEditView(d))->setObjectName("txtLayer");
        return d;
    });
    // Every spell test uses the small fixture dictionary. spellCheckWithoutDictionary swaps it out
    // briefly and puts it back.
    SpellChecker::setDictionaryForTests(TestEnv::fixture("spell/small"));
}

void TestComposerDocument::init()
{
    // Both windows are looked up again because cleanup unloads windows after each test. A null
    // from either lookup fails the test at once.
    q = Quorl();
    c = Composr();
    QVERIFY(c && q);
}

void TestComposerDocument::cleanup()
{
    TestEnv::unloadWindows();
}

void TestComposerDocument::showComposer(const QString &source)
{
    // Writes the source and clears its star and path, so the page starts unmodified and untitled.
    // ShowVevevodi then shows the composer. The exposure wait and settle make sure the page has
    // loaded before a test runs script on txtComp.
    q->area->setText(source);
    q->star.clear();
    q->DocumentPath.clear();
    ShowVevevodi();
    QVERIFY(QTest::qWaitForWindowExposed(c));
    c->activateWindow();
    QVERIFY(settle(c->txtComp));
}

void TestComposerDocument::itemsAreUsable()
{
    // Mixes menu items, toolbar actions (Print, Forward) and format-bar buttons (btn*). All of
    // them are found by object name through Menus::find.
    for (const char *name : {"mnuSpellCheck", "mnuStripHTML", "mnuPageTitle", "mnuRightClick",
                             "mnuDisableIEToolbar", "mnuPrevTextSel", "mnuPrint", "mnuPageSetup",
                             "mnuPrev", "mnuPreview", "mnuPrevIE", "mnuHighlight", "mnuFlash",
                             "mnuLink", "mnuEnableStartUp", "mnuHTML", "mnuFileViewer",
                             "mnuMetaGen", "mnuRestore", "mnuInsLayer", "Print", "Forward",
                             "btnSpell", "btnHighlight", "btnLinks"})
        QVERIFY2(Menus::find(c, name)->isEnabled(), name);
}

void TestComposerDocument::pageTitle_data()
{
    // answer is optional. An empty value scripts a cancelled input box, after which the old title
    // must remain.
    QTest::addColumn<QString>("page");
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QString>("title");
    QTest::newRow("replaced") << "<html><head><title>Old</title></head><body>x</body></html>"
                              << std::optional<QString>("A & B") << "A & B";
    QTest::newRow("added") << "<html><head></head><body>x</body></html>"
                           << std::optional<QString>("New") << "New";
    QTest::newRow("cancel") << "<html><head><title>Old</title></head><body>x</body></html>"
                            << std::optional<QString>() << "Old";
}

void TestComposerDocument::pageTitle()
{
    QFETCH(QString, page);
    QFETCH(std::optional<QString>, answer);
    QFETCH(QString, title);
    showComposer(page);
    // The source is overwritten after the composer shows. That way a cancelled prompt can be
    // recognised: the source must still read "untouched" afterwards.
    q->area->setText("untouched");
    ScriptedPrompter prompter;
    prompter.expect(ScriptedPrompter::Input{"Enter the page title", "Quorl Vevevodi", answer});
    Menus::find(c, "mnuPageTitle")->trigger();
    QVERIFY(settle(c->txtComp));
    QCOMPARE(js(c->txtComp, "document.title"), title);
    // Setting the title must not bring up the source window.
    QVERIFY(!q->isVisible());
    if (!answer)
        QCOMPARE(q->area->text(), QString("untouched"));
    QV_VERIFY_PROMPTS(prompter);
}

void TestComposerDocument::headSnippet()
{
    showComposer("<html><head><title>T</title></head><body><p>x</p></body></html>");
    ScriptedPrompter prompter;
    prompter.expect(message("The required tag has been added", "Quorl", Prompter::Icon::None));
    // The item must add exactly this meta tag to the head and then confirm with a message that has
    // no icon.
    Menus::find(c, "mnuDisableIEToolbar")->trigger();
    QVERIFY(settle(c->txtComp));
    QCOMPARE(js(c->txtComp, "document.head.querySelector('meta').outerHTML"),
             QString("<meta http-equiv=\"imagetoolbar\" content=\"no\">"));
    QV_VERIFY_PROMPTS(prompter);
}

void TestComposerDocument::spellCheck()
{
    // "wrnog" appears in the title, the paragraph and a script. ChangeAll must correct the first
    // two and leave the script's text as it was.
    showComposer("<html><head><title>wrnog</title></head><body><p>one wrnog word</p>"
                 "<script>wrnog</script></body></html>");
    ScriptedPrompter prompter;
    // The Dialog entry hands the SpellDialog to the lambda, which answers ChangeAll in place of a
    // user.
    prompter.expect(ScriptedPrompter::Dialog{"SpellDialog", [](QDialog *d) {
        static_cast<SpellDialog *>(d)->choose(SpellDialog::Action::ChangeAll);
    }});
    prompter.expect(message("Spell Checking Complete !", "Assistant: Quorl",
                            Prompter::Icon::Information));
    Menus::find(c, "mnuSpellCheck")->trigger();
    QVERIFY(settle(c->txtComp));
    QCOMPARE(js(c->txtComp, "document.title + '|' + document.body.innerHTML"),
             QString("wrong|<p>one wrong word</p><script>wrnog</script>"));
    // The source text keeps what was checked.
    QVERIFY(q->area->text().contains("one wrnog word"));
    QV_VERIFY_PROMPTS(prompter);
}

void TestComposerDocument::spellCheckWithoutDictionary()
{
    showComposer("<html><head></head><body><p>wrnog</p></body></html>");
    // Points the checker at a scratch path that is never created. The fixture is restored right
    // after the trigger, so a failing check below does not leave later tests without a dictionary.
    SpellChecker::setDictionaryForTests(m_env.scratch("missing"));
    ScriptedPrompter prompter;
    prompter.expect(message({}, "Assistant: Quorl", Prompter::Icon::Critical));
    Menus::find(c, "mnuSpellCheck")->trigger();
    SpellChecker::setDictionaryForTests(TestEnv::fixture("spell/small"));
    QVERIFY(settle(c->txtComp));
    QCOMPARE(js(c->txtComp, "document.body.innerHTML"), QString("<p>wrnog</p>"));
    QCOMPARE(q->star, QString("*"));  // the copy into the source text
    // After the critical message, no completion message may follow.
    QVERIFY(!prompter.shownMessages().contains("Spell Checking Complete !"));
    QV_VERIFY_PROMPTS(prompter);
}

void TestComposerDocument::spellDialogScreenshot()
{
    // QV_SCREENSHOT names a file to keep the picture in.
    QString path = qEnvironmentVariable("QV_SCREENSHOT");
    // Without the variable, the picture goes to scratch, so the test still saves and checks it.
    if (path.isEmpty())
        path = m_env.scratch("spelldialog.png");
    showComposer("<html><head><title>Title</title></head><body><p>Hello world, one wrnog "
                 "word here.</p></body></html>");
    ScriptedPrompter prompter;
    prompter.expect(ScriptedPrompter::Dialog{"SpellDialog", [&](QDialog *d) {
        auto *dialog = static_cast<SpellDialog *>(d);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // The expected context starts mid-tag, at "><head>", and runs to the end of the page. The
        // suggestion field must already hold "wrong".
        QCOMPARE(dialog->txtContext->toPlainText(),
                 QString("><head><title>Title</title></head><body><p>Hello world, one "
                         "wrnog word here.</p></body></html>"));
        QCOMPARE(dialog->txtChangeTo->text(), QString("wrong"));
        // grab renders the dialog into an image, and requiring more than 200 by 200 pixels rules
        // out an empty capture.
        const QImage picture = dialog->grab().toImage();
        QVERIFY(picture.save(path));
        QVERIFY(picture.width() > 200 && picture.height() > 200);
        // Ignore leaves the word as it is. The next scripted step is the completion message.
        dialog->choose(SpellDialog::Action::Ignore);
        dialog->hide();
    }});
    prompter.expect(message("Spell Checking Complete !", "Assistant: Quorl",
                            Prompter::Icon::Information));
    Menus::find(c, "mnuSpellCheck")->trigger();
    QV_VERIFY_PROMPTS(prompter);
}

void TestComposerDocument::stripHtmlShowsTheRenderedText()
{
    showComposer("<html><head></head><body><h1>Head &amp; line</h1><p>Some <b>bold</b> "
                 "text</p></body></html>");
    // The clipboard is seeded with "stale", so the final comparison proves that the command wrote
    // the stripped text to it.
    Clipboard::setText("stale");
    Menus::find(c, "mnuStripHTML")->trigger();
    HelpWindow *help = frmHelp();
    QVERIFY(help->isVisible());
    QCOMPARE(help->windowTitle(), QString("The Document without any tags: Quorl Vevevodi"));
    // The expected text is what the engine renders as innerText. It is compared trimmed, and
    // "&amp;" must come out as "&".
    const QString rendered = js(c->txtComp, "document.body.innerText");
    QCOMPARE(help->txtHelp->toPlainText().trimmed(), rendered.trimmed());
    QVERIFY(rendered.contains("Head & line"));
    QCOMPARE(Clipboard::text(), help->txtHelp->toPlainText());
}

void TestComposerDocument::printsTheSource()
{
    showComposer("<html><head></head><body><p>printed</p></body></html>");
    const QString pdf = m_env.scratch("composer.pdf");
    ScriptedPrompter prompter;
    // Accepts the print dialog and points the printer at a PDF file, so the printed output can be
    // read back with pdfText.
    prompter.expect(ScriptedPrompter::Printer{true, [&](QPrinter *p) {
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
    }});
    Menus::find(c, "mnuPrint")->trigger();
    // After printing, ComDlg.Flags must read exactly 264.
    QCOMPARE(c->ComDlg.Flags, 264);
    // The PDF holds the markup itself, tags included, so the source is printed rather than the
    // rendered page.
    QVERIFY(pdfText(pdf).contains("<p>printed</p>"));
    // false cancels the page setup dialog.
    prompter.expect(ScriptedPrompter::Printer{false});
    Menus::find(c, "mnuPageSetup")->trigger();
    // The title served the page setup only; the next file dialog names itself.
    QCOMPARE(c->ComDlg.DialogTitle, QString());
    QV_VERIFY_PROMPTS(prompter);
}

void TestComposerDocument::previewReturnsToItsWindow_data()
{
    // Runs the preview from each window: the source window's mnuPreview when fromSource is set,
    // otherwise the composer's mnuPrev.
    QTest::addColumn<bool>("fromSource");
    QTest::newRow("composer") << false;
    QTest::newRow("source") << true;
}

void TestComposerDocument::previewReturnsToItsWindow()
{
    QFETCH(bool, fromSource);
    // The head script sets document.title to "ran", so reading the title in the previewer proves
    // that scripts run in the preview.
    const QString page = "<html><head><script>document.title = 'ran';</script></head>"
                         "<body><p>previewed</p></body></html>";
    QWidget *opener = c;
    if (fromSource) {
        q->area->setText(page);
        q->show();
        opener = q;
        Menus::find(q, "mnuPreview")->trigger();
    } else {
        showComposer(page);
        Menus::find(c, "mnuPrev")->trigger();
    }
    // The opener hides while the preview is up. Closing the preview must show the opener again and
    // unload TheBrowser.
    QVERIFY(!opener->isVisible());
    PreviewWindow *preview = TheBrowser();
    // QTRY_ macros poll, because the preview becomes visible, switches to browse mode and runs its
    // script after the trigger returns.
    QTRY_VERIFY(preview->isVisible());
    QCOMPARE(preview->windowTitle(), QString("Preview : Quorl Vevevodi"));
    QTRY_VERIFY(preview->previewer->BrowseMode());
    QVERIFY(settle(preview->previewer));
    QTRY_COMPARE(js(preview->previewer, "document.title"), QString("ran"));
    // compOrEdit records which window opened the preview, and the close below must return to that
    // window.
    QCOMPARE(preview->compOrEdit, QString(fromSource ? "edit" : "comp"));

    preview->close();
    QVERIFY(opener->isVisible());
    QVERIFY(!WindowDirectory::isLoaded("TheBrowser"));
}

void TestComposerDocument::previewReadsNoFile_data()
{
    // The rows come from PageReads, built with the scratch "private" folder, and they supply the
    // page and expected columns fetched in the test.
    PageReads::addRows(m_env.scratch("private"));
}

// File > Preview runs the page's script on the page saved beside its files.
void TestComposerDocument::previewReadsNoFile()
{
    QFETCH(QString, page);
    QFETCH(QString, expected);
    // Writes the site files and the private files before each row, so every row starts from the
    // same files on disk.
    QVERIFY(PageReads::writeFiles(m_env.scratch("site"), m_env.scratch("private")));
    showComposer(page);
    // Gives the document a path inside site, so the preview stands beside the files that its
    // script reaches for.
    q->DocumentPath = m_env.scratch("site/page.html");
    Menus::find(c, "mnuPrev")->trigger();
    PreviewWindow *preview = TheBrowser();
    QTRY_VERIFY(preview->isVisible());
    QTRY_VERIFY(preview->previewer->BrowseMode());
    QVERIFY(settle(preview->previewer));
    // PageReads::report gathers the outcome from the previewer, and it must equal the row's
    // expected text.
    QCOMPARE(PageReads::report(preview->previewer), expected);
    preview->close();
}

void TestComposerDocument::browserPreview_data()
{
    // A saved path containing blanks must be launched as that exact file. Untitled pages are
    // written out first. The last row's launcher fails, which must bring up the critical message.
    QTest::addColumn<QString>("documentPath");
    QTest::addColumn<bool>("launches");
    QTest::newRow("saved, blank in the path") << m_env.scratch("a folder/my page.html") << true;
    QTest::newRow("untitled") << QString() << true;
    QTest::newRow("browser fails") << QString() << false;
}

void TestComposerDocument::browserPreview()
{
    QFETCH(QString, documentPath);
    QFETCH(bool, launches);
    showComposer("<html><head></head><body><p>in the browser</p></body></html>");
    q->DocumentPath = documentPath;
    QList<QUrl> launched;
    // browserLauncher() returns an assignable launcher shared by all composer windows. It is
    // replaced with a recorder and restored right after the trigger, so no other test runs this
    // fake.
    const auto saved = ComposerWindow::browserLauncher();
    ComposerWindow::browserLauncher() = [&](const QUrl &url) {
        launched << url;
        return launches;
    };
    ScriptedPrompter prompter;
    // Only a failed launch may show this message. The other rows script none.
    if (!launches)
        prompter.expect(message("A problem occurred when trying to launch. Unable to proceed!",
                                "Assistant: Quorl", Prompter::Icon::Critical));
    QCOMPARE(Menus::find(c, "mnuPrevIE")->text(), QString("Preview in Web Browser"));
    Menus::find(c, "mnuPrevIE")->trigger();
    ComposerWindow::browserLauncher() = saved;
    QCOMPARE(launched.size(), 1);
    // The launcher always receives a local-file URL. For a path with blanks, toLocalFile must give
    // back the exact path.
    QVERIFY(launched[0].isLocalFile());
    const QString file = launched[0].toLocalFile();
    if (documentPath.isEmpty()) {
        // An untitled page is saved as untitled1.html before it is launched.
        QCOMPARE(QFileInfo(file).fileName(), QString("untitled1.html"));
        // The browser reads it after the command returns.
        QVERIFY(TestFiles::bytes(file).contains("in the browser"));
    } else {
        QCOMPARE(file, documentPath);
    }
    QV_VERIFY_PROMPTS(prompter);
}

void TestComposerDocument::browserPreviewOfAnUntitledPageInAnInstalledProgram()
{
    // A file where misc/ stands cannot be written in, for root too, as an
    // installed program folder cannot: the page goes to the user's folder.
    QDir program(m_env.programFolder());
    // misc is renamed aside and a plain file takes its name, so creating anything under misc/
    // fails whatever the process's rights.
    QVERIFY(program.rename("misc", "misc.kept"));
    QVERIFY(TestFiles::write(program.filePath("misc"), "not a folder"));
    showComposer("<html><head></head><body><p>installed</p></body></html>");
    q->DocumentPath.clear();
    QList<QUrl> launched;
    const auto saved = ComposerWindow::browserLauncher();
    ComposerWindow::browserLauncher() = [&](const QUrl &url) {
        launched << url;
        return true;
    };
    ScriptedPrompter prompter;  // no message: nothing failed
    Menus::find(c, "mnuPrevIE")->trigger();
    ComposerWindow::browserLauncher() = saved;
    // The folder is put back before any check, so a failing check below still leaves the program
    // folder as it was.
    QFile::remove(program.filePath("misc"));
    QVERIFY(program.rename("misc.kept", "misc"));
    QCOMPARE(launched.size(), 1);
    const QString file = launched[0].toLocalFile();
    // The fallback writes into the user's folder, and on failure the path is printed to show where
    // the file went instead.
    QVERIFY2(file.startsWith(m_env.userFolder()), qPrintable(file));
    QVERIFY(TestFiles::bytes(file).contains("installed"));
    QV_VERIFY_PROMPTS(prompter);
}

void TestComposerDocument::highlightAndLinkReadTheSelection()
{
    // The escaped "a &lt; b" checks that the selection is inserted as markup with its escaping
    // kept: the span must read back as "a < b".
    showComposer("<html><head></head><body><p id=\"p\">a &lt; b</p></body></html>");
    Clipboard::setText("stale clipboard");
    ScriptedPrompter prompter;

    // Nothing selected: highlight does nothing, hyperlink opens the
    // control's own link dialog.
    prompter.expect(ScriptedPrompter::Color{QColor(255, 0, 0)});
    Menus::find(c, "mnuHighlight")->trigger();
    // stagedInsertions holds markup queued for the editor, so an empty list means that nothing
    // will be inserted.
    QVERIFY(c->stagedInsertions().isEmpty());
    // With nothing selected, the link command opens the HtmlLinkDialog instead of the hyperlinks
    // window.
    prompter.expect(ScriptedPrompter::Dialog{"HtmlLinkDialog", {}, false});
    Menus::find(c, "mnuLink")->trigger();
    QV_VERIFY_PROMPTS(prompter);

    // Black is no colour.
    c->txtComp->ExecCommand(5035);
    prompter.expect(ScriptedPrompter::Color{QColor(0, 0, 0)});
    Menus::find(c, "mnuHighlight")->trigger();
    QVERIFY(c->stagedInsertions().isEmpty());

    prompter.expect(ScriptedPrompter::Color{QColor(255, 0, 0)});
    Menus::find(c, "mnuHighlight")->trigger();
    // The selection is wrapped in a span carrying the chosen colour as uppercase hex, followed by
    // " &nbsp;". The list then empties once the queued insert has gone into the page.
    QCOMPARE(c->stagedInsertions(),
             QStringList("<span style=\"background-color:#FF0000\">a &lt; b</span> &nbsp;"));
    QTRY_VERIFY(c->stagedInsertions().isEmpty());
    QVERIFY(settle(c->txtComp));
    QCOMPARE(js(c->txtComp, "document.querySelector('span').textContent"), QString("a < b"));
    QV_VERIFY_PROMPTS(prompter);
}

void TestComposerDocument::highlightWithoutAChoice()
{
    showComposer("<html><head></head><body><p id=\"p\">word</p></body></html>");
    c->txtComp->ExecCommand(5035);
    ScriptedPrompter prompter;
    // OK before any colour was chosen is no colour: nothing goes in.
    prompter.expect(ScriptedPrompter::Color{std::nullopt, true});
    Menus::find(c, "mnuHighlight")->trigger();
    QVERIFY(c->stagedInsertions().isEmpty());
    // Later the dialog opens at the colour chosen last.
    prompter.expect(ScriptedPrompter::Color{QColor(255, 0, 0)});
    Menus::find(c, "mnuHighlight")->trigger();
    QTRY_VERIFY(c->stagedInsertions().isEmpty());
    QVERIFY(settle(c->txtComp));
    c->txtComp->ExecCommand(5035);
    // The same OK without a choice now yields a red span, because red was the last colour chosen.
    prompter.expect(ScriptedPrompter::Color{std::nullopt, true});
    Menus::find(c, "mnuHighlight")->trigger();
    QCOMPARE(c->stagedInsertions().size(), 1);
    QVERIFY(c->stagedInsertions().constFirst().startsWith(
        "<span style=\"background-color:#FF0000\">"));
    QV_VERIFY_PROMPTS(prompter);
}

void TestComposerDocument::highlightKeepsTheSelectionsMarkup()
{
    // The selection mixes an image and bold text, and the span must wrap this markup unchanged
    // rather than only its text.
    const QString mixed = "see <img src=\"a.png\"> here <b>bold</b> end";
    showComposer("<html><head></head><body><p id=\"p\">" + mixed + "</p></body></html>");
    c->txtComp->ExecCommand(5035);
    ScriptedPrompter prompter;
    prompter.expect(ScriptedPrompter::Color{QColor(255, 0, 0)});
    Menus::find(c, "mnuHighlight")->trigger();
    const QString span = "<span style=\"background-color:#FF0000\">" + mixed + "</span>";
    QCOMPARE(c->stagedInsertions(), QStringList(span + " &nbsp;"));
    QTRY_VERIFY(c->stagedInsertions().isEmpty());
    QVERIFY(settle(c->txtComp));
    // The span replaces the paragraph's whole content, while the p element and its id stay.
    QCOMPARE(js(c->txtComp, "document.body.innerHTML"), "<p id=\"p\">" + span + " &nbsp;</p>");
    QV_VERIFY_PROMPTS(prompter);
}

void TestComposerDocument::flashObject()
{
    showComposer("<html><head></head><body><p>x</p></body></html>");
    // The page lies in a scratch "pages" folder, and the open dialog must start in that folder.
    const QString page = m_env.scratch("pages/page.html");
    q->DocumentPath = page;
    ScriptedPrompter prompter;
    // Two answers are scripted. The first is cancelled and stages nothing. The second returns a
    // path containing an apostrophe and double quotes, which must come out exactly as
    // PageSnippets::flashObject builds it.
    prompter.expect(ScriptedPrompter::OpenFile{{}, std::nullopt})
        .expect(ScriptedPrompter::OpenFile{{}, QString("/m/it's \"new\".swf")});
    Menus::find(c, "mnuFlash")->trigger();
    QVERIFY(c->stagedInsertions().isEmpty());
    Menus::find(c, "mnuFlash")->trigger();
    QCOMPARE(c->stagedInsertions(), QStringList(PageSnippets::flashObject("/m/it's \"new\".swf")));
    QCOMPARE(prompter.lastFileRequest().filter, QString("Flash Files (*.swf)"));
    // The dialog starts in the page's folder.
    QCOMPARE(prompter.lastFileRequest().initialPath, QFileInfo(page).absolutePath());
    QV_VERIFY_PROMPTS(prompter);
}

void TestComposerDocument::handOversToOtherWindows()
{
    showComposer("<html><head><title>T</title></head><body><p>Linked text</p></body></html>");
    // The source is set to "old", so the MetaGen check shows that the command copied the
    // composer's page into the source first.
    q->area->setText("old");

    Menus::find(c, "mnuMetaGen")->trigger();
    auto *meta = qobject_cast<RecordingDialog *>(WindowDirectory::loaded("MetaGen"));
    QVERIFY(meta && meta->isVisible());
    QCOMPARE(meta->compOrEdit(), QString("comp"));
    QVERIFY(q->area->text().contains("<p>Linked text</p>"));
    QVERIFY(!q->isVisible());

    // The restore window receives the current editor contents and the title "Current Editor
    // Contents".
    Menus::find(c, "mnuRestore")->trigger();
    QWidget *restore = WindowDirectory::loaded("restore");
    QVERIFY(restore && restore->isVisible());
    QVERIFY(restore->findChild<QPlainTextEdit *>("txtRestore")->toPlainText().contains(
        "<p>Linked text</p>"));
    QCOMPARE(restore->findChild<QLabel *>("lblTitle")->text(),
             QString("Current Editor Contents"));

    // The layer command fills the loading window's view. settle waits for that view before its
    // body is read.
    Menus::find(c, "mnuInsLayer")->trigger();
    QWidget *loading = WindowDirectory::loaded("loading");
    QVERIFY(loading && loading->isVisible());
    auto *layer = loading->findChild<HtmlEditView *>("txtLayer");
    QVERIFY(settle(layer));
    QCOMPARE(js(layer, "document.body.innerHTML"), PageSnippets::layerElement());

    // A selection goes to the link dialog as its text, and no clipboard is used.
    Clipboard::setText("stale");
    c->txtComp->ExecCommand(5035);
    Menus::find(c, "mnuLink")->trigger();
    auto *link = qobject_cast<RecordingDialog *>(WindowDirectory::loaded("hyperlinks"));
    QVERIFY(link && link->isVisible());
    QCOMPARE(link->compOrEdit(), QString("comp"));
    QCOMPARE(link->findChild<QLineEdit *>("txtTextToDisp")->text(), QString("Linked text"));
    // The clipboard still reads "stale", so the selected text reached the link dialog directly.
    QCOMPARE(Clipboard::text(), QString("stale"));
}

void TestComposerDocument::insertHtmlStages_data()
{
    // The empty row checks that an empty insert still goes through staging and the timer.
    QTest::addColumn<QString>("typed");
    QTest::newRow("markup") << "<b>bold</b> text";
    QTest::newRow("empty") << "";
}

void TestComposerDocument::insertHtmlStages()
{
    QFETCH(QString, typed);
    showComposer("<html><head></head><body><p>x</p></body></html>");
    Menus::find(c, "mnuHTML")->trigger();
    auto *dialog = qobject_cast<InsertHtmlDialog *>(WindowDirectory::loaded("insHTML"));
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QString("Insert HTML Into Vevevodi : Quorl"));
    dialog->theTags->setPlainText(typed);
    // OK stages the typed text, starts Timer1 and unloads the dialog immediately. The staged list
    // is empty only after the timer has stopped.
    dialog->OKButton->click();
    QCOMPARE(c->stagedInsertions(), QStringList(typed));
    QVERIFY(c->Timer1->isActive());
    QVERIFY(!WindowDirectory::isLoaded("insHTML"));
    QTRY_VERIFY(!c->Timer1->isActive());
    QVERIFY(settle(c->txtComp));
    QVERIFY(c->stagedInsertions().isEmpty());
    // For the empty row, contains("") is always true, so that row checks only the staging and the
    // timer.
    QVERIFY(js(c->txtComp, "document.body.innerHTML").contains(typed));
}

void TestComposerDocument::fileViewerPageNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("page");
    // Case is ignored, but only names ending in .htm or .html count. "html" without a dot and
    // ".html.bak" are not pages.
    QTest::newRow(".htm") << "a.htm" << true;
    QTest::newRow(".HTML") << "Index.HTML" << true;
    QTest::newRow(".Htm") << "x.Htm" << true;
    QTest::newRow(".txt") << "notes.txt" << false;
    QTest::newRow(".html.bak") << "a.html.bak" << false;
    QTest::newRow("html alone") << "html" << false;
}

void TestComposerDocument::fileViewerPageNames()
{
    QFETCH(QString, name);
    QFETCH(bool, page);
    QCOMPARE(FileViewer::isPageName(name), page);
}

void TestComposerDocument::viewerNeitherListsNorReadsSpecialFiles()
{
    // A file of /proc looks regular, and /proc/kmsg blocks until the kernel
    // logs: the viewer neither lists such a folder nor opens a link to it.
    const QString folder = m_env.scratch("viewer-links");
    QDir().mkpath(folder);
    QVERIFY(TestFiles::write(folder + "/plain.html", "<p>x</p>"));
    // notes.html is a symbolic link to a /proc file, so its name looks like a page while its
    // target is not a regular file.
    QVERIFY(QFile::link("/proc/self/status", folder + "/notes.html"));
    auto *viewer = qobject_cast<FileViewer *>(WindowDirectory::touch("FileViewer"));
    HangGuard guard("The file viewer in /proc");
    viewer->setPath(folder);
    // Counts the rows under the list's root. It is polled with QTRY, since the model fills after
    // setPath returns.
    const auto shown = [viewer] {
        return viewer->File1->model()->rowCount(viewer->File1->rootIndex());
    };
    // Both plain.html and the link are listed. Only opening the link is refused.
    QTRY_COMPARE(shown(), 2);
    {
        ScriptedPrompter prompter;
        prompter.expect(message({}, "Assistant: Quorl", Prompter::Icon::Critical));
        // openFile returns nullptr and reports "Not a regular file" in a critical message.
        QCOMPARE(viewer->openFile("notes.html"), nullptr);
        QV_VERIFY_PROMPTS(prompter);
        QVERIFY(prompter.shownMessages().at(0).contains("Not a regular file"));
    }
    for (const char *special : {"/proc", "/proc/self", "/sys/kernel", "/dev"}) {
        viewer->setPath(special);
        // A fixed wait rather than QTRY, because the count must stay at zero and polling would
        // succeed at once.
        QTest::qWait(300);
        QVERIFY2(shown() == 0, special);
    }
    // Returning to the folder must list both files again, showing that the viewer still works
    // after the special folders.
    viewer->setPath(folder);
    QTRY_COMPARE(shown(), 2);
}

void TestComposerDocument::viewerWindowSavesItsOwnFile()
{
    const QString folder = m_env.scratch("viewer");
    QDir().mkpath(folder);
    // The uppercase extension checks that the viewer opens a page whose extension differs in case.
    const QString own = folder + "/Page.HTML";
    const QString main = folder + "/main.html";
    for (const auto &[path, text] : {std::pair{own, "<p>viewer page</p>"},
                                     std::pair{main, "<p>main page</p>"}}) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    showComposer("<p>main page</p>");
    q->DocumentPath = main;

    auto *viewer = qobject_cast<FileViewer *>(WindowDirectory::touch("FileViewer"));
    viewer->setPath(folder);
    // A .txt name is not a page, so openFile returns nullptr without any prompt.
    QCOMPARE(viewer->openFile("notes.txt"), nullptr);
    {
        // A page that cannot be read is reported, and no window opens.
        QVERIFY(QFile::link(folder + "/nowhere.html", folder + "/gone.html"));
        ScriptedPrompter prompter;
        prompter.expect(message({}, "Assistant: Quorl", Prompter::Icon::Critical));
        QCOMPARE(viewer->openFile("gone.html"), nullptr);
        QV_VERIFY_PROMPTS(prompter);
        // The message starts with "Unable to open", then the full path, then CRLF.
        QVERIFY(prompter.shownMessages().at(0).startsWith("Unable to open " + folder
                                                          + "/gone.html\r\n"));
    }
    ComposerWindow *window = viewer->openFile("Page.HTML");
    // The opened window is a second composer rather than the main one, and its document path is
    // the viewer's file.
    QVERIFY(window && window->isVisible() && !window->isMainComposer());
    QCOMPARE(window->document().path, own);
    QVERIFY(settle(window->txtComp));
    window->txtComp->evaluate("document.querySelector('p').textContent = 'viewer edited'");

    // Save writes only the window's own file. main.html and the source window's path stay
    // unchanged.
    Menus::find(window, "mnuSave")->trigger();
    QVERIFY(TestFiles::bytes(own).contains("viewer edited"));
    QCOMPARE(TestFiles::bytes(main), QByteArray("<p>main page</p>"));
    QCOMPARE(q->DocumentPath, main);

    // Save As asks, and the window keeps the new name as its own.
    const QString copy = folder + "/copy.html";
    ScriptedPrompter prompter;
    prompter.expect(ScriptedPrompter::SaveFile{{}, copy});
    Menus::find(window, "mnuSaveAs")->trigger();
    QVERIFY(TestFiles::bytes(copy).contains("viewer edited"));
    QCOMPARE(window->document().path, copy);
    QCOMPARE(q->DocumentPath, main);
    QV_VERIFY_PROMPTS(prompter);

    // Its browser preview shows its own file.
    QList<QUrl> launched;
    const auto saved = ComposerWindow::browserLauncher();
    ComposerWindow::browserLauncher() = [&](const QUrl &url) {
        launched << url;
        return true;
    };
    Menus::find(window, "mnuPrevIE")->trigger();
    ComposerWindow::browserLauncher() = saved;
    // The browser preview launches the name taken by Save As, not the main document.
    QCOMPARE(launched, QList<QUrl>{QUrl::fromLocalFile(copy)});
    // The window returned by openFile is deleted by the test itself.
    delete window;
}

void TestComposerDocument::viewerWindowExitSavesTheDocument()
{
    using Msg = ScriptedPrompter::Message;
    const QString folder = m_env.scratch("viewerexit");
    QDir().mkpath(folder);
    const QString own = folder + "/own.html";
    const QString main = folder + "/main.html";
    QVERIFY(TestFiles::write(own, "<p>viewer page</p>"));
    showComposer("<p>main page</p>");
    q->DocumentPath = main;
    // The main composer is edited and marked with "*", so exiting from the viewer's window must
    // offer to save.
    c->txtComp->evaluate("document.querySelector('p').textContent = 'main edited'");
    q->star = "*";
    auto *viewer = qobject_cast<FileViewer *>(WindowDirectory::touch("FileViewer"));
    viewer->setPath(folder);
    ComposerWindow *window = viewer->openFile("own.html");
    QVERIFY(window && !window->isMainComposer());
    QVERIFY(settle(window->txtComp));

    // The offer to save is about the document, so Yes saves the document.
    const Msg saveFirst{"File not saved. Would you like to save your file first?",
                        "Assistant: Quorl", Prompter::Icon::Question,
                        Prompter::Buttons::YesNo, Prompter::Answer::Yes};
    const Msg exit{"Are you sure you want to exit?", "Confirm Exit: Quorl Vevevodi",
                   Prompter::Icon::Question, Prompter::Buttons::YesNo, Prompter::Answer::No};
    ScriptedPrompter p;
    p.expect(saveFirst).expect(exit);
    Menus::find(window, "mnuExit")->trigger();
    QV_VERIFY_PROMPTS(p);
    // Yes saved main.html with the edit, left own.html untouched and cleared the star. The No to
    // the exit confirmation keeps the program running.
    QVERIFY(TestFiles::bytes(main).contains("main edited"));
    QCOMPARE(TestFiles::bytes(own), QByteArray("<p>viewer page</p>"));
    QCOMPARE(q->star, QString());

    // A save that does not happen stops the exit, and says so.
    q->DocumentPath.clear();
    q->star = "*";
    // Without a path, saving asks for a file name. Cancelling that dialog keeps the star and
    // brings up the exclamation message in place of the exit confirmation.
    p.expect(saveFirst).expect(ScriptedPrompter::SaveFile{{}, std::nullopt});
    p.expect(message("The file was not saved, so Quorl Vevevodi did not exit.",
                     "Assistant: Quorl", Prompter::Icon::Exclamation));
    Menus::find(window, "mnuExit")->trigger();
    QV_VERIFY_PROMPTS(p);
    QCOMPARE(q->star, QString("*"));
    delete window;
}

void TestComposerDocument::startUpSwitch()
{
    // The stored value starts at "0", and each trigger flips it between "0" and "1".
    SettingsStore::setValue("StartUp Assistant", "appear", "0");
    QAction *item = Menus::find(c, "mnuEnableStartUp");
    QVERIFY(!item->isChecked());
    item->trigger();
    QCOMPARE(SettingsStore::value("StartUp Assistant", "appear"), QString("1"));
    QVERIFY(!item->isChecked());
    item->trigger();
    QCOMPARE(SettingsStore::value("StartUp Assistant", "appear"), QString("0"));
    QVERIFY(item->isChecked());
}

QTEST_MAIN(TestComposerDocument)
#include "tst_composerdocument.moc"
