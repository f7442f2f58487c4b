/*
 * Checks the font dialog, both through fontHtml, which turns a FontValues record and a piece of
 * text into nested markup, and through the dialog itself opened from the source window or the
 * composer. The data-driven builder rows fix the nesting order of tags, the order of style
 * declarations and which choices override others. The widget tests click real controls and then
 * read what lands in the source area or the composer's staged insertions. Windows are registered
 * once for the whole run, and cleanup unloads them after every test, so each test gets a freshly
 * built dialog.
 */
#include "app/windowregistry.h"
#include "composer/composerwindow.h"
#include "dialogs/fontdialog.h"
#include "document/menubuilder.h"
#include "document/openers.h"
#include "platform/clipboard.h"
#include "platform/sourcearea.h"
#include "source/sourcewindow.h"
#include "support/testenv.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>

using Change = std::function<void(FontValues &)>;
// QTest data columns can only hold types known to the meta-type system, so the std::function alias
// is declared here before builder_data uses it as a column.
Q_DECLARE_METATYPE(Change)

namespace {

// Opens the dialog the way a user does, through the source window's Font menu entry, and returns
// the loaded window cast to FontDialog, or null if no such window is loaded.
FontDialog *openFromSource()
{
    Menus::find(Quorl(), "mnuFont")->trigger();
    return qobject_cast<FontDialog *>(WindowDirectory::loaded("frmFont"));
}

} // namespace

class TestFontDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void builder_data();
    void builder();
    void pairsExcludeEachOther();
    void fontNamesArePageNames();
    void wrapTheSelection();
    void composerTextComesFromTheClipboard();
    void screenshot();

private:
    // Held for the object's lifetime so the test environment is in place for every slot.
    TestEnv m_env;
};

void TestFontDialog::initTestCase()
{
    registerWindows();
}

void TestFontDialog::cleanup()
{
    // Runs after each test so a dialog left open by one test doesn't carry its choices into the
    // next.
    TestEnv::unloadWindows();
}

void TestFontDialog::builder_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");

    // B is outermost, then STRONG, U, the overline span, the face/size FONT and the colour FONT
    // innermost, so each later choice sits inside every earlier one.
    QTest::newRow("nesting order")
        << Change([](FontValues &v) {
               v.style = "Bold"; v.underline = v.strong = v.overline = true; v.face = "Arial";
               v.size = "3"; v.colour = "#FF0000";
           })
        << "Hi"
        << "<B><STRONG><U><span style=\" text-decoration: overline\"><FONT face=\"Arial\" "
           "size=\"3\"><FONT color=\"#FF0000\">Hi</FONT></FONT></span></U></STRONG></B>";
    // With every field at its default the text comes back unchanged, and markup already in it
    // isn't escaped or rewrapped.
    QTest::newRow("nothing chosen leaves the user's markup alone")
        << Change([](FontValues &) {}) << "<span style=\"a;\">x</span>"
        << "<span style=\"a;\">x</span>";
    QTest::newRow("Regular writes no tags") << Change([](FontValues &v) { v.style = "Regular"; })
                                            << "x" << "x";
    QTest::newRow("size without face") << Change([](FontValues &v) { v.size = "5"; }) << "x"
                                       << "<FONT size=\"5\">x</FONT>";
    QTest::newRow("Bold Italics") << Change([](FontValues &v) { v.style = "Bold Italics"; })
                                  << "x" << "<B><I>x</I></B>";
    QTest::newRow("Italics around the phrases")
        << Change([](FontValues &v) { v.style = "Italics"; v.code = v.sample = true; }) << "x"
        << "<I><SAMP><CODE>x</CODE></SAMP></I>";
    // Declarations are written overline, visibility, small-caps, uppercase, each after a "; "
    // separator with a leading space before the first and no semicolon after the last; the quote
    // and semicolon in the text are left as typed.
    QTest::newRow("declarations in order, no trailing semicolon")
        << Change([](FontValues &v) {
               v.allCaps = v.smallCaps = v.hidden = v.overline = true;
           })
        << ";\"" << "<span style=\" text-decoration: overline; visibility: Hidden; font-variant:"
                   " small-caps; text-transform: uppercase\">;\"</span>";
    // With both flags set only capitalize is written, and empty text still gets its span.
    QTest::newRow("Capitalise wins")
        << Change([](FontValues &v) { v.allCaps = v.capitalise = true; }) << ""
        << "<span style=\" text-transform: capitalize\"></span>";
    // U is innermost and SAMP outermost; the remaining phrase tags wrap in the order listed here.
    QTest::newRow("every phrase, innermost first")
        << Change([](FontValues &v) {
               v.underline = v.blink = v.strike = v.superscript = v.subscript = v.strong = true;
               v.emphasis = v.keyboard = v.code = v.citation = v.sample = true;
           })
        << "x"
        << "<SAMP><CITE><CODE><KBD><EM><STRONG><SUB><SUP><STRIKE><BLINK><U>x</U></BLINK>"
           "</STRIKE></SUP></SUB></STRONG></EM></KBD></CODE></CITE></SAMP>";
}

void TestFontDialog::builder()
{
    QFETCH(Change, change);
    QFETCH(QString, text);
    QFETCH(QString, html);
    // Starts from default FontValues so each row only has to set the fields it tests.
    FontValues values;
    change(values);
    QCOMPARE(fontHtml(values, text), html);
}

// Two pairs of check boxes are tested: ticking Capitalise clears All Caps and the reverse, and the
// same holds for subscript and superscript; the last check shows one pair never unticks a box in
// the other pair.
void TestFontDialog::pairsExcludeEachOther()
{
    auto *dialog = WindowDirectory::touch<FontDialog>("frmFont");
    // The size list has seven entries and the style list four.
    QCOMPARE(dialog->listSize->count(), 7);
    QCOMPARE(dialog->listStyle->count(), 4);
    dialog->chkAllCaps->click();
    dialog->chkCapitalise->click();
    QVERIFY(!dialog->chkAllCaps->isChecked());
    dialog->chkAllCaps->click();
    QVERIFY(!dialog->chkCapitalise->isChecked());
    dialog->chkSub->click();
    dialog->chkSup->click();
    QVERIFY(!dialog->chkSub->isChecked());
    dialog->chkSub->click();
    QVERIFY(!dialog->chkSup->isChecked() && dialog->chkAllCaps->isChecked());
}

void TestFontDialog::fontNamesArePageNames()
{
    // A family several foundries offer must not reach the page as
    // face="Family [foundry]".
    FontDialog *dialog = openFromSource();
    QStringList names;
    for (int i = 0; i < dialog->listFont->count(); ++i)
        names << dialog->listFont->item(i)->text();
    QVERIFY(!names.isEmpty());
    QVERIFY2(names.filter(QStringLiteral(" [")).isEmpty(),
             qPrintable(names.filter(QStringLiteral(" [")).join(u", ")));
    // removeDuplicates returns how many entries it dropped, so 0 means every listed family name
    // appears once.
    QCOMPARE(names.removeDuplicates(), 0);
}

void TestFontDialog::wrapTheSelection()
{
    SourceWindow *quorl = Quorl();
    quorl->show();
    quorl->area->setText("say Hi now");
    // Selects characters 4 and 5 of "say Hi now", which is "Hi".
    quorl->area->setSelStart(4);
    quorl->area->setSelLength(2);
    FontDialog *dialog = openFromSource();
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QString("Font : Quorl"));
    // Opening from the source window's menu sets the dialog to the edit route rather than the
    // composer.
    QCOMPARE(dialog->compOrEdit, QString("edit"));
    // Size row 1 writes size="2" and style row 1 writes B, as the expected text below shows.
    dialog->listSize->setCurrentRow(1);
    dialog->listStyle->setCurrentRow(1);
    dialog->chkSmallCaps->click();
    dialog->OKButton->click();
    QCOMPARE(quorl->area->text(), QString("say <B><span style=\" font-variant: small-caps\">"
                                          "<FONT size=\"2\">Hi</FONT></span></B> now"));
    // Confirming also unloads the dialog.
    QVERIFY(!WindowDirectory::isLoaded("frmFont"));
}

void TestFontDialog::composerTextComesFromTheClipboard()
{
    // The source window's selection is set up only to show it is ignored: on the composer route
    // the text to wrap comes from the clipboard.
    Quorl()->area->setText("selected");
    Quorl()->area->selectAll();
    ComposerWindow *composer = Composr();
    composer->show();
    Clipboard::setText("Hi");
    Openers::open({"frmFont", {{"compOrEdit", "comp"}}, {}}, {}, nullptr);
    auto *dialog = qobject_cast<FontDialog *>(WindowDirectory::loaded("frmFont"));
    // Style row 2 is Italics, so "Hi" comes out as I-wrapped text in the composer's staged
    // insertions.
    dialog->listStyle->setCurrentRow(2);
    dialog->OKButton->click();
    QCOMPARE(composer->stagedInsertions(), QStringList{"<I>Hi</I>"});

    // The page's text stays text: markup characters in it are not markup.
    Clipboard::setText("x<b>y & z");
    Openers::open({"frmFont", {{"compOrEdit", "comp"}}, {}}, {}, nullptr);
    dialog = qobject_cast<FontDialog *>(WindowDirectory::loaded("frmFont"));
    dialog->listStyle->setCurrentRow(1);
    dialog->OKButton->click();
    // The < and > of the clipboard text become &lt; and &gt;, and & becomes &amp;, before Bold
    // (row 1) wraps it.
    QCOMPARE(composer->stagedInsertions().last(), QString("<B>x&lt;b&gt;y &amp; z</B>"));
}

void TestFontDialog::screenshot()
{
    // Runs only when the variable names an output file, so normal runs skip it.
    const QString path = qEnvironmentVariable("QV_SCREENSHOT");
    if (path.isEmpty())
        QSKIP("set QV_SCREENSHOT to a file name to take the picture");
    FontDialog *dialog = openFromSource();
    dialog->listFont->setCurrentRow(0);
    dialog->listSize->setCurrentRow(2);
    dialog->listStyle->setCurrentRow(1);
    dialog->txtColour->setText("#FF0000");
    dialog->chkUnderline->click();
    dialog->chkOverline->click();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // Waits a short while after the window is exposed so it is fully painted before grab()
    // captures it.
    QTest::qWait(300);
    QVERIFY(dialog->grab().save(path));
}

QTEST_MAIN(TestFontDialog)
#include "tst_fontdialog.moc"
