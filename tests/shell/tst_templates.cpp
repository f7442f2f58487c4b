// Templates and the lessons viewer on the real engine: names, the manager's
// list and preview, create, import and open, and the lessons' file names.

#include "app/windowregistry.h"
#include "composer/composerwindow.h"
#include "document/optfunctions.h"
#include "document/templates.h"
#include "platform/htmleditview.h"
#include "platform/programfolder.h"
#include "platform/sourcearea.h"
#include "shell/lessonswindow.h"
#include "shell/startupassistant.h"
#include "shell/templatewindow.h"
#include "source/sourcewindow.h"
#include "support/files.h"
#include "support/pagereads.h"
#include "support/scriptedprompter.h"
#include "support/testenv.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using Msg = ScriptedPrompter::Message;
using Icon = Prompter::Icon;
using Buttons = Prompter::Buttons;
using Answer = Prompter::Answer;

namespace {

using TestEngine::settle;

// The question that each open and import asks before it replaces the page. In these tests Yes lets
// the command go on, and No stops it with nothing changed.
const QString kClose = "Are you sure you want to close existing document?";
// Asked first where the page holds unsaved work; No goes on.
const Msg kKeepUnsaved{"File not saved. Would you like to save your file first?",
                       "Assistant: Quorl", Icon::Question, Buttons::YesNo, Answer::No};

// Lists the templates folder by file name, hidden files included. Tests compare this list with
// m_shipped to see which files a test added or failed to add.
QStringList templateFiles()
{
    return QDir(Templates::folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The caption the source window and the composer show for a page at path. Called with an empty
// path, it gives the caption of an untitled page, which is what open and import are expected to
// leave.
QString title(const QString &path)
{
    return SourceWindow::captionPrefix + "() " + path;
}

// The prompts of an import of file that goes through, saved under name, in
// place of a page with unsaved work.
void expectImport(ScriptedPrompter &p, const QString &file, const QString &name)
{
    // The order is fixed: first the unsaved-work question (No, do not save), then the close
    // question (Yes), then the file dialog returning file, then the name input, then the
    // confirmation. Any other order fails QV_VERIFY_PROMPTS.
    p.expect(kKeepUnsaved);
    p.expect(Msg{kClose, "Assistant: Quorl", Icon::Question, Buttons::YesNo, Answer::Yes,
                 Answer::No});
    p.expect(ScriptedPrompter::OpenFile{"", file});
    p.expect(ScriptedPrompter::Input{"Enter the name of the template", "Import Template", name});
    p.expect(Msg{"Template Imported!", "Template Manager", Icon::Information});
}

} // namespace

// Each private slot is one test, run against the real engine and windows. The prompts each test
// expects are scripted through ScriptedPrompter and checked with QV_VERIFY_PROMPTS.
class TestTemplates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void displayName_data();
    void displayName();
    void createTemplate_data();
    void createTemplate();
    void managerListsAndPreviews();
    void previewReadsNoFile_data();
    void previewReadsNoFile();
    void openTemplateMakesUntitled();
    void okWithNothingChosenOpensNothing();
    void importMakesUntitled();
    void importCancelled();
    void sourceImportShowsThePage();
    void sourceImportRefusedChangesNothing();
    void sourceCreateWritesTheSourceText();
    void missingFolder();
    void lessons_data();
    void lessons();
    void unreachablePageSaysSo();
    void composerForwards_data();
    void composerForwards();
    void composerImportUsesItsOwnFileDialog();
    void tutorMode();

private:
    void showComposer(const QString &html);

    // Gives each test its scratch paths and clears the stored settings before every test.
    TestEnv m_env;
    // The template files present before any test ran. cleanup deletes every other file in the
    // folder, and the tests compare the folder's listing with this list.
    QStringList m_shipped;
};

void TestTemplates::initTestCase()
{
    // Registers the windows before any accessor such as Quorl() or Composr() is used. The snapshot
    // is taken once, before any test has written a template.
    registerWindows();
    m_shipped = templateFiles();
}

void TestTemplates::init()
{
    // Every test starts from the same stored options, whatever the previous test left behind.
    m_env.clearSettings();
}

void TestTemplates::cleanup()
{
    // Unloading the windows means each test gets fresh windows with no path, marker or page left
    // from the previous test.
    TestEnv::unloadWindows();
    // missingFolder removes the folder, so it is made again before it is listed below.
    QDir().mkpath(Templates::folder());
    // Removes only what the tests added, such as TempMyPage.html or PageReads' files. The shipped
    // templates stay.
    for (const QString &file : templateFiles()) {
        if (!m_shipped.contains(file))
            QFile::remove(QDir(Templates::folder()).filePath(file));
    }
}

void TestTemplates::showComposer(const QString &html)
{
    // The composer's page is where the template tests take their content from, and where opens and
    // imports land.
    ComposerWindow *c = Composr();
    c->txtComp->setDocumentHtml(html);
    c->show();
    // The page loads asynchronously, so the test waits for the engine before anything reads the
    // body.
    QVERIFY(settle(c->txtComp));
}

void TestTemplates::displayName_data()
{
    // file is the name on disk, and listed is what displayName makes of it.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("listed");
    // The four-character prefix and the five characters of ".html" are cut: "TempMyPage.html"
    // becomes "MyPage".
    QTest::newRow("written by us") << "TempMyPage.html" << "MyPage";
    // A name of nine characters or fewer is listed whole, so nothing is left to cut.
    QTest::newRow("nine characters") << "Temp.html" << "Temp.html";
    // Five characters are cut from the end even though ".htm" has four: "TempAbc.htm" becomes
    // "Ab".
    QTest::newRow("htm loses a letter") << "TempAbc.htm" << "Ab";
    // Prefix and extension are matched in any case: "TEMPShout.HTML" becomes "Shout".
    QTest::newRow("any case") << "TEMPShout.HTML" << "Shout";
}

void TestTemplates::displayName()
{
    QFETCH(QString, file);
    QFETCH(QString, listed);
    QCOMPARE(Templates::displayName(file), listed);
}

void TestTemplates::createTemplate_data()
{
    // An empty optional is the Cancel reply to the name input.
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QString>("written");   // empty: nothing
    QTest::addColumn<QString>("message");   // empty: none
    // The blank in "My Page" is removed from the file name, which gets the Temp prefix and the
    // .html extension.
    QTest::newRow("blanks removed") << std::optional<QString>("My Page") << "TempMyPage.html"
                                    << "Template Created!";
    // A name of blanks only writes nothing and shows no message, just as Cancel does.
    QTest::newRow("blanks only") << std::optional<QString>("   ") << "" << "";
    QTest::newRow("cancel") << std::optional<QString>() << "" << "";
    // A name that leads out of the folder is refused with a message, and no file is written.
    QTest::newRow("leaves the folder") << std::optional<QString>("../x") << ""
                                       << "Invalid File Name";
}

void TestTemplates::createTemplate()
{
    QFETCH(std::optional<QString>, answer);
    QFETCH(QString, written);
    QFETCH(QString, message);
    // The composer holds the page that the template is made from. The file check below looks for
    // this paragraph.
    showComposer("<p>kept as a template</p>");
    // Where the name leads, were it taken as a path: "../x" gives
    // "Temp../x.html", a file in a folder "Temp.." of the templates folder.
    // That folder is made, so such a name would be written and seen here.
    const QString reached = answer ? QDir::cleanPath(Templates::folder() + '/'
                                                     + Templates::fileNameFor(*answer))
                                   : QString();
    // The folder the name would reach if it were used as a path.
    const QString reachedFolder = QFileInfo(reached).path();
    // True only for a name whose path lands outside the templates folder, such as "../x". Only
    // then is a folder made here and removed at the end.
    const bool elsewhere = answer && reachedFolder != QDir::cleanPath(Templates::folder());
    if (elsewhere)
        QVERIFY(QDir().mkpath(reachedFolder));
    ScriptedPrompter p;
    // The third field is the scripted reply. For the cancel row it is empty, so the input is
    // cancelled.
    p.expect(ScriptedPrompter::Input{"Enter the name of the template", "Create Template", answer});
    // Success and refusal come in different boxes. Success is titled Template Manager with an
    // information icon; the refusal has the program's title and no icon.
    if (message == "Template Created!")
        p.expect(Msg{message, "Template Manager", Icon::Information});
    else if (!message.isEmpty())
        p.expect(Msg{message, "Quorl", Icon::None});
    // Triggered from the source window's menu while the composer is showing. The file written
    // holds the composer's page.
    Quorl()->findChild<QAction *>("mnuCreateTemplate")->trigger();
    QV_VERIFY_PROMPTS(p);
    QStringList expected = m_shipped;
    if (!written.isEmpty()) {
        expected.append(written);
        // Sorted so that it matches the by-name order of templateFiles().
        expected.sort();
        QVERIFY(TestFiles::bytes(QDir(Templates::folder()).filePath(written))
                    .contains("<p>kept as a template</p>"));
    }
    QCOMPARE(templateFiles(), expected);
    if (elsewhere) {
        // The refused name wrote nothing at the place its path would reach.
        QVERIFY(!QFile::exists(reached));
        QVERIFY(QDir(reachedFolder).removeRecursively());
    }
}

void TestTemplates::managerListsAndPreviews()
{
    const QDir dir(Templates::folder());
    // Two names at the edges of displayName: one in upper case, and one too short to lose its
    // prefix.
    QVERIFY(TestFiles::write(dir.filePath("TEMPShout.HTML"), "<p>upper case name</p>"));
    QVERIFY(TestFiles::write(dir.filePath("Temp.html"), "<p>short name</p>"));
    // Returns true when the manager was shown. The parent passed here is null.
    QVERIFY(Templates::ShowTemplateManager(nullptr));
    auto *manager = WindowDirectory::touch<TemplateManager>("templates");
    QVERIFY(manager->isVisible());
    // The preview is a browser, not an editor.
    QVERIFY(manager->PrevTemplate->BrowseMode());
    QStringList listed;
    for (int i = 0; i < manager->listTemplates->count(); ++i)
        listed << manager->listTemplates->item(i)->text();
    // The shown names follow displayName: "Temp.html" stays whole, and "TEMPShout.HTML" shows as
    // "Shout".
    QCOMPARE(listed, (QStringList{"Temp.html", "Blue", "Brownie", "Chrome", "Shout", "Silver",
                                  "Simplex"}));

    // A file named in another case is found all the same.
    manager->listTemplates->setCurrentRow(listed.indexOf("Shout"));
    // preview() loads the current row. The wait below lets the page arrive before the body is
    // read.
    manager->preview();
    QVERIFY(settle(manager->PrevTemplate));
    QCOMPARE(TestEngine::body(manager->PrevTemplate), QString("<p>upper case name</p>"));

    // "Temp.html" is looked for as tempTemp.html.html.
    ScriptedPrompter p;
    // The exact text, title and icon of the box shown when the file cannot be found.
    p.expect(Msg{"Error loading template. Please reinstall Quorl Vevevodi, and inform the "
                 "author about this problem",
                 "Error Loading Template", Icon::Critical});
    manager->listTemplates->setCurrentRow(0);
    manager->preview();
    QV_VERIFY_PROMPTS(p);
    // The manager closes on this failure.
    QVERIFY(!manager->isVisible());
    // The failed load leaves the last page that did load in the preview.
    QCOMPARE(TestEngine::body(manager->PrevTemplate), QString("<p>upper case name</p>"));
}

void TestTemplates::previewReadsNoFile_data()
{
    // The page and expected columns come from PageReads, whose pages reach for files in the
    // scratch folder "private".
    PageReads::addRows(m_env.scratch("private"));
}

// A click on a template runs its script: it reads no file of the user's, nor
// its own neighbours.
void TestTemplates::previewReadsNoFile()
{
    QFETCH(QString, page);
    QFETCH(QString, expected);
    const QDir dir(Templates::folder());
    // Puts PageReads' files beside the templates and in the private folder, so that any read that
    // succeeded would show in the report. cleanup removes those left in the templates folder.
    QVERIFY(PageReads::writeFiles(dir.path(), m_env.scratch("private")));
    QVERIFY(TestFiles::write(dir.filePath("TempReads.html"), page.toUtf8()));
    QVERIFY(Templates::ShowTemplateManager(nullptr));
    auto *manager = WindowDirectory::touch<TemplateManager>("templates");
    // Found by its shown name: displayName turns "TempReads.html" into "Reads".
    const auto found = manager->listTemplates->findItems("Reads", Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    manager->listTemplates->setCurrentItem(found.first());
    // The row is made current first, so that the click handler previews this template.
    Q_EMIT manager->listTemplates->itemClicked(found.first());
    QVERIFY(settle(manager->PrevTemplate));
    QCOMPARE(PageReads::report(manager->PrevTemplate), expected);
}

void TestTemplates::openTemplateMakesUntitled()
{
    showComposer("<p>my own page</p>");
    SourceWindow *q = Quorl();
    // A page that has a file and unsaved changes, so the unsaved-work question comes before the
    // close question.
    q->DocumentPath = "/home/me/page.html";
    q->star = "*";
    QVERIFY(Templates::ShowTemplateManager(nullptr));
    auto *manager = WindowDirectory::touch<TemplateManager>("templates");
    // Row 0 is Blue in the list that managerListsAndPreviews checks.
    manager->listTemplates->setCurrentRow(0);  // Blue

    ScriptedPrompter p;
    p.expect(kKeepUnsaved);
    // No to closing: the manager hides, and the path and page stay as they were.
    p.expect(Msg{kClose, "Assistant: Quorl", Icon::Question, Buttons::YesNo, Answer::No,
                 Answer::No});
    manager->OKButton->click();
    QV_VERIFY_PROMPTS(p);
    QVERIFY(!manager->isVisible());
    QCOMPARE(q->DocumentPath, QString("/home/me/page.html"));
    QCOMPARE(TestEngine::body(Composr()->txtComp), QString("<p>my own page</p>"));

    p.expect(kKeepUnsaved);
    p.expect(Msg{kClose, "Assistant: Quorl", Icon::Question, Buttons::YesNo, Answer::Yes});
    // The manager is hidden, but its OK button still opens the row that is current.
    manager->OKButton->click();
    QV_VERIFY_PROMPTS(p);
    QVERIFY(settle(Composr()->txtComp));
    // Text from the Blue template, so the composer now shows it.
    QVERIFY(TestEngine::body(Composr()->txtComp).contains("My Blue Site"));
    // The next Save asks for a name instead of writing over the user's file.
    QCOMPARE(q->DocumentPath, QString());
    QCOMPARE(q->star, QString());
    QCOMPARE(Composr()->windowTitle(), title(""));
    QCOMPARE(q->windowTitle(), title(""));
    QVERIFY(Composr()->isVisible());
}

void TestTemplates::okWithNothingChosenOpensNothing()
{
    showComposer("<p>my own page</p>");
    QVERIFY(Templates::ShowTemplateManager(nullptr));
    auto *manager = WindowDirectory::touch<TemplateManager>("templates");
    // The list with the focus has its first row current, but not chosen.
    manager->activateWindow();
    // The window has to be active before setFocus gives the list its focus and its current row.
    QVERIFY(QTest::qWaitForWindowActive(manager));
    manager->listTemplates->setFocus();
    QCOMPARE(manager->listTemplates->currentRow(), 0);
    QVERIFY(manager->listTemplates->selectedItems().isEmpty());

    ScriptedPrompter p;
    // The close question comes without the unsaved-work question first, since this page has no
    // marker set.
    p.expect(Msg{kClose, "Assistant: Quorl", Icon::Question, Buttons::YesNo, Answer::Yes});
    // OK with no row chosen ends in this box, and the composer keeps its page.
    p.expect(Msg{"Error loading template. Please report to author immediately",
                 "Error Loading Template", Icon::Critical});
    manager->OKButton->click();
    QV_VERIFY_PROMPTS(p);
    QCOMPARE(TestEngine::body(Composr()->txtComp), QString("<p>my own page</p>"));
    QVERIFY(Composr()->isVisible());
}

void TestTemplates::importMakesUntitled()
{
    showComposer("<p>before</p>");
    SourceWindow *q = Quorl();
    // A file path and a marker, so the test can see that the import clears both.
    q->DocumentPath = "/home/me/page.html";
    q->star = "*";
    const QString source = m_env.scratch("imported.html");
    QVERIFY(TestFiles::write(source, "<html><body><p>imported page</p></body></html>"));
    ScriptedPrompter p;
    expectImport(p, source, "Imported One");
    q->findChild<QAction *>("mnuImportTemplate")->trigger();
    QV_VERIFY_PROMPTS(p);
    // The name "Imported One" is written without its blank, as "TempImportedOne.html".
    QVERIFY(TestFiles::bytes(QDir(Templates::folder()).filePath("TempImportedOne.html"))
                .contains("<p>imported page</p>"));
    // The composer shows the body of the imported file.
    QCOMPARE(TestEngine::body(Composr()->txtComp), QString("<p>imported page</p>"));
    QCOMPARE(q->DocumentPath, QString());
    QCOMPARE(q->star, QString());
    QCOMPARE(Composr()->windowTitle(), title(""));
    // The source window's dialog offers HTML and HTM files. Each pair in the filter is a label and
    // a pattern, separated by '|'.
    QCOMPARE(q->comdlg.Filter, QString("HTML Files (*.html)|*.html|HTM Files (*.htm)|*.htm"));
}

void TestTemplates::importCancelled()
{
    showComposer("<p>before</p>");
    SourceWindow *q = Quorl();
    // No marker is set here, so only the close question is asked, with no unsaved-work question
    // before it.
    q->DocumentPath = "/home/me/page.html";
    ScriptedPrompter p;
    // Answered No: nothing is asked further.
    p.expect(Msg{kClose, "Assistant: Quorl", Icon::Question, Buttons::YesNo, Answer::No});
    q->findChild<QAction *>("mnuImportTemplate")->trigger();
    // Cancelled in the file dialog: the failure message, nothing changed.
    p.expect(Msg{kClose, "Assistant: Quorl", Icon::Question, Buttons::YesNo, Answer::Yes});
    // An empty result is the Cancel reply to the file dialog.
    p.expect(ScriptedPrompter::OpenFile{"", std::nullopt});
    p.expect(Msg{"An error occurred while trying to perform the action", "Assistant: Quorl",
                 Icon::Critical});
    q->findChild<QAction *>("mnuImportTemplate")->trigger();
    QV_VERIFY_PROMPTS(p);
    QCOMPARE(q->DocumentPath, QString("/home/me/page.html"));
    QCOMPARE(TestEngine::body(Composr()->txtComp), QString("<p>before</p>"));
    // Neither attempt wrote a template.
    QCOMPARE(templateFiles(), m_shipped);
}

// The source window showing, its page a file's, typed into since the last
// switch; the hidden composer holds the page as it was at that switch.
static SourceWindow *showSourceWithTyping(const QString &old, const QString &typed)
{
    ComposerWindow *c = Composr();
    c->txtComp->setDocumentHtml(old);
    c->hide();
    SourceWindow *q = Quorl();
    // The typed text is only in the source area. The composer keeps old until the next switch.
    q->area->setText(typed);
    q->DocumentPath = "/home/me/B.html";
    q->star = "*";
    // Builds the caption from the path and the marker. sourceImportRefusedChangesNothing records
    // this caption and checks it afterwards.
    q->titleupdate();
    q->show();
    // Lets the composer finish loading old before the test goes on.
    TestEngine::settle(c->txtComp);
    return q;
}

void TestTemplates::sourceImportShowsThePage()
{
    const QString typed = "<html><body><p>typed in the source</p></body></html>";
    SourceWindow *q = showSourceWithTyping("<p>old page</p>", typed);
    const QString file = m_env.scratch("imported.html");
    // The trailing line break shows that the template and the source area take the file byte for
    // byte.
    const QByteArray imported = "<html><body><p>imported page</p></body></html>\r\n";
    QVERIFY(TestFiles::write(file, imported));
    ScriptedPrompter p;
    expectImport(p, file, "Mine");
    q->findChild<QAction *>("mnuImportTemplate")->trigger();
    QV_VERIFY_PROMPTS(p);
    // The imported page is the one on screen, untitled, in the window that
    // gave the command; the template holds it as the file had it.
    QVERIFY(q->isVisible());
    QCOMPARE(q->area->text(), QString::fromUtf8(imported));
    QCOMPARE(q->DocumentPath, QString());
    QCOMPARE(q->star, QString());
    QCOMPARE(q->windowTitle(), title(""));
    QCOMPARE(TestFiles::bytes(QDir(Templates::folder()).filePath("TempMine.html")), imported);
    // The next switch carries it into the composer.
    ShowVevevodi();
    // The composer loads asynchronously, so the comparison is retried until the body matches.
    QV_TRY_COMPARE(TestEngine::body(Composr()->txtComp), QString("<p>imported page</p>"));
    QCOMPARE(Composr()->windowTitle(), title(""));
}

void TestTemplates::sourceImportRefusedChangesNothing()
{
    const QString typed = "<html><body><p>typed in the source</p></body></html>";
    SourceWindow *q = showSourceWithTyping("<p>old page</p>", typed);
    const QString caption = q->windowTitle();
    ScriptedPrompter p;
    p.expect(kKeepUnsaved);
    // First try: No at the close question stops the import at once.
    p.expect(Msg{kClose, "Assistant: Quorl", Icon::Question, Buttons::YesNo, Answer::No});
    q->findChild<QAction *>("mnuImportTemplate")->trigger();
    // A file that cannot be read: the failure message, the page as it was.
    p.expect(kKeepUnsaved);
    p.expect(Msg{kClose, "Assistant: Quorl", Icon::Question, Buttons::YesNo, Answer::Yes});
    // A path in the scratch folder where no file was written.
    p.expect(ScriptedPrompter::OpenFile{"", m_env.scratch("missing.html")});
    p.expect(Msg{"An error occurred while trying to perform the action", "Assistant: Quorl",
                 Icon::Critical});
    q->findChild<QAction *>("mnuImportTemplate")->trigger();
    QV_VERIFY_PROMPTS(p);
    // After both tries, the text, path, marker, caption and template folder are all as they were.
    QCOMPARE(q->area->text(), typed);
    QCOMPARE(q->DocumentPath, QString("/home/me/B.html"));
    QCOMPARE(q->star, QString("*"));
    QCOMPARE(q->windowTitle(), caption);
    QCOMPARE(templateFiles(), m_shipped);
}

void TestTemplates::sourceCreateWritesTheSourceText()
{
    const QString typed = "<html><body><p>typed in the source</p></body></html>";
    SourceWindow *q = showSourceWithTyping("<p>old page</p>", typed);
    ScriptedPrompter p;
    p.expect(ScriptedPrompter::Input{"Enter the name of the template", "Create Template",
                                     "Mine"});
    p.expect(Msg{"Template Created!", "Template Manager", Icon::Information});
    q->findChild<QAction *>("mnuCreateTemplate")->trigger();
    QV_VERIFY_PROMPTS(p);
    const QByteArray written = TestFiles::bytes(QDir(Templates::folder()).filePath("TempMine.html"));
    // The template is made from what is typed in the source area, not from the composer's older
    // page.
    QVERIFY(written.contains("typed in the source"));
    QVERIFY(!written.contains("old page"));
    // The page keeps its file and its marker.
    QCOMPARE(q->DocumentPath, QString("/home/me/B.html"));
    QCOMPARE(q->star, QString("*"));
}

void TestTemplates::missingFolder()
{
    // With the folder gone, the Templates button can only fail.
    QVERIFY(QDir(Templates::folder()).removeRecursively());
    ScriptedPrompter p;
    p.expect(Msg{"Error 03:\r\nUnable to perform selected action", "Assistant: Quorl",
                 Icon::Critical});
    // The start-up assistant's Templates button, pressed with no folder, shows Error 03.
    WindowDirectory::touch<StartUpAssistant>("StartUp")->btnTemplates->click();
    QV_VERIFY_PROMPTS(p);
    // The assistant is unloaded, and the manager is not shown.
    QVERIFY(!WindowDirectory::isLoaded("StartUp"));
    QVERIFY(!WindowDirectory::touch("templates")->isVisible());
    // Copy the shipped templates back for the other tests.
    QDir().mkpath(Templates::folder());
    // cleanup only makes the folder again, so the shipped files are restored from the data folder
    // named by QV_DATA.
    for (const QString &file : m_shipped)
        QFile::copy(qEnvironmentVariable("QV_DATA") + "/templates/" + file,
                    QDir(Templates::folder()).filePath(file));
}

void TestTemplates::lessons_data()
{
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("title");  // empty: nothing loaded
    // picked is passed to loadLesson, and title is the document title expected afterwards.
    QTest::newRow("first") << "Lesson 1" << "Lesson 1: What HTML is";
    QTest::newRow("typed") << "Lesson 7" << "Lesson 7: Links";
    // The lesson name is matched in any case.
    QTest::newRow("any case") << "LESSON 20" << "Lesson 20: Publishing your page";
    QTest::newRow("sitemap") << "Sitemap!" << "HTML Tutor: Sitemap";
    // A lesson that does not exist and a path out of the folder are both refused, and the viewer
    // keeps Lesson 2.
    QTest::newRow("no lesson") << "Lesson 99" << "";
    QTest::newRow("outside the folder") << "../misc/x" << "";
}

void TestTemplates::lessons()
{
    QFETCH(QString, picked);
    QFETCH(QString, title);
    LessonsViewer *viewer = frmMoreTemp();
    // The combo holds 21 entries.
    QCOMPARE(viewer->cmbLessons->count(), 21);
    // The blank is dropped from the file name: "Lesson 7" becomes "Lesson7.html".
    QCOMPARE(LessonsViewer::lessonFile("Lesson 7"), QString("Lesson7.html"));
    // Lesson 2 is loaded first, so that a refused pick shows the earlier page staying on screen.
    QVERIFY(viewer->loadLesson("Lesson 2"));
    QVERIFY(settle(viewer->theWeb));
    QCOMPARE(viewer->loadLesson(picked), !title.isEmpty());
    QVERIFY(settle(viewer->theWeb));
    // evaluate gives an optional, which is checked for a value before it is read.
    const auto heading = viewer->theWeb->evaluate("document.title");
    QVERIFY(heading);
    QCOMPARE(heading->toString(), title.isEmpty() ? QString("Lesson 2: The structure of a page")
                                                  : title);
}

void TestTemplates::unreachablePageSaysSo()
{
    LessonsViewer *viewer = frmMoreTemp();
    QVERIFY(viewer->loadLesson("Lesson 2"));
    QVERIFY(settle(viewer->theWeb));
    // Nothing listens on port 1: the load fails as it does without a network.
    const QString address = "http://127.0.0.1:1/templates";
    QVERIFY(viewer->theWeb->LoadDocument(address));
    const auto shown = [viewer] {
        const auto text = viewer->theWeb->evaluate("document.body.innerText");
        return text ? text->toString() : QString();
    };
    // Connection failures can be slow to report, so the test waits up to 20000 ms for the error
    // page.
    QTRY_VERIFY_WITH_TIMEOUT(shown().contains("The page could not be loaded"), 20000);
    // The error page names the address that failed, and Lesson 2's text is gone from the view.
    QVERIFY(shown().contains("127.0.0.1:1/templates"));
    QVERIFY(!shown().contains("Lesson 2"));
}

void TestTemplates::composerForwards_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    // Some rows leave the caption empty, so the caption is not compared for them.
    QTest::addColumn<QString>("caption");  // empty: not checked
    QTest::newRow("templates") << "mnuTemplates" << "templates" << "";
    QTest::newRow("more templates") << "mnuMoreTemplates" << "frmMoreTemp"
                                    << LessonsViewer::templatesCaption;
    QTest::newRow("tutor") << "mnuHTMLtutor" << "frmMoreTemp" << "HTML Tutor: by Korrandel";
    // These three items all open the same frmMoreTemp viewer; the caption tells them apart.
    QTest::newRow("author") << "mnuVisitAuthor" << "frmMoreTemp" << "Korrandel Online...";
}

void TestTemplates::composerForwards()
{
    QFETCH(QString, item);
    QFETCH(QString, window);
    QFETCH(QString, caption);
    ComposerWindow *c = Composr();
    QAction *action = c->findChild<QAction *>(item);
    // Waits until the composer has enabled the item. item is printed if the wait fails.
    QTRY_VERIFY2(action->isEnabled(), qPrintable(item));
    // With no message expected, any box the item shows fails the check at the end.
    ScriptedPrompter p;  // no message
    action->trigger();
    // Returns null when the window was never loaded. The null check comes before isVisible.
    QWidget *shown = WindowDirectory::loaded(window);
    QVERIFY(shown && shown->isVisible());
    if (!caption.isEmpty())
        QCOMPARE(shown->windowTitle(), caption);
    QV_VERIFY_PROMPTS(p);
}

void TestTemplates::composerImportUsesItsOwnFileDialog()
{
    showComposer("<p>before</p>");
    ComposerWindow *c = Composr();
    QTRY_VERIFY(c->findChild<QAction *>("mnuImportTemplate")->isEnabled());
    // Cleared, so the check at the end shows the composer's import left the source window's dialog
    // untouched.
    Quorl()->comdlg.Filter.clear();
    ScriptedPrompter p;
    p.expect(Msg{kClose, "Assistant: Quorl", Icon::Question, Buttons::YesNo, Answer::Yes});
    p.expect(ScriptedPrompter::OpenFile{"", std::nullopt});
    p.expect(Msg{"An error occurred while trying to perform the action", "Assistant: Quorl",
                 Icon::Critical});
    c->findChild<QAction *>("mnuImportTemplate")->trigger();
    // Create Template from the composer asks for the name as from the source window.
    p.expect(ScriptedPrompter::Input{"Enter the name of the template", "Create Template",
                                     std::nullopt});
    c->findChild<QAction *>("mnuConvTemplate")->trigger();
    QV_VERIFY_PROMPTS(p);
    // The composer's own dialog was set up with the HTML filter and the html default extension.
    QCOMPARE(c->ComDlg.Filter, QString("HTML Files (*.html)|*.html|HTM Files (*.htm)|*.htm"));
    QCOMPARE(c->ComDlg.DefaultExt, QString("html"));
    QCOMPARE(Quorl()->comdlg.Filter, QString());
    QCOMPARE(TestEngine::body(c->txtComp), QString("<p>before</p>"));
    QCOMPARE(templateFiles(), m_shipped);
}

void TestTemplates::tutorMode()
{
    LessonsViewer *viewer = frmMoreTemp();
    // The same viewer in templates mode hides the lesson combo.
    viewer->showTemplatesPage();
    QVERIFY(!viewer->cmbLessons->isVisibleTo(viewer));
    QCOMPARE(viewer->windowTitle(), LessonsViewer::templatesCaption);
    QVERIFY(Quorl()->findChild<QAction *>("mnuHTMLtutorial")->isEnabled());
    // The tutorial item switches that viewer to the tutor: combo shown, tutor caption, browse
    // mode.
    Quorl()->findChild<QAction *>("mnuHTMLtutorial")->trigger();
    QVERIFY(viewer->isVisible());
    QVERIFY(viewer->cmbLessons->isVisibleTo(viewer));
    QCOMPARE(viewer->windowTitle(), QString("HTML Tutor: by Korrandel"));
    QVERIFY(viewer->theWeb->BrowseMode());

    // Without the lessons the tutor says so and the assistant stays.
    QVERIFY(QDir(ProgramFolder::resolve("HTMLTutor")).removeRecursively());
    ScriptedPrompter p;
    p.expect(Msg{"Unable to process requested action. Folder seems to have been moved or "
                 "removed.",
                 "Assistant: Quorl", Icon::Critical});
    WindowDirectory::touch<StartUpAssistant>("StartUp")->btnHTMLTutor->click();
    QV_VERIFY_PROMPTS(p);
    // Unlike the Templates failure in missingFolder, this failure leaves the assistant loaded.
    QVERIFY(WindowDirectory::isLoaded("StartUp"));
}

QTEST_MAIN(TestTemplates)
#include "tst_templates.moc"
