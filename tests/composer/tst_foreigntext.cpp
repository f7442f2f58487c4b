// Commands on text of another vocabulary in a page (SVG text, MathML), on
// the real engine: the user's words stay shown, typed text lands as text.

#include "app/windowregistry.h"
#include "composer/composerwindow.h"
#include "document/optfunctions.h"
#include "platform/htmleditview.h"
#include "platform/programexit.h"
#include "source/sourcewindow.h"
#include "support/files.h"
#include "support/scriptedprompter.h"
#include "support/testenv.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QXmlStreamReader>

using TestEngine::settle;

namespace {

// An XML declaration and the XHTML namespace, so the .xhtml pages are parsed as XML and readXml
// can check what is saved.
const QByteArray kXmlHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE html>\n"
                            "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>P</title>"
                            "</head><body>";
// The words sit in a tspan of SVG text inside a div.
const QByteArray kSvgText =
    kXmlHead
    + "<div><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"600\" height=\"200\" "
      "viewBox=\"0 0 600 200\"><text x=\"10\" y=\"50\" font-size=\"30\"><tspan>alpha word "
      "omega</tspan></text></svg></div></body></html>\n";
// The words sit in MathML identifiers inside a paragraph, between "Sum " and " end".
const QByteArray kMath =
    kXmlHead
    + "<p>Sum <math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi>alpha</mi><mo>+</mo>"
      "<mi>word</mi></math> end</p></body></html>\n";
// XHTML and HTML pages with the same words serve as controls: every command applies there.
const QByteArray kXhtml = kXmlHead + "<p>alpha word omega</p></body></html>\n";
const QByteArray kHtml = "<!DOCTYPE html>\n<html><head><title>P</title></head><body>"
                         "<p>alpha word omega</p></body></html>\n";
const QString kSvgNs = QStringLiteral("http://www.w3.org/2000/svg");
const QString kXhtmlNs = QStringLiteral("http://www.w3.org/1999/xhtml");

// What of the saved XML cannot be shown: an HTML element inside SVG or
// MathML (but for SVG's foreignObject), or the reader's error; and the
// text it holds, in order.
struct Reading {
    // Local names of XHTML elements found inside SVG or MathML, and the reader's error when there
    // is one.
    QStringList unshown;
    // All character data joined in document order, the title included; that is why every expected
    // text starts with "P".
    QString text;
};

Reading readXml(const QByteArray &file)
{
    Reading r;
    QXmlStreamReader reader(file);
    // Pushed on each start element and popped on each end, so the last entry is always the parent
    // of the element being read.
    QStringList foreign;  // the namespaces of the elements open, outermost first
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isCharacters()) {
            r.text += reader.text();
        } else if (reader.isStartElement()) {
            const QString ns = reader.namespaceUri().toString();
            // Foreign means the parent is neither XHTML nor a foreignObject: a <b> inside a
            // <tspan> has an SVG parent, so "b" is recorded as unshown.
            const bool inForeign = !foreign.isEmpty() && foreign.last() != kXhtmlNs
                                   && foreign.last() != QLatin1String("foreignObject");
            if (ns == kXhtmlNs && inForeign)
                r.unshown << reader.name().toString();
            // A foreignObject is pushed by name rather than namespace, so the XHTML it holds
            // counts as shown.
            foreign << (reader.name() == QLatin1String("foreignObject") ? QStringLiteral(
                            "foreignObject") : ns);
        } else if (reader.isEndElement()) {
            foreign.removeLast();
        }
    }
    // A parse error is added to unshown, so a malformed save fails the same check.
    if (reader.hasError())
        r.unshown << "error: " + reader.errorString();
    return r;
}

// Puts the caret after "word", or selects it.
void place(HtmlEditView *view, bool select)
{
    // Walks the text nodes (filter 4) to the first that holds "word"; when selecting, the range
    // covers the word, otherwise it is collapsed just after it.
    view->evaluate(QString("(() => { const w = document.createTreeWalker(document.body, 4);"
                      " for (let t = w.nextNode(); t; t = w.nextNode()) {"
                      "  const at = t.data.indexOf('word'); if (at < 0) continue;"
                      "  const r = document.createRange(); r.setStart(t, %1 ? at : at + 4);"
                      "  r.setEnd(t, at + 4); getSelection().removeAllRanges();"
                      "  getSelection().addRange(r); return; } })()")
                  .arg(select ? "true" : "false"));
}

} // namespace

class TestForeignText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void commandsKeepTheWordsShown_data();
    void commandsKeepTheWordsShown();

private:
    TestEnv m_env;
};

void TestForeignText::initTestCase()
{
    registerWindows();
    ProgramExit::setHandlerForTests([] {});
}

void TestForeignText::cleanup()
{
    TestEnv::unloadWindows();
}

void TestForeignText::commandsKeepTheWordsShown_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("command");
    // Whether the command is expected to be refused with the SVG/MathML message.
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("written");  // a stretch of the saved file
    QTest::addColumn<QString>("shown");    // the page's text, in order
    struct Row {
        const char *name;
        const char *file;
        const QByteArray &page;
        const char *command;
        bool refused;
        const char *written;
        const char *shown;
    };
    const char *svgShown = "Palpha word omega";
    const char *mathShown = "PSum alpha+word end";
    const char *textShown = "Palpha word omega";
    // The HTML rows have an empty shown text, so only the written stretch of their saved file is
    // checked.
    const Row rows[] = {
        {"SVG text: typed", "page.xhtml", kSvgText, "typed", false,
         "<tspan>alpha word new omega</tspan>", "Palpha word new omega"},
        {"SVG text: Bold", "page.xhtml", kSvgText, "bold", true,
         "<tspan>alpha word omega</tspan>", svgShown},
        {"SVG text: Bold, then typed", "page.xhtml", kSvgText, "bold typed", true,
         "<tspan>alpha word new omega</tspan>", "Palpha word new omega"},
        {"SVG text: rule", "page.xhtml", kSvgText, "hr", false, "</svg><hr />", svgShown},
        {"SVG text: table", "page.xhtml", kSvgText, "table", false,
         "</svg><table border=\"1\">", "Palpha word omegac"},
        {"SVG text: pasted", "page.xhtml", kSvgText, "paste", false,
         "<tspan>alpha pasted omega</tspan>", "Palpha pasted omega"},
        {"MathML: typed", "page.xhtml", kMath, "typed", false, "<mi>word new</mi>",
         "PSum alpha+word new end"},
        {"MathML: Bold", "page.xhtml", kMath, "bold", true, "<mi>word</mi>", mathShown},
        {"MathML: rule", "page.xhtml", kMath, "hr", false, "</math></p><hr /><p> end</p>",
         mathShown},
        {"MathML: table", "page.xhtml", kMath, "table", false, "</table><p> end</p>",
         "PSum alpha+wordc end"},
        {"XHTML: typed", "page.xhtml", kXhtml, "typed", false, "alpha word new omega",
         "Palpha word new omega"},
        {"XHTML: Bold", "page.xhtml", kXhtml, "bold", false, "alpha <b>word</b> omega",
         textShown},
        {"XHTML: rule", "page.xhtml", kXhtml, "hr", false, "<p>alpha word</p><hr />",
         "Palpha word omega"},
        {"XHTML: table", "page.xhtml", kXhtml, "table", false, "<p>alpha word</p><table",
         "Palpha wordc omega"},
        {"HTML: typed", "page.html", kHtml, "typed", false, "alpha word new omega", ""},
        {"HTML: Bold", "page.html", kHtml, "bold", false, "alpha <b>word</b> omega", ""},
        {"HTML: rule", "page.html", kHtml, "hr", false, "<p>alpha word</p><hr><p>", ""},
        {"HTML: table", "page.html", kHtml, "table", false, "<p>alpha word</p><table", ""},
    };
    for (const Row &r : rows) {
        QTest::newRow(r.name) << r.file << r.page << r.command << r.refused << r.written
                              << r.shown;
    }
}

void TestForeignText::commandsKeepTheWordsShown()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, page);
    QFETCH(QString, command);
    QFETCH(bool, refused);
    QFETCH(QString, written);
    QFETCH(QString, shown);
    const QString path = m_env.scratch(file);
    QVERIFY(TestFiles::write(path, page));
    Quorl()->star.clear();
    ShowVevevodi();
    QVERIFY(QTest::qWaitForWindowExposed(Composr()));
    HtmlEditView *view = Composr()->txtComp;
    QVERIFY(settle(view));
    ScriptedPrompter p;
    p.expect(ScriptedPrompter::OpenFile{"", path});
    Composr()->Open();
    QVERIFY(settle(view));
    view->setFocus();
    const bool bold = command.startsWith("bold");
    // Bold and paste act on the selected word; typing, rule and table start from a caret after it.
    place(view, bold || command == "paste");
    if (command == "paste") {
        // Formatted, as copied from a page.
        auto *data = new QMimeData;
        data->setHtml("<b>pasted</b>");
        data->setText("pasted");
        QGuiApplication::clipboard()->setMimeData(data);
    }
    QVERIFY(settle(view));
    // The refusal is expected before the command runs, so the prompter can answer it whenever it
    // appears.
    if (refused)
        p.expect(ScriptedPrompter::Message{"This text is SVG or MathML, which shows no HTML "
                                           "formatting or elements inside it, so the command "
                                           "was not applied. Select text of the page outside "
                                           "it.",
                                           "Assistant: Quorl",
                                           Prompter::Icon::Exclamation});
    if (bold)
        view->ExecCommand(5000);
    if (command.endsWith("typed")) {
        if (bold)
            place(view, false);
        // Clicked where the word ends, as the user places the caret.
        const QVariantList at =
            view->evaluate("(() => { const b = getSelection().getRangeAt(0)"
                           ".getBoundingClientRect(); return [b.right, b.top + b.height / 2];"
                           " })()")
                .value_or(QVariant())
                .toList();
        QCOMPARE(at.size(), 2);
        QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {},
                          QPoint(at.at(0).toInt() - 1, at.at(1).toInt()));
        QVERIFY(settle(view));
        QTest::keyClicks(view->focusProxy(), " new");
    } else if (command == "hr") {
        view->insertHtml("<HR>");
    } else if (command == "table") {
        view->insertHtml("<TABLE border=\"1\"><tr><td>c</td></tr></TABLE>");
    } else if (command == "paste") {
        // The paste row runs editor command 5032 on the selected word.
        view->ExecCommand(5032);
    }
    QVERIFY(settle(view));
    // The refusal can arrive later through the event loop, so the test polls for up to five
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(p.allAnswered(), 5000);
    Composr()->Save();
    QV_VERIFY_PROMPTS(p);
    const QByteArray saved = TestFiles::bytes(path);
    QVERIFY2(saved.contains(written.toUtf8()), saved.constData());
    if (shown.isEmpty())
        return;  // no XML
    const Reading reading = readXml(saved);
    // Any XHTML element inside SVG or MathML, or any parse error, fails here and lists what was
    // found.
    QVERIFY2(reading.unshown.isEmpty(), qPrintable(reading.unshown.join(", ")));
    QCOMPARE(reading.text, shown);
}

QTEST_MAIN(TestForeignText)
#include "tst_foreigntext.moc"
