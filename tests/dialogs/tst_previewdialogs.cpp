// The marquee and styled text dialogs with their live previews.

#include "app/windowregistry.h"
#include "dialogs/livepreview.h"
#include "dialogs/marqueedialog.h"
#include "dialogs/styletextdialog.h"
#include "document/menubuilder.h"
#include "platform/sourcearea.h"
#include "source/sourcewindow.h"
#include "support/files.h"
#include "support/scriptedprompter.h"
#include "support/testenv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>

using MarqueeChange = std::function<void(MarqueeValues &)>;
using StyleChange = std::function<void(StyleTextValues &)>;
// Both change types are registered so data rows can carry lambdas through QFETCH.
Q_DECLARE_METATYPE(MarqueeChange)
Q_DECLARE_METATYPE(StyleChange)

namespace {

// What the preview's page shows, once it has settled.
QString shown(HtmlEditView *preview)
{
    // Polls until the preview is idle and has non-empty HTML. If waitUntil gives up, the sentinel
    // makes the later contains checks fail with readable output.
    QString html;
    const bool read = TestEngine::waitUntil([&] {
        // Reading only while the preview is idle skips pages still loading; an empty result keeps
        // the wait going.
        html = preview->isIdle() ? preview->documentHtml().value_or(QString()) : QString();
        return !html.isEmpty();
    });
    return read ? html : QStringLiteral("<no result>");
}

ScriptedPrompter::Message invalidValue()
{
    // The expected message for a rejected character in a digit box.
    return {"Invalid Value", "Quorl", Prompter::Icon::None, Prompter::Buttons::Ok};
}

// Shows the source window with an empty area and triggers the command. Returns the named dialog,
// or null if it is not loaded or has another type.
template <class T>
T *openFromSource(const char *command, const char *dialog)
{
    SourceWindow *quorl = Quorl();
    quorl->show();
    // Emptying the area lets later checks compare against the inserted HTML exactly.
    quorl->area->setText("");
    Menus::find(quorl, command)->trigger();
    return qobject_cast<T *>(WindowDirectory::loaded(dialog));
}

} // namespace

class TestPreviewDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void marqueeBuilder_data();
    void marqueeBuilder();
    void marqueeDialog();
    void marqueeRefusesEmptyText();
    void marqueeDigitBoxes();
    void loopSpinnerStopsAtMinusOne_data();
    void loopSpinnerStopsAtMinusOne();
    void styleBuilder_data();
    void styleBuilder();
    void styleDialog();
    void screenshot();

private:
    TestEnv m_env;
};

void TestPreviewDialogs::initTestCase()
{
    registerWindows();
}

void TestPreviewDialogs::cleanup()
{
    TestEnv::unloadWindows();
}

void TestPreviewDialogs::marqueeBuilder_data()
{
    QTest::addColumn<MarqueeChange>("change");
    QTest::addColumn<QString>("html");
    // The defaults are Scroll, Left and loop -1. Attribute values are written unquoted, with the
    // text as content.
    QTest::newRow("defaults") << MarqueeChange([](MarqueeValues &v) { v.text = "Hello"; })
                              << "<marquee behavior=Scroll direction=Left loop=-1>Hello</marquee>";
    // Percentage appends "%". Width is the only value written in quotes.
    QTest::newRow("width in percent")
        << MarqueeChange([](MarqueeValues &v) { v.width = "50"; v.percentage = true; })
        << "<marquee behavior=Scroll direction=Left width=\"50%\" loop=-1></marquee>";
    QTest::newRow("width in pixels") << MarqueeChange([](MarqueeValues &v) { v.width = "50"; })
                                     << "<marquee behavior=Scroll direction=Left width=\"50\" "
                                        "loop=-1></marquee>";
    // Every value set shows the fixed attribute order, ending with loop.
    QTest::newRow("every value in order")
        << MarqueeChange([](MarqueeValues &v) {
               v.behaviour = "Alternate"; v.direction = "Up"; v.scrollAmount = "3";
               v.scrollDelay = "90"; v.height = "40"; v.hSpace = "1"; v.vSpace = "2";
               v.colour = "#FFFF00"; v.loop = "4"; v.text = "Hi";
           })
        << "<marquee behavior=Alternate direction=Up scrollamount=3 scrolldelay=90 height=40 "
           "hspace=1 vspace=2 bgcolor=#FFFF00 loop=4>Hi</marquee>";
    // Empty behaviour and direction still write their names with nothing after "=", while an empty
    // loop drops the loop attribute.
    QTest::newRow("empty behaviour, direction and loop")
        << MarqueeChange([](MarqueeValues &v) { v.behaviour = v.direction = v.loop = ""; })
        << "<marquee behavior= direction=></marquee>";
}

void TestPreviewDialogs::marqueeBuilder()
{
    QFETCH(MarqueeChange, change);
    QFETCH(QString, html);
    MarqueeValues values;
    change(values);
    QCOMPARE(marqueeHtml(values), html);
}

void TestPreviewDialogs::marqueeDialog()
{
    auto *dialog = openFromSource<MarqueeDialog>("mnuMarquee", "marquee");
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QString("Insert Marquee : Quorl"));
    QCOMPARE(dialog->compOrEdit, QString("edit"));
    // The preview is in browse mode, not editing mode.
    QVERIFY(dialog->preview->BrowseMode());
    // The preview shows the empty element at once and follows each change.
    QVERIFY(shown(dialog->preview).contains("<marquee behavior=\"Scroll\" direction=\"Left\" "
                                            "loop=\"-1\"></marquee>"));
    // The preview follows each keystroke in the text box.
    QTest::keyClicks(dialog->txtMarquee, "Hello");
    QV_TRY_VERIFY(shown(dialog->preview).contains(">Hello</marquee>"));
    // Row 2 of the behaviour list is Alternate.
    dialog->listBehaviour->setCurrentRow(2);
    QV_TRY_VERIFY(shown(dialog->preview).contains("behavior=\"Alternate\""));
    // Back to row 0, so the inserted HTML uses Scroll again.
    dialog->listBehaviour->setCurrentRow(0);

    dialog->OKButton->click();
    TestEnv::flushDeletes();
    // The source gets the builder's unquoted form, while the preview's own HTML showed the
    // attributes quoted.
    QCOMPARE(Quorl()->area->text(),
             QString("<marquee behavior=Scroll direction=Left loop=-1>Hello</marquee>"));
    QVERIFY(!WindowDirectory::isLoaded("marquee"));
}

void TestPreviewDialogs::marqueeRefusesEmptyText()
{
    auto *dialog = openFromSource<MarqueeDialog>("mnuMarquee", "marquee");
    ScriptedPrompter prompts;
    prompts.expect(ScriptedPrompter::Message{"No text entered to insert as marquee",
                                             "Assistant: Quorl", Prompter::Icon::Exclamation,
                                             Prompter::Buttons::Ok});
    // With no text, OK is refused and the dialog stays loaded.
    dialog->OKButton->click();
    QV_VERIFY_PROMPTS(prompts);
    QCOMPARE(WindowDirectory::loaded("marquee"), dialog);
    QCOMPARE(Quorl()->area->text(), QString());
}

void TestPreviewDialogs::marqueeDigitBoxes()
{
    auto *dialog = WindowDirectory::touch<MarqueeDialog>("marquee");
    ScriptedPrompter prompts;
    prompts.expect(invalidValue());
    // Of "1a2", the letter is rejected with a prompt, leaving "12" with the caret at the end.
    QTest::keyClicks(dialog->txtScrollAmount, "1a2");
    QV_VERIFY_PROMPTS(prompts);
    QVERIFY(prompts.allAnswered());
    QCOMPARE(dialog->txtScrollAmount->text(), QString("12"));
    QCOMPARE(dialog->txtScrollAmount->cursorPosition(), 2);
    // Typed in the middle, the caret stays in the middle.
    dialog->txtScrollAmount->setCursorPosition(1);
    prompts.expect(invalidValue());
    // With the caret after "1", "." is rejected and "5" goes in, giving "152" with the caret at 2.
    QTest::keyClicks(dialog->txtScrollAmount, ".5");
    QV_VERIFY_PROMPTS(prompts);
    QCOMPARE(dialog->txtScrollAmount->text(), QString("152"));
    QCOMPARE(dialog->txtScrollAmount->cursorPosition(), 2);
    // An emptied box stays empty; the loop box is not checked.
    prompts.expect(invalidValue());
    // Setting text directly is checked too, and a box holding only a rejected character is left
    // empty.
    dialog->txtWidth->setText("-");
    QV_VERIFY_PROMPTS(prompts);
    QCOMPARE(dialog->txtWidth->text(), QString());
    // The loop box accepts a negative value without any prompt.
    dialog->txtLoop->setText("-3");
    QCOMPARE(dialog->txtLoop->text(), QString("-3"));
}

void TestPreviewDialogs::loopSpinnerStopsAtMinusOne_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<QString>("after");
    // Stepping down never goes below -1, and down from an empty box gives -1.
    QTest::newRow("down at -1") << "-1" << "down" << "-1";
    QTest::newRow("down at 0") << "0" << "down" << "-1";
    QTest::newRow("up at -1") << "-1" << "up" << "0";
    QTest::newRow("down from empty") << "" << "down" << "-1";
}

void TestPreviewDialogs::loopSpinnerStopsAtMinusOne()
{
    QFETCH(QString, before);
    QFETCH(QString, arrow);
    QFETCH(QString, after);
    auto *dialog = WindowDirectory::touch<MarqueeDialog>("marquee");
    // A fresh dialog starts the loop box at -1.
    QCOMPARE(dialog->txtLoop->text(), QString("-1"));
    dialog->txtLoop->setText(before);
    // The arrow buttons are found by their object names, "up" and "down", under the loop spinner.
    dialog->updownLoop->findChild<QToolButton *>(arrow)->click();
    QCOMPARE(dialog->txtLoop->text(), after);
}

void TestPreviewDialogs::styleBuilder_data()
{
    QTest::addColumn<StyleChange>("change");
    QTest::addColumn<QString>("html");
    // The defaults are a dropshadow filter in blue at strength 1, inside a single-cell table.
    QTest::newRow("defaults")
        << StyleChange([](StyleTextValues &v) { v.text = "Hi"; })
        << "<TABLE Style = \"filter:dropshadow (color=blue, strength=1)\"><TR><TD><center>Hi"
           "</TABLE>";
    // The wavy filter writes a DIV with its own fixed wave values, so the typed strength of 7
    // comes out as 2. Width, height and font size are also written.
    QTest::newRow("wavy defaults")
        << StyleChange([](StyleTextValues &v) { v.filter = "wavy"; v.strength = "7"; })
        << "<DIV ID=\"waveText\"style=\"width:0px;height:0px;font-size:36 ;color:blue;"
           "filter:wave(add=0,phase=4,freq=5,strength=2)\"></DIV>";
    // For a table filter, the colour and strength pass through exactly as typed.
    QTest::newRow("typed colour passed through")
        << StyleChange([](StyleTextValues &v) {
               v.filter = "glow"; v.colour = "#12AB34"; v.strength = "10"; v.text = "x";
           })
        << "<TABLE Style = \"filter:glow (color=#12AB34, strength=10)\"><TR><TD><center>x"
           "</TABLE>";
}

void TestPreviewDialogs::styleBuilder()
{
    QFETCH(StyleChange, change);
    QFETCH(QString, html);
    StyleTextValues values;
    change(values);
    QCOMPARE(styleTextHtml(values), html);
}

void TestPreviewDialogs::styleDialog()
{
    auto *dialog = openFromSource<StyleTextDialog>("mnuText", "styleText");
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QString("Style Text : Quorl"));
    QVERIFY(dialog->preview->BrowseMode());
    // Width, height and font size apply only to the wave filter and start disabled.
    const QList<QLineEdit *> wave = {dialog->txtWidth, dialog->txtHeight, dialog->txtFontSize};
    for (QLineEdit *field : wave)
        QVERIFY(!field->isEnabled());
    QTest::keyClicks(dialog->txtStyle, "Hi");
    QV_TRY_VERIFY(shown(dialog->preview).contains("Hi"));

    // Row 3 is the wave filter, which enables those fields and makes the preview show the DIV.
    dialog->listFilter->setCurrentRow(3);
    for (QLineEdit *field : wave)
        QVERIFY(field->isEnabled());
    dialog->txtFontSize->setText("20");
    QV_TRY_VERIFY(shown(dialog->preview).contains("waveText"));
    // Back to a table filter: the wave fields keep their values.
    dialog->listFilter->setCurrentRow(1);
    QVERIFY(!dialog->txtFontSize->isEnabled());
    QCOMPARE(dialog->txtFontSize->text(), QString("20"));

    // The inserted HTML uses glow with the default colour and strength.
    dialog->OKButton->click();
    TestEnv::flushDeletes();
    QCOMPARE(Quorl()->area->text(),
             QString("<TABLE Style = \"filter:glow (color=blue, strength=1)\"><TR><TD><center>Hi"
                     "</TABLE>"));
}

void TestPreviewDialogs::screenshot()
{
    // The picture is taken only when the environment names a file.
    const QString path = qEnvironmentVariable("QV_SCREENSHOT");
    if (path.isEmpty())
        QSKIP("set QV_SCREENSHOT to a file name to take the picture");
    auto *dialog = openFromSource<MarqueeDialog>("mnuMarquee", "marquee");
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    dialog->txtMarquee->setText("Welcome to my home page");
    dialog->txtColour->setText("#FFFF99");
    dialog->txtHeight->setText("40");
    QV_TRY_VERIFY(shown(dialog->preview).contains("Welcome"));
    // The fixed wait gives the preview time beyond its first load before the grab.
    QTest::qWait(1500);
    // The dialog is rendered into an image and saved, and a failed save fails the test.
    QVERIFY(dialog->grab().save(path));
}

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestPreviewDialogs)
#include "tst_previewdialogs.moc"
