// Dialogs opened from one main window and confirmed while the other shows:
// they work on the page of the view showing, on the real engine.

#include "app/windowregistry.h"
#include "composer/composerwindow.h"
#include "dialogs/cursordialog.h"
#include "dialogs/fontdialog.h"
#include "dialogs/headingdialog.h"
#include "dialogs/highlightdialog.h"
#include "dialogs/hyperlinkdialog.h"
#include "dialogs/maildialog.h"
#include "dialogs/marqueedialog.h"
#include "dialogs/rolloverdialog.h"
#include "dialogs/rowsdialog.h"
#include "dialogs/styletextdialog.h"
#include "dialogs/visualtabledialog.h"
#include "document/menubuilder.h"
#include "platform/htmleditview.h"
#include "platform/sourcearea.h"
#include "source/sourcewindow.h"
#include "support/composerpage.h"
#include "support/files.h"
#include "support/scriptedprompter.h"
#include "support/testenv.h"

#include <QAccessible>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>

using Confirm = std::function<void(QWidget *)>;
// Registers the callable type with Qt's meta-type system, so QTest::addColumn<Confirm> and QFETCH
// can carry a per-row confirm step as test data.
Q_DECLARE_METATYPE(Confirm)

namespace {

// One paragraph with two distinct selections: "Hi" is selected in the source window, and "now"
// (offsets 7 to 10 in "say Hi now") is selected in the composer. This lets each check tell which
// view's selection a dialog used.
const QString kPage = QStringLiteral("<html><head><title>t</title></head><body>"
                                     "<p id=\"p\">say Hi now</p></body></html>");

// Opens a dialog from the source window with "Hi" selected there.
QWidget *openFromSource(const char *item, const char *dialog)
{
    // The text is set before the window shows, and the selection after. selStart is the index of
    // "Hi" in the whole page string, and length 2 covers exactly "Hi". The dialog is then looked
    // up by its registry name, which gives null if the action loaded nothing; callers QVERIFY the
    // result.
    SourceWindow *quorl = Quorl();
    quorl->area->setText(kPage);
    quorl->show();
    quorl->area->setSelStart(kPage.indexOf("Hi"));
    quorl->area->setSelLength(2);
    Menus::find(quorl, item)->trigger();
    return WindowDirectory::loaded(dialog);
}

// Switches to the composer with "now" selected in its page.
bool switchAndSelectNow()
{
    // The switch must be exposed and the engine settled before the script runs, or #p may not
    // exist yet. The function returns false if any step fails, and value_or(false) also covers an
    // evaluation that yields no result.
    ShowVevevodi();
    ComposerWindow *composer = Composr();
    if (!QTest::qWaitForWindowExposed(composer) || !TestEngine::settle(composer->txtComp))
        return false;
    return composer->txtComp->evaluate(
        "(() => { const t = document.getElementById('p').firstChild;"
        " const r = document.createRange(); r.setStart(t, 7); r.setEnd(t, 10);"
        " getSelection().removeAllRanges(); getSelection().addRange(r); return true; })()")
        .value_or(false).toBool();
}

} // namespace

// Each slot opens a dialog in one view, switches, confirms it in the other view, and then checks
// which page and selection received the result.
class TestShowingView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void rolloverGoesIntoTheComposersPage();
    void pageCommandsEditThePageShowing();
    void rowsAreRefusedInTheComposer();
    void selectionComesFromTheViewShowing_data();
    void selectionComesFromTheViewShowing();
    void typedTextStays_data();
    void typedTextStays();
    void textSetWithoutKeysStays_data();
    void textSetWithoutKeysStays();
    void composerSelectionGoesIntoTheSource_data();
    void composerSelectionGoesIntoTheSource();
    void visualTableFillsForTheViewShowing();

private:
    // Held as a member, so whatever it sets up lasts across every slot of the run.
    TestEnv m_env;
};

void TestShowingView::initTestCase()
{
    // Runs once, before the first slot.
    registerWindows();
}

void TestShowingView::cleanup()
{
    // Qt calls cleanup after each row of each slot. Dialogs left open by a failed check therefore
    // do not carry into the next row.
    TestEnv::unloadWindows();
}

void TestShowingView::rolloverGoesIntoTheComposersPage()
{
    // The fields are filled while the source window still shows; the switch comes only afterwards.
    auto *dialog = qobject_cast<RolloverDialog *>(openFromSource("mnuRollImage", "rollover"));
    QVERIFY(dialog);
    dialog->txtName->setText("btn");
    dialog->txtFirstImage->setText("a.gif");
    dialog->txtSecondImage->setText("b.gif");
    // The switch falls between filling and insert. Insert must therefore target the composer page
    // and its "now" selection, not the source text the dialog was opened over.
    QVERIFY(switchAndSelectNow());
    ComposerWindow *composer = Composr();
    dialog->insert->click();
    // A confirmed insert unloads the dialog.
    QVERIFY(!WindowDirectory::isLoaded("rollover"));
    QVERIFY(TestEngine::settle(composer->txtComp));
    // The link stands at the composer's caret, in place of its selection.
    QCOMPARE(ComposerPage::value("document.getElementById('p').textContent"),
             QString("say Hi "));
    // The img inside a link inside #p shows the link went into the paragraph. onload lists only
    // the rollover's second image.
    QCOMPARE(ComposerPage::value("document.querySelector('#p a img').getAttribute('src')"),
             QString("a.gif"));
    QCOMPARE(ComposerPage::value("document.body.getAttribute('onload')"),
             QString("QRL_preloadImages('b.gif')"));
    // The swap-restore script is written into the head, not the body.
    QVERIFY(ComposerPage::value("document.head.innerHTML").contains("QRL_swapImgRestore"));

    // A second rollover in the same page adds its image to the preload call
    // and finds the script already there.
    dialog = WindowDirectory::touch<RolloverDialog>("rollover");
    // The first insert unloaded the dialog, so touch fetches it again instead of reusing the stale
    // pointer.
    dialog->txtName->setText("two");
    dialog->txtFirstImage->setText("c.gif");
    dialog->txtSecondImage->setText("d.gif");
    dialog->insert->click();
    QVERIFY(TestEngine::settle(composer->txtComp));
    // Both second images appear, in insertion order, in a single preload call.
    QCOMPARE(ComposerPage::value("document.body.getAttribute('onload')"),
             QString("QRL_preloadImages('b.gif','d.gif')"));
    // Exactly one script element means the second insert reused the existing script rather than
    // adding another.
    QCOMPARE(ComposerPage::value("String(document.head.querySelectorAll('script').length)"),
             QString("1"));

    // The next switch takes the page as the composer holds it.
    composer->showSourceView();
    // After showSourceView, the source text is the composer's page serialized back. The first
    // rollover's swap call and a single QRL_findObj definition must both survive.
    const QString source = Quorl()->area->text();
    QVERIFY2(source.contains("QRL_swapImage('btn','','b.gif',1)"), qPrintable(source));
    QCOMPARE(source.count("function QRL_findObj"), 1);
}

void TestShowingView::pageCommandsEditThePageShowing()
{
    // The source window's page commands, reached while the composer shows.
    QVERIFY(ComposerPage::showAt(kPage, 0));
    // showAt has already loaded kPage into the composer with the caret at offset 0.
    ComposerWindow *composer = Composr();
    // Expectations are consumed in order: first the title prompt, answered "New", then the message
    // confirming the image-toolbar meta.
    ScriptedPrompter prompter;
    prompter.expect(ScriptedPrompter::Input{"Enter the page title", "Quorl Vevevodi", "New"});
    prompter.expect(ScriptedPrompter::Message{"The required tag has been added", "Quorl"});
    // Triggered through the source window's menus even though that window is not showing.
    Menus::find(Quorl(), "mnuPageTitle")->trigger();
    Menus::find(Quorl(), "mnuDisImgTbar")->trigger();
    QV_VERIFY_PROMPTS(prompter);
    QVERIFY(TestEngine::settle(composer->txtComp));
    QCOMPARE(ComposerPage::value("document.title"), QString("New"));
    QCOMPARE(ComposerPage::value("document.head.querySelector('meta').outerHTML"),
             QString("<meta http-equiv=\"imagetoolbar\" content=\"no\">"));
    // Neither command may bring the source window forward.
    QVERIFY(!Quorl()->isVisible());
}

void TestShowingView::rowsAreRefusedInTheComposer()
{
    // The rows dialog is opened from the source window, then the composer is made the view showing
    // before OK.
    auto *dialog = qobject_cast<RowsDialog *>(openFromSource("mnuinsrowcol", "frmrow"));
    QVERIFY(dialog);
    ComposerWindow *composer = Composr();
    composer->show();
    Quorl()->hide();
    ScriptedPrompter prompter;
    prompter.expect(ScriptedPrompter::Message{
        "Rows on their own cannot stand in the visual page: they belong inside a table of "
        "the HTML source. Switch to the source view (View > Editor) and insert them there.",
        "Assistant: Quorl", Prompter::Icon::Exclamation});
    // In the composer, OK only warns: the dialog stays visible and registered, and nothing is
    // staged.
    dialog->OKButton->click();
    QV_VERIFY_PROMPTS(prompter);
    QVERIFY(dialog->isVisible());
    QCOMPARE(WindowDirectory::loaded("frmrow"), dialog);
    QVERIFY(composer->stagedInsertions().isEmpty());

    // Back in the source view the same dialog inserts them.
    Quorl()->show();
    // With the source showing again, the same dialog instance is confirmed.
    composer->hide();
    dialog->OKButton->click();
    QVERIFY(!WindowDirectory::isLoaded("frmrow"));
    // The default rows the dialog writes appear in the source text.
    QVERIFY(Quorl()->area->text().contains("<td> New Row 2 Col 2</td>"));
}

void TestShowingView::selectionComesFromTheViewShowing_data()
{
    // Each row names the menu action, the dialog's registry name, a step that fills and confirms
    // it, and the tag expected around "now".
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<Confirm>("confirm");
    QTest::addColumn<QString>("wrapper");
    // Font picks list row 2 before OK; the expected wrapper is "i".
    QTest::newRow("font") << "mnuFont" << "frmFont" << Confirm([](QWidget *w) {
        auto *d = static_cast<FontDialog *>(w);
        d->listStyle->setCurrentRow(2);
        d->OKButton->click();
    }) << "i";
    // Highlight needs a colour before OK.
    QTest::newRow("highlight") << "mnuHighlight" << "highlight" << Confirm([](QWidget *w) {
        auto *d = static_cast<HighlightDialog *>(w);
        d->txtColour->setText("red");
        d->OKButton->click();
    }) << "span";
    QTest::newRow("heading") << "mnuHeading" << "heading" << Confirm([](QWidget *w) {
        static_cast<HeadingDialog *>(w)->OKButton->click();
    }) << "h1";
    QTest::newRow("styled text") << "mnuText" << "styleText" << Confirm([](QWidget *w) {
        static_cast<StyleTextDialog *>(w)->OKButton->click();
    }) << "td";
    QTest::newRow("marquee") << "mnuMarquee" << "marquee" << Confirm([](QWidget *w) {
        static_cast<MarqueeDialog *>(w)->OKButton->click();
    }) << "marquee";
    // The mail dialog inserts only with an address in txtLink, confirmed by btnInsert.
    QTest::newRow("mail") << "mnuLinkMail" << "mail" << Confirm([](QWidget *w) {
        auto *d = static_cast<MailDialog *>(w);
        d->txtLink->setText("a@b.org");
        d->btnInsert->click();
    }) << "a";
    // The cursor dialog is given a choice through choose before OK.
    QTest::newRow("cursor") << "mnuChangePointer" << "CursorArrow" << Confirm([](QWidget *w) {
        auto *d = static_cast<CursorDialog *>(w);
        d->choose("help");
        d->OKButton->click();
    }) << "span";
    QTest::newRow("hyperlink") << "mnuHyperlink" << "hyperlinks" << Confirm([](QWidget *w) {
        auto *d = static_cast<HyperlinkDialog *>(w);
        d->txtLink->setText("next.html");
        d->btnInsert->click();
    }) << "a";
}

void TestShowingView::selectionComesFromTheViewShowing()
{
    QFETCH(QString, item);
    QFETCH(QString, dialog);
    QFETCH(Confirm, confirm);
    QFETCH(QString, wrapper);
    // The qPrintable temporaries live until the end of the full expression, so both char pointers
    // stay valid for the whole call.
    QWidget *opened = openFromSource(qPrintable(item), qPrintable(dialog));
    QVERIFY(opened);
    QVERIFY(switchAndSelectNow());
    // Confirm runs only after the switch, with "now" selected in the composer.
    confirm(opened);
    ComposerWindow *composer = Composr();
    // Waits until the composer has drained its staged insertions into the page.
    QV_TRY_VERIFY(composer->stagedInsertions().isEmpty());
    QVERIFY(TestEngine::settle(composer->txtComp));
    // The composer's selection is wrapped; the source's is not copied in.
    QCOMPARE(ComposerPage::value("document.body.textContent.trim()"), QString("say Hi now"));
    // The wrapper is searched under body, so it must enclose exactly the composer's "now".
    QCOMPARE(ComposerPage::value(QString("document.querySelector('body %1').textContent")
                                     .arg(wrapper)),
             QString("now"));
}

void TestShowingView::typedTextStays_data()
{
    // Each row names the field to type into and the exact single HTML string expected in the
    // staging list.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("html");
    QTest::newRow("heading") << "mnuHeading" << "heading" << "txtHeading"
                             << "<H1 align=\"Left\">Hi!</H1>";
    QTest::newRow("styled text") << "mnuText" << "styleText" << "txtStyle"
                                 << "<TABLE Style = \"filter:dropshadow (color=blue, "
                                    "strength=1)\"><TR><TD><center>Hi!</TABLE>";
    // The cursor dialog's code box: the user's edit of the code it wrote.
    QTest::newRow("cursor") << "mnuChangePointer" << "CursorArrow" << "txtCode" << "!Hi";
}

void TestShowingView::typedTextStays()
{
    QFETCH(QString, item);
    QFETCH(QString, dialog);
    QFETCH(QString, field);
    QFETCH(QString, html);
    QWidget *opened = openFromSource(qPrintable(item), qPrintable(dialog));
    QVERIFY(opened);
    // The field already holds the source's "Hi" when "!" is typed by key clicks. The expected
    // strings keep both, so typed text wins over the composer's selection.
    QTest::keyClicks(opened->findChild<QWidget *>(field), "!");
    QVERIFY(switchAndSelectNow());
    // Every row here confirms with a button named OKButton.
    opened->findChild<QPushButton *>("OKButton")->click();
    // Checked right after the click with no wait, while the insertion is still staged: exactly one
    // entry is expected.
    QCOMPARE(Composr()->stagedInsertions(), QStringList{html});
}

void TestShowingView::textSetWithoutKeysStays_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("confirm");
    QTest::newRow("heading") << "mnuHeading" << "heading" << "txtHeading" << "OKButton";
    QTest::newRow("styled text") << "mnuText" << "styleText" << "txtStyle" << "OKButton";
    QTest::newRow("marquee") << "mnuMarquee" << "marquee" << "txtMarquee" << "OKButton";
    QTest::newRow("hyperlink") << "mnuHyperlink" << "hyperlinks" << "txtTextToDisp"
                               << "btnInsert";
    QTest::newRow("mail") << "mnuLinkMail" << "mail" << "txtTextToDisp" << "btnInsert";
}

// Dictation and switch access set a field's text through the accessibility
// interface, with no key: what the field shows is still what goes in.
void TestShowingView::textSetWithoutKeysStays()
{
    QFETCH(QString, item);
    QFETCH(QString, dialog);
    QFETCH(QString, field);
    QFETCH(QString, confirm);
    QWidget *opened = openFromSource(qPrintable(item), qPrintable(dialog));
    QVERIFY(opened);
    // Looked up by object name; a field that is missing or not a QLineEdit fails at the next
    // check.
    auto *box = opened->findChild<QLineEdit *>(field);
    QVERIFY(box);
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(box);
    QVERIFY(spoken);
    // Sets the value through the accessibility interface rather than key events, as assistive
    // input does.
    spoken->setText(QAccessible::Value, QStringLiteral("HEADX"));
    // Confirms the accessible write reached the widget before anything else runs.
    QCOMPARE(box->text(), QStringLiteral("HEADX"));
    // Only dialogs with a txtLink field get an address; the other rows skip this step.
    if (auto *link = opened->findChild<QLineEdit *>("txtLink"))
        link->setText("a@b.org");
    QVERIFY(switchAndSelectNow());
    opened->findChild<QPushButton *>(confirm)->click();
    // The staged entries are joined, so the text can be found whichever entry holds it.
    const QString staged = Composr()->stagedInsertions().join(QString());
    QVERIFY2(staged.contains("HEADX"), qPrintable(staged));
}

void TestShowingView::composerSelectionGoesIntoTheSource_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("dialog");
    // The source text as the user leaves it after the switch, "|" at the
    // start of its selection; empty: as the switch wrote it.
    QTest::addColumn<QString>("edited");
    // The stretch of that text the insertion changes, and what it becomes.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // %1: the link the dialog builds around "now".
    QTest::newRow("hyperlink") << "mnuLink" << "hyperlinks" << QString() << "say Hi now<"
                               << "say Hi %1<";
    QTest::newRow("heading") << "mnuHeading" << "heading" << QString() << "say Hi now<"
                             << "say Hi <H1 align=\"Left\">now</H1><";
    // The selection's text is gone from the source: the dialog's text goes
    // in at the caret, and the source's selection stays.
    QTest::newRow("text edited away") << "mnuLink" << "hyperlinks" << "<p>|later</p>"
                                      << "<p>later" << "<p>%1later";
}

void TestShowingView::composerSelectionGoesIntoTheSource()
{
    QFETCH(QString, item);
    QFETCH(QString, dialog);
    QFETCH(QString, edited);
    QFETCH(QString, before);
    QFETCH(QString, after);
    // The composer shows kPage with "now" selected (offsets 7 to 10) before the dialog is opened
    // from the composer's own menu.
    QVERIFY(ComposerPage::showAt(kPage, 0));
    QVERIFY(ComposerPage::select("r.setStart(document.getElementById('p').firstChild, 7);"
                                 " r.setEnd(document.getElementById('p').firstChild, 10)"));
    Menus::find(Composr(), qPrintable(item))->trigger();
    QWidget *opened = WindowDirectory::loaded(dialog);
    QVERIFY(opened);
    // The switch comes after the dialog opened, so the dialog is confirmed while the source shows.
    Composr()->showSourceView();
    SourceArea *area = Quorl()->area;
    QVERIFY(Quorl()->isVisible());
    if (!edited.isEmpty()) {
        // The "|" is removed from the text. Its index equals the caret offset: for "<p>|later</p>"
        // that gives selStart 3, and length 5 selects "later".
        area->setText(QString(edited).remove(u'|'));
        area->setSelStart(edited.indexOf(u'|'));
        area->setSelLength(5);
    }
    const QString text = area->text();
    // before must occur exactly once, so the replace below changes only the intended stretch.
    QCOMPARE(text.count(before), 1);
    if (auto *link = qobject_cast<HyperlinkDialog *>(opened)) {
        link->txtLink->setText("next.html");
        // The expected link is built from the dialog's own values with the text forced to "now",
        // through hyperlinkElement, rather than hard-coding its markup.
        HyperlinkValues values = link->values();
        values.text = "now";
        after = after.arg(hyperlinkElement(values, false).value().html);
        link->btnInsert->click();
    } else {
        opened->findChild<QPushButton *>("OKButton")->click();
    }
    // The whole source text must equal the original with only before replaced by after.
    QCOMPARE(area->text(), QString(text).replace(before, after));
}

void TestShowingView::visualTableFillsForTheViewShowing()
{
    ComposerWindow *composer = Composr();
    // Which view shows is set before the dialog loads, and the composer is the one showing.
    composer->show();
    Quorl()->hide();
    auto *dialog = WindowDirectory::touch<VisualTableDialog>("visTbl");
    // compOrEdit is set to "edit", yet the expected HTML is built for "comp": the view showing
    // decides, not the field.
    dialog->compOrEdit = "edit";
    // The cell signal is emitted directly with index 0 rather than clicking the widget.
    emit dialog->num11->cellClicked(0);
    // A cell with only a blank would collapse in the page.
    QCOMPARE(composer->stagedInsertions(), QStringList{visualTableHtml(0, "comp")});
}

QTEST_MAIN(TestShowingView)
#include "tst_showingview.moc"
