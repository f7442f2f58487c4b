// Windows of the file viewer hold documents of their own, and a save never
// replaces a file that changed since its window read or wrote it without
// asking first: on the real engine, with real files.

#include "app/windowregistry.h"
#include "composer/composerwindow.h"
#include "composer/fileviewer.h"
#include "dialogs/visualtabledialog.h"
#include "document/insertroute.h"
#include "document/menubuilder.h"
#include "document/previewwindow.h"
#include "document/recentfiles.h"
#include "formdesigner/designerwindow.h"
#include "platform/htmleditview.h"
#include "platform/htmlmarkup.h"
#include "platform/programexit.h"
#include "platform/programfolder.h"
#include "platform/sourcearea.h"
#include "platform/spellchecker.h"
#include "platform/spelldialog.h"
#include "shell/restorewindow.h"
#include "source/sourcewindow.h"
#include "support/files.h"
#include "support/menutree.h"
#include "support/pdftext.h"
#include "support/scriptedprompter.h"
#include "support/testenv.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QWebEngineLoadingInfo>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QUrl>

#include <functional>

using Msg = ScriptedPrompter::Message;
using Icon = Prompter::Icon;
using Buttons = Prompter::Buttons;
using Answer = Prompter::Answer;
using TestEngine::settle;

namespace {

// Runs a script in the view and returns its result as text. When evaluate gives no value, the text
// "<no result>" comes back, so a comparison with "true" or an expected body fails instead of
// matching an empty string. Callers wrap statements as "(statement, true)" so that success reads
// "true".
QString js(HtmlEditView *v, const QString &script)
{
    const auto value = v->evaluate(script);
    return value ? value->toString() : QStringLiteral("<no result>");
}

// Types text at the start of the page's first paragraph, where a click puts
// the caret.
bool typeInto(ComposerWindow *w, const QString &text)
{
    // Collapses the selection to offset 0 of the first paragraph, so the typed text lands before
    // that paragraph's existing words; for example, "typed " before "viewer page" gives "typed
    // viewer page".
    w->txtComp->evaluate("getSelection().collapse(document.querySelector('p'), 0)");
    // As the page takes typed keys: the change marks the window's page modified.
    w->txtComp->runQueued(QStringLiteral("document.execCommand('insertText', false, %1)")
                              .arg(HtmlMarkup::jsString(text)));
    // Returns true only when the queued insert has settled and the window's star has turned to
    // "*". The call does not return before the edit is counted as unsaved work, which the caption
    // and Exit checks depend on.
    return settle(w->txtComp) && TestEngine::waitUntil([w] { return w->document().star == "*"; });
}

// Compared as an exact string, so markup and spacing matter: the main page must read "<p>main
// page</p>" exactly.
QString bodyOf(ComposerWindow *w)
{
    return js(w->txtComp, "document.body.innerHTML");
}

// The text, title, icon and buttons must match the save's question exactly for the scripted
// prompter to accept it; answer is the reply it gives.
Msg changedQuestion(const QString &path, Answer answer)
{
    return {path + " was changed by another program since it was opened. Replace it with "
                   "this page?",
            "Assistant: Quorl", Icon::Question, Buttons::YesNo, answer};
}

// Answered Yes here; the mnuExit row copies its text and title but answers No, so that Exit leaves
// the program running.
const Msg kExitQuestion{"Are you sure you want to exit?", "Confirm Exit: Quorl Vevevodi",
                        Icon::Question, Buttons::YesNo, Answer::Yes};

// ---- every command of a viewer window -------------------------------------------

const QByteArray kViewerPage =
    "<html><head><title>A</title></head><body><p id=\"p\">one <b>viewer</b> page</p>"
    "<table border=\"1\"><tbody><tr><td id=\"cell\">cell</td><td>two</td></tr></tbody>"
    "</table></body></html>\r\n";

// What a command's steps get: the prompter to script, the viewer window, the
// way the command is given (its menu item or a tool bar button), and the folder.
struct Step {
    ScriptedPrompter &p;
    ComposerWindow *w;
    // Triggers the row's action, so one row's steps run unchanged whether a menu item or a tool
    // bar button started the command.
    std::function<void()> give;
    // The scratch folder of the running row, where other.html and saved.html are read and written.
    QString folder;
};
using Run = std::function<void(Step &)>;

// A command's row: what holds on the viewer's page after it ("changed": the
// page is no longer what it was; empty: it need not change; "greyed": the
// item cannot be used there), what to select first, and how it is given and
// confirmed.
struct ViewerCommand {
    // Matched exactly against the action's object name by commandFor.
    const char *item;
    // Any other non-empty value is a script run on the viewer's page, which must give "true".
    QString check;
    // Left empty for greyed rows; it is never called for them, because the greyed check comes
    // first.
    Run run;
    // Rows of the Table menu set this, since their commands act on the cell that holds the caret.
    bool inCell = false;  // the caret in a table cell instead of "viewer" selected
};

// Null when no window of that name is loaded; click and fill turn that into false.
QWidget *loaded(const char *window)
{
    return WindowDirectory::loaded(QLatin1String(window));
}

// Clicks a button of a loaded window; false when there is none.
bool click(const char *window, const char *button)
{
    QWidget *w = loaded(window);
    // findChild searches the whole widget tree of the window by object name.
    auto *b = w ? w->findChild<QAbstractButton *>(QLatin1String(button)) : nullptr;
    if (!b)
        return false;
    // click() emits clicked synchronously, so the dialog has acted by the time this returns.
    b->click();
    return true;
}

// Writes a text field of a loaded window; false when there is none.
bool fill(const char *window, const char *field, const QString &text)
{
    // A line edit of that name is tried first, then a plain text edit; a window with neither gives
    // false.
    QWidget *w = loaded(window);
    if (auto *line = w ? w->findChild<QLineEdit *>(QLatin1String(field)) : nullptr)
        line->setText(text);
    else if (auto *plain = w ? w->findChild<QPlainTextEdit *>(QLatin1String(field)) : nullptr)
        plain->setPlainText(text);
    else
        return false;
    return true;
}

// The command given, then its dialog confirmed with its defaults.
Run confirmed(const char *window, const char *button = "OKButton")
{
    // QVERIFY2 inside this void lambda returns only from the lambda. A failure is recorded, and
    // everyCommandKeepsToItsWindow checks currentTestFailed after run to stop there.
    return [window, button](Step &s) {
        s.give();
        QVERIFY2(click(window, button), window);
    };
}

// The same, after the fields its defaults leave empty and it needs are filled.
Run filled(const char *window, const char *button, QList<std::pair<const char *, QString>> fields)
{
    // The field list is copied into the closure, so the row outlives the initializer list that
    // built it.
    return [window, button, fields](Step &s) {
        s.give();
        // Each field is filled before the confirming click, so the dialog reads them when it is
        // confirmed; a missing field fails under its own name.
        for (const auto &[field, text] : fields)
            QVERIFY2(fill(window, field, text), field);
        QVERIFY2(click(window, button), window);
    };
}

// For commands that bring no prompt, or whose window is left open.
Run given()
{
    return [](Step &s) { s.give(); };
}

// The command given after the prompts it brings are scripted.
Run asking(QList<ScriptedPrompter::Step> steps)
{
    // Expectations are registered before the trigger, in list order, because the prompts come up
    // while the command runs.
    return [steps](Step &s) {
        for (const auto &step : steps)
            s.p.expect(step);
        s.give();
    };
}

// Hides, and does not close, the window the command opened. When no window of that name is loaded,
// nothing is checked.
Run thenClosing(const char *window)
{
    return [window](Step &s) {
        s.give();
        if (QWidget *w = loaded(window))
            w->hide();
    };
}

// Yes lets New, the template choice and Import go on and replace the viewer's page.
const Msg kCloseQuestion{"Are you sure you want to close existing document?",
                         "Assistant: Quorl", Icon::Question, Buttons::YesNo, Answer::Yes};

// The preview replaces the window it came from on screen: the viewer must be hidden while the
// preview shows.
Run preview()
{
    return [](Step &s) {
        s.give();
        PreviewWindow *preview = TheBrowser();
        // QTRY_VERIFY polls until the preview is visible or the timeout ends.
        QTRY_VERIFY(preview->isVisible());
        QVERIFY(!s.w->isVisible());
        preview->close();
        // Back to the window it was opened from.
        QVERIFY(s.w->isVisible());
    };
}

// Built once on first use. The pointers that commandFor returns into it stay valid for the whole
// run.
const QList<ViewerCommand> &viewerCommands()
{
    // The form-field dialogs used with this need a name before they insert anything; "f1" is
    // enough.
    const auto formField = [](const char *window, const char *button) {
        return filled(window, button, {{"txtName", "f1"}});
    };
    // Grouped as the menus are, File to Help; the data function adds one test row for each entry,
    // once for each view.
    static const QList<ViewerCommand> table = {
        // File
        {"mnuNew", "!document.body.textContent.includes('viewer')", asking({kCloseQuestion})},
        {"mnuOpen", "document.body.textContent.includes('other page')", [](Step &s) {
             // other.html is written by everyCommandKeepsToItsWindow before any row runs.
             s.p.expect(ScriptedPrompter::OpenFile{"", s.folder + "/other.html"});
             s.give();
         }},
        {"mnuSave", "", given()},
        {"mnuSaveAs", "", [](Step &s) {
             s.p.expect(ScriptedPrompter::SaveFile{"", s.folder + "/saved.html"});
             s.give();
             // The saved file must hold the viewer's page, not the main document's page.
             QVERIFY(TestFiles::bytes(s.folder + "/saved.html").contains("viewer"));
         }},
        // The main document's Open made it the composer's newest key, the last item.
        {"recent_4", "document.body.textContent.includes('main page')", given()},
        {"mnuViewEditor", "greyed", {}},
        {"mnuPrev", "", preview()},
        {"mnuPrevIE", "", given()},
        {"mnuPageSetup", "", asking({ScriptedPrompter::Printer{false}})},
        {"mnuPrint", "", asking({ScriptedPrompter::Printer{false}})},
        // What Exit asks about the main window's work is exitAsksForEveryWindow's
        // matter; here the program stays, and the main document with it.
        {"mnuExit", "", [](Step &s) {
             // Clears the main window's star for the Exit, so its unsaved-work question is not
             // asked. It is put back afterwards, so verifyMainUntouched still finds "*".
             SourceWindow *main = Quorl();
             const QString star = std::exchange(main->star, QString());
             // No is the answer that keeps the program running, and m_exits at 0.
             s.p.expect(Msg{kExitQuestion.text, kExitQuestion.title, Icon::Question,
                            Buttons::YesNo, Answer::No});
             s.give();
             main->star = star;
         }},
        // Edit
        {"mnuFind", "", [](Step &s) {
             s.give();
             // The find dialog is looked up under the viewer's own editor, so a dialog opened for
             // the main window would not pass.
             auto *find = s.w->txtComp->findChild<QWidget *>("HtmlFindDialog");
             QVERIFY(find && find->isVisible());
             find->close();
         }},
        {"mnuCopy", "", given()},
        {"mnuCut", "!document.body.textContent.includes('viewer')", given()},
        {"mnuPaste", "", given()},
        {"mnuDelete", "!document.body.textContent.includes('viewer')", given()},
        {"mnuUndo", "", given()},
        {"mnuRedo", "", given()},
        {"mnuBringFront", "", given()},
        {"mnuBringForward", "", given()},
        {"mnuBringAbovetext", "", given()},
        {"mnuSendBack", "", given()},
        {"mnuSendBackward", "", given()},
        {"mnuBelowtext", "", given()},
        {"mnuSelectAll", "", given()},
        // View
        {"mnuVevevodi", "", given()},
        {"mnuEditor", "greyed", {}},
        {"mnuPreview", "", preview()},
        {"mnuTintor", "", asking({Msg{{}, {}, Icon::Critical}})},
        {"mnuMetaGen", "document.head.innerHTML.includes('<meta')", confirmed("MetaGen")},
        // Insert
        {"mnuLink", "!!document.querySelector('a[href]')", [](Step &s) {
             // The link dialog's address field is left empty by its defaults, so it is filled
             // before Insert.
             s.give();
             QVERIFY(fill("hyperlinks", "txtLink", "http://example.com/"));
             QVERIFY(click("hyperlinks", "btnInsert"));
         }},
        {"mnuRemLink", "", given()},
        {"mnuHTML", "!!document.querySelector('i')", [](Step &s) {
             // The tags typed here put an i element into the page, which the row's check looks
             // for.
             s.give();
             QVERIFY(fill("insHTML", "theTags", "<i>ins</i>"));
             QVERIFY(click("insHTML", "OKButton"));
         }},
        {"mnuInsRectBox", "changed", confirmed("BMBoxProps", "btnGenHTML")},
        {"mnuPageTitle", "document.title == 'Own title'",
         asking({ScriptedPrompter::Input{"Enter the page title", "Quorl Vevevodi",
                                         QString("Own title")}})},
        {"mnuRule", "!!document.querySelector('hr')", confirmed("rule")},
        {"mnuImage", "", asking({ScriptedPrompter::Dialog{"HtmlImageDialog", {}, false}})},
        {"mnuHeading", "!!document.querySelector('h1, h2, h3, h4, h5, h6')",
         confirmed("heading")},
        {"mnuBullets", "!!document.querySelector('ul')", given()},
        {"mnuNumbering", "!!document.querySelector('ol')", given()},
        {"mnuOmbrel", "!!document.querySelector('form')", [](Step &s) {
             s.give();
             // The designer's GenerateHTMLCode opens the prewizard. Its form name and action are
             // filled before OK, and the designer is hidden afterwards.
             auto *designer = qobject_cast<DesignerWindow *>(loaded("ombrel"));
             QVERIFY(designer);
             designer->GenerateHTMLCode();
             QVERIFY(fill("prewizard", "txtFormName", "f"));
             QVERIFY(fill("prewizard", "txtFormAction", "go.php"));
             QVERIFY(click("prewizard", "OKButton"));
             designer->hide();
         }},
        {"mnuInsForm", "!!document.querySelector('form')", formField("formForm", "OKButton")},
        {"mnuTextBox", "!!document.querySelector('input')", formField("formTextbox", "btnInsert")},
        {"mnuPassword", "!!document.querySelector('input')",
         formField("formTextbox", "btnInsert")},
        {"mnuTextArea", "!!document.querySelector('textarea')",
         formField("formTextArea", "btnInsert")},
        {"mnuRadio", "!!document.querySelector('input')", formField("formRadChk", "btnInsert")},
        {"mnuCheckBox", "!!document.querySelector('input')",
         formField("formRadChk", "btnInsert")},
        {"mnuButton", "!!document.querySelector('input')", formField("formButton", "btnInsert")},
        {"mnuSubmit", "!!document.querySelector('input')", formField("formButton", "btnInsert")},
        {"mnuReset", "!!document.querySelector('input')", formField("formButton", "btnInsert")},
        {"mnuList", "!!document.querySelector('select')", formField("formList", "btnInsert")},
        {"mnuInsFile", "!!document.querySelector('input')", formField("formFile", "btnInsert")},
        {"mnuFieldSet", "!!document.querySelector('fieldset')",
         confirmed("formFieldset")},
        {"mnuHidden", "!!document.querySelector('input')", formField("formHidden", "OKButton")},
        // Format
        {"mnuBold", "changed", given()},
        {"mnuItalics", "changed", given()},
        {"mnuUnderline", "changed", given()},
        {"mnuFont", "", asking({ScriptedPrompter::Dialog{"HtmlFontDialog", {}, false}})},
        {"mnuIndent", "changed", given()},
        {"mnuOutdent", "", given()},
        {"mnuAlignLeft", "", given()},
        {"mnuAlignCentre", "changed", given()},
        {"mnuAlignRight", "changed", given()},
        {"mnuHighlight", "document.body.innerHTML.includes('background-color')",
         asking({ScriptedPrompter::Color{QColor(Qt::red)}})},
        {"mnuPageProps", "document.body.getAttribute('bgcolor') == 'red'",
         filled("pageProps", "OKButton", {{"txtBGColour", "red"}})},
        {"mnuRemFormat", "!document.querySelector('#p b')", given()},
        // Table
        {"mnuVisTbl", "document.querySelectorAll('table').length == 2", [](Step &s) {
             s.give();
             // Emits num11's cellClicked(0) directly, without a mouse click; the row's check then
             // wants two tables in the page.
             auto *d = qobject_cast<VisualTableDialog *>(loaded("visTbl"));
             QVERIFY(d);
             Q_EMIT d->num11->cellClicked(0);
         }},
        {"mnuInsTable", "document.querySelectorAll('table').length == 2", confirmed("table")},
        {"mnuInsRow", "document.querySelectorAll('tr').length == 2", given(), true},
        {"mnuInsCol", "document.querySelectorAll('td').length == 3", given(), true},
        {"mnuInsCell", "document.querySelectorAll('td').length == 3", given(), true},
        {"mnuDelRow", "!document.getElementById('cell')", given(), true},
        {"mnuDelCol", "!document.getElementById('cell')", given(), true},
        {"mnuDelCel", "!document.getElementById('cell')", given(), true},
        {"mnuMerge", "", given(), true},
        {"mnuSplit", "", given(), true},
        // Options
        {"mnuSnap", "", given()},
        {"mnuRestore", "", thenClosing("restore")},
        {"mnuSpellCheck", "", asking({ScriptedPrompter::Dialog{"SpellDialog", {}, false},
                                      Msg{"Spell Checking Complete !", "Assistant: Quorl",
                                          Icon::Information}})},
        {"mnuShowDetails", "", given()},
        {"mnuRightClick", "document.head.innerHTML.includes('<script')",
         asking({Msg{{}, "Quorl"}})},
        {"mnuDisableIEToolbar", "!!document.head.querySelector('meta')",
         asking({Msg{{}, "Quorl"}})},
        {"mnuPrevTextSel", "document.head.innerHTML.includes('<script')",
         asking({Msg{{}, "Quorl"}})},
        {"mnuEnableStartUp", "", given()},
        {"mnuShowStartUp", "greyed", {}},
        {"mnuCrashRecover", "", thenClosing("crashRecover")},
        // Style
        {"mnuText", "changed", confirmed("styleText")},
        {"mnuMarquee", "!!document.querySelector('marquee')",
         filled("marquee", "OKButton", {{"txtMarquee", "moving"}})},
        {"mnuListLinks", "changed", filled("ListURLs", "btnInsert", {{"txtName", "links"}})},
        {"mnuInsLayer", "", thenClosing("loading")},
        {"mnuFlash", "", asking({ScriptedPrompter::OpenFile{"", std::nullopt}})},
        {"mnuStripHTML", "", thenClosing("frmHelp")},
        // Tools
        {"mnuTemplates", "!document.body.textContent.includes('viewer')", [](Step &s) {
             // The manager must show at least one template; the first is chosen, and the close
             // question is scripted before OK because OK asks it.
             s.give();
             auto *manager = loaded("templates");
             QVERIFY(manager && manager->isVisible());
             auto *list = manager->findChild<QListWidget *>("listTemplates");
             QVERIFY(list && list->count() > 0);
             list->setCurrentRow(0);
             s.p.expect(kCloseQuestion);
             QVERIFY(click("templates", "OKButton"));
             // A page made from a template has no path, so a later save cannot write over A.html.
             QCOMPARE(s.w->document().path, QString());
         }},
        {"mnuConvTemplate", "", [](Step &s) {
             // Both prompts are registered before the trigger: first the name "ViewerMade", then
             // the confirmation.
             s.p.expect(ScriptedPrompter::Input{"Enter the name of the template",
                                                "Create Template", QString("ViewerMade")});
             s.p.expect(Msg{"Template Created!", "Template Manager", Icon::Information});
             s.give();
             // The template file is resolved in the program folder under the name made from the
             // input, and must hold the viewer's page, not the main document's.
             const QByteArray made = TestFiles::bytes(
                 ProgramFolder::resolve("templates/TempViewerMade.html"));
             QVERIFY2(made.contains("viewer") && !made.contains("main page"), made);
         }},
        {"mnuImportTemplate", "document.body.textContent.includes('other page')",
         [](Step &s) {
             // The prompts come in this order: the close question, the file choice, the template
             // name, then the confirmation.
             s.p.expect(kCloseQuestion);
             s.p.expect(ScriptedPrompter::OpenFile{"", s.folder + "/other.html"});
             s.p.expect(ScriptedPrompter::Input{"Enter the name of the template",
                                                "Import Template", QString("Imported")});
             s.p.expect(Msg{"Template Imported!", "Template Manager", Icon::Information});
             s.give();
         }},
        {"mnuMoreTemplates", "", thenClosing("frmMoreTemp")},
        {"mnuLayoutManager", "changed", [](Step &s) {
             // The Yes/No/Cancel question comes only when btnUseLayout is clicked, so it is
             // expected after the command is given.
             s.give();
             s.p.expect(Msg{{}, {}, Icon::Question, Buttons::YesNoCancel, Answer::Yes});
             QVERIFY(click("LManager", "btnUseLayout"));
         }},
        {"mnuStyleSheet", "document.head.innerHTML.includes('<style')", [](Step &s) {
             s.give();
             QVERIFY(click("styleSheet", "btnNext"));
             QWidget *wizard = loaded("styleSheetWiz");
             QVERIFY(wizard && fill("styleSheetWiz", "txtCode", "p { color: red }"));
             // radInt is set to checked before OK; the row then wants a style element in the
             // page's head.
             wizard->findChild<QRadioButton *>("radInt")->setChecked(true);
             // The paste question is answered Yes, so the code goes into the viewer's document.
             s.p.expect(Msg{"Paste code in current document?", {}, Icon::Question,
                            Buttons::YesNo, Answer::Yes});
             QVERIFY(click("styleSheetWiz", "OKButton"));
         }},
        {"mnuNavigator", "changed", [](Step &s) {
             s.give();
             // NavMaker leads on to NavListURLs, whose Insert puts the links into the page.
             QVERIFY(click("NavMaker", "btnProceed"));
             QVERIFY(click("NavListURLs", "btnInsert"));
         }},
        {"mnuFTPClient", "", asking({Msg{{}, {}, Icon::Critical}})},
        {"mnuFileViewer", "", given()},
        {"mnuJavaScriptCons", "!!document.querySelector('u')", [](Step &s) {
             s.give();
             // The console loaded by the command gets its code set directly; btnok then puts the u
             // element into the page.
             ConsoleCode *console = ConsoleCode::loaded();
             QVERIFY(console);
             console->setCode("<u>js</u>");
             QVERIFY(click("JSConsole", "btnok"));
         }},
        {"mnuPlugIn", "", thenClosing("toolplugin")},
        // Help
        {"mnuHTMLtutor", "", given()},
        {"mnuTips", "", given()},
        {"mnuVisitAuthor", "", given()},
        {"mnuAbout", "", given()},
    };
    // A reference to the static table, so callers do not copy it.
    return table;
}

// The tool bar buttons and the menu item each gives.
const QList<std::pair<const char *, const char *>> kToolbarButtons = {
    {"New", "mnuNew"}, {"Open", "mnuOpen"}, {"Save", "mnuSave"}, {"Forward", "mnuPrev"},
    {"Print", "mnuPrint"}, {"Copy", "mnuCopy"}, {"Cut", "mnuCut"}, {"Paste", "mnuPaste"},
    {"Delete", "mnuDelete"}, {"Undo", "mnuUndo"}, {"Redo", "mnuRedo"}, {"Bold", "mnuBold"},
    {"Italic", "mnuItalics"}, {"Underline", "mnuUnderline"}, {"Align Left", "mnuAlignLeft"},
    {"Center", "mnuAlignCentre"}, {"Align Right", "mnuAlignRight"}, {"Find", "mnuFind"},
    {"Properties", "mnuPageProps"}, {"showCode", "mnuEditor"},
    {"btnTintor", "mnuTintor"}, {"btnSpell", "mnuSpellCheck"},
    {"remFormatting", "mnuRemFormat"}, {"btnHighlight", "mnuHighlight"},
    {"btnBullets", "mnuBullets"}, {"btnNumbering", "mnuNumbering"},
    {"btnOutdent", "mnuIndent"}, {"btnIndent", "mnuOutdent"}, {"btnRule", "mnuRule"},
    {"btnImage", "mnuImage"}, {"btnFont", "mnuFont"}, {"btnLinks", "mnuLink"},
    // These pop their menu up; dismissed, they give nothing.
    {"btnTools", ""}, {"btnForm", ""}, {"btnTable", ""},
};

// A linear search by exact name. It gives nullptr for names not in the table, including the empty
// item of a pop-up button.
const ViewerCommand *commandFor(const QString &item)
{
    for (const ViewerCommand &command : viewerCommands()) {
        if (item == QLatin1String(command.item))
            return &command;
    }
    return nullptr;
}

// Looks in Toolbar1 first, then frmformatbar, and returns the first action whose object name
// matches; it returns nullptr when neither has one.
QAction *toolbarButton(ComposerWindow *w, const QString &name)
{
    for (const char *bar : {"Toolbar1", "frmformatbar"}) {
        const auto actions = w->findChild<QToolBar *>(bar)->actions();
        for (QAction *a : actions) {
            if (a->objectName() == name)
                return a;
        }
    }
    return nullptr;
}

} // namespace

// Each test opens one or more file viewer windows beside the main document that init opens, then
// checks that commands, saves and prompts touch only the window they belong to.
class TestViewerWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before any test: it registers the windows and replaces the program's exit, the
    // outside browser and the spelling dictionary.
    void initTestCase();
    // Runs before each data row, so each row starts with a freshly written main.html opened in the
    // composer.
    void init();
    // Runs after each data row and removes the viewer windows that the row made.
    void cleanup();
    void commandsWorkOnTheWindowsOwnPage_data();
    void commandsWorkOnTheWindowsOwnPage();
    void captionNamesTheWindowsFile();
    void openSaysWhatBecomesOfThePage_data();
    void openSaysWhatBecomesOfThePage();
    void recentShowsTheProgramsList();
    void previewShowsWhatThePageEmbeds_data();
    void previewShowsWhatThePageEmbeds();
    void previewWhileShownPutsThePageOnce();
    void exitAsksForEveryWindow_data();
    void exitAsksForEveryWindow();
    void composerSaveChecksTheFile_data();
    void composerSaveChecksTheFile();
    void dialogDeliversWhereItWasOpenedLast_data();
    void dialogDeliversWhereItWasOpenedLast();
    void dialogOfAGoneWindowChangesNothing();
    void tableHoldsEveryCommand();
    void everyCommandKeepsToItsWindow_data();
    void everyCommandKeepsToItsWindow();

private:
    // Writes the file into the row's folder and opens it through the file viewer. It returns null
    // when the write, the open or the settle fails, so callers check the result with QVERIFY.
    ComposerWindow *openViewer(const QString &name, const QByteArray &content);
    // The main document as the test set it up: text, path, marker, caption.
    void verifyMainUntouched();

    // Clears settings and gives each row its own scratch folder.
    TestEnv m_env;
    ComposerWindow *c = nullptr;
    SourceWindow *q = nullptr;
    // Named after the test function and data tag, so rows do not share files.
    QString m_folder;
    QString m_mainPath;
    // The source text as init left it; everyCommandKeepsToItsWindow takes it again after switching
    // to the source view.
    QString m_mainText;
    QString m_mainCaption;
    // The star that verifyMainUntouched expects: empty after init, "*" in
    // everyCommandKeepsToItsWindow.
    QString m_mainStar;
    // Counts calls to the exit handler; Exit never ends the test program.
    int m_exits = 0;
};

void TestViewerWindows::initTestCase()
{
    registerWindows();
    // Exit only counts here, so a test can tell that the program would have ended while every
    // window stays open.
    ProgramExit::setHandlerForTests([this] { ++m_exits; });
    // The launcher opens nothing and reports success, so commands that start the outside browser
    // do nothing visible.
    ComposerWindow::browserLauncher() = [](const QUrl &) { return true; };
    // A small fixture dictionary, against which "wrnog" is a word to correct.
    SpellChecker::setDictionaryForTests(TestEnv::fixture("spell/small"));
}

void TestViewerWindows::init()
{
    // Clearing settings first keeps recent files and options from an earlier row out of this one.
    m_env.clearSettings();
    m_exits = 0;
    q = Quorl();
    c = Composr();
    // For example, "commandsWorkOnTheWindowsOwnPage-print"; the folder is removed, then made
    // again, so it starts empty.
    m_folder = m_env.scratch(QTest::currentTestFunction() + QString("-")
                             + QTest::currentDataTag());
    QDir(m_folder).removeRecursively();
    QVERIFY(QDir().mkpath(m_folder));
    m_mainPath = m_folder + "/main.html";
    // Written with CRLF, as the viewer pages are.
    QVERIFY(TestFiles::write(m_mainPath, "<html><head></head><body><p>main page</p></body>"
                                         "</html>\r\n"));
    // The main document, opened in the composer.
    q->star.clear();
    ScriptedPrompter p;
    p.expect(ScriptedPrompter::OpenFile{"", m_mainPath});
    // Open takes its file from the scripted prompt, which returns m_mainPath.
    c->Open();
    QV_VERIFY_PROMPTS(p);
    c->show();
    QVERIFY(QTest::qWaitForWindowExposed(c));
    // Waits for the page to load before its text is copied to the source window.
    QVERIFY(settle(c->txtComp));
    // Copies the composer's page into the source window. The star is cleared again after the copy,
    // so the baseline records an unmodified document.
    QVERIFY(c->CopyVevevodiToSource({}));
    q->star.clear();
    c->titleupdate();
    m_mainText = q->area->text();
    m_mainCaption = c->windowTitle();
    m_mainStar.clear();
    // "()" in the caption marks an unmodified document; the tests expect "(*)" after edits.
    QCOMPARE(m_mainCaption, SourceWindow::captionPrefix + "() " + m_mainPath);
}

void TestViewerWindows::cleanup()
{
    // QPointer entries become null for windows that a test has already deleted, as
    // dialogOfAGoneWindowChangesNothing does, and qDeleteAll then deletes null, which does
    // nothing.
    QList<QPointer<ComposerWindow>> others;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<ComposerWindow *>(widget);
        // The main composer is kept, since init reuses it for the next row.
        if (window && !window->isMainComposer())
            others << window;
    }
    qDeleteAll(others);
    TestEnv::unloadWindows();
}

ComposerWindow *TestViewerWindows::openViewer(const QString &name, const QByteArray &content)
{
    if (!TestFiles::write(m_folder + "/" + name, content))
        return nullptr;
    // The file viewer is found or loaded by name, and given the row's folder so that openFile
    // resolves the bare file name there.
    auto *viewer = qobject_cast<FileViewer *>(WindowDirectory::touch("FileViewer"));
    viewer->setPath(m_folder);
    ComposerWindow *window = viewer->openFile(name);
    if (!window || !settle(window->txtComp))
        return nullptr;
    return window;
}

// Compares against the snapshot taken in init, or the one updated in everyCommandKeepsToItsWindow:
// the source text, path, star, caption and composer body.
void TestViewerWindows::verifyMainUntouched()
{
    QCOMPARE(q->area->text(), m_mainText);
    QCOMPARE(q->DocumentPath, m_mainPath);
    QCOMPARE(q->star, m_mainStar);
    QCOMPARE(c->windowTitle(), m_mainCaption);
    QCOMPARE(bodyOf(c), QString("<p>main page</p>"));
}

void TestViewerWindows::commandsWorkOnTheWindowsOwnPage_data()
{
    // The command, and what the viewer window's body shows after it.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("body");
    // The expected viewer body after each command. "wrnog" stays unless the spell check changes
    // it: ChangeAll in the spell row gives "one wrong page".
    QTest::newRow("preview") << "preview" << "<p>one wrnog page</p>";
    QTest::newRow("print") << "print" << "<p>one wrnog page</p>";
    QTest::newRow("open") << "open" << "<p>other page</p>";
    QTest::newRow("new") << "new" << "";
    QTest::newRow("restore point") << "restore" << "<p>earlier</p>";
    QTest::newRow("page title") << "title" << "<p>one wrnog page</p>";
    QTest::newRow("spell check") << "spell" << "<p>one wrong page</p>";
}

void TestViewerWindows::commandsWorkOnTheWindowsOwnPage()
{
    QFETCH(QString, command);
    QFETCH(QString, body);
    ComposerWindow *w = openViewer("A.html", "<html><head><title>A</title></head><body>"
                                             "<p>one wrnog page</p></body></html>\r\n");
    QVERIFY(w);
    const QString own = m_folder + "/A.html";
    const QString other = m_folder + "/other.html";
    QVERIFY(TestFiles::write(other, "<html><head></head><body><p>other page</p></body></html>"));
    // The print row sends its output to this PDF, whose text is then searched.
    const QString pdf = m_folder + "/out.pdf";
    ScriptedPrompter p;
    if (command == "preview") {
        Menus::find(w, "mnuPrev")->trigger();
        PreviewWindow *preview = TheBrowser();
        QTRY_VERIFY(preview->isVisible());
        QVERIFY(settle(preview->previewer));
        QCOMPARE(js(preview->previewer, "document.body.innerHTML"), body);
        preview->close();
    } else if (command == "print") {
        // The printer callback turns the print into a PDF file instead of a real printer job.
        p.expect(ScriptedPrompter::Printer{true, [&](QPrinter *printer) {
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
        }});
        Menus::find(w, "mnuPrint")->trigger();
        // The text comes out of the PDF without its spaces.
        const QString printed = pdfText(pdf).remove(u' ');
        // Spaces are removed, so "<p>one wrnog page</p>" is searched as "<p>onewrnogpage</p>".
        QVERIFY(printed.contains("<p>onewrnogpage</p>"));
        QVERIFY(!printed.contains("main"));
    } else if (command == "open") {
        p.expect(ScriptedPrompter::OpenFile{"", other});
        Menus::find(w, "mnuOpen")->trigger();
    } else if (command == "new") {
        p.expect(Msg{"Are you sure you want to close existing document?", "Assistant: Quorl",
                     Icon::Question, Buttons::YesNo, Answer::Yes});
        Menus::find(w, "mnuNew")->trigger();
    } else if (command == "restore") {
        Menus::find(w, "mnuRestore")->trigger();
        // The restore window must show the viewer's page. Its text is replaced, and the
        // confirmation is answered Yes, so the viewer's body becomes "<p>earlier</p>".
        auto *restore = WindowDirectory::touch<RestoreWindow>("restore");
        QVERIFY(restore->txtRestore->text().contains("one wrnog page"));
        restore->txtRestore->setText("<html><head></head><body><p>earlier</p></body></html>");
        p.expect(Msg{{}, "Assistant: Quorl", Icon::Question, Buttons::YesNo, Answer::Yes});
        restore->ok();
    } else if (command == "title") {
        p.expect(ScriptedPrompter::Input{"Enter the page title", "Quorl Vevevodi",
                                         QString("Own title")});
        Menus::find(w, "mnuPageTitle")->trigger();
        QVERIFY(settle(w->txtComp));
        QCOMPARE(js(w->txtComp, "document.title"), QString("Own title"));
    } else if (command == "spell") {
        p.expect(ScriptedPrompter::Dialog{"SpellDialog", [](QDialog *d) {
            static_cast<SpellDialog *>(d)->choose(SpellDialog::Action::ChangeAll);
        }});
        p.expect(Msg{"Spell Checking Complete !", "Assistant: Quorl", Icon::Information});
        Menus::find(w, "mnuSpellCheck")->trigger();
    }
    // Fails when a scripted prompt was not shown, or when another prompt came.
    QV_VERIFY_PROMPTS(p);
    QVERIFY(settle(w->txtComp));
    QCOMPARE(bodyOf(w), body);
    verifyMainUntouched();
    // The main window's Save writes its own page to its own file.
    Menus::find(c, "mnuSave")->trigger();
    QVERIFY(TestFiles::bytes(m_mainPath).contains("<p>main page</p>"));
    for (const QString &file : {own, other})
        QVERIFY(!TestFiles::bytes(file).contains("main page"));
    if (command == "open") {
        // After Open, the viewer's caption names other.html, and its Save writes there and not to
        // A.html.
        QCOMPARE(w->windowTitle(), SourceWindow::captionPrefix + "() " + other);
        // The viewer's Save writes the opened page to the opened file.
        Menus::find(w, "mnuSave")->trigger();
        QVERIFY(TestFiles::bytes(other).contains("<p>other page</p>"));
        QVERIFY(TestFiles::bytes(own).contains("one wrnog page"));
    }
}

void TestViewerWindows::previewShowsWhatThePageEmbeds_data()
{
    QTest::addColumn<bool>("fromSource");
    QTest::newRow("viewer window") << false;
    QTest::newRow("source window") << true;
}

void TestViewerWindows::previewShowsWhatThePageEmbeds()
{
    // The preview finds the images beside the page's file, as the composer does.
    QFETCH(bool, fromSource);
    // A 7-by-5 image, so that naturalWidth 7 can show it was really decoded from dot.png.
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(m_folder + "/dot.png"));
    const QByteArray page = "<html><body><img src=\"dot.png\"></body></html>";
    // In the source-window case, the page text goes into the main source window, whose document
    // lives in the same folder as dot.png.
    if (fromSource) {
        q->area->setText(QString::fromUtf8(page));
        q->show();
        Menus::find(q, "mnuPreview")->trigger();
    } else {
        ComposerWindow *w = openViewer("A.html", page);
        QVERIFY(w);
        Menus::find(w, "mnuPrev")->trigger();
    }
    PreviewWindow *preview = TheBrowser();
    QTRY_VERIFY(preview->isVisible());
    QVERIFY(settle(preview->previewer));
    // Optional chaining gives "undefined" when the page has no image; the compare is retried until
    // the width reads 7.
    QV_TRY_COMPARE(js(preview->previewer, "String(document.images[0]?.naturalWidth)"),
                   QString("7"));
    preview->close();
}

void TestViewerWindows::previewWhileShownPutsThePageOnce()
{
    // Another window's preview while the preview shows: its page goes in once,
    // for each put runs the page's scripts (each alert would show twice).
    ComposerWindow *a = openViewer("A.html", "<html><body><p>a</p></body></html>");
    QVERIFY(a);
    Menus::find(a, "mnuPrev")->trigger();
    PreviewWindow *preview = TheBrowser();
    QTRY_VERIFY(preview->isVisible());
    QVERIFY(settle(preview->previewer));
    ComposerWindow *b = openViewer("B.html", "<html><body><p>b</p></body></html>");
    QVERIFY(b);
    // Counts only LoadStarted events, from b's preview on; a second put of the page would add one.
    int starts = 0;
    connect(preview->previewer, &HtmlEditView::loadingChanged, this,
            [&starts](const QWebEngineLoadingInfo &info) {
                starts += info.status() == QWebEngineLoadingInfo::LoadStartedStatus;
            });
    Menus::find(b, "mnuPrev")->trigger();
    QV_TRY_COMPARE(js(preview->previewer, "document.body.textContent"), QString("b"));
    QVERIFY(settle(preview->previewer));
    // Gives a second load time to start before the count is checked against 1.
    QTest::qWait(200);
    QCOMPARE(starts, 1);
    preview->close();
}

void TestViewerWindows::openSaysWhatBecomesOfThePage_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("note");  // after the path
    // Each row's note follows the page's path in the warning; the first row names an encoding
    // label that browsers pass over.
    QTest::newRow("a label browsers do not know")
        << QByteArray("<meta charset=\"x-no-such\"><p>caf\xc3\xa9</p>")
        << " declares the encoding \"x-no-such\", which browsers do not know and pass over: "
           "it is read as UTF-8.";
    // The byte \xe9 is not valid UTF-8, so the composer shows U+FFFD in its place.
    QTest::newRow("a byte that is not valid in the page's encoding")
        << QByteArray("<meta charset=\"utf-8\"><p>caf\xe9</p>")
        << QString::fromUtf8(" holds bytes that are not valid in its encoding (UTF-8). The "
                             "composer shows each of them as \ufffd and cannot keep it: a save "
                             "from the composer writes that character in its place. The source "
                             "window keeps them.");
}

void TestViewerWindows::openSaysWhatBecomesOfThePage()
{
    // A page opened from the file viewer is told about as one opened by Open.
    QFETCH(QByteArray, content);
    QFETCH(QString, note);
    ScriptedPrompter p;
    // The expected warning names the viewer's file and uses an exclamation icon, and it comes
    // while openViewer runs.
    p.expect(ScriptedPrompter::Message{m_folder + "/page.html" + note, "Assistant: Quorl",
                                       Prompter::Icon::Exclamation});
    QVERIFY(openViewer("page.html", content));
    QV_VERIFY_PROMPTS(p);
    verifyMainUntouched();
}

void TestViewerWindows::captionNamesTheWindowsFile()
{
    ComposerWindow *w = openViewer("A.html", "<html><body><p>viewer page</p></body></html>");
    QVERIFY(w);
    const QString own = m_folder + "/A.html";
    QCOMPARE(w->windowTitle(), SourceWindow::captionPrefix + "() " + own);
    // Typing into the viewer puts "(*)" into its caption but leaves the main caption and document
    // as they were.
    QVERIFY(typeInto(w, "typed "));
    QCOMPARE(w->windowTitle(), SourceWindow::captionPrefix + "(*) " + own);
    verifyMainUntouched();
    Menus::find(w, "mnuSave")->trigger();
    // The save clears the marker and writes the typed text to A.html.
    QCOMPARE(w->windowTitle(), SourceWindow::captionPrefix + "() " + own);
    QVERIFY(TestFiles::bytes(own).contains("typed viewer page"));
}

void TestViewerWindows::recentShowsTheProgramsList()
{
    // The main document's Open put it into the list the main windows show.
    const auto shown = [](ComposerWindow *window) {
        // Lists only recent items that are visible and enabled, as paths.
        QStringList paths;
        for (QAction *item : window->menus.recent) {
            if (item->isVisible() && item->isEnabled())
                paths << RecentFiles::pathOf(item);
        }
        return paths;
    };
    QVERIFY(shown(c).contains(m_mainPath));
    ComposerWindow *w = openViewer("A.html", "<html><body><p>viewer page</p></body></html>");
    QVERIFY(w);
    // A viewer window shows the same recent list as the main window, with main.html in it.
    QCOMPARE(shown(w), shown(c));
}

void TestViewerWindows::exitAsksForEveryWindow_data()
{
    // The answer for the viewer window's question; the exit question is
    // answered Yes when it comes.
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("fromViewer");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("exits");
    QTest::addColumn<Answer>("mainAnswer");
    // Row "yes": the viewer is saved, Exit goes through and m_exits is 1, and the main question is
    // answered No. In the Cancel rows, no exit question comes and m_exits stays 0.
    QTest::newRow("yes") << Answer::Yes << false << true << 1 << Answer::No;
    QTest::newRow("no") << Answer::No << true << false << 1 << Answer::No;
    QTest::newRow("cancel") << Answer::Cancel << false << false << 0 << Answer::No;
    QTest::newRow("cancel, from viewer") << Answer::Cancel << true << false << 0 << Answer::No;
    // The main window's question is one of several: it names its file and
    // its Cancel ends Exit before any other window is asked.
    QTest::newRow("main cancels") << Answer::Cancel << false << false << 0 << Answer::Cancel;
    QTest::newRow("main cancels, from viewer")
        << Answer::Cancel << true << false << 0 << Answer::Cancel;
}

void TestViewerWindows::exitAsksForEveryWindow()
{
    QFETCH(Answer, answer);
    QFETCH(bool, fromViewer);
    QFETCH(bool, saved);
    QFETCH(int, exits);
    QFETCH(Answer, mainAnswer);
    ComposerWindow *w = openViewer("A.html", "<html><body><p>viewer page</p></body></html>");
    // B stays unmodified, so Exit asks nothing about it.
    ComposerWindow *clean = openViewer("B.html", "<html><body><p>clean page</p></body></html>");
    QVERIFY(w && clean);
    const QString own = m_folder + "/A.html";
    QVERIFY(typeInto(w, "typed "));
    QVERIFY(typeInto(c, "main typed "));

    ScriptedPrompter p;
    // The main document first, then every other window with unsaved work.
    const Msg mainQuestion{
        m_mainPath + ": File not saved. Would you like to save your file first?",
        "Assistant: Quorl", Icon::Question, Buttons::YesNoCancel, mainAnswer};
    // The main document is asked about first; its Cancel stops everything after it.
    p.expect(mainQuestion);
    if (mainAnswer != Answer::Cancel)
        p.expect(Msg{own + ": File not saved. Would you like to save your file first?",
                     "Assistant: Quorl", Icon::Question, Buttons::YesNoCancel, answer});
    // The exit question comes only when the viewer's answer is not Cancel.
    if (answer != Answer::Cancel)
        p.expect(kExitQuestion);
    // Started from the viewer window or from the main composer, as the row says, and with the same
    // questions either way.
    Menus::find(fromViewer ? w : c, "mnuExit")->trigger();
    QV_VERIFY_PROMPTS(p);
    QCOMPARE(m_exits, exits);
    QCOMPARE(TestFiles::bytes(own).contains("typed viewer page"), saved);
    // The viewer's caption shows "()" only when its answer saved the file.
    QCOMPARE(w->windowTitle(),
             SourceWindow::captionPrefix + (saved ? "() " : "(*) ") + own);
    // All three windows remain visible even in rows that count an exit, since the handler only
    // counts.
    QVERIFY(w->isVisible() && clean->isVisible() && c->isVisible());
    // main.html keeps its page because the main answer is No or Cancel in every row.
    QVERIFY(TestFiles::bytes(m_mainPath).contains("<p>main page</p>"));

    // The source window's Exit asks the same.
    if (answer == Answer::Cancel) {
        p.expect(mainQuestion);
        if (mainAnswer != Answer::Cancel)
            p.expect(Msg{own + ": File not saved. Would you like to save your file first?",
                         "Assistant: Quorl", Icon::Question, Buttons::YesNoCancel,
                         Answer::Cancel});
        q->Exit();
        QV_VERIFY_PROMPTS(p);
        QCOMPARE(m_exits, 0);
    }
}

void TestViewerWindows::composerSaveChecksTheFile_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::newRow("yes") << Answer::Yes;
    QTest::newRow("no") << Answer::No;
}

void TestViewerWindows::composerSaveChecksTheFile()
{
    // The main window and a viewer window on one file: what one writes, the
    // other's save does not replace without asking.
    QFETCH(Answer, answer);
    // The viewer opens main.html itself, under its own name in the same folder, so two windows
    // hold one file.
    ComposerWindow *w = openViewer("main.html", TestFiles::bytes(m_mainPath));
    QVERIFY(w);
    QVERIFY(typeInto(w, "viewer "));
    Menus::find(w, "mnuSave")->trigger();
    // Kept to show that a No answer leaves the file as the viewer wrote it.
    const QByteArray viewers = TestFiles::bytes(m_mainPath);
    QVERIFY(viewers.contains("viewer main page"));

    QVERIFY(typeInto(c, "composer "));
    ScriptedPrompter p;
    // The composer read the file before the viewer wrote it, so its save must ask first.
    p.expect(changedQuestion(m_mainPath, answer));
    Menus::find(c, "mnuSave")->trigger();
    QV_VERIFY_PROMPTS(p);
    const bool yes = answer == Answer::Yes;
    if (yes)
        QVERIFY(TestFiles::bytes(m_mainPath).contains("composer main page"));
    else
        QCOMPARE(TestFiles::bytes(m_mainPath), viewers);
    // Yes writes the file and clears the star. No leaves the file alone and the work unsaved: star
    // "*", caption "(*)".
    QCOMPARE(q->star, QString(yes ? "" : "*"));
    QCOMPARE(c->windowTitle(), SourceWindow::captionPrefix + (yes ? "() " : "(*) ")
                                   + m_mainPath);

    // The viewer window, in turn, asks before replacing the main window's page.
    QVERIFY(typeInto(w, "again "));
    // After Yes, the composer wrote the file after the viewer's last save, so the viewer asks in
    // turn; it is answered No. After No, the composer did not write, so the viewer saves without
    // asking.
    if (yes)
        p.expect(changedQuestion(m_mainPath, Answer::No));
    Menus::find(w, "mnuSave")->trigger();
    QV_VERIFY_PROMPTS(p);
    // "again viewer" reaches the file only in the No row.
    QCOMPARE(TestFiles::bytes(m_mainPath).contains("again viewer"), !yes);
}

void TestViewerWindows::dialogDeliversWhereItWasOpenedLast_data()
{
    // The dialog, its items in the viewer window and in the source window,
    // its confirming button, and what the source text holds after it.
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("viewerItem");
    QTest::addColumn<QString>("sourceItem");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("inserted");
    // Each row gives the dialog's window name, the menu items that open it in the viewer and the
    // source window, its confirming button, and the text expected in the source.
    QTest::newRow("hyperlink") << "hyperlinks" << "mnuLink" << "mnuHyperlink" << "btnInsert"
                               << "http://example.com/";
    QTest::newRow("rule") << "rule" << "mnuRule" << "mnuHR" << "OKButton" << "<hr";
}

void TestViewerWindows::dialogDeliversWhereItWasOpenedLast()
{
    QFETCH(QString, dialog);
    QFETCH(QString, viewerItem);
    QFETCH(QString, sourceItem);
    QFETCH(QString, button);
    QFETCH(QString, inserted);
    ComposerWindow *w = openViewer("A.html", kViewerPage);
    QVERIFY(w);
    // Selects the bold "viewer", so anything the dialog delivered to the viewer would change its
    // body.
    QVERIFY(js(w->txtComp, "(getSelection().selectAllChildren(document.querySelector('#p b')),"
                           " true)") == "true");
    const QString before = bodyOf(w);
    Menus::find(w, viewerItem)->trigger();
    QWidget *opened = WindowDirectory::loaded(dialog);
    QVERIFY(opened && opened->isVisible());

    // Opened again from the source window, the same dialog delivers there.
    c->showSourceView();
    // Puts the source caret before "main page", where the dialog inserts.
    q->area->setSelStart(q->area->text().indexOf("main page"));
    Menus::find(q, sourceItem)->trigger();
    // The source window's item reuses the dialog already loaded for the viewer and does not open a
    // second one.
    QCOMPARE(WindowDirectory::loaded(dialog), opened);
    // Only the hyperlink dialog has this field; the rule dialog needs nothing filled.
    if (auto *link = opened->findChild<QLineEdit *>("txtLink"))
        link->setText("http://example.com/");
    opened->findChild<QAbstractButton *>(button)->click();
    // The search ignores case, so either case of the tag or address passes.
    QVERIFY2(q->area->text().contains(inserted, Qt::CaseInsensitive),
             qPrintable(q->area->text()));
    QVERIFY(settle(w->txtComp));
    // The viewer's page must be as it was before the dialog opened, with nothing left staged in
    // either window.
    QCOMPARE(bodyOf(w), before);
    QVERIFY(w->stagedInsertions().isEmpty() && c->stagedInsertions().isEmpty());
}

void TestViewerWindows::dialogOfAGoneWindowChangesNothing()
{
    ComposerWindow *w = openViewer("A.html", kViewerPage);
    QVERIFY(w);
    Menus::find(w, "mnuRule")->trigger();
    QWidget *rule = WindowDirectory::loaded("rule");
    QVERIFY(rule);
    // The viewer is deleted while its rule dialog is still open.
    delete w;
    ScriptedPrompter p;
    // Confirming then shows this warning instead of putting the rule anywhere.
    p.expect(Msg{"The window this was opened for is closed, so nothing was changed.",
                 "Assistant: Quorl", Icon::Exclamation});
    rule->findChild<QAbstractButton *>("OKButton")->click();
    QV_VERIFY_PROMPTS(p);
    // The rule must not go to the main window in place of the deleted viewer.
    QVERIFY(c->stagedInsertions().isEmpty());
    verifyMainUntouched();
}

void TestViewerWindows::tableHoldsEveryCommand()
{
    // The table names every command of a viewer window's menus and tool bars,
    // as usable or greyed.
    ComposerWindow *w = openViewer("A.html", kViewerPage);
    QVERIFY(w);
    QStringList missing;
    // Hidden menu items are skipped. Every visible one needs a row, and its row must say "greyed"
    // exactly when the item is disabled.
    for (QAction *item : menuCommands(w)) {
        if (!item->isVisible())
            continue;
        const ViewerCommand *command = commandFor(item->objectName());
        if (!command)
            missing << item->objectName();
        else
            QVERIFY2((command->check == "greyed") != item->isEnabled(),
                     qPrintable(item->objectName()));
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(' ')));
    for (const char *bar : {"Toolbar1", "frmformatbar"}) {
        const auto buttons = w->findChild<QToolBar *>(bar)->actions();
        for (QAction *button : buttons) {
            // Every button on both tool bars must appear in kToolbarButtons, or the test fails
            // under that button's name.
            const auto known = std::find_if(kToolbarButtons.cbegin(), kToolbarButtons.cend(),
                                            [button](const auto &b) {
                                                return button->objectName() == b.first;
                                            });
            QVERIFY2(known != kToolbarButtons.cend(), qPrintable(button->objectName()));
        }
    }
}

void TestViewerWindows::everyCommandKeepsToItsWindow_data()
{
    // The command's menu item, or "bar:" and its tool bar button; the view
    // the main window shows meanwhile. A button gives its item, so it is
    // given once.
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("sourceView");
    // Each table row is added twice, for example "mnuBold, composer" and "mnuBold, source"; tool
    // bar buttons are added for the source view alone.
    for (const bool sourceView : {false, true}) {
        const char *view = sourceView ? "source" : "composer";
        for (const ViewerCommand &command : viewerCommands())
            QTest::addRow("%s, %s", command.item, view) << QString(command.item) << sourceView;
    }
    for (const auto &[button, item] : kToolbarButtons)
        QTest::addRow("bar %s, source", button) << QString("bar:") + button << true;
}

void TestViewerWindows::everyCommandKeepsToItsWindow()
{
    QFETCH(QString, command);
    QFETCH(bool, sourceView);
    ComposerWindow *w = openViewer("A.html", kViewerPage);
    QVERIFY(w);
    // The Open and Import rows pick this file through their scripted prompts.
    QVERIFY(TestFiles::write(m_folder + "/other.html",
                             "<html><head></head><body><p>other page</p></body></html>"));
    if (sourceView) {
        c->showSourceView();
        QVERIFY(q->isVisible() && !c->isVisible());
        // Switching to the source view can change the source text, so the snapshot is taken again
        // after the switch.
        m_mainText = q->area->text();
    }
    // The main document holds unsaved work, which no command may end or forget.
    q->star = m_mainStar = "*";
    c->titleupdate();
    m_mainCaption = c->windowTitle();
    const bool bar = command.startsWith("bar:");
    QAction *action = bar ? toolbarButton(w, command.mid(4)) : Menus::find(w, command);
    QVERIFY(action);
    QString item = command;
    if (bar) {
        const auto known = std::find_if(kToolbarButtons.cbegin(), kToolbarButtons.cend(),
                                        [&](const auto &b) { return command.mid(4) == b.first; });
        // The button's menu item; the pop-up buttons map to an empty item and therefore have no
        // row.
        item = QString::fromLatin1(known->second);
    }
    const ViewerCommand *row = item.isEmpty() ? nullptr : commandFor(item);
    // QSKIP stops the row without failing it.
    if (!action->isVisible())
        QSKIP("the item is not shown now");

    // "viewer" selected, or the caret in the first cell.
    QVERIFY(js(w->txtComp, row && row->inCell
                               ? "(getSelection().collapse(document.getElementById('cell')"
                                 ".firstChild, 2), true)"
                               : "(getSelection().selectAllChildren(document.querySelector("
                                 "'#p b')), true)") == "true");
    const QString before = bodyOf(w);
    ScriptedPrompter p;
    // give triggers the action, so a row's steps work the same for a menu item and for a tool bar
    // button.
    Step step{p, w, [action] { action->trigger(); }, m_folder};
    if (!row) {
        // A tool bar button that pops its menu up: dismissed.
        p.expect(ScriptedPrompter::Popup{});
        step.give();
    } else if (row->check == "greyed") {
        QVERIFY(!action->isEnabled());
    } else {
        QVERIFY(action->isEnabled());
        row->run(step);
    }
    // A failed QVERIFY inside a row's lambda only returns from the lambda, so the test returns
    // here before checking prompts on a broken state.
    if (QTest::currentTestFailed())
        return;
    QV_VERIFY_PROMPTS(p);

    // What went into the viewer's page went in whole.
    QTRY_VERIFY(w->stagedInsertions().isEmpty() || !w->isVisible());
    QVERIFY(settle(w->txtComp));
    const QString check = row ? row->check : QString();
    // "changed" needs a different body, other non-empty checks run as scripts, and an empty check
    // asks nothing of the page.
    if (check == "changed")
        QVERIFY2(bodyOf(w) != before, qPrintable(bodyOf(w)));
    else if (!check.isEmpty() && check != "greyed")
        QVERIFY2(js(w->txtComp, check) == "true", qPrintable(bodyOf(w)));

    // The main window: its page, path and marker as they were, in the view it showed.
    QCOMPARE(q->isVisible(), sourceView);
    QCOMPARE(c->isVisible(), !sourceView);
    QVERIFY(c->stagedInsertions().isEmpty());
    verifyMainUntouched();
    // No command given from the viewer may have reached the program's exit.
    QCOMPARE(m_exits, 0);
}

// Creates the application and runs the private slots as test functions, in the order they are
// declared.
QTEST_MAIN(TestViewerWindows)
#include "tst_viewerwindows.moc"
