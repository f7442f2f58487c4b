// The form designer on the real engine: its canvas, staging, preview,
// colour commands, form files, form code and its two helper windows.

#include "app/windowregistry.h"
#include "composer/composerwindow.h"
#include "document/menubuilder.h"
#include "formdesigner/designeredithtml.h"
#include "formdesigner/designerhelp.h"
#include "formdesigner/designerwindow.h"
#include "formdesigner/formcodedialog.h"
#include "platform/clipboard.h"
#include "platform/htmleditview.h"
#include "platform/sourcearea.h"
#include "source/sourcewindow.h"
#include "support/files.h"
#include "support/scriptedprompter.h"
#include "support/testenv.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

using Msg = ScriptedPrompter::Message;
using Icon = Prompter::Icon;
using Buttons = Prompter::Buttons;
using Answer = Prompter::Answer;

namespace {

// The skeleton as the engine completes it.
const QString kCanvas = DesignerWindow::skeleton + "</div>";
// The drawing box exactly as the Drawing toolbar key stages it; stagingAndDropping compares the
// staged body to it character for character, and canvasColours nests it in the canvas, so
// attribute order and style text must match what the designer writes.
const QString kBox = "<div id=\"Box\" style=\"position:relative;left:0px;top:0px;width:50px;"
                     "height:30px;background-color:#FFFFFF;color:#000000;border-width:1;"
                     "border-style:solid;\"></div>";

// Short wrapper so every check reads the body markup of either the canvas (Result) or the staging
// view (tagbar) through TestEngine in the same way.
QString body(HtmlEditView *view)
{
    return TestEngine::body(view);
}

QVariant app(HtmlEditView *view, const QString &js)
{
    // When evaluate yields no value, the text "<no result>" is returned instead, so a failed
    // script shows up as a readable mismatch in QCOMPARE rather than as an empty QVariant.
    return view->evaluate(js).value_or(QVariant("<no result>"));
}

DesignerWindow *openDesigner()
{
    // ombrel() yields the designer through the registered window factories; settling Result after
    // show waits for the engine to finish loading the skeleton, so body() returns kCanvas rather
    // than a half-built page.
    DesignerWindow *d = ombrel();
    d->show();
    TestEngine::settle(d->Result);
    return d;
}

} // namespace

// Each slot starts from freshly made windows because cleanup unloads them after every test
// function and every data row; m_env supplies the scratch and fixture paths used by the file
// tests.
class TestDesigner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void skeletonOnLoadAndNew_data();
    void skeletonOnLoadAndNew();
    void exitAndCloseDiscardTheDesign_data();
    void exitAndCloseDiscardTheDesign();
    void toolbarKeys();
    void stagingAndDropping();
    void previewDisablesInsertEditAndElements();
    void previewLeavesTheDesignAlone_data();
    void previewLeavesTheDesignAlone();
    void canvasColours_data();
    void canvasColours();
    void saveThenOpen();
    void fileFailuresAreReported();
    void oldStyleFormOpens();
    void openedFormKeepsItsFormat();
    void formCodeDelivery_data();
    void formCodeDelivery();
    void missingActionBlocksDelivery();
    void editHtmlBringsTheDesignerBack_data();
    void editHtmlBringsTheDesignerBack();
    void openersBringEditHtmlToTheFront_data();
    void openersBringEditHtmlToTheFront();
    void colourCodeToClipboard();
    void helpWindow();
    void helpMenuShowsItsWindows_data();
    void helpMenuShowsItsWindows();
    void screenshot();

private:
    TestEnv m_env;
};

// Registers the window factories once, before any test asks ombrel(), Quorl(), Composr() or
// WindowDirectory for a window.
void TestDesigner::initTestCase()
{
    registerWindows();
}

// Runs after each test function and each data row, so the next openDesigner builds a new designer
// whose canvas is the plain skeleton that the tests compare with kCanvas.
void TestDesigner::cleanup()
{
    TestEnv::unloadWindows();
}

void TestDesigner::skeletonOnLoadAndNew_data()
{
    // Rows answer Yes and No to the New confirmation.
    QTest::addColumn<Answer>("answer");
    QTest::newRow("yes") << Answer::Yes;
    QTest::newRow("no") << Answer::No;
}

void TestDesigner::skeletonOnLoadAndNew()
{
    QFETCH(Answer, answer);
    DesignerWindow *d = openDesigner();
    QCOMPARE(d->windowTitle(), QString("Ombrel: Form Designing Wizard - By Korrandel"));
    QCOMPARE(body(d->Result), kCanvas);
    QCOMPARE(body(d->tagbar), QString());

    // Gives New something to throw away, so the two answers lead to different bodies.
    d->setDesign("<p>changed</p>");
    ScriptedPrompter p;
    // The scripted prompter must see exactly this text, title, icon and button set, and replies
    // with the row's answer.
    p.expect(Msg{"Are you sure you want to start off with a new form?", "Ombrel: Create New?",
                 Icon::Question, Buttons::YesNo, answer, Answer::No});
    Menus::find(d, "mnuNew")->trigger();
    // Checks that each scripted prompt was actually shown.
    QV_VERIFY_PROMPTS(p);
    // Yes brings back the skeleton; No keeps the changed design.
    QCOMPARE(body(d->Result), answer == Answer::Yes ? kCanvas : QString("<p>changed</p>"));
}

void TestDesigner::exitAndCloseDiscardTheDesign_data()
{
    // how picks Exit answered Yes, Exit answered No, or closing the frame; gone says whether the
    // designer must have been unloaded.
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("gone");
    QTest::newRow("exit, yes") << "yes" << true;
    QTest::newRow("exit, no") << "no" << false;
    QTest::newRow("window frame") << "frame" << true;
}

void TestDesigner::exitAndCloseDiscardTheDesign()
{
    QFETCH(QString, how);
    QFETCH(bool, gone);
    DesignerWindow *d = openDesigner();
    d->setDesign("<p>work</p>");
    ScriptedPrompter p;
    // Closing the frame asks nothing: no prompt is scripted on this path, so QV_VERIFY_PROMPTS
    // passes only if none appeared.
    if (how == "frame") {
        d->close();
    } else {
        p.expect(Msg{"Are you sure you want to exit?", "Ombrel: Exit?", Icon::Question,
                     Buttons::YesNo, how == "yes" ? Answer::Yes : Answer::No, Answer::No});
        Menus::find(d, "mnuExit")->trigger();
    }
    QV_VERIFY_PROMPTS(p);
    // Runs the pending deferred deletions so an unloaded designer is really destroyed before
    // isLoaded is asked.
    TestEnv::flushDeletes();
    QCOMPARE(!WindowDirectory::isLoaded("ombrel"), gone);
    // A discarded designer comes back with a fresh skeleton; one kept open still holds the work.
    QCOMPARE(body(openDesigner()->Result), gone ? kCanvas : QString("<p>work</p>"));
}

void TestDesigner::toolbarKeys()
{
    DesignerWindow *d = openDesigner();
    QStringList keys;
    for (QAction *a : d->Toolbar1->actions())
        keys << (a->isSeparator() ? "-" : a->objectName());
    QCOMPARE(keys.join(' '), QString("New Open Save - Undo Redo - Copy Cut Paste Delete - Bold "
                                     "Italic Underline - Drawing Properties Help"));
    ScriptedPrompter p;
    // Only one popup is scripted: Properties must show it, while the unknown key and the
    // lower-case "new" must show nothing at all.
    p.expect(ScriptedPrompter::Popup{});
    d->toolbarClick("Properties");
    d->toolbarClick("Nothing");
    d->toolbarClick("new");
    QV_VERIFY_PROMPTS(p);
}

void TestDesigner::stagingAndDropping()
{
    DesignerWindow *d = openDesigner();
    auto *label = d->findChild<QPushButton *>("btnLabel");
    QCOMPARE(label->toolTip(), QString("Insert Label"));
    // Clicking the label button twice still stages one label template, not two; the staging view
    // holds one element at a time.
    label->click();
    label->click();
    QCOMPARE(body(d->tagbar), DesignerWindow::labelTemplate);

    // Dropped twice into the canvas, the drawing box keeps its one id.
    d->toolbarClick("Drawing");
    // Drawing replaces the staged label with the drawing box.
    const QString staged = body(d->tagbar);
    QCOMPARE(staged, kBox);
    // The same staged markup dropped at two points gives two direct children of the canvas, and
    // both keep the id Box.
    d->Result->insertHtmlAt(staged, QPoint(100, 100));
    d->Result->insertHtmlAt(staged, QPoint(300, 200));
    QCOMPARE(app(d->Result, "document.querySelectorAll('#OmbrelForm > #Box').length").toInt(),
             2);

    // The element buttons of the field dialogs are usable.
    QVERIFY(d->findChild<QPushButton *>("btnText")->isEnabled());
    // The Generate button must be enabled too.
    QVERIFY(d->findChild<QPushButton *>("btnGenerate")->isEnabled());
}

void TestDesigner::previewDisablesInsertEditAndElements()
{
    DesignerWindow *d = openDesigner();
    // Looks up a menu by object name and reports whether it is enabled.
    const auto enabled = [d](const char *name) {
        return d->findChild<QMenu *>(name)->isEnabled();
    };
    QAction *preview = Menus::find(d, "mnuPreview");
    // Preview is switched on and then off again, so each state is checked once against the same
    // expectations.
    for (bool on : {true, false}) {
        preview->trigger();
        QCOMPARE(preview->isChecked(), on);
        QCOMPARE(d->Result->BrowseMode(), on);
        // In preview the Insert and Edit menus and the element toolbar follow !on, while the
        // format and File menus and Toolbar1 stay enabled whatever the state.
        QCOMPARE(enabled("mnuInsert"), !on);
        QCOMPARE(enabled("mnuEdit"), !on);
        QCOMPARE(d->toolbar->isEnabled(), !on);
        QVERIFY(enabled("mnuMormat"));
        QVERIFY(enabled("mnuFile"));
        QVERIFY(d->Toolbar1->isEnabled());
        // The switch of editing mode reaches the page asynchronously; settling first makes the
        // designMode read reflect it ("off" while previewing).
        QVERIFY(TestEngine::settle(d->Result));
        QCOMPARE(app(d->Result, "document.designMode").toString(), on ? "off" : "on");
    }
}

void TestDesigner::previewLeavesTheDesignAlone_data()
{
    // The toolbar stays usable and the shortcuts of the disabled menus are at
    // hand: neither may edit the page being previewed.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::newRow("toolbar Undo") << "Undo" << QKeySequence();
    QTest::newRow("toolbar Delete") << "Delete" << QKeySequence();
    QTest::newRow("toolbar Bold") << "Bold" << QKeySequence();
    QTest::newRow("Ctrl+Z") << "" << QKeySequence("Ctrl+Z");
    QTest::newRow("Del") << "" << QKeySequence(Qt::Key_Delete);
    QTest::newRow("Ctrl+F1") << "" << QKeySequence("Ctrl+F1");
    QTest::newRow("Ctrl+F2") << "" << QKeySequence("Ctrl+F2");
}

void TestDesigner::previewLeavesTheDesignAlone()
{
    QFETCH(QString, key);
    QFETCH(QKeySequence, shortcut);
    DesignerWindow *d = openDesigner();
    // The window must be active for QTest::keySequence to reach its shortcuts.
    QVERIFY(QTest::qWaitForWindowActive(d));
    d->Result->insertHtmlAt(DesignerWindow::labelTemplate, QPoint(100, 100));
    // The numbered engine command is run on the canvas, and the settled body is taken as the
    // design to come back to.
    d->Result->ExecCommand(5035);
    QVERIFY(TestEngine::settle(d->Result));
    const QString design = body(d->Result);
    QVERIFY(design.contains("New Label"));

    Menus::find(d, "mnuPreview")->trigger();
    QVERIFY(TestEngine::settle(d->Result));
    // The body as shown in preview; whatever the row triggers must leave it identical.
    const QString shown = body(d->Result);
    if (key.isEmpty())
        QTest::keySequence(d, shortcut);
    else
        d->toolbarClick(key);
    QVERIFY(TestEngine::settle(d->Result));
    QCOMPARE(body(d->Result), shown);
    // Nothing may be staged and no text box dialog may be opened while previewing.
    QCOMPARE(body(d->tagbar), QString());
    QVERIFY(!WindowDirectory::isLoaded("OformTextbox"));

    Menus::find(d, "mnuPreview")->trigger();
    QVERIFY(TestEngine::settle(d->Result));
    // Leaving preview must restore exactly the design recorded before it.
    QCOMPARE(body(d->Result), design);
}

void TestDesigner::canvasColours_data()
{
    QTest::addColumn<QString>("item");
    // An empty optional stands for cancelling the colour dialog.
    QTest::addColumn<std::optional<QColor>>("chosen");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("expected");
    QTest::newRow("blue background") << "mnuBoxBGColour" << std::optional<QColor>(Qt::blue)
                                     << "backgroundColor" << "rgb(0, 0, 255)";
    QTest::newRow("black background") << "mnuBoxBGColour" << std::optional<QColor>(Qt::black)
                                      << "backgroundColor" << "rgb(0, 0, 0)";
    // Cancelling keeps the canvas's starting background, white.
    QTest::newRow("cancel") << "mnuBoxBGColour" << std::optional<QColor>()
                            << "backgroundColor" << "rgb(255, 255, 255)";
    // The Border item sets the canvas's color property, not its background.
    QTest::newRow("red border") << "mnuBoxBorder" << std::optional<QColor>(Qt::red) << "color"
                                << "rgb(255, 0, 0)";
}

void TestDesigner::canvasColours()
{
    QFETCH(QString, item);
    QFETCH(std::optional<QColor>, chosen);
    QFETCH(QString, property);
    QFETCH(QString, expected);
    DesignerWindow *d = openDesigner();
    // A canvas that holds one white, black-text box, so the test can see which element the command
    // touched.
    d->setDesign(DesignerWindow::skeleton + kBox + "</div>");
    ScriptedPrompter p;
    p.expect(ScriptedPrompter::Color{chosen});
    Menus::find(d, item)->trigger();
    QV_VERIFY_PROMPTS(p);
    // Reads a computed style, so values come back normalised as rgb() text, e.g. Qt::blue reads as
    // "rgb(0, 0, 255)".
    const auto style = [d](const QString &id, const QString &property) {
        return app(d->Result, QString("getComputedStyle(document.getElementById('%1')).%2")
                                  .arg(id, property))
            .toString();
    };
    // Only the canvas (id OmbrelForm) takes the chosen colour.
    QCOMPARE(style("OmbrelForm", property), expected);
    // A box that shared the old colour keeps it.
    QCOMPARE(style("Box", "backgroundColor"), QString("rgb(255, 255, 255)"));
    QCOMPARE(style("Box", "color"), QString("rgb(0, 0, 0)"));

    // Without the canvas the document stays as it is.
    d->setDesign(kBox);
    p.expect(ScriptedPrompter::Color{Qt::green});
    Menus::find(d, item)->trigger();
    // The command finds no canvas and leaves the markup exactly as set.
    QCOMPARE(body(d->Result), kBox);
}

void TestDesigner::saveThenOpen()
{
    DesignerWindow *d = openDesigner();
    // An absolutely placed input and a text area inside the canvas, so the saved file carries real
    // fields.
    const QString design = DesignerWindow::skeleton
                           + "<input name=\"first\" style=\"position: absolute; left: 10px; "
                             "top: 10px\"><textarea name=\"second\">Hi</textarea></div>";
    d->setDesign(design);
    // The body after the engine has normalised it; this, and not the design string, is what must
    // reach the file and come back.
    const QString saved = body(d->Result);
    // A name typed without extension gets ".omf", so the Open dialog shows it.
    const QString path = m_env.scratch("myform.omf");
    ScriptedPrompter p;
    // The save dialog is answered with a path that has no extension.
    p.expect(ScriptedPrompter::SaveFile{"", m_env.scratch("myform")});
    Menus::find(d, "mnuSave")->trigger();
    QV_VERIFY_PROMPTS(p);
    QCOMPARE(p.lastFileRequest().filter, QString("Ombrel Form Files (*.omf)"));
    QCOMPARE(p.lastFileRequest().defaultSuffix, QString("omf"));
    // Only the body and one CR LF.
    QCOMPARE(TestFiles::bytes(path), saved.toUtf8() + "\r\n");
    QVERIFY(saved.startsWith("<div id=\"OmbrelForm\""));
    // Only the ".omf" file exists; no extension-less copy was written beside it.
    QCOMPARE(QDir(m_env.scratch()).entryList({"myform*"}, QDir::Files),
             QStringList{"myform.omf"});

    // New is confirmed with Yes so the canvas is emptied before the file is opened again.
    p.expect(Msg{"", "Ombrel: Create New?", Icon::Question, Buttons::YesNo, Answer::Yes});
    d->NewForm();
    d->ComDlg.DefaultExt.clear();  // as in a window that never saved
    // The open dialog returns the saved path, and the reopened body must equal what was saved.
    p.expect(ScriptedPrompter::OpenFile{"", path});
    d->toolbarClick("Open");
    QV_VERIFY_PROMPTS(p);
    // Open looks for a name typed without extension with ".omf" too.
    QCOMPARE(p.lastFileRequest().defaultSuffix, QString("omf"));
    QCOMPARE(body(d->Result), saved);
}

void TestDesigner::fileFailuresAreReported()
{
    DesignerWindow *d = openDesigner();
    const QString path = m_env.scratch("old.omf");
    // An existing file with the content "old", to see whether a failed save damages it.
    QVERIFY(TestFiles::write(path, "old"));
    ScriptedPrompter p;

    // A write that fails part-way (the file-size limit stands in for a full
    // disk) leaves the old file whole and says so.
    p.expect(ScriptedPrompter::SaveFile{"", path});
    p.expect(Msg{"", "Ombrel", Icon::Exclamation, Buttons::Ok});
    // Writes beyond 64 bytes fail while SaveForm runs.
    TestFiles::withFileSizeLimit(64, [d] { d->SaveForm(); });
    QV_VERIFY_PROMPTS(p);
    // The first message shown reports the failed save, and the file still reads "old".
    QVERIFY(p.shownMessages().value(0).startsWith("Unable to save the form"));
    QCOMPARE(TestFiles::bytes(path), QByteArray("old"));

    // A file that cannot be read leaves the design as it was.
    p.expect(ScriptedPrompter::OpenFile{"", m_env.scratch("missing.omf")});
    p.expect(Msg{"", "Ombrel", Icon::Exclamation, Buttons::Ok});
    d->OpenForm();
    QV_VERIFY_PROMPTS(p);
    QCOMPARE(body(d->Result), kCanvas);

    // Cancelling either dialog changes nothing.
    p.expect(ScriptedPrompter::OpenFile{"", std::nullopt});
    p.expect(ScriptedPrompter::SaveFile{"", std::nullopt});
    d->OpenForm();
    d->SaveForm();
    QV_VERIFY_PROMPTS(p);
    QCOMPARE(body(d->Result), kCanvas);
}

void TestDesigner::openedFormKeepsItsFormat()
{
    // A form file from an older editor: Windows-1252 with LF line ends.
    const QString path = m_env.scratch("lf.omf");
    // Line ends are LF only and the paragraph holds a byte that is not UTF-8.
    QVERIFY(TestFiles::write(path, "<div id=\"OmbrelForm\">\n<p>caf\xe9</p>\n</div>\n"));
    DesignerWindow *d = openDesigner();
    ScriptedPrompter p;
    p.expect(ScriptedPrompter::OpenFile{"", path});
    p.expect(ScriptedPrompter::SaveFile{"", path});
    // The same path is opened and then saved again, so the file on disk is the round trip.
    d->OpenForm();
    QVERIFY(TestEngine::settle(d->Result));
    d->SaveForm();
    QV_VERIFY_PROMPTS(p);
    const QByteArray saved = TestFiles::bytes(path);
    // The paragraph line comes back byte for byte with its LF and no CR anywhere; on failure the
    // saved bytes are printed.
    QVERIFY2(saved.contains("<p>caf\xe9</p>\n") && !saved.contains('\r'), saved.constData());
}

void TestDesigner::oldStyleFormOpens()
{
    DesignerWindow *d = openDesigner();
    ScriptedPrompter p;
    // An older form file from the fixtures folder.
    p.expect(ScriptedPrompter::OpenFile{"", TestEnv::fixture("oldstyle.omf")});
    d->OpenForm();
    QV_VERIFY_PROMPTS(p);
    // The script joins the canvas width, the first input's name and the trimmed text with "|" so a
    // single string comparison checks all three.
    QCOMPARE(app(d->Result, "(function(){var c = document.getElementById('OmbrelForm');"
                            "return [c.offsetWidth, c.querySelector('input').name,"
                            "c.textContent.trim()].join('|');})()")
                 .toString(),
             QString("402|txtName|Your name"));
    // The background command still finds and recolours the canvas of an old-style form.
    p.expect(ScriptedPrompter::Color{Qt::blue});
    d->BackgroundColour();
    QCOMPARE(app(d->Result, "getComputedStyle(document.getElementById('OmbrelForm'))"
                            ".backgroundColor")
                 .toString(),
             QString("rgb(0, 0, 255)"));
}

void TestDesigner::formCodeDelivery_data()
{
    // The name of the main window that starts the form-code route.
    QTest::addColumn<QString>("opener");
    QTest::newRow("source window") << "Quorl";
    QTest::newRow("composer") << "Composr";
}

void TestDesigner::formCodeDelivery()
{
    QFETCH(QString, opener);
    SourceWindow *quorl = Quorl();
    // The source text is emptied so the two deliveries can be compared exactly.
    quorl->area->setText(QString());
    ComposerWindow *composer = Composr();
    QWidget *main = opener == "Quorl" ? static_cast<QWidget *>(quorl) : composer;
    main->show();
    // mnuOmbrel in a main window loads the form code dialog (prewizard) hidden, stores which
    // window opened it ("edit" for the source window, "comp" for the composer) and shows the
    // designer.
    Menus::find(main, "mnuOmbrel")->trigger();
    auto *wizard = qobject_cast<FormCodeDialog *>(WindowDirectory::loaded("prewizard"));
    QVERIFY(wizard && !wizard->isVisible());
    QCOMPARE(wizard->property("txtCompOrEdit").toString(),
             opener == "Quorl" ? QString("edit") : QString("comp"));
    DesignerWindow *d = ombrel();
    QVERIFY(d->isVisible());
    TestEngine::settle(d->Result);

    // The expected delivery: header comment, form tag with the entered name, method and action,
    // the canvas, closing tag and end comment, joined by CR LF.
    const QString code = "<!-- Form Code by Ombrel: By Korrandel -->\r\n"
                         "<br><form name=\"contact\" method=\"GET\" action=\"send.php\">\r\n"
                         + kCanvas + "\r\n</form><br>\r\n<!-- End of form -->";
    // Twice: the target holds after the dialog went.
    for (int round = 0; round < 2; ++round) {
        // Each round loads prewizard afresh, because OK unloads it; the second round proves the
        // target chosen at the start survives that.
        Menus::find(d, "mnuHTMLGen")->trigger();
        wizard = qobject_cast<FormCodeDialog *>(WindowDirectory::loaded("prewizard"));
        QVERIFY(wizard->isVisible());
        QCOMPARE(wizard->windowTitle(), QString("Ombrel: Generate Code !!!"));
        // The method box offers POST first.
        QCOMPARE(wizard->cmbAction->currentText(), QString("POST"));
        // Each field is named for a screen reader by its label, and tells it in a tip.
        const std::pair<QWidget *, QString> fields[] = {
            {wizard->txtFormName, "Name of the Form"},
            {wizard->cmbAction, "Method"},
            {wizard->txtFormAction, "Action"}};
        for (const auto &[field, label] : fields) {
            QCOMPARE(field->accessibleName(), label);
            QCOMPARE(field->toolTip(), label);
        }
        wizard->txtFormName->setText("contact");
        wizard->cmbAction->setCurrentText("GET");
        wizard->txtFormAction->setText("send.php");
        // OK delivers the code, unloads the dialog and leaves the designer visible.
        wizard->OKButton->click();
        TestEnv::flushDeletes();
        QVERIFY(!WindowDirectory::isLoaded("prewizard"));
        QVERIFY(d->isVisible());
    }
    if (opener == "Quorl") {
        // Two rounds into the source window give the code twice, back to back.
        QCOMPARE(quorl->area->text(), code + code);
    } else {
        // The composer inserts through its page asynchronously, so the count of end comments is
        // retried until it reaches two.
        QV_TRY_COMPARE(body(composer->txtComp).count("<!-- End of form -->"), 2);
    }
}

void TestDesigner::missingActionBlocksDelivery()
{
    SourceWindow *quorl = Quorl();
    quorl->show();
    quorl->area->setText("page");
    Menus::find(quorl, "mnuOmbrel")->trigger();
    DesignerWindow *d = ombrel();
    TestEngine::settle(d->Result);
    d->GenerateHTMLCode();
    auto *wizard = qobject_cast<FormCodeDialog *>(WindowDirectory::loaded("prewizard"));
    // Only the name is given; the action stays empty.
    wizard->txtFormName->setText("contact");
    ScriptedPrompter p;
    p.expect(Msg{"Please fill in the required fields", "Ombrel", Icon::Information,
                 Buttons::Ok});
    // OK with a required field missing shows the information message, writes nothing to the source
    // and keeps the dialog open.
    wizard->OKButton->click();
    QV_VERIFY_PROMPTS(p);
    QCOMPARE(quorl->area->text(), QString("page"));
    QVERIFY(wizard->isVisible());
    // Back keeps what was typed for the next Generate.
    wizard->CancelButton->click();
    QVERIFY(!wizard->isVisible());
    d->GenerateHTMLCode();
    QCOMPARE(wizard->txtFormName->text(), QString("contact"));
}

void TestDesigner::editHtmlBringsTheDesignerBack_data()
{
    // Leaving the editor by OK, by Cancel or by closing its frame.
    QTest::addColumn<QString>("how");
    QTest::newRow("ok") << "ok";
    QTest::newRow("cancel") << "cancel";
    QTest::newRow("frame") << "frame";
}

void TestDesigner::editHtmlBringsTheDesignerBack()
{
    QFETCH(QString, how);
    DesignerWindow *d = openDesigner();
    // Edit HTML hides the designer and shows the OeditHTML editor holding the canvas markup, with
    // its font list filled.
    Menus::find(d, "mnuEditHTML")->trigger();
    auto *editor = qobject_cast<DesignerEditHtml *>(WindowDirectory::loaded("OeditHTML"));
    QVERIFY(editor && editor->isVisible());
    QVERIFY(!d->isVisible());
    QCOMPARE(editor->txtCode->toPlainText(), kCanvas);
    QVERIFY(editor->listFont->count() > 0);
    editor->txtCode->setPlainText(kCanvas + "<p>edited</p>");
    // Only OK writes the edited text back; Cancel and closing the frame drop it, and all three
    // unload the editor and show the designer again.
    if (how == "ok")
        editor->OKButton->click();
    else if (how == "cancel")
        editor->CancelButton->click();
    else
        editor->close();
    TestEnv::flushDeletes();
    QVERIFY(!WindowDirectory::isLoaded("OeditHTML"));
    QVERIFY(d->isVisible());
    QCOMPARE(body(d->Result), how == "ok" ? kCanvas + "<p>edited</p>" : kCanvas);
}

void TestDesigner::openersBringEditHtmlToTheFront_data()
{
    QTest::addColumn<bool>("fromComposer");
    QTest::newRow("source window") << false;
    QTest::newRow("composer") << true;
}

void TestDesigner::openersBringEditHtmlToTheFront()
{
    QFETCH(bool, fromComposer);
    DesignerWindow *d = openDesigner();
    d->EditHTML();
    auto *editor = qobject_cast<DesignerEditHtml *>(WindowDirectory::loaded("OeditHTML"));
    QVERIFY(editor && editor->isVisible() && !d->isVisible());
    // The same check is run from the source window and from the composer.
    QWidget *main = fromComposer ? static_cast<QWidget *>(Composr()) : Quorl();
    main->show();
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    // Edit HTML stands for the designer: nothing can be drawn that its OK
    // would write over.
    Menus::find(main, "mnuOmbrel")->trigger();
    QVERIFY(!d->isVisible());
    QVERIFY(editor->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(editor));
    editor->txtCode->setPlainText(kCanvas + "<p>edited</p>");
    // OK from the editor still writes into the designer once it comes back.
    editor->OKButton->click();
    TestEnv::flushDeletes();
    QVERIFY(d->isVisible());
    QCOMPARE(body(d->Result), kCanvas + "<p>edited</p>");
}

void TestDesigner::colourCodeToClipboard()
{
    DesignerWindow *d = openDesigner();
    d->EditHTML();
    auto *editor = qobject_cast<DesignerEditHtml *>(WindowDirectory::loaded("OeditHTML"));
    ScriptedPrompter p;
    // Choosing QColor(0x12, 0xAB, 0xFF) must fill the colour box with "#12ABFF", two upper-case
    // hex digits for each channel.
    p.expect(ScriptedPrompter::Color{QColor(0x12, 0xAB, 0xFF)});
    editor->btnPalete->click();
    QV_VERIFY_PROMPTS(p);
    QCOMPARE(editor->txtColour->text(), QString("#12ABFF"));
    // Setting "before" first proves the Clip button really copied the colour text.
    Clipboard::setText("before");
    editor->btnClip->click();
    QCOMPARE(Clipboard::text(), QString("#12ABFF"));
}

void TestDesigner::helpWindow()
{
    DesignerWindow *d = openDesigner();
    // The Help key loads OHelp showing the Overview text.
    d->toolbarClick("Help");
    auto *help = qobject_cast<DesignerHelp *>(WindowDirectory::loaded("OHelp"));
    QVERIFY(help && help->isVisible());
    QCOMPARE(help->windowTitle(), QString("Ombrel: Help"));
    QCOMPARE(help->lblHelp->text(), DesignerHelp::text("Overview"));
    // The help window's own Label button switches its text to three paragraphs separated by a
    // blank CR LF line, each indented by exactly three spaces.
    help->findChild<QPushButton *>("btnLabel")->click();
    const QStringList paragraphs = help->lblHelp->text().split("\r\n\r\n");
    QCOMPARE(paragraphs.size(), 3);
    for (const QString &p : paragraphs)
        QVERIFY(p.startsWith("   ") && !p.startsWith("    "));
    // OK unloads the help window; reopening it from the menu makes a new one that starts at
    // Overview again.
    help->OKButton->click();
    TestEnv::flushDeletes();
    QVERIFY(!WindowDirectory::isLoaded("OHelp"));
    Menus::find(d, "help")->trigger();
    help = qobject_cast<DesignerHelp *>(WindowDirectory::loaded("OHelp"));
    QCOMPARE(help->lblHelp->text(), DesignerHelp::text("Overview"));
}

void TestDesigner::helpMenuShowsItsWindows_data()
{
    // Each Help menu item and the window name it must load.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    QTest::newRow("tip of the day") << "mnuShowTip" << "frmTip";
    QTest::newRow("about") << "mnuAbout" << "frmAbout";
}

void TestDesigner::helpMenuShowsItsWindows()
{
    QFETCH(QString, item);
    QFETCH(QString, window);
    DesignerWindow *d = openDesigner();
    Menus::find(d, item)->trigger();
    QWidget *shown = WindowDirectory::loaded(window);
    QVERIFY(shown && shown->isVisible());
    // The window must be shown non-modal, with the designer still visible behind it.
    QVERIFY(!shown->isModal());
    QVERIFY(d->isVisible());
}

void TestDesigner::screenshot()
{
    // The test runs only when QV_SCREENSHOT names the file to write.
    const QString path = qEnvironmentVariable("QV_SCREENSHOT");
    if (path.isEmpty())
        QSKIP("set QV_SCREENSHOT to a file name to take the picture");
    DesignerWindow *d = openDesigner();
    d->findChild<QPushButton *>("btnLabel")->click();
    d->Result->insertHtmlAt(DesignerWindow::labelTemplate, QPoint(40, 40));
    d->Result->insertHtmlAt(kBox, QPoint(60, 80));
    // A label and a box are placed and one object is moved and selected, so the picture shows a
    // worked canvas with a selection.
    d->Result->moveObjectTo(120, 60);
    d->Result->selectObjectAt(QPoint(40, 24));
    QVERIFY(TestEngine::settle(d->Result));
    // Gives the engine time to draw before the window is grabbed.
    QTest::qWait(1500);
    QVERIFY(d->grab().save(path));
}

QTEST_MAIN(TestDesigner)
#include "tst_designer.moc"
