/*
 * Tests the shared dialog frame: which window a dialog's HTML is inserted into, how dialogs load
 * and unload, and the colour, number and spinner helpers that its fields use. Probe and ProbeTxt
 * are bare DialogFrame subclasses that borrow a real dialog's name, so that dialog's insert policy
 * and load behaviour apply to them. Probe also lifts the protected field builders to public. init
 * registers FakeConsole under the console's name, so the console route writes into a plain string,
 * and cleanup unloads every window after each test. ScriptedPrompter answers colour and message
 * prompts in the order they were queued.
 */
#include "app/windowregistry.h"
#include "composer/composerwindow.h"
#include "dialogs/colourbutton.h"
#include "dialogs/dialogframe.h"
#include "dialogs/numberfield.h"
#include "document/insertroute.h"
#include "document/openers.h"
#include "platform/sourcearea.h"
#include "source/sourcewindow.h"
#include "support/files.h"
#include "support/scriptedprompter.h"
#include "support/testenv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using InsertRoute::Route;

// A dialog with nothing of its own, under any dialog's name.
class Probe : public DialogFrame
{
    Q_OBJECT

public:
    // Passes the borrowed dialog name and the caption "Probe" to DialogFrame. The using lines make
    // the protected builders public so tests can create fields and buttons on a dialog with no
    // form of its own.
    explicit Probe(const QString &name) : DialogFrame(name, QStringLiteral("Probe")) {}
    using DialogFrame::cancelButton;
    using DialogFrame::colourBoxButton;
    using DialogFrame::colourTextButton;
    using DialogFrame::comboBox;
    using DialogFrame::spinner;
    using DialogFrame::textField;
};

// The form of the dialogs whose target field is named txtCompOrEdit.
class ProbeTxt : public DialogFrame
{
    Q_OBJECT
    Q_PROPERTY(QString txtCompOrEdit MEMBER compOrEdit)

public:
    // Borrows the name BMBoxProps, whose route table reads SCSSS. Of the tested targets, only
    // "comp" written through the txtCompOrEdit property reaches the composer.
    ProbeTxt() : DialogFrame(QStringLiteral("BMBoxProps"), QStringLiteral("Probe")) {}
};

// Stands in for the console window and keeps its code in one string, so a console insertion can be
// read back with code().
class FakeConsole : public QWidget, public ConsoleCode
{
    Q_OBJECT

public:
    QString code() const override { return m_code; }
    void setCode(const QString &text) override { m_code = text; }
    // Inserting appends, because selStart below always reports the end of the text: with code "<A
    // ", inserting "<INPUT " gives "<A <INPUT ".
    void setSelText(const QString &text) override { m_code += text; }
    qsizetype selStart() const override { return m_code.size(); }
    // Selection and focus calls are accepted and ignored; the route tests only read back the text.
    void select(qsizetype, qsizetype) override {}
    void focusCode() override {}

private:
    QString m_code;
};

namespace {

// Maps a route to one letter so a dialog's whole policy can be compared as a short string such as
// "SCK--".
QChar letter(Route route)
{
    switch (route) {
    case Route::Source: return u'S';
    case Route::Composer: return u'C';
    case Route::Console: return u'K';
    case Route::Nothing: return u'-';
    }
    // Reached only for a value outside the four enumerators handled above.
    return u'?';
}

// The colour the colour dialog hands back for a 32-bit value, red in the low byte.
QColor fromColorValue(quint32 value)
{
    // Splits the value into bytes, low byte first: 0x0a0b0c gives red 0x0c, green 0x0b and blue
    // 0x0a, which colourText writes as "#0C0B0A".
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

} // namespace

class TestDialogFrame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void routeTable_data();
    void routeTable();
    void hiddenViewGivesWay_data();
    void hiddenViewGivesWay();
    void insertHtmlBySourceRoute();
    void insertHtmlFollowsTheShowingWindow();
    void consoleRoute();
    void txtCompOrEditIsTheTargetToo();
    void topmostOnLoad();
    void closeBoxAndCancelUnload();
    void colourText_data();
    void colourText();
    void colourButtonCancel();
    void numberValue_data();
    void numberValue();
    void spinner_data();
    void spinner();
    void spinnerButtons();
    void halfTypedNumbersBuildNothing_data();
    void halfTypedNumbersBuildNothing();

private:
    TestEnv m_env;
};

void TestDialogFrame::init()
{
    // Afresh for each test: one stands a probe in for a dialog.
    registerWindows();
    // Registered after the real windows, so opening the console by name yields a FakeConsole.
    WindowDirectory::registerWindow("JSConsole", [] { return new FakeConsole; });
}

void TestDialogFrame::cleanup()
{
    // Unloads every window so the next test starts with nothing open.
    TestEnv::unloadWindows();
}

void TestDialogFrame::routeTable_data()
{
    QTest::addColumn<QString>("dialog");
    // The route for "edit", "comp", "jsc", "" and "Edit", in that order.
    QTest::addColumn<QString>("routes");
    for (const char *name : {"table", "rule", "heading", "styleText", "marquee", "ListURLs",
                             "formFieldset", "formList", "frmFont", "visTbl", "NavListURLs"})
        QTest::newRow(name) << name << "SCCCC";
    QTest::newRow("highlight") << "highlight" << "SSSSS";
    // Form field dialogs map each known target to its own window, and an empty or unknown target
    // to nothing.
    QTest::newRow("hyperlinks") << "hyperlinks" << "SCK--";
    QTest::newRow("frmImage") << "frmImage" << "SKKKK";
    for (const char *name : {"formTextbox", "formTextArea", "formButton", "formRadChk",
                             "formFile", "formForm"})
        QTest::newRow(name) << name << "SCK--";
    for (const char *name : {"formHidden", "prewizard", "BMBoxProps", "LManager", "MetaGen",
                             "styleSheetWiz", "mail"})
        QTest::newRow(name) << name << "SCSSS";
    for (const char *name : {"frmrow", "rollover", "CursorArrow", "bullets"})
        QTest::newRow(name) << name << "SSSSS";
    for (const char *name : {"JSConsole", "pageProps", "loading"})
        QTest::newRow(name) << name << "CCCCC";
}

void TestDialogFrame::routeTable()
{
    QFETCH(QString, dialog);
    QFETCH(QString, routes);
    QVERIFY(InsertRoute::hasPolicy(dialog));
    QString got;
    // Target order matches the letters in each routes string; "Edit" checks that matching is
    // case-sensitive.
    for (const char *target : {"edit", "comp", "jsc", "", "Edit"})
        got += letter(InsertRoute::pick(InsertRoute::policyOf(dialog), target));
    QCOMPARE(got, routes);
}

void TestDialogFrame::hiddenViewGivesWay_data()
{
    QTest::addColumn<Route>("route");
    QTest::addColumn<bool>("sourceShowing");
    QTest::addColumn<bool>("composerShowing");
    QTest::addColumn<Route>("expected");
    QTest::newRow("source hidden, composer showing")
        << Route::Source << false << true << Route::Composer;
    QTest::newRow("composer hidden, source showing")
        << Route::Composer << true << false << Route::Source;
    QTest::newRow("source showing") << Route::Source << true << false << Route::Source;
    QTest::newRow("composer showing") << Route::Composer << false << true << Route::Composer;
    // When both or neither view is showing, the route is kept; console and nothing routes never
    // change.
    QTest::newRow("both showing") << Route::Source << true << true << Route::Source;
    QTest::newRow("neither showing") << Route::Composer << false << false << Route::Composer;
    QTest::newRow("console") << Route::Console << false << true << Route::Console;
    QTest::newRow("nothing") << Route::Nothing << true << false << Route::Nothing;
}

void TestDialogFrame::hiddenViewGivesWay()
{
    QFETCH(Route, route);
    QFETCH(bool, sourceShowing);
    QFETCH(bool, composerShowing);
    QFETCH(Route, expected);
    QCOMPARE(InsertRoute::visibleRoute(route, sourceShowing, composerShowing), expected);
}

void TestDialogFrame::insertHtmlBySourceRoute()
{
    SourceWindow *quorl = Quorl();
    quorl->show();
    quorl->area->setText("<p>ab</p>");
    // Selects the 'b' at index 4 of "<p>ab</p>", so the insertion replaces it: "<p>a<hr></p>",
    // with the caret after "<hr>" at 4 + 4 = 8.
    quorl->area->setSelStart(4);
    quorl->area->setSelLength(1);
    Probe dialog("table");
    dialog.compOrEdit = "edit";
    dialog.InsertHtml("<hr>");
    QCOMPARE(quorl->area->text(), QString("<p>a<hr></p>"));
    QCOMPARE(quorl->area->selStart(), 8);
    // The source window's star field is expected to read "*" after the insertion.
    QCOMPARE(quorl->star, QString("*"));
}

void TestDialogFrame::insertHtmlFollowsTheShowingWindow()
{
    ComposerWindow *composer = Composr();
    SourceWindow *quorl = Quorl();
    quorl->area->setText("x");

    // Opened from the source window, confirmed after switching to the composer.
    composer->show();
    quorl->hide();
    Probe fromSource("table");
    fromSource.compOrEdit = "edit";
    // Target "edit" gives the source route, but the source window is hidden and the composer is
    // showing, so the HTML is staged on the composer instead.
    fromSource.InsertHtml("<b>");
    QCOMPARE(composer->stagedInsertions(), QStringList{"<b>"});
    QCOMPARE(quorl->area->text(), QString("x"));
    // The staged list is consumed later, so the test waits for it to empty rather than checking at
    // once.
    QV_TRY_VERIFY(composer->stagedInsertions().isEmpty());

    // And the other way round; an unwritten target means the composer.
    quorl->show();
    composer->hide();
    Probe unwritten("table");
    // With no target written, the table policy gives the composer route. The composer is hidden,
    // so the HTML goes into the showing source window, at the start of "x".
    unwritten.InsertHtml("<i>");
    QVERIFY(composer->stagedInsertions().isEmpty());
    QCOMPARE(quorl->area->text(), QString("<i>x"));

    // With both hidden the target decides.
    quorl->hide();
    // With neither view showing, visibleRoute keeps the policy's composer route, so the HTML is
    // staged even though the composer is hidden.
    unwritten.InsertHtml("<u>");
    QCOMPARE(composer->stagedInsertions(), QStringList{"<u>"});
}

void TestDialogFrame::consoleRoute()
{
    // Opens the console through the directory so InsertHtml finds this same FakeConsole.
    auto *console = WindowDirectory::touch<FakeConsole>("JSConsole");
    console->setCode("<A ");
    Quorl()->show();
    Probe field("formTextbox");
    field.compOrEdit = "jsc";
    field.InsertHtml("<INPUT type=\"text\" ");
    QCOMPARE(console->code(), QString("<A <INPUT type=\"text\" "));

    // A form field dialog given a target nobody writes inserts nothing.
    field.compOrEdit = "Edit";
    // formTextbox maps "Edit" to Route::Nothing, so neither the console nor the source area
    // changes.
    field.InsertHtml("<INPUT>");
    QCOMPARE(console->code(), QString("<A <INPUT type=\"text\" "));
    QCOMPARE(Quorl()->area->text(), QString());
}

void TestDialogFrame::txtCompOrEditIsTheTargetToo()
{
    ProbeTxt box;
    // The write succeeds because ProbeTxt's txtCompOrEdit property is bound to compOrEdit.
    QVERIFY(Openers::write(&box, "txtCompOrEdit", "comp"));
    QCOMPARE(box.compOrEdit, QString("comp"));
    QCOMPARE(box.route(), Route::Composer);
}

void TestDialogFrame::topmostOnLoad()
{
    Probe rule("rule");
    // The rule dialog is set to stay on top when it loads; the table dialog is not.
    rule.load();
    QVERIFY(rule.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    Probe table("table");
    table.load();
    QVERIFY(!table.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

void TestDialogFrame::closeBoxAndCancelUnload()
{
    // Registers the factory for "rule" as a Probe, so the dialog reopened below can be cast to
    // Probe.
    WindowDirectory::registerWindow("rule", [] { return new Probe("rule"); });
    QWidget *dialog = WindowDirectory::touch("rule");
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QPointer<QWidget> watch = dialog;
    dialog->close();
    QVERIFY(!WindowDirectory::isLoaded("rule"));
    // Closing unloads the dialog at once, but the widget is only destroyed once deferred deletes
    // are flushed, which is when the QPointer goes null.
    TestEnv::flushDeletes();
    QVERIFY(watch.isNull());

    // Touching an unloaded name builds a fresh dialog through the registered factory.
    auto *again = static_cast<Probe *>(WindowDirectory::touch("rule"));
    QVERIFY(again);
    QPushButton *cancel = again->cancelButton();
    QCOMPARE(cancel->objectName(), QString("CancelButton"));
    QCOMPARE(cancel->text(), QString("Cancel"));
    again->compOrEdit = "edit";
    // Cancel unloads the dialog without inserting anything, even though the target is "edit".
    cancel->click();
    QVERIFY(!WindowDirectory::isLoaded("rule"));
    QCOMPARE(Quorl()->area->text(), QString());
}

void TestDialogFrame::colourText_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("red") << quint32(255) << "#FF0000";
    // 16711680 is 0xff0000, whose high byte is blue under fromColorValue, hence "#0000FF".
    QTest::newRow("blue") << quint32(16711680) << "#0000FF";
    QTest::newRow("dark green, short hex") << quint32(32768) << "#008000";
    QTest::newRow("black is a colour") << quint32(0) << "#000000";
    QTest::newRow("mixed") << quint32(0x0a0b0c) << "#0C0B0A";
}

void TestDialogFrame::colourText()
{
    QFETCH(quint32, value);
    QFETCH(QString, text);
    const QColor colour = fromColorValue(value);
    // Checks the plain conversion first, then the same colour through both kinds of colour button.
    QCOMPARE(::colourText(colour), text);

    Probe dialog("table");
    QLineEdit *box = dialog.textField("txtColour", "#FFFFFF");
    QPushButton *boxButton = dialog.colourBoxButton("btnShowColours", box);
    QComboBox *combo = dialog.comboBox("cmbcolour", {"none", "aqua"}, true, "none");
    QPushButton *textButton = dialog.colourTextButton("btnMoreColours", combo);

    ScriptedPrompter prompts;
    // One answer is queued for each of the two clicks below, in click order.
    prompts.expect(ScriptedPrompter::Color{colour}).expect(ScriptedPrompter::Color{colour});
    boxButton->click();
    textButton->click();
    QCOMPARE(box->text(), text);
    // The box button also paints the field's background with the chosen colour; the text button
    // only writes text into its combo.
    QCOMPARE(box->palette().color(QPalette::Base), colour);
    QCOMPARE(combo->currentText(), text);
    QV_VERIFY_PROMPTS(prompts);
}

void TestDialogFrame::colourButtonCancel()
{
    Probe dialog("table");
    QLineEdit *box = dialog.textField("txtColour", "#123456");
    const QColor before = box->palette().color(QPalette::Base);
    QPushButton *boxButton = dialog.colourBoxButton("btnShowColours", box);
    QLineEdit *text = dialog.textField("txtColour2", "#654321");
    QPushButton *textButton = dialog.colourTextButton("btnColour2", text);

    ScriptedPrompter prompts;
    // An empty Color answer is taken as a cancelled prompt.
    prompts.expect(ScriptedPrompter::Color{}).expect(ScriptedPrompter::Color{});
    boxButton->click();
    textButton->click();
    QCOMPARE(box->text(), QString("#123456"));
    QCOMPARE(box->palette().color(QPalette::Base), before);
    // After a cancel, the box button leaves its field's text and background unchanged, while the
    // text button's field is expected to be empty.
    QCOMPARE(text->text(), QString());
    QV_VERIFY_PROMPTS(prompts);
}

void TestDialogFrame::numberValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("word") << "abc" << 0.0;
    QTest::newRow("fraction") << "2.5" << 2.5;
    QTest::newRow("negative") << "-3" << -3.0;
    QTest::newRow("plus") << "+2" << 2.0;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    // The value comes from the longest leading run that reads as a number, so "1e" gives 1, "12px"
    // gives 12, and text with no leading number gives 0.
    QTest::newRow("exponent being typed") << "1e" << 1.0;
    QTest::newRow("sign being typed") << "-" << 0.0;
    QTest::newRow("blanks around") << " 7 " << 7.0;
    QTest::newRow("trailing point") << "5." << 5.0;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("number then text") << "12px" << 12.0;
}

void TestDialogFrame::numberValue()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(::numberValue(text), value);
}

void TestDialogFrame::spinner_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("floor");
    QTest::addColumn<QString>("up");
    QTest::addColumn<QString>("down");
    QTest::newRow("0, floor 0") << "0" << 0 << "1" << "0";
    // Empty text counts as 0. Up adds one with no ceiling; down subtracts one only while the value
    // is above the floor.
    QTest::newRow("empty") << "" << 0 << "1" << "0";
    QTest::newRow("3") << "3" << 0 << "4" << "2";
    QTest::newRow("no upper limit") << "99999" << 0 << "100000" << "99998";
    QTest::newRow("0, floor -1") << "0" << -1 << "1" << "-1";
    QTest::newRow("-1, floor -1") << "-1" << -1 << "0" << "-1";
    // 0.5 is above the floor of 0, so down still steps a whole unit, to -0.5.
    QTest::newRow("fraction above the floor") << "0.5" << 0 << "1.5" << "-0.5";
}

void TestDialogFrame::spinner()
{
    QFETCH(QString, text);
    QFETCH(int, floor);
    QFETCH(QString, up);
    QFETCH(QString, down);
    QCOMPARE(spinUp(text), up);
    QCOMPARE(spinDown(text, floor), down);
}

void TestDialogFrame::spinnerButtons()
{
    Probe dialog("marquee");
    QLineEdit *loop = dialog.textField("txtLoop", "0");
    // Builds the up and down arrows for the marquee loop field with a floor of -1; the buttons are
    // found below by their object names "up" and "down".
    QWidget *arrows = dialog.spinner("UDLoop", loop, -1);
    QCOMPARE(arrows->objectName(), QString("UDLoop"));
    auto *up = arrows->findChild<QToolButton *>("up");
    auto *down = arrows->findChild<QToolButton *>("down");
    down->click();
    QCOMPARE(loop->text(), QString("-1"));
    down->click();
    // The second down press is held at the floor of -1; two up presses then give 1.
    QCOMPARE(loop->text(), QString("-1"));
    up->click();
    up->click();
    QCOMPARE(loop->text(), QString("1"));
}


void TestDialogFrame::halfTypedNumbersBuildNothing_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("text");
    QTest::newRow("rule width") << "rule" << "txtWidth" << "OKButton" << "-";
    QTest::newRow("rule size") << "rule" << "txtSize" << "OKButton" << "1e";
    QTest::newRow("image height") << "frmImage" << "txtHeight" << "btnInsert" << "-";
    QTest::newRow("image hspace") << "frmImage" << "txtHSpace" << "btnInsert" << ".";
    QTest::newRow("list start") << "bullets" << "txtStart" << "btnInsert" << "-";
    QTest::newRow("linked list size") << "ListURLs" << "txtSize" << "btnInsert" << "+";
    // Each text is a number still being typed: a lone sign, a point, or an unfinished exponent.
    QTest::newRow("text area lines") << "formTextArea" << "txtLines" << "btnInsert" << "1e-";
    QTest::newRow("button tab") << "formButton" << "txtTab" << "btnInsert" << "-.";
    QTest::newRow("file tab") << "formFile" << "txtTab" << "btnInsert" << "-";
    QTest::newRow("list field size") << "formList" << "txtSize" << "btnInsert" << ".";
}

void TestDialogFrame::halfTypedNumbersBuildNothing()
{
    QFETCH(QString, dialog);
    QFETCH(QString, field);
    QFETCH(QString, confirm);
    QFETCH(QString, text);
    SourceWindow *quorl = Quorl();
    quorl->show();
    QWidget *frame = WindowDirectory::touch(dialog);
    // With target "edit" and the source window showing, a build that succeeds lands in the source
    // area checked below.
    frame->setProperty("compOrEdit", "edit");
    frame->show();
    // What each dialog needs besides its numbers.
    for (const char *required : {"txtName", "txtSource", "txtWidth", "txtHeight"}) {
        if (auto *edit = frame->findChild<QLineEdit *>(required))
            edit->setText(edit->objectName().startsWith("txtName") ? "n" : "3");
    }
    if (auto *dimensions = frame->findChild<QCheckBox *>("chkDimensions"))
        dimensions->setChecked(true);
    auto *edit = frame->findChild<QLineEdit *>(field);
    auto *button = frame->findChild<QPushButton *>(confirm);
    QVERIFY(edit && button);
    // The field accepts the partial number while it is being typed.
    edit->setText(text);  // passes while typing: a number begun
    QCOMPARE(edit->text(), text);

    ScriptedPrompter prompts;
    prompts.expect(ScriptedPrompter::Message{"Please enter only valid numerical data",
                                             "Assistant: Quorl", Prompter::Icon::Exclamation,
                                             Prompter::Buttons::Ok});
    // Confirming shows the one queued warning, builds nothing, keeps the same dialog loaded, and
    // clears the offending field.
    button->click();
    QV_VERIFY_PROMPTS(prompts);
    QVERIFY(prompts.allAnswered());
    QCOMPARE(quorl->area->text(), QString());
    QCOMPARE(WindowDirectory::loaded(dialog), frame);
    QCOMPARE(edit->text(), QString());

    // A whole number, blanks around it, is built.
    edit->setText(" 2 ");
    // No further prompt is queued, so this build must succeed without warning and write into the
    // source area.
    button->click();
    QV_VERIFY_PROMPTS(prompts);
    QVERIFY(!quorl->area->text().isEmpty());
}

QTEST_MAIN(TestDialogFrame)
#include "tst_dialogframe.moc"
