/*
 * Checks the menu bar, tool bars and command routing that ComposerCommandMap::build puts on a bare
 * QMainWindow. Each test starts from init, which builds a fresh window and binds an Editing record
 * whose four callbacks only append lines to calls. A test triggers an action and compares calls
 * with the expected lines ("own N", "details B", "snap B", "hint H"). The windows these commands
 * open are RecordingDialog objects registered in initTestCase, and their logs show what a command
 * wrote into them. cleanup deletes the window and calls TestEnv::unloadWindows before the next
 * init runs.
 */
#include "app/windowregistry.h"
#include "composer/composercommandmap.h"
#include "document/menubuilder.h"
#include "source/sourcewindow.h"
#include "support/menutree.h"
#include "support/recordingdialog.h"
#include "support/scriptedprompter.h"
#include "support/testenv.h"

#include <QMainWindow>
#include <QRadioButton>
#include <QMouseEvent>
#include <QAccessible>
#include <QTest>
#include <QToolButton>
#include <QToolBar>

// Holds one window and one call log, both rebuilt for every test function; m_env lives as long as
// the test object.
class TestComposerCommandMap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void menuTree();
    void openersWriteComp();
    void passwordThenTextBox();
    void listWithLinksAlwaysTakesTheComposer();
    void vevevodiItemDoesNothing();
    void outsideProgramMissing();
    void editingCommands_data();
    void editingCommands();
    void toolbarDispatch();
    void formatBarHints_data();
    void formatBarHints();
    void showDetailsAndSnap();
    void toolBarButtonsAreNamed();

private:
    TestEnv m_env;
    // Created in every init and deleted in every cleanup, so no test sees an action toggled or
    // checked by another test.
    QMainWindow *w = nullptr;
    // Cleared in each init, so lines written during one test never reach the next test's
    // comparisons.
    QStringList calls;
};

void TestComposerCommandMap::initTestCase()
{
    // The program's windows are registered first, and then these three names get RecordingDialog
    // factories; the tests cast what they load under these names to RecordingDialog.
    registerWindows();
    for (const char *name : {"formTextbox", "ListURLs", "table"})
        WindowDirectory::registerWindow(name, [] { return new RecordingDialog; });
}

void TestComposerCommandMap::init()
{
    w = new QMainWindow;
    // build runs before bindEditing, and the menu tree test shows that items are present even when
    // no handler is built for them.
    ComposerCommandMap::build(w);
    calls.clear();
    ComposerCommandMap::Editing editing;
    // Logs the numeric command id as "own <id>", so rows such as "own 5008" in
    // editingCommands_data can be compared as plain strings.
    editing.execOwn = [this](int id) { calls << QString("own %1").arg(id); };
    // The bool is formatted as 1 or 0, giving lines such as "details 1", which showDetailsAndSnap
    // expects.
    editing.showDetails = [this](bool on) { calls << QString("details %1").arg(on); };
    editing.snapToGrid = [this](bool on) { calls << QString("snap %1").arg(on); };
    editing.setHint = [this](const QString &hint) { calls << "hint " + hint; };
    ComposerCommandMap::bindEditing(w, editing);
}

void TestComposerCommandMap::cleanup()
{
    delete w;
    TestEnv::unloadWindows();
}

void TestComposerCommandMap::menuTree()
{
    // Each line reads label|objectName, with an optional shortcut or "checked" after it. Two
    // spaces of indent mark each submenu level, and "-" is a separator. The whole list is compared
    // line for line, so order matters as much as content.
    const QStringList expected = QString(R"(&File|mnuFile
  &New|mnuNew|Ctrl+N
  &Open|mnuOpen|Ctrl+O
  &Save|mnuSave|Ctrl+S
  Save As|mnuSaveAs
  &Recent|mnuRecent
  -
  Editor|mnuViewEditor|F2
  Preview|mnuPrev|F5
  Preview in Web Browser|mnuPrevIE
  -
  Page Setup|mnuPageSetup
  Print HTML Code|mnuPrint
  -
  E&xit|mnuExit
&Edit|mnuEdit
  &Find|mnuFind|Ctrl+F
  -
  Copy|mnuCopy
  Cut|mnuCut
  Paste|mnuPaste
  Delete|mnuDelete
  -
  Undo|mnuUndo|Ctrl+Z
  Redo|mnuRedo|Ctrl+Y
  -
  Send|mnuSend
    Bring Front|mnuBringFront
    Bring Forward|mnuBringForward
    Bring Above Text|mnuBringAbovetext
    Send Back|mnuSendBack
    Send Backward|mnuSendBackward
    Send Below Text|mnuBelowtext
  Select All|mnuSelectAll
&View|mnuView
  Vevevodi|mnuVevevodi|checked
  Editor|mnuEditor
  Preview|mnuPreview
  -
  &Tintor|mnuTintor
  &Meta Generator|mnuMetaGen
&Insert|mnuInsert
  Hyper&link|mnuLink
  Remove Link|mnuRemLink
  &HTML|mnuHTML
  Rectangular &Box|mnuInsRectBox
  Page Title|mnuPageTitle
  -
  Horizontal Rule|mnuRule
  &Image|mnuImage
  Heading|mnuHeading
  -
  &Bullets|mnuBullets
  &Numbering|mnuNumbering
  -
  Form|mnuForm
    Open Ombrel (Visual Form Design)|mnuOmbrel
    -
    Form|mnuInsForm
    Text Box|mnuTextBox
    Password|mnuPassword
    Text Area|mnuTextArea
    Radio|mnuRadio
    Checkbox|mnuCheckBox
    Button|mnuButton
    Submit|mnuSubmit
    Reset|mnuReset
    List|mnuList
    File|mnuInsFile
    Fieldset|mnuFieldSet
    Hidden|mnuHidden
F&ormat|mnuFormat
  &Bold|mnuBold
  &Italics|mnuItalics
  Underline|mnuUnderline
  -
  &Font|mnuFont
  -
  Indent Selected|mnuIndent
  Outdent Selected|mnuOutdent
  -
  &Align|mnuAlign
    &Left|mnuAlignLeft
    &Centre|mnuAlignCentre
    &Right|mnuAlignRight
  -
  Highlight|mnuHighlight
  Page Properties|mnuPageProps
  -
  Remove Formatting|mnuRemFormat
&Table|mnuTable
  Visual Table|mnuVisTbl
  -
  Insert &Table|mnuInsTable
  Insert &Row|mnuInsRow
  Insert &Column|mnuInsCol
  Insert Ce&ll|mnuInsCell
  -
  Delete Row|mnuDelRow
  Delete Column|mnuDelCol
  Delete Cells|mnuDelCel
  -
  Merge Cells|mnuMerge
  Split Cell|mnuSplit
O&ptions|mnuOptions
  &Snap|mnuSnap|checked
  &Restore Point|mnuRestore
  Spell Check|mnuSpellCheck
  Show &Details|mnuShowDetails
  &Protect Code|mnuProtectCode
    Prevent Right Click|mnuRightClick
    Disable IE &Image Toolbar|mnuDisableIEToolbar
    Protect &Text|mnuPrevTextSel
  -
  Enable Start Up Assistant|mnuEnableStartUp
  Show Start Up Assistant|mnuShowStartUp
  Crash Recovery Wizard|mnuCrashRecover
&Style|mnuStyle
  Text|mnuText
  Marquee|mnuMarquee
  List with links|mnuListLinks
  &Insert|mnuStyleInsert
    Layer|mnuInsLayer
    Flash|mnuFlash
  -
  Strip HTML Code|mnuStripHTML
Too&ls|mnuTools
  &Templates|mnuTemplates
  &Convert to template|mnuConvTemplate
  &Import Template|mnuImportTemplate
  More Templates...|mnuMoreTemplates
  -
  Layout Manager|mnuLayoutManager
  Style Sheet Creator|mnuStyleSheet
  Navigation Bar Creator|mnuNavigator
  FTP Client|mnuFTPClient
  File Viewer|mnuFileViewer
  &JavaScript Console|mnuJavaScriptCons
  -
  &Plug in Tools|mnuPlugIn
&Help|mnuHelp
  HTML Tutor|mnuHTMLtutor
  Tip of the day|mnuTips
  Visit author's home page|mnuVisitAuthor
  &About|mnuAbout)").split('\n');
    // The leading :: selects the free helper from support/menutree.h rather than this class's slot
    // of the same name.
    QCOMPARE(::menuTree(w), expected);
    // Commands not built are present and disabled.
    for (const char *name : {"mnuPrev", "mnuNew", "mnuLink"})
        QVERIFY2(!Menus::find(w, name)->isEnabled(), name);
}

void TestComposerCommandMap::openersWriteComp()
{
    // The table window's log must read load, then compOrEdit set to comp, then show, so the caller
    // is recorded before the window appears.
    Menus::find(w, "mnuInsTable")->trigger();
    auto *table = qobject_cast<RecordingDialog *>(WindowDirectory::loaded("table"));
    QVERIFY(table);
    QCOMPARE(table->log, QStringList({"load", "compOrEdit=comp", "show"}));
}

void TestComposerCommandMap::passwordThenTextBox()
{
    // Both items use one formTextbox window. The second trigger retitles the instance that is
    // already loaded, as the reused pointer box shows, and radYes stays checked in both cases.
    Menus::find(w, "mnuPassword")->trigger();
    auto *box = qobject_cast<RecordingDialog *>(WindowDirectory::loaded("formTextbox"));
    QCOMPARE(box->windowTitle(), QString("Insert Password Box : Quorl"));
    QVERIFY(box->findChild<QRadioButton *>("radYes")->isChecked());
    Menus::find(w, "mnuTextBox")->trigger();
    QCOMPARE(box->windowTitle(), QString("Insert Text Box : Quorl"));
    QVERIFY(box->findChild<QRadioButton *>("radYes")->isChecked());
    QCOMPARE(box->compOrEdit(), QString("comp"));
}

void TestComposerCommandMap::listWithLinksAlwaysTakesTheComposer()
{
    // Triggered first from the source window's menu, the list window records edit. The same item
    // from the composer's map then changes that loaded instance to comp.
    Menus::find(Quorl(), "mnuListLinks")->trigger();
    auto *list = qobject_cast<RecordingDialog *>(WindowDirectory::loaded("ListURLs"));
    QCOMPARE(list->compOrEdit(), QString("edit"));
    Menus::find(w, "mnuListLinks")->trigger();
    QCOMPARE(list->compOrEdit(), QString("comp"));
}

void TestComposerCommandMap::vevevodiItemDoesNothing()
{
    // The item starts both enabled and checked, and triggering it must leave it checked.
    QAction *vevevodi = Menus::find(w, "mnuVevevodi");
    QVERIFY(vevevodi->isEnabled());
    vevevodi->trigger();
    QVERIFY(vevevodi->isChecked());   // a checkable item would flip; this one stays
}

void TestComposerCommandMap::outsideProgramMissing()
{
    // Scripts exactly one critical OK message, with its text and title, for the FTP client item.
    ScriptedPrompter p;
    p.expect(ScriptedPrompter::Message{
        "Unable to locate FTP.exe - Please download the program again", "Assistant: Quorl",
        Prompter::Icon::Critical, Prompter::Buttons::Ok});
    Menus::find(w, "mnuFTPClient")->trigger();
    QV_VERIFY_PROMPTS(p);
}

void TestComposerCommandMap::editingCommands_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("call");
    // Each row pairs an item's objectName with the single execOwn line that its trigger must
    // produce.
    QTest::newRow("find") << "mnuFind" << "own 5008";
    QTest::newRow("undo") << "mnuUndo" << "own 5049";
    QTest::newRow("bring front") << "mnuBringFront" << "own 5041";
    QTest::newRow("below text") << "mnuBelowtext" << "own 5038";
    QTest::newRow("remove formatting") << "mnuRemFormat" << "own 5034";
    QTest::newRow("image") << "mnuImage" << "own 5017";
    QTest::newRow("centre") << "mnuAlignCentre" << "own 5024";
    QTest::newRow("merge") << "mnuMerge" << "own 5029";
    QTest::newRow("split") << "mnuSplit" << "own 5047";
}

void TestComposerCommandMap::editingCommands()
{
    QFETCH(QString, item);
    QFETCH(QString, call);
    Menus::find(w, item)->trigger();
    // Comparing the whole list, and not only its last entry, also catches an item that calls
    // execOwn twice or reaches another callback.
    QCOMPARE(calls, QStringList{call});
}

void TestComposerCommandMap::toolbarDispatch()
{
    // Toolbar1 must hold exactly 20 actions, and the last of them is showCode with the tooltip
    // "Open Editor".
    QToolBar *bar = w->findChild<QToolBar *>("Toolbar1");
    QStringList keys;
    for (QAction *a : bar->actions())
        keys << a->objectName() + ":" + a->toolTip();
    QCOMPARE(keys.last(), QString("showCode:Open Editor"));
    QCOMPARE(keys.size(), 20);
    // Keys are matched case-sensitively. "center" and "Organizer" must log nothing, while "Center"
    // logs 5024, the same id as the mnuAlignCentre row.
    ComposerCommandMap::toolbarClick(w, "center");
    ComposerCommandMap::toolbarClick(w, "Organizer");
    QVERIFY(calls.isEmpty());
    ComposerCommandMap::toolbarClick(w, "Center");
    // Triggering the Undo toolbar action takes the same execOwn path as mnuUndo, which gives own
    // 5049.
    bar->findChild<QAction *>("Undo")->trigger();
    QCOMPARE(calls, QStringList({"own 5024", "own 5049"}));
}

void TestComposerCommandMap::formatBarHints_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("call");
    // Each row pairs a format-bar action with the hint that a mouse move over its widget writes
    // and the execOwn line that its trigger writes. Empty strings mean that neither is expected.
    QTest::newRow("outdent button indents") << "btnOutdent" << "Indent Selected" << "own 5018";
    QTest::newRow("indent button outdents") << "btnIndent" << "Outdent Delected" << "own 5031";
    QTest::newRow("font") << "btnFont" << "Change Font Properties" << "own 5009";
    QTest::newRow("remove formatting") << "remFormatting"
                                       << "Remove formatting (such as bold, etc.) of selected text"
                                       << "own 5034";
    QTest::newRow("tools writes no hint") << "btnTools" << "" << "";
    QTest::newRow("spell writes no hint") << "btnSpell" << "" << "";
}

void TestComposerCommandMap::formatBarHints()
{
    QFETCH(QString, button);
    QFETCH(QString, hint);
    QFETCH(QString, call);
    // The window is shown and exposed first, so that widgetForAction returns a laid-out button
    // with a real rect to hover over.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QToolBar *bar = w->findChild<QToolBar *>("frmformatbar");
    QAction *action = bar->findChild<QAction *>(button);
    QVERIFY(action);
    QWidget *widget = bar->widgetForAction(action);
    calls.clear();
    // A synthetic move to the button's centre, sent straight to the widget, takes the place of
    // hovering with a real pointer.
    QMouseEvent move(QEvent::MouseMove, widget->rect().center(), widget->mapToGlobal(
                         widget->rect().center()), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
    QStringList hints = calls.filter("hint ");
    // One move may call setHint more than once, so duplicates are removed and only the set of
    // hints is compared.
    hints.removeDuplicates();
    QCOMPARE(hints, hint.isEmpty() ? QStringList() : QStringList{"hint " + hint});
    calls.clear();
    // Rows without a call stop here. calls was just cleared, so the trigger check below sees only
    // the trigger's own line.
    if (call.isEmpty())
        return;
    action->trigger();
    QCOMPARE(calls, QStringList{call});
}

void TestComposerCommandMap::showDetailsAndSnap()
{
    QAction *details = Menus::find(w, "mnuShowDetails");
    // The first trigger turns "Show &Details" into "Hide Details" and checks the item. The second
    // trigger gives "Show Details", and the test expects that text without the ampersand.
    QCOMPARE(details->text(), QString("Show &Details"));
    details->trigger();
    QCOMPARE(details->text(), QString("Hide Details"));
    QVERIFY(details->isChecked());
    details->trigger();
    QCOMPARE(details->text(), QString("Show Details"));
    QVERIFY(!details->isChecked());
    QAction *snap = Menus::find(w, "mnuSnap");
    // Snap starts checked. The callback receives the inverse of the check state: unchecking logs
    // snap 1, and checking again logs snap 0.
    QVERIFY(snap->isChecked());
    snap->trigger();
    QVERIFY(!snap->isChecked());   // unchecked: snapping on
    snap->trigger();
    QVERIFY(snap->isChecked());
    // All four lines are compared in order, which pins both the callback order and the values
    // passed to each callback.
    QCOMPARE(calls, QStringList({"details 1", "details 0", "snap 1", "snap 0"}));
}

QTEST_MAIN(TestComposerCommandMap)
void TestComposerCommandMap::toolBarButtonsAreNamed()
{
    // A screen reader names every button of both tool bars, and the arrow
    // to the buttons a narrow window leaves out.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    for (const char *name : {"Toolbar1", "frmformatbar"}) {
        auto *bar = w->findChild<QToolBar *>(name);
        QVERIFY(bar);
        const QList<QToolButton *> buttons = bar->findChildren<QToolButton *>();
        // Requiring more than 15 buttons per bar keeps an empty or half-built bar from passing the
        // loop with nothing to check.
        QVERIFY(buttons.size() > 15);
        for (QToolButton *button : buttons) {
            QAccessibleInterface *named = QAccessible::queryAccessibleInterface(button);
            QVERIFY(named);
            // The failure text names the bar and the button's tooltip, which shows which button
            // has no accessible name.
            QVERIFY2(!named->text(QAccessible::Name).isEmpty(),
                     qPrintable(QString(name) + ' ' + button->toolTip()));
        }
    }
}

#include "tst_composercommandmap.moc"

