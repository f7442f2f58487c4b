// Pages read as a browser reads them and written back as they were, from
// both main windows: a noscript in the head, and XHTML files, which stay XML.

#include "app/windowregistry.h"
#include "composer/composerwindow.h"
#include "document/documentedit.h"
#include "document/optfunctions.h"
#include "platform/htmleditview.h"
#include "platform/pagefit.h"
#include "platform/programexit.h"
#include "platform/sourcearea.h"
#include "source/sourcewindow.h"
#include "support/files.h"
#include "support/scriptedprompter.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QXmlStreamReader>

using TestEngine::settle;
using TestFiles::bytes;

namespace {

// What XML holds: every element with its namespace and attributes, every
// text and comment, in order; or the error that stops a reader.
QStringList xmlContent(const QByteArray &file)
{
    // Each item is one line of the listing. Two files count as the same XML when their lists are
    // equal.
    QStringList items;
    QXmlStreamReader reader(file);
    // text collects consecutive character events, CDATA sections among them. Text split by a CDATA
    // section or a character reference therefore compares equal to the same text written plainly.
    // Whitespace between elements counts as text too.
    QString text;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isCharacters()) {
            text += reader.text();
            continue;
        }
        // Collected text becomes one item before the next event of any other kind is listed.
        if (!text.isEmpty())
            items << "text " + std::exchange(text, QString());
        // An element is listed with its namespace URI and local name, so a prefix may change but a
        // namespace may not. Its attributes carry their namespace as well.
        if (reader.isStartElement()) {
            QStringList attributes;
            for (const QXmlStreamAttribute &a : reader.attributes())
                attributes << a.namespaceUri().toString() + u'|' + a.name().toString() + u'='
                                  + a.value().toString();
            // Sorting makes attribute order in the file irrelevant to the compare.
            attributes.sort();
            items << u'<' + reader.namespaceUri().toString() + u'|' + reader.name().toString()
                         + u' ' + attributes.join(u' ');
        } else if (reader.isEndElement()) {
            // End tags are listed by local name only.
            items << "</" + reader.name().toString();
        } else if (reader.isComment()) {
            items << "comment " + reader.text().toString();
        } else if (reader.isProcessingInstruction()) {
            // Processing instructions count by their target alone. QXmlStreamReader reports the
            // XML declaration as the start of the document rather than as one of these, so the
            // declaration is checked separately.
            items << "pi " + reader.processingInstructionTarget().toString();
        }
    }
    // An error is appended last and stops the listing. Callers read the last item to tell whether
    // the file is well-formed XML.
    if (reader.hasError())
        items << "error " + reader.errorString();
    return items;
}

// An e-book chapter in XHTML. It has a prefixed epub attribute, a style inside CDATA, and an
// anchor and a div closed by "/>" that an HTML reader would leave open around the content that
// follows them.
const QByteArray kChapter =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<!DOCTYPE html>\n"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\" "
    "xmlns:epub=\"http://www.idpf.org/2007/ops\" xml:lang=\"en\">\n"
    "<head>\n<meta charset=\"utf-8\"/>\n<title>Chapter 1</title>\n"
    "<link rel=\"stylesheet\" type=\"text/css\" href=\"style.css\"/>\n"
    "<style><![CDATA[ p > em { color: red } ]]></style>\n</head>\n"
    "<body>\n<section epub:type=\"chapter\" id=\"c1\">\n<a id=\"start\"/>\n"
    "<h1>One</h1>\n<p>First line<br/>second &amp; last&#160;line.</p>\n"
    "<img src=\"a.png\" alt=\"A\"/>\n<div class=\"empty\"/>\n<p>After</p>\n"
    "<!-- note -->\n</section>\n</body>\n</html>\n";

// A page whose html root lacks the XHTML namespace, and the same page in it;
// the <br/> is spelled otherwise by the engine's XML writer.
const QByteArray kBarePage =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE html>\n"
    "<html><head><title>T</title></head>\n<body><p>alpha</p><p>omega<br/></p></body></html>\n";
// kPage is kBarePage with the XHTML namespace on its root. The replace works on a copy, so
// kBarePage itself is left unchanged.
const QByteArray kPage = QByteArray(kBarePage).replace("<html>", "<html xmlns=\"http://www.w3.org/"
                                                                 "1999/xhtml\">");

} // namespace

// Tests that a page saved unchanged from either window comes back byte for byte. They also test
// that the composer shows pages as a browser without scripts shows them, and that XHTML stays XML
// through edits, a whole-page edit and a crash save.
class TestPageReading : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void unchangedPageKeepsEveryByte_data();
    void unchangedPageKeepsEveryByte();
    void pageLooksAsWithoutScripts_data();
    void pageLooksAsWithoutScripts();
    void xhtmlStaysXml_data();
    void xhtmlStaysXml();
    void editedXhtmlIsWrittenAsXml();
    void xhtmlThatIsNoXmlIsToldAtOpen();
    void previewShowsXhtmlAsABrowserDoes();
    void xmlPageIsEditedAsAPage_data();
    void xmlPageIsEditedAsAPage();
    void xmlThatIsNoPageStaysInTheSourceWindow_data();
    void xmlThatIsNoPageStaysInTheSourceWindow();

private:
    QString scratch(const QString &name, const QByteArray &content);
    void openInComposer(const QString &path,
                        const std::optional<ScriptedPrompter::Message> &note = {});
    void openInSource(const QString &path);
    TestEnv m_env;
};

void TestPageReading::initTestCase()
{
    registerWindows();
    // The exit handler does nothing during the run.
    ProgramExit::setHandlerForTests([] {});
}

void TestPageReading::cleanup()
{
    // The windows are unloaded after every test function.
    TestEnv::unloadWindows();
}

QString TestPageReading::scratch(const QString &name, const QByteArray &content)
{
    const QString path = m_env.scratch(name);
    // A failed write stops the whole run.
    if (!TestFiles::write(path, content))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Opens path through the composer's Open once the composer is exposed and settled. It expects the
// file chooser, and then note when one is given.
void TestPageReading::openInComposer(const QString &path,
                                     const std::optional<ScriptedPrompter::Message> &note)
{
    Quorl()->star.clear();
    ShowVevevodi();
    QVERIFY(QTest::qWaitForWindowExposed(Composr()));
    QVERIFY(settle(Composr()->txtComp));
    ScriptedPrompter p;
    p.expect(ScriptedPrompter::OpenFile{"", path});
    if (note)
        p.expect(*note);
    Composr()->Open();
    QV_VERIFY_PROMPTS(p);
    QVERIFY(settle(Composr()->txtComp));
}

// Opens path through the source window's Open, expecting only the file chooser.
void TestPageReading::openInSource(const QString &path)
{
    Quorl()->star.clear();
    ScriptedPrompter p;
    p.expect(ScriptedPrompter::OpenFile{"", path});
    Quorl()->Open();
    QV_VERIFY_PROMPTS(p);
}

void TestPageReading::unchangedPageKeepsEveryByte_data()
{
    // Pages as counters and fallbacks write them; probe tells what the
    // composer shows of the page (the head stays whole).
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("shown");
    // The probe expects 4 head children: meta, noscript, link and title. The noscript's content is
    // text, so its img is no element and document.images counts 0.
    QTest::newRow("pixel in the head")
        << "pixel.html"
        << QByteArray("<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\">\r\n"
                      "<noscript><img src=\"pixel.gif\"></noscript>\r\n"
                      "<link rel=\"stylesheet\" href=\"site.css\">\r\n<title>Pixel</title>"
                      "\r\n</head>\r\n<body>\r\n<p>Text</p>\r\n</body></html>\r\n")
        << "document.head.children.length + ' ' + document.title + ' ' + "
           "document.querySelector('noscript').textContent + ' ' + document.images.length"
        << "4 Pixel <img src=\"pixel.gif\"> 0";
    // The head has title, noscript and meta, 3 children. The noscript's style applies, so .js is
    // hidden.
    QTest::newRow("fallback style and refresh in the head")
        << "fallback.html"
        << QByteArray("<html><head><title>F</title><noscript><style>.js { display: none }"
                      "</style><meta http-equiv=\"refresh\" content=\"0; url=basic.html\">"
                      "</noscript><meta name=\"description\" content=\"d\"></head><body>"
                      "<p class=\"js\">x</p></body></html>\r\n")
        << "document.head.children.length + ' ' + getComputedStyle(document.querySelector"
           "('.js')).display"
        << "3 none";
    // Both noscripts stay in the body, and neither b nor iframe becomes an element, even though
    // the first noscript leaves its p and b unclosed.
    QTest::newRow("body and table")
        << "body.html"
        << QByteArray("<html><head></head><body><noscript><p>Please turn on <b>scripts"
                      "</noscript><noscript><iframe src=\"ns.html\" width=\"0\"></iframe>"
                      "</noscript><p>x</p></body></html>\r\n")
        << "document.querySelectorAll('body > noscript').length + ' ' + "
           "document.querySelectorAll('b, iframe').length"
        << "2 0";
}

void TestPageReading::unchangedPageKeepsEveryByte()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, page);
    QFETCH(QString, probe);
    QFETCH(QString, shown);
    const QString path = scratch(name, page);
    openInSource(path);
    Quorl()->Save();
    // The source window keeps the page byte for byte.
    QCOMPARE(bytes(path), page);

    openInComposer(path);
    // evaluate's result, or an empty QVariant when there is none, read as a string, must equal
    // shown. The composer's save must then keep the bytes too.
    QCOMPARE(Composr()->txtComp->evaluate(probe).value_or(QVariant()).toString(), shown);
    Composr()->Save();
    QCOMPARE(bytes(path), page);
}

void TestPageReading::pageLooksAsWithoutScripts_data()
{
    // Pages built to hide their content until a script reveals it, each with
    // the files beside it; mark is the content a browser without scripts
    // shows (or hides), looked at as the composer shows it.
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<QByteArray>>("files");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("shown");
    // main.css hides #main while the body has is-preload, and lays a cover over the page.
    // noscript.css undoes both. Its background URL resolves from assets/css, so ../images/bg.png
    // gives assets/images/bg.png.
    const QByteArray main = "body.is-preload #main { opacity: 0; }\n"
                            "#cover { position: fixed; inset: 0; background: #000; }\n";
    const QByteArray noscript = "#main { opacity: 1 !important; background: url(../images/bg.png);"
                                " }\n#cover { display: none; }\n";
    // mark returns #main only when its background image is the one from noscript.css, so "1
    // visible box" proves that the noscript's linked sheet applied.
    QTest::newRow("head: linked sheet beside the page")
        << QStringList{"index.html", "assets/css/main.css", "assets/css/noscript.css"}
        << QList<QByteArray>{
               "<!DOCTYPE html>\n<html><head>\n\t\t<title>T</title>\n\t\t<link rel=\"stylesheet\""
               " href=\"assets/css/main.css\">\n\t\t<noscript><link rel=\"stylesheet\" "
               "href=\"assets/css/noscript.css\" /></noscript>\n\t</head>\n\t<body class="
               "\"is-preload\">\n\t\t<div id=\"main\"><p>Text</p></div>\n\t\t<div id=\"cover\">"
               "</div>\n\t\t<script src=\"assets/js/main.js\"></script>\n\t</body></html>\n",
               main, noscript}
        << "(() => { const e = document.getElementById('main'); return getComputedStyle(e)"
           ".backgroundImage.endsWith('/assets/images/bg.png\")') ? e : null; })()"
        << "1 visible box";
    QTest::newRow("head: style")
        << QStringList{"style.html"}
        << QList<QByteArray>{"<html><head><style>#m { visibility: hidden }</style><noscript>"
                             "<style>#m { visibility: visible }</style></noscript></head>"
                             "<body><p id=\"m\">Text</p></body></html>\r\n"}
        << "document.getElementById('m')"
        << "1 visible box";
    // The noscript image in the head is looked for in the body's shadow root, where the composer
    // shows it.
    QTest::newRow("head: image, shown at the start of the body")
        << QStringList{"pixel.html"}
        << QList<QByteArray>{"<html><head><title>P</title><noscript><img src=\"p.gif\" "
                             "width=\"40\" height=\"30\"></noscript></head><body><p>x</p>"
                             "</body></html>"}
        << "document.body.shadowRoot.querySelector('img')"
        << "1 visible box";
    // mark looks for the noscript's paragraph in the shadow root of #b. It returns it only when it
    // lies below #a and above #b's own text, which is where the noscript stood.
    QTest::newRow("body: paragraph where the noscript stands")
        << QStringList{"body.html"}
        << QList<QByteArray>{"<html><head></head><body><div id=\"w\"><p id=\"a\">a</p>"
                             "<noscript><p>Please turn on scripts</p></noscript><p id=\"b\">b"
                             "</p></div></body></html>\n"}
        << "(() => { const b = document.getElementById('b'), r = document.createRange();"
           " const p = b.shadowRoot && b.shadowRoot.querySelector('p');"
           " r.selectNodeContents(b.firstChild);"
           " return p && document.getElementById('a').getBoundingClientRect().bottom"
           " <= p.getBoundingClientRect().top && p.getBoundingClientRect().bottom"
           " <= r.getBoundingClientRect().top ? p : null; })()"
        << "1 visible box";
    // The html element keeps class no-js and #m stays visible, so the script that would change the
    // class has not run. The last row, with nothing to go by, stays hidden as its sheet says.
    QTest::newRow("html class no-js")
        << QStringList{"nojs.html"}
        << QList<QByteArray>{"<!DOCTYPE html>\n<html class=\"no-js\"><head><style>#m { opacity: 0 }"
                             " .no-js #m { opacity: 1 }</style></head><body><p id=\"m\">Text"
                             "</p><script>document.documentElement.className = 'js';</script>"
                             "</body></html>"}
        << "document.getElementById('m')"
        << "1 visible box";
    // Nothing says how the page looks without scripts: as its sheets say.
    QTest::newRow("no noscript: hidden as without scripts")
        << QStringList{"preload.html"}
        << QList<QByteArray>{"<html><head><style>body.is-loading #m { opacity: 0 }</style>"
                             "</head><body class=\"is-loading\"><p id=\"m\">Text</p><script>"
                             "document.body.className = '';</script></body></html>"}
        << "document.getElementById('m')"
        << "0 visible box";
}

void TestPageReading::pageLooksAsWithoutScripts()
{
    QFETCH(QStringList, names);
    QFETCH(QList<QByteArray>, files);
    QFETCH(QString, mark);
    QFETCH(QString, shown);
    for (qsizetype i = 0; i < names.size(); ++i) {
        // Each file is written under the scratch folder, with its folders made first. The first
        // file is the page that is opened.
        QDir().mkpath(QFileInfo(m_env.scratch(names.at(i))).path());
        scratch(names.at(i), files.at(i));
    }
    const QString path = m_env.scratch(names.first());
    const QByteArray page = files.first();
    openInSource(path);
    Quorl()->Save();
    QCOMPARE(bytes(path), page);

    openInComposer(path);
    // look reports the element's opacity and visibility and whether it has a box of nonzero width
    // and height. It reports "not shown" when mark finds nothing, so "1 visible box" means shown,
    // visible and laid out.
    const QString look = "(() => { const e = " + mark + "; if (!e) return 'not shown';"
                         " const s = getComputedStyle(e), r = e.getBoundingClientRect();"
                         " return s.opacity + ' ' + s.visibility + ' '"
                         " + (r.width > 0 && r.height > 0 ? 'box' : 'no box'); })()";
    // A linked sheet arrives once read.
    QTRY_COMPARE(Composr()->txtComp->evaluate(look).value_or(QVariant()).toString(), shown);
    // Saves from the composer, and then from the source window after going back, must both keep
    // the page byte for byte.
    Composr()->Save();
    QCOMPARE(bytes(path), page);
    Composr()->showSourceView();
    Quorl()->Save();
    QCOMPARE(bytes(path), page);
}

void TestPageReading::xhtmlStaysXml_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<bool>("xml");
    QTest::newRow("e-book chapter") << "chapter.xhtml" << kChapter << true;
    // A file named .xht, with no declaration but with the XHTML namespace, counts as XML.
    QTest::newRow("named .xht, no declaration")
        << "page.xht"
        << QByteArray("<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>T</title>"
                      "</head><body><p>a<br/>b</p><hr/><input type=\"checkbox\" checked="
                      "\"checked\"/></body></html>")
        << true;
    // A file named .html counts as XML too when it has a declaration and its root is in the XHTML
    // namespace. Its script keeps its commented CDATA.
    QTest::newRow("declared, in the XHTML namespace, named .html")
        << "strict.html"
        << QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE html PUBLIC "
                      "\"-//W3C//DTD XHTML 1.0 Strict//EN\" \"http://www.w3.org/TR/xhtml1/DTD/"
                      "xhtml1-strict.dtd\">\n<html xmlns=\"http://www.w3.org/1999/xhtml\">"
                      "<head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                      "charset=utf-8\"/><title>S</title></head><body><p>x<br/>y</p>"
                      "<script type=\"text/javascript\">//<![CDATA[\nif (1 < 2) {}\n//]]>"
                      "</script></body></html>\n")
        << true;
    // HTML stays HTML: its void elements are not closed.
    QTest::newRow("an HTML page named .html")
        << "plain.html"
        << QByteArray("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>P</title>"
                      "</head><body><p>a<br>b</p></body></html>\n")
        << false;
}

void TestPageReading::xhtmlStaysXml()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, page);
    QFETCH(bool, xml);
    const QString path = scratch(name, page);
    openInComposer(path);
    Composr()->Save();
    // In every row, the composer's save of an unchanged page keeps it byte for byte. The HTML row
    // stops here.
    QCOMPARE(bytes(path), page);
    if (!xml)
        return;
    // The source window gets the page as the XML writer writes it:
    // well-formed, with every element and text it had, its declaration and
    // doctype first; and keeps that byte for byte.
    Composr()->showSourceView();
    // The source text is taken as UTF-8 with CRLF turned into LF, so line ends do not count in the
    // compares that follow.
    const QByteArray shown = Quorl()->area->text().toUtf8().replace("\r\n", "\n");
    // The source window's text must list the same elements, attributes, texts and comments as the
    // original. It must also parse without error, since an error would be listed.
    QCOMPARE(xmlContent(shown), xmlContent(page));
    QCOMPARE(shown.startsWith("<?xml"), page.startsWith("<?xml"));
    QCOMPARE(shown.contains("<!DOCTYPE"), page.contains("<!DOCTYPE"));
    Quorl()->Save();
    // After the source window saves, the file equals that text, apart from line ends and
    // whitespace at either end.
    QCOMPARE(bytes(path).replace("\r\n", "\n").trimmed(), shown.trimmed());
}

void TestPageReading::editedXhtmlIsWrittenAsXml()
{
    const QString path = scratch("edited.xhtml", kChapter);
    openInComposer(path);
    HtmlEditView *view = Composr()->txtComp;
    // The script puts the caret at the end of the h1's content, so the insert lands after "One".
    view->evaluate("(() => { const r = document.createRange();"
                   " r.selectNodeContents(document.querySelector('h1'));"
                   " r.collapse(false); getSelection().removeAllRanges();"
                   " getSelection().addRange(r); })()");
    // Two void elements and an element with text. The save must write all of them as XML.
    view->insertHtml("<br><img src=\"b.png\"><b>bold</b>");
    QVERIFY(settle(view));
    Composr()->Save();
    const QStringList saved = xmlContent(bytes(path));
    // The saved file parses as XML: its last item is no error, the br is written "<br />" right
    // after "One", and the bold text is there.
    QVERIFY2(!saved.last().startsWith("error"), qPrintable(saved.last()));
    QVERIFY(bytes(path).contains("<h1>One<br />"));
    QVERIFY(saved.contains("text bold"));
    QVERIFY(bytes(path).startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"));

    // A dialog's edit of the whole page writes HTML into it: the page is
    // still written as XML, its prefixed attributes and declaration kept.
    QVERIFY(WholeDocument::apply(Composr(), {}, [](const QString &text) {
        EditedText edited(text, 0);
        edited.insert(edited.find(QLatin1String("</head>")), "<meta name=\"made\">");
        return edited.result();
    }));
    QVERIFY(settle(view));
    Composr()->Save();
    const QByteArray written = bytes(path);
    const QStringList again = xmlContent(written);
    QVERIFY2(!again.last().startsWith("error"), written.constData());
    // The inserted meta is self-closed, the epub prefix stays on its attribute, and the
    // declaration appears exactly once.
    QVERIFY(written.contains("<meta name=\"made\" />"));
    QVERIFY(written.contains("<section epub:type=\"chapter\" id=\"c1\">"));
    QCOMPARE(written.count("<?xml"), 1);

    // A crash save writes the page as a save does.
    const QString crash = QDir(m_env.programFolder()).filePath("Crash/chapter.crw");
    // The crash save is switched on, the test waits up to 5000 ms for its file in the program
    // folder's Crash folder, and then it is switched off. The file must hold the same XML content
    // as the last save.
    Composr()->setCrashSave("chapter", 1, true);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(crash), 5000);
    QTest::qWait(50);
    Composr()->setCrashSave("chapter", 1, false);
    QCOMPARE(xmlContent(bytes(crash)), again);
}

void TestPageReading::xhtmlThatIsNoXmlIsToldAtOpen()
{
    // An entity XML does not know: the page is no XML, and the composer
    // says so before anything is saved.
    const QByteArray page = "<?xml version=\"1.0\"?>\n<!DOCTYPE html>\n"
                            "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>N"
                            "</title></head><body><p>a&nbsp;b<br/></p></body></html>\n";
    const QString path = scratch("broken.xhtml", page);
    // The warning names the native path and the XML error with its line and column, and says what
    // each window does. The composer's save then writes HTML: the nbsp reference is kept and the
    // br is not closed.
    openInComposer(path, ScriptedPrompter::Message{
                             QDir::toNativeSeparators(path)
                                 + " is an XHTML page but not well-formed XML (line 3, "
                                   "column 88: Entity 'nbsp' not declared.). The composer "
                                   "reads it as HTML and a save from the composer writes it "
                                   "as HTML. The source window keeps it as it is.",
                             "Assistant: Quorl", Prompter::Icon::Exclamation});
    Composr()->Save();
    QVERIFY(bytes(path).contains("<p>a&nbsp;b<br></p>"));

    // A page refused next is told of as itself, not as the page before it.
    const QString dense = scratch("dense.html", "<html><body>"
                                                    + QByteArray("<i>x</i>").repeated(
                                                        PageFit::engineLimits().elements)
                                                    + "</body></html>");
    // The next page holds exactly engineLimits().elements copies of <i>x</i>, plus html and body.
    // The composer refuses it with its own message, not with the XHTML warning of the page before.
    ScriptedPrompter p;
    p.expect(ScriptedPrompter::OpenFile{"", dense});
    p.expect(ScriptedPrompter::Message{"This page is too large for the composer. It stays in the "
                                       "source window, where it can be edited and saved.",
                                       "Assistant: Quorl", Prompter::Icon::Exclamation});
    Composr()->Open();
    // The refusal may come after Open returns, so the test waits until every expected prompt has
    // been answered.
    QTRY_VERIFY(p.allAnswered());
    QV_VERIFY_PROMPTS(p);
}

void TestPageReading::previewShowsXhtmlAsABrowserDoes()
{
    // Read as HTML, the anchor closed by "/>" would hold the rest of the
    // chapter.
    HtmlEditView view;
    view.setBrowseMode(true);
    // A browse-mode view is given a file named .xhtml and the chapter's text.
    view.setDocumentFile(m_env.scratch("shown.xhtml"));
    view.setDocumentHtml(QString::fromUtf8(kChapter));
    QVERIFY(settle(&view));
    // Read as XHTML, the content type is application/xhtml+xml. No h1 sits inside an anchor and no
    // p inside div.empty, because "/>" closed them.
    QCOMPARE(view.evaluate("document.contentType + ' ' + document.querySelectorAll('a h1, "
                           "div.empty p').length")
                 .value_or(QVariant())
                 .toString(),
             QString("application/xhtml+xml 0"));
}

void TestPageReading::xmlPageIsEditedAsAPage_data()
{
    // source: the text the source window holds when the composer takes the
    // page (the file's own text when empty: opened in the composer).
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("source");
    // The first two rows have no namespace on the root, yet they are still edited as pages.
    QTest::newRow("no namespace, named .xhtml") << "bare.xhtml" << kBarePage << QByteArray();
    QTest::newRow("empty namespace declared, named .xhtml")
        << "empty.xhtml"
        << QByteArray(kBarePage).replace("<html>", "<html lang=\"en\" xmlns=\"\">")
        << QByteArray();
    QTest::newRow("no namespace, declared, named .html") << "bare.html" << kBarePage
                                                         << QByteArray();
    QTest::newRow("namespace, named .xhtml") << "page.xhtml" << kPage << QByteArray();
    QTest::newRow("namespace, declared, named .html") << "page.html" << kPage << QByteArray();
    // In the last two rows, the file has the namespace but the source window's text, which is what
    // the composer takes, lacks it.
    QTest::newRow("namespace deleted in the source window") << "deleted.xhtml" << kPage
                                                            << kBarePage;
    QTest::newRow("HTML page pasted over the source")
        << "pasted.xhtml" << kPage
        << QByteArray("<!DOCTYPE html>\n<html lang=\"en\"><head><title>T</title></head>\n"
                      "<body><p>alpha</p><p>omega<br/></p></body></html>\n");
}

void TestPageReading::xmlPageIsEditedAsAPage()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, source);
    const QString path = scratch(name, file);
    // page is what the composer's save must equal: the file itself, or the source text put in its
    // place.
    const QByteArray page = source.isEmpty() ? file : source;
    if (source.isEmpty()) {
        openInComposer(path);
    } else {
        openInSource(path);
        Quorl()->area->setText(QString::fromUtf8(source));
        ShowVevevodi();
        QVERIFY(QTest::qWaitForWindowExposed(Composr()));
        QVERIFY(settle(Composr()->txtComp));
    }
    // The head is the head, the body the body.
    HtmlEditView *view = Composr()->txtComp;
    // The title comes from the head and the text from the body. "T|alphaomega" shows that the
    // reader put each element where it belongs.
    QCOMPARE(view->evaluate("document.title + '|' + (document.body ? document.body.textContent"
                            " : 'no body')")
                 .value_or(QVariant())
                 .toString(),
             QString("T|alphaomega"));
    Composr()->Save();
    // An unchanged save keeps the page byte for byte.
    QCOMPARE(bytes(path), page);

    // A word typed behind "alpha" lands there, and the page stays as it was
    // around it, well-formed, its root in the namespace it had.
    Composr()->activateWindow();
    // The window must be active and the view focused, or the key clicks would not reach the page.
    QVERIFY(QTest::qWaitForWindowActive(Composr()));
    view->setFocus();
    // The caret goes to offset 5 in the first paragraph's text, just after the five letters of
    // "alpha".
    view->runQueued("getSelection().collapse(document.querySelector('p').firstChild, 5)");
    QVERIFY(settle(view));
    QTest::keyClicks(view->focusProxy(), "Zed");
    // Checked again until the typed letters have arrived.
    QV_TRY_COMPARE(view->evaluate("document.querySelector('p').textContent")
                       .value_or(QVariant())
                       .toString(),
                   QString("alphaZed"));
    Composr()->Save();
    const QByteArray edited = QByteArray(page).replace("alpha", "alphaZed");
    const QByteArray saved = bytes(path);
    // The save is compared as XML content, so the engine's XML writer may spell things
    // differently, but the elements, texts and namespaces may not change. The declaration must be
    // there exactly when page had it.
    QCOMPARE(xmlContent(saved), xmlContent(edited));
    QCOMPARE(saved.startsWith("<?xml"), page.startsWith("<?xml"));

    // A dialog's edit of the whole page is read as that page again.
    QVERIFY(WholeDocument::apply(Composr(), {}, [](const QString &text) {
        EditedText edited(text, 0);
        edited.insert(edited.find(QLatin1String("</head>")), "<meta name=\"made\"/>");
        return edited.result();
    }));
    QVERIFY(settle(view));
    Composr()->Save();
    const QByteArray made = bytes(path);
    // After the whole-page edit, the content must be the edited page with the meta element before
    // </head>.
    QCOMPARE(xmlContent(made),
             xmlContent(QByteArray(edited).replace("</head>", "<meta name=\"made\"/></head>")));

    // The source window gets that page, and writes it as it is.
    Composr()->showSourceView();
    Quorl()->Save();
    // The source window receives the composer's page and saves it byte for byte.
    QCOMPARE(bytes(path), made);
}

void TestPageReading::xmlThatIsNoPageStaysInTheSourceWindow_data()
{
    // switched: put in the source window over an XHTML page, not opened.
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("root");
    QTest::addColumn<bool>("switched");
    // An SVG document, and a document with root foo around an html element. A page nested inside
    // some other root does not make the file a page.
    const QByteArray svg = "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                           "viewBox=\"0 0 10 10\"><text x=\"1\" y=\"5\">alpha</text></svg>\n";
    const QByteArray foo = "<foo><html><body><p>alpha</p></body></html></foo>\n";
    QTest::newRow("svg, opened") << svg << "svg" << false;
    QTest::newRow("foo, opened") << foo << "foo" << false;
    QTest::newRow("svg, put in the source") << svg << "svg" << true;
}

void TestPageReading::xmlThatIsNoPageStaysInTheSourceWindow()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, root);
    QFETCH(bool, switched);
    // When switched is set, the file holds kPage, and the XML goes only into the source window's
    // text.
    const QString path = scratch("nopage.xhtml", switched ? kPage : xml);
    // The message both paths must give, naming the root element.
    const ScriptedPrompter::Message said{
        QDir::toNativeSeparators(path) + " is XML whose root element is <" + root
            + ">, not an XHTML page, so the composer cannot edit it. It stays in the source "
              "window, where it can be edited and saved.",
        "Assistant: Quorl", Prompter::Icon::Exclamation};
    // Said once the composer had the page in hand.
    if (switched) {
        // The source window opens the page and is shown, and its text is replaced by the XML. The
        // warning comes while the composer takes that text, so it is waited for.
        openInSource(path);
        Quorl()->show();
        Quorl()->area->setText(QString::fromUtf8(xml));
        ScriptedPrompter p;
        p.expect(said);
        ShowVevevodi();
        QTRY_VERIFY(p.allAnswered());
        QV_VERIFY_PROMPTS(p);
    } else {
        // Here the composer opens the XML file itself, and the warning follows the file chooser.
        Quorl()->star.clear();
        ShowVevevodi();
        QVERIFY(QTest::qWaitForWindowExposed(Composr()));
        QVERIFY(settle(Composr()->txtComp));
        ScriptedPrompter p;
        p.expect(ScriptedPrompter::OpenFile{"", path});
        p.expect(said);
        Composr()->Open();
        QTRY_VERIFY(p.allAnswered());
        QV_VERIFY_PROMPTS(p);
    }
    // Either way, the source window ends visible and the composer hidden. The source text is the
    // XML apart from line ends, and saving writes it byte for byte.
    QTRY_VERIFY(Quorl()->isVisible());
    QVERIFY(!Composr()->isVisible());
    QCOMPARE(Quorl()->area->text().toUtf8().replace("\r\n", "\n"), xml);
    Quorl()->Save();
    QCOMPARE(bytes(path), xml);
}

QTEST_MAIN(TestPageReading)
#include "tst_pagereading.moc"
