// The editing view on the real engine: what the document holds, loading and
// reading in order, big pages, relative links, navigation and a dying renderer.

#include "platform/clipboard.h"
#include "platform/htmleditview.h"
#include "platform/textfiles.h"
#include "support/files.h"
#include "support/scriptedprompter.h"
#include "support/slowpage.h"
#include "support/testenv.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QDir>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <csignal>

#include <sys/stat.h>

namespace {

using TestEngine::settle;

// Gives the whole document as the view reads it, or the fixed text "<no result>" when the read
// yields nothing. A failed read then shows as a plain mismatch in QCOMPARE, instead of a
// dereference of an empty optional.
QString read(HtmlEditView &v)
{
    const auto html = v.documentHtml();
    return html ? *html : QStringLiteral("<no result>");
}

// Runs script in the view and gives back its value. A missing value becomes the "<no result>"
// string, so a comparison with an expected number, string or boolean fails visibly and never
// matches a default-constructed QVariant by chance.
QVariant app(HtmlEditView &v, const QString &js)
{
    return v.evaluate(js).value_or(QVariant(QStringLiteral("<no result>")));
}

// Records a test failure when the file cannot be written. Because QVERIFY returns only from this
// helper, the calling test goes on after such a failure.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QVERIFY(TestFiles::write(path, bytes));
}

// A whole page whose script would change the title. A title still "T" after the page is put shows
// that page scripts did not run while editing.
const QString kPage = QStringLiteral(
    "<!DOCTYPE html>\n<html><head><title>T</title></head><body><p id=\"p\">Hello</p>"
    "<script>document.title = 'page script ran';</script></body></html>");

} // namespace

// Each test slot gets a fresh, shown and active view from init, and cleanup deletes it, so no
// document, mode or undo history carries over from one test to the next.
class TestHtmlEditView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void roundTrip_data();
    void roundTrip();
    void keptBytesInTheBodyText();
    void readAsABrowserWithScriptsOn_data();
    void readAsABrowserWithScriptsOn();
    void insertedNoscriptIsText();
    void editingLeavesNoTrace();
    void noscriptShownOutsideTheDocument();
    void pageScriptsOffWhileEditing();
    void browseModeRunsThePageWithoutSeeingTheBridge();
    void bigDocument();
    void bigDocumentReadsWithoutADeadlineOfItsOwn();
    void relativeLinksResolveAgainstTheFolder();
    void specialFilesBesideThePageAreNotServed();
    void loadFailureKeepsTheDocument();
    void loadReadsOlderEncodingsAndFileUrls();
    void operationsInCallOrder();
    void typedKeysAreInTheRead();
    void keysTypedAsABusyPageTakesFocusAreKept();
    void timeoutGivesNoResult();
    void readEnds_data();
    void readEnds();
    void viewGoneDuringItsOwnWait();
    void answersForAGoingViewAreDropped_data();
    void answersForAGoingViewAreDropped();
    void noNavigationWhileEditing();
    void changeSignal();
    void clipboardCommands();
    void insertKeepsTheMarkup();
    void rendererCrashRestoresTheDocument();
    void rendererCrashKeepsTheTyping_data();
    void rendererCrashKeepsTheTyping();
    void documentThatKillsTheRendererIsRefused();
    void typingPausesAndCommandsEndUndoSteps();
    void replacedDocumentIsOneUndoStep();
    void everySelectionChangeIsTold();
    void formFieldsKeepWhatIsTyped();
    void largeSelectionFormatsQuickly_data();
    void largeSelectionFormatsQuickly();

private:
    // Gives the scratch paths where tests write their files, folders, links and FIFOs.
    TestEnv m_env;
    // The view under test. Tests that delete a view during a wait, or that need one destroyed
    // while answers are open, make their own view instead, so that cleanup never deletes this one
    // twice.
    HtmlEditView *v = nullptr;
};

// The window must be active before any test runs, because tests that type keys, check
// document.hasFocus() or click with the mouse need real focus. The test starts only once settle
// has passed on the new view.
void TestHtmlEditView::init()
{
    v = new HtmlEditView;
    v->resize(640, 480);
    v->show();
    v->activateWindow();
    // QVERIFY here fails the test slot that follows, before it touches the view.
    QVERIFY(QTest::qWaitForWindowActive(v));
    QVERIFY(settle(v));
}

void TestHtmlEditView::cleanup()
{
    // The view is deleted after every slot, including the slots that switched to browse mode or
    // killed the renderer, so each test starts from the editing state.
    delete v;
    v = nullptr;
}

// Each row pairs the markup that is put with the exact markup that a whole-document read must give
// back. Most rows expect the input unchanged; the others pin down how the parser and the
// serializer normalise the input.
void TestHtmlEditView::roundTrip_data()
{
    QTest::addColumn<QString>("put");
    QTest::addColumn<QString>("expected");
    QTest::newRow("html5 page") << "<!DOCTYPE html>\n<html><head><title>T</title>"
                                   "<meta charset=\"windows-1252\"></head><body><p>Caf\u00e9 "
                                   "&amp; <b>bold</b></p></body></html>"
                                << "<!DOCTYPE html>\n<html><head><title>T</title>"
                                   "<meta charset=\"windows-1252\"></head><body><p>Caf\u00e9 "
                                   "&amp; <b>bold</b></p></body></html>";
    // In the expected text the doctype name and all tags and attribute names are lower case, each
    // CRLF becomes LF, and what follows </BODY> and </HTML> (two newlines and the comment) moves
    // inside the body. That is why the body ends "<p>&nbsp;</p>\n\n\n<!--made here-->".
    QTest::newRow("html4 doctype, head and a trailing comment")
        << "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n<HTML>\r\n"
           "<HEAD>\r\n<META NAME=\"GENERATOR\" Content=\"Quorl Vevevodi\">\r\n<TITLE>x</TITLE>"
           "\r\n<STYLE>p { color: red }</STYLE>\r\n</HEAD>\r\n<BODY>\r\n<P>&nbsp;</P>\r\n</BODY>"
           "\r\n</HTML>\r\n<!--made here-->"
        << "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n<html><head>\n"
           "<meta name=\"GENERATOR\" content=\"Quorl Vevevodi\">\n<title>x</title>\n"
           "<style>p { color: red }</style>\n</head>\n<body>\n<p>&nbsp;</p>\n\n\n<!--made here-->"
           "</body></html>";
    // The parser drops one newline that directly follows <pre> or <textarea>, so this row checks
    // that both leading newlines still come back in the read.
    QTest::newRow("blocks that start with a blank line")
        << "<html><head></head><body><pre>\n\nfirst</pre><div><textarea>\n\nx</textarea>"
           "</div></body></html>"
        << "<html><head></head><body><pre>\n\nfirst</pre><div><textarea>\n\nx</textarea>"
           "</div></body></html>";
    // A lone surrogate marks a byte kept from the page's file: the engine shows
    // it as U+FFFD, and it comes back as it went, beside a pair whose second
    // half looks the same and the private-use characters of icon fonts.
    const QString kept = QString("<html><head></head><body><p>Caf") + QChar(0xDCE9)
                         + QChar(0xDD7F) + QChar(0xD800) + QChar(0xDC80)
                         + QString::fromUtf8(" \uf700\uf7a0</p></body></html>");
    // The same string is both input and expectation, so any change to the lone surrogates, to the
    // valid pair beside them or to the private-use characters fails the row.
    QTest::newRow("kept bytes and private-use characters") << kept << kept;
    // The parser reads everything after <plaintext> as its text.
    QTest::newRow("nothing after a plaintext element's text")
        << "<html><head></head><body><plaintext>a <b>b</b>\n"
        << "<html><head></head><body><plaintext>a <b>b</b>\n";
    // A bare fragment gains the html, head and body elements that the parser builds around it.
    QTest::newRow("fragment is wrapped")
        << "<b>x</b>" << "<html><head></head><body><b>x</b></body></html>";
    // The "<" inside the script comes back unescaped and the onload handler stays an attribute,
    // although neither ever runs in editing mode.
    QTest::newRow("scripts and handlers are kept")
        << "<html><head><script>var a = 1 < 2;</script></head><body onload=\"go()\">"
           "<form><input name=\"q\"></form></body></html>"
        << "<html><head><script>var a = 1 < 2;</script></head><body onload=\"go()\">"
           "<form><input name=\"q\"></form></body></html>";
}

// Checks each row three ways: the whole document, the body alone, and the HTML of a selection that
// covers every child of the body.
void TestHtmlEditView::roundTrip()
{
    QFETCH(QString, put);
    QFETCH(QString, expected);
    v->setDocumentHtml(put);
    QCOMPARE(read(*v), expected);
    // The body alone is what stands between the body tags of the whole.
    const qsizetype open = expected.indexOf(u'>', expected.indexOf("<body")) + 1;
    const QString body = expected.mid(open, expected.lastIndexOf("</body>") - open);
    QCOMPARE(v->bodyHtml(), std::optional<QString>(body));
    // So is all of it selected.
    v->evaluate("getSelection().selectAllChildren(document.body)");
    QCOMPARE(v->selectedHtml(), std::optional<QString>(body));
}

// A lone surrogate that stands for a kept byte must come back from the plain-text read as it went
// in, and not turn into U+FFFD.
void TestHtmlEditView::keptBytesInTheBodyText()
{
    const QString text = QString("Caf") + QChar(0xDD69);
    v->setDocumentHtml("<p>" + text + "</p>");
    QCOMPARE(v->bodyText(), std::optional<QString>(text));
}

// Rows whose input equals their expectation check that a noscript's content survives as raw text.
// The other rows show how the parser moves things, with the table, select, nested, head/body and
// root-comment cases each giving a different outcome.
void TestHtmlEditView::readAsABrowserWithScriptsOn_data()
{
    // What a parser with scripts on makes of a noscript: its content is text,
    // where one with scripts off makes elements (and ends a head there).
    QTest::addColumn<QString>("put");
    QTest::addColumn<QString>("expected");
    const QString pixel = "<!DOCTYPE html>\n<html><head><noscript><img src=\"pixel.gif\">"
                          "</noscript><link rel=\"stylesheet\" href=\"site.css\">"
                          "<title>Pixel</title></head><body><p>x</p></body></html>";
    QTest::newRow("head: image, then a sheet and the title") << pixel << pixel;
    const QString fallback = "<html><head><title>T</title><noscript><meta http-equiv=\"refresh\" "
                             "content=\"0; url=nojs.html\"><style>p { color: red }</style>"
                             "<link rel=\"stylesheet\" href=\"nojs.css\"></noscript>"
                             "<meta name=\"after\" content=\"1\"></head><body></body></html>";
    QTest::newRow("head: meta, style and link") << fallback << fallback;
    const QString counter = "<html><head><noscript>counter <a href=\"c.html\">"
                            "<img src=\"c.gif\"></a> &amp; text</noscript><title>C</title></head>"
                            "<body></body></html>";
    QTest::newRow("head: text and a link") << counter << counter;
    const QString body = "<html><head></head><body><p>a</p><noscript><p>Enable <b>scripts"
                         "</noscript><p>b</p><noscript><iframe src=\"ns.html\" height=\"0\">"
                         "</iframe></noscript></body></html>";
    QTest::newRow("body: unclosed markup and a frame") << body << body;
    // In table context the noscript is moved in front of the table, its markup stays text, and the
    // parser adds a tbody around the remaining row.
    QTest::newRow("table: set before the table, as text")
        << "<html><head></head><body><table><noscript><tr><td>x</td></tr></noscript>"
           "<tr><td>y</td></tr></table></body></html>"
        << "<html><head></head><body><noscript><tr><td>x</td></tr></noscript><table><tbody>"
           "<tr><td>y</td></tr></tbody></table></body></html>";
    // Inside a select the noscript tags are dropped and only the option inside them survives.
    QTest::newRow("select: no noscript either way")
        << "<html><head></head><body><select><noscript><option>a</option></noscript>"
           "<option>b</option></select></body></html>"
        << "<html><head></head><body><select><option>a</option><option>b</option></select>"
           "</body></html>";
    // The inner end tag closes the one noscript that is open, "out" stays as text after it, and
    // the second end tag is dropped.
    QTest::newRow("nested: the first end tag ends it")
        << "<html><head></head><body><noscript><noscript>in</noscript>out</noscript>"
           "</body></html>"
        << "<html><head></head><body><noscript><noscript>in</noscript>out</body></html>";
    // A noscript between head and body opens the body there, and the later body tag only adds its
    // class to that body.
    QTest::newRow("between head and body: opens the body")
        << "<html><head><title>T</title></head><noscript><img src=\"p.gif\"></noscript>"
           "<body class=\"b\"><p>x</p></body></html>"
        << "<html><head><title>T</title></head><body class=\"b\"><noscript>"
           "<img src=\"p.gif\"></noscript><p>x</p></body></html>";
    // Top-level comments gain a newline between them and the doctype and root, and the comment
    // after </html> moves to the end of the body.
    QTest::newRow("comments around the root stay outside it")
        << "<!--a--><!DOCTYPE html>\n<!--b--><html lang=\"en\"><!--c--><head><noscript>"
           "<img src=\"p.gif\"></noscript></head><body></body></html>\n<!--d-->"
        << "<!--a-->\n<!DOCTYPE html>\n<!--b-->\n<html lang=\"en\"><!--c--><head><noscript>"
           "<img src=\"p.gif\"></noscript></head><body>\n<!--d--></body></html>";
    QTest::newRow("svg: an element of its own")
        << "<html><head></head><body><svg><noscript><rect></rect></noscript></svg>"
           "</body></html>"
        << "<html><head></head><body><svg><noscript><rect></rect></noscript></svg>"
           "</body></html>";
}

// Three routes must give the same read: a plain put, a replacement of a different document, and
// browse mode, where the engine itself parses the page.
void TestHtmlEditView::readAsABrowserWithScriptsOn()
{
    QFETCH(QString, put);
    QFETCH(QString, expected);
    v->setDocumentHtml(put);
    QCOMPARE(read(*v), expected);
    // A whole-document edit reads it alike.
    v->setDocumentHtml("<p>before</p>");
    v->replaceDocumentHtml(put);
    QCOMPARE(read(*v), expected);
    // And so does the engine itself, given the page to show.
    v->setBrowseMode(true);
    v->setDocumentHtml(put);
    QVERIFY(settle(v));
    QCOMPARE(read(*v), expected);
}

// The caret goes after "x". The inserted noscript stays inside that paragraph, with its <p> and
// unclosed <b> as text; if they were parsed as elements, the <p> would have closed the outer
// paragraph.
void TestHtmlEditView::insertedNoscriptIsText()
{
    // What is put in at the caret is read alike: a noscript's text stays text.
    v->setDocumentHtml("<html><head></head><body><p id=\"p\">x</p></body></html>");
    v->evaluate("getSelection().collapse(document.getElementById('p').firstChild, 1)");
    v->insertHtml("<noscript><p>Turn on <b>scripts</noscript>");
    QCOMPARE(read(*v), "<html><head></head><body><p id=\"p\">x<noscript><p>Turn on "
                       "<b>scripts</noscript></p></body></html>");
}

// Turning on details and grid snapping must leave no mark on the document. Design mode, the
// outline drawn by one adopted sheet, and a read equal to the page all hold together.
void TestHtmlEditView::editingLeavesNoTrace()
{
    const QString page = "<html><head><title>t</title></head><body><table><tbody><tr>"
                         "<td>cell</td></tr></tbody></table><p>text</p></body></html>";
    v->setDocumentHtml(page);
    v->setShowDetails(true);
    v->setSnapToGrid(true);
    // Design mode, not an attribute; the details outline comes from an
    // adopted sheet that no serializer sees.
    QCOMPARE(app(*v, "document.designMode").toString(), QString("on"));
    QCOMPARE(app(*v, "getComputedStyle(document.querySelector('td')).outlineStyle").toString(),
             QString("dotted"));
    QCOMPARE(app(*v, "document.adoptedStyleSheets.length").toInt(), 1);
    QCOMPARE(read(*v), page);

    // The view takes focus first, so that the commands act on this page. After they run and
    // details are off, the cell's outline is gone and the read still equals the page, with no
    // contenteditable anywhere.
    v->setFocus();
    v->ExecCommand(5035);
    v->ExecCommand(5002);
    v->setShowDetails(false);
    QCOMPARE(app(*v, "getComputedStyle(document.querySelector('td')).outlineStyle").toString(),
             QString("none"));
    QCOMPARE(read(*v), page);
    QVERIFY(!read(*v).contains("contenteditable"));
}

// The shown script looks in the body's shadow root for a paragraph under ".qv-shown" and returns
// its text, height and colour, or "none". The colour must be the green set by the style in the
// head's noscript, so that sheet applies to the shown copy.
void TestHtmlEditView::noscriptShownOutsideTheDocument()
{
    // What a noscript shows stands before the body's children, which stay
    // editable after it: typing, a new paragraph and Undo see only them.
    const QString page = "<html><head><noscript><style>p { color: rgb(0, 128, 0) }</style>"
                         "</noscript></head><body>\n<noscript><p>Please turn on scripts</p>"
                         "</noscript><p id=\"p\">ab</p><p>c</p></body></html>";
    const QString shown = "(() => { const r = document.body.shadowRoot;"
                          " const e = r && r.querySelector('.qv-shown p');"
                          " return e ? e.textContent + ' ' + e.getBoundingClientRect().height"
                          " + ' ' + getComputedStyle(e).color : 'none'; })()";
    // Lists, for each p among the body's own children, whether it has a box. The noscript element
    // is not a p, so it never counts.
    const QString boxes = "Array.from(document.body.children).filter((e) => e.localName === 'p')"
                          ".map((e) => e.getBoundingClientRect().height > 0).join()";
    v->setDocumentHtml(page);
    QVERIFY(settle(v));
    QVERIFY(app(*v, shown).toString().startsWith("Please turn on scripts "));
    QVERIFY(app(*v, shown).toString().endsWith(" rgb(0, 128, 0)"));
    QCOMPARE(read(*v), page);

    // The caret goes after "a" in "ab". Typing x, Return and y then gives "ax" and "yb"; the split
    // copies id="p" onto the second paragraph.
    app(*v, "(() => { const r = document.createRange();"
            " r.setStart(document.getElementById('p').firstChild, 1); r.collapse(true);"
            " getSelection().removeAllRanges(); getSelection().addRange(r); })()");
    v->setFocus();
    // Key events go to the focus proxy when the view has one, and to the view itself otherwise.
    QWidget *target = v->focusProxy() ? v->focusProxy() : v;
    QTest::keyClick(target, Qt::Key_X);
    QTest::keyClick(target, Qt::Key_Return);
    QTest::keyClick(target, Qt::Key_Y);
    const QString typed = "<html><head><noscript><style>p { color: rgb(0, 128, 0) }</style>"
                          "</noscript></head><body>\n<noscript><p>Please turn on scripts</p>"
                          "</noscript><p id=\"p\">ax</p><p id=\"p\">yb</p><p>c</p></body></html>";
    QCOMPARE(read(*v), typed);
    // Three boxes: "ax", "yb" and "c". The noscript text is still shown beside them.
    QCOMPARE(app(*v, boxes).toString(), QString("true,true,true"));
    QVERIFY(app(*v, shown).toString().startsWith("Please turn on scripts "));
    // After this command the read must equal the untouched page again and only two paragraphs
    // remain, so the typing was one step that the command took back.
    v->ExecCommand(5049);
    QCOMPARE(read(*v), page);
    QCOMPARE(app(*v, boxes).toString(), QString("true,true"));

    // A page without a noscript shows nothing more.
    v->replaceDocumentHtml("<html><head></head><body><p>d</p></body></html>");
    QCOMPARE(app(*v, shown).toString(), QString("none"));
    QCOMPARE(app(*v, boxes).toString(), QString("true"));
    QCOMPARE(app(*v, "document.adoptedStyleSheets.length").toInt(), 0);
}

// The title is still "T", so the script did not run, yet the read keeps the script element as
// written.
void TestHtmlEditView::pageScriptsOffWhileEditing()
{
    v->setDocumentHtml(kPage);
    QCOMPARE(app(*v, "document.title").toString(), QString("T"));
    QVERIFY(read(*v).contains("<script>document.title = 'page script ran';</script>"));
}

// The page writes into its title the type of three globals and the design mode.
// "undefined/undefined/undefined/off" means that in browse mode the page runs, sees none of those
// names and is not in design mode.
void TestHtmlEditView::browseModeRunsThePageWithoutSeeingTheBridge()
{
    v->setDocumentHtml(
        "<html><head><title>T</title></head><body><script>document.title = typeof qvBridge "
        "+ '/' + typeof qvEdit + '/' + typeof qt + '/' + document.designMode;</script>"
        "</body></html>");
    v->setBrowseMode(true);
    QVERIFY(settle(v));
    // QTRY_COMPARE retries the check, because the title reaches the view some time after the page
    // has run its script.
    QTRY_COMPARE(v->title(), QString("undefined/undefined/undefined/off"));
    // Leaving browse mode must bring design mode back for editing.
    v->setBrowseMode(false);
    QVERIFY(settle(v));
    QCOMPARE(app(*v, "document.designMode").toString(), QString("on"));
}

// Rows are added until the body holds at least 3 × 1024 × 1024 = 3,145,728 characters. The é in
// each row keeps non-ASCII text in the large transfer.
void TestHtmlEditView::bigDocument()
{
    QString body;
    const QString row = "<p>Line with some text and a <a href=\"x.html\">link</a> \u00e9</p>\n";
    while (body.size() < 3 * 1024 * 1024)
        body += row;
    const QString page = "<html><head><title>big</title></head><body>" + body + "</body></html>";
    v->setDocumentHtml(page);
    // A 60-second deadline is passed for this one read. Comparing sizes first reports a short read
    // by its length before the full comparison runs.
    const auto html = v->documentHtml(60000);
    QVERIFY(html);
    QCOMPARE(html->size(), page.size());
    QCOMPARE(*html, page);
}

// 80,000 rows are put, and the view must be idle before the deadline is cut to 200 ms. The read
// and SaveDocument must still succeed, so these reads do not end at that short deadline.
void TestHtmlEditView::bigDocumentReadsWithoutADeadlineOfItsOwn()
{
    // Save, crash save and the switch to the source window read with the
    // view's deadline, which a short page needs; a big page takes longer.
    const QString row = "<p>Line with some text and a <a href=\"x.html\">link</a></p>\n";
    const QString page = "<html><head><title>big</title></head><body>" + row.repeated(80000)
                         + "</body></html>";
    v->setDocumentHtml(page);
    QTRY_VERIFY_WITH_TIMEOUT(v->isIdle(), 60000);
    v->setReadTimeout(200);
    QCOMPARE(read(*v), page);
    const QString path = m_env.scratch("big.html");
    QString error;
    QVERIFY2(v->SaveDocument(path, &error), qPrintable(error));
    QString saved;
    QVERIFY(TextFiles::read(path, &saved));
    // Carriage returns are removed before comparing, so the check holds whether the saved file
    // uses CRLF or LF line ends.
    QCOMPARE(saved.remove(u'\r'), page);
}

// The folder name contains blanks, so the relative src must resolve through a path with spaces.
// The 7 × 5 image makes its natural size a proof that the file was actually loaded.
void TestHtmlEditView::relativeLinksResolveAgainstTheFolder()
{
    const QString folder = m_env.scratch("site with blanks");
    QDir().mkpath(folder + "/img");
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(folder + "/img/dot.png"));
    writeFile(folder + "/page.html",
              "<html><head><title>p</title></head><body><img src=\"img/dot.png\"></body></html>");

    QVERIFY(v->LoadDocument(folder + "/page.html"));
    QTRY_COMPARE(app(*v, "document.images[0].naturalWidth").toInt(), 7);
    // The folder is compared as an absolute path, whatever form m_env.scratch returned.
    QCOMPARE(v->baseFolder(), QFileInfo(folder).absoluteFilePath());

    // A put keeps the folder of the document it replaces.
    v->setDocumentHtml("<html><head></head><body><img src=\"img/dot.png\"></body></html>");
    QTRY_COMPARE(app(*v, "document.images[0].naturalHeight").toInt(), 5);
}

// status.txt is a symbolic link to /proc/self/status, and shown.txt is a plain file. Each file is
// shown in its own frame.
void TestHtmlEditView::specialFilesBesideThePageAreNotServed()
{
    // An image or frame that names a file of /proc (a link beside the page,
    // as Insert Image makes one) is not read: /proc/kmsg would block.
    const QString folder = m_env.scratch("site with links");
    QDir().mkpath(folder);
    QVERIFY(QFile::link("/proc/self/status", folder + "/status.txt"));
    writeFile(folder + "/shown.txt", "shown");
    writeFile(folder + "/page.html", "<html><head></head><body><iframe src=\"shown.txt\"></iframe>"
                                     "<iframe src=\"status.txt\"></iframe></body></html>");
    QVERIFY(v->LoadDocument(folder + "/page.html"));
    QVERIFY(settle(v));
    // Each frame is an origin of its own: what shows is found as the user
    // would find it (a search asked for while the page loads is dropped).
    const auto shown = [this](const QString &text) {
        int found = -1;
        // A new search each time: the engine does not look again for a text
        // it found nowhere at the last search.
        v->page()->findText(QString());
        v->page()->findText(text, {}, [&found](const QWebEngineFindTextResult &result) {
            found = result.numberOfMatches();
        });
        // Waits until the findText callback has set the count.
        TestEngine::waitUntil([&found] { return found >= 0; });
        return found;
    };
    // Retried until the regular file's frame shows its one match. The 300 ms pause then gives the
    // other frame time to load before the test asserts that no text of the status file appears.
    QV_TRY_COMPARE(shown("shown"), 1);
    QTest::qWait(300);
    QCOMPARE(shown("Name:"), 0);
}

// Three failing loads, each with its own message. Afterwards the document is unchanged and the URL
// scheme is still "qvdoc", so a failure never leaves a half-loaded page behind.
void TestHtmlEditView::loadFailureKeepsTheDocument()
{
    v->setDocumentHtml("<html><head></head><body><p>kept</p></body></html>");
    QString error;
    QVERIFY(!v->LoadDocument(m_env.scratch("missing.html"), &error));
    QCOMPARE(error, QString("The file does not exist."));
    // What exists but is no file is named as such, and a FIFO is not waited on.
    const QString folder = m_env.scratch("dir.html");
    QDir().mkpath(folder);
    QVERIFY(!v->LoadDocument(folder, &error));
    QCOMPARE(error, QString("Not a regular file"));
    const QString fifo = m_env.scratch("fifo.html");
    // mkfifo must return 0. Opening a FIFO for reading would block until a writer appeared, so the
    // load has to refuse it without opening it.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(!v->LoadDocument(fifo, &error));
    QCOMPARE(error, QString("Not a regular file"));
    QCOMPARE(read(*v), QString("<html><head></head><body><p>kept</p></body></html>"));
    QVERIFY(v->url().scheme() == "qvdoc");
}

// Loads through a file URL instead of a path. With windows-1252 declared, byte 0xE9 reads as é and
// byte 0x80 as €.
void TestHtmlEditView::loadReadsOlderEncodingsAndFileUrls()
{
    const QString path = m_env.scratch("old.html");
    writeFile(path, "<html><head><meta charset=\"windows-1252\"></head><body>"
                    "<p>caf\xe9 \x80</p></body></html>");
    QVERIFY(v->LoadDocument(QUrl::fromLocalFile(path).toString()));
    QCOMPARE(read(*v), QString("<html><head><meta charset=\"windows-1252\"></head><body>"
                               "<p>caf\u00e9 \u20ac</p></body></html>"));
    // Bytes not valid in the declared encoding show as a browser shows them.
    writeFile(path, "<html><head><meta charset=\"utf-8\"></head><body><p>caf\xe9 \x80</p>"
                    "</body></html>");
    QVERIFY(v->LoadDocument(QUrl::fromLocalFile(path).toString()));
    QCOMPARE(read(*v), QString("<html><head><meta charset=\"utf-8\"></head><body>"
                               "<p>caf\ufffd \ufffd</p></body></html>"));
}

// Operations apply in the order they are called. The load replaces the first put, the insert lands
// after the loaded paragraph, and of two puts in a row only the last one stands.
void TestHtmlEditView::operationsInCallOrder()
{
    const QString path = m_env.scratch("loaded.html");
    writeFile(path, "<html><head></head><body><p>loaded</p></body></html>");
    v->setDocumentHtml("<p>first</p>");
    QVERIFY(v->LoadDocument(path));
    v->insertHtml("<i>x</i>");
    QCOMPARE(read(*v), QString("<html><head></head><body><p>loaded</p><i>x</i></body></html>"));
    v->setDocumentHtml("<p>a</p>");
    v->setDocumentHtml("<p>b</p>");
    QCOMPARE(read(*v), QString("<html><head></head><body><p>b</p></body></html>"));
}

// The caret is put at offset 6, the end of "abcdef". The commit adds "gh", and the four backspaces
// then remove h, g, f and e, leaving "abcd".
void TestHtmlEditView::typedKeysAreInTheRead()
{
    v->setDocumentHtml("<html><head></head><body><p id=\"p\">abcdef</p></body></html>");
    QVERIFY(settle(v));
    app(*v, "(() => { const r = document.createRange();"
            " r.setStart(document.getElementById('p').firstChild, 6); r.collapse(true);"
            " getSelection().removeAllRanges(); getSelection().addRange(r); })()");
    v->setFocus();
    QWidget *target = v->focusProxy() ? v->focusProxy() : v;
    // The text arrives as an input-method commit, not as key events, so both paths into the page
    // feed the same read.
    QInputMethodEvent typed;
    typed.setCommitString("gh");
    QApplication::sendEvent(target, &typed);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(target, Qt::Key_Backspace);
    // No waiting in between: the read must see every key already sent.
    QCOMPARE(read(*v), QString("<html><head></head><body><p id=\"p\">abcd</p></body></html>"));
}

// Focus first moves to a line edit until the page reports that it has lost focus. A script then
// keeps the page busy for 1 s, and the view takes focus back 100 ms into that wait.
void TestHtmlEditView::keysTypedAsABusyPageTakesFocusAreKept()
{
    // Focus given to a busy page reaches it after keys typed at once (the
    // engine runs input first): the switch to a big page and typing at once.
    v->setDocumentHtml("<html><head></head><body><p>x</p></body></html>");
    QVERIFY(settle(v));
    app(*v, "(() => { const r = document.createRange();"
            " r.setStart(document.body.firstChild.firstChild, 1); r.collapse(true);"
            " getSelection().removeAllRanges(); getSelection().addRange(r); })()");
    QLineEdit elsewhere;
    elsewhere.show();
    elsewhere.setFocus();
    QVERIFY(TestEngine::waitUntil([&] { return app(*v, "document.hasFocus()") == false; }));
    v->page()->runJavaScript("(() => { const end = Date.now() + 1000; while (Date.now() < end);"
                             " })()", QWebEngineScript::ApplicationWorld);
    QTest::qWait(100);
    v->activateWindow();
    v->setFocus();
    QWidget *target = v->focusProxy() ? v->focusProxy() : v;
    // "abd" and a backspace give "ab" after "x". Return splits the paragraph and "c" starts the
    // new one. None of the keys may be lost although focus came back while the page was busy.
    QTest::keyClicks(target, "abd");
    QTest::keyClick(target, Qt::Key_Backspace);
    QTest::keyClick(target, Qt::Key_Return);
    QTest::keyClick(target, Qt::Key_C);
    QCOMPARE(read(*v), QString("<html><head></head><body><p>xab</p><p>c</p></body></html>"));
}

// A queued script keeps the page busy for 1.5 s. A read with a 300 ms deadline gives nothing and
// returns in under 1200 ms, well before the page is free again.
void TestHtmlEditView::timeoutGivesNoResult()
{
    v->setDocumentHtml("<p>x</p>");
    QVERIFY(settle(v));
    // A page that is busy for a while.
    v->runQueued("(() => { const end = Date.now() + 1500; while (Date.now() < end); })()");
    QElapsedTimer t;
    t.start();
    QVERIFY(!v->documentHtml(300));
    QVERIFY(t.elapsed() < 1200);

    // A timer that fires during a wait does not start a second one.
    std::optional<QString> inner = QStringLiteral("not run");
    QTimer::singleShot(20, v, [&] { inner = v->documentHtml(); });
    // The outer read succeeds while the timer's read, started during its wait, gives no result.
    QCOMPARE(read(*v), QString("<html><head></head><body><p>x</p></body></html>"));
    QVERIFY(!inner);
}

// failure 0 means the read succeeds; the other rows hold ReadFailure values stored as int.
void TestHtmlEditView::readEnds_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("failure");
    QTest::newRow("a busy page past the old deadline") << "busy" << 0;
    QTest::newRow("cancelled") << "cancel" << int(HtmlEditView::ReadFailure::Cancelled);
    QTest::newRow("a hung renderer") << "hung" << int(HtmlEditView::ReadFailure::NoProgress);
    QTest::newRow("renderers killed") << "killed"
                                      << int(HtmlEditView::ReadFailure::RendererGone);
}

// Every case uses a 200 ms read deadline. In the busy case the page is busy for 2500 ms and the
// read must still wait and succeed, so the deadline alone never ends a read.
void TestHtmlEditView::readEnds()
{
    // A read waits for a page that works, and ends without a result, at
    // once, only for a Cancel, a hung renderer or one that keeps dying.
    QFETCH(QString, how);
    QFETCH(int, failure);
    const QString page = "<html><head></head><body><p>x</p></body></html>";
    v->setDocumentHtml(page);
    QVERIFY(settle(v));
    SlowPage::QuickWaits quick;
    v->setReadTimeout(200);
    ScriptedPrompter prompts;
    std::optional<SlowPage::StoppedRenderer> hung;
    QTimer killer;
    if (how == "busy") {
        SlowPage::keepBusy(v, 2500);
    } else if (how == "cancel") {
        SlowPage::keepBusy(v, 5000);
        SlowPage::cancelWhenShown(this);
    } else if (how == "hung") {
        hung.emplace(v);
    } else {
        // Told once: the second renderer dies while the page is put back, so
        // the page is not said to be restored.
        prompts.expect(ScriptedPrompter::Message{
            "The page display stopped unexpectedly and could not take the page back. The page "
            "is empty now; the changes not saved are lost.",
            "Assistant: Quorl", Prompter::Icon::Exclamation});
        // The timer checks every 20 ms and kills the current renderer only when its pid differs
        // from the last one killed. The assignment inside the kill call records the pid, so each
        // new renderer dies once.
        qint64 killed = 0;
        connect(&killer, &QTimer::timeout, this, [&] {
            const qint64 pid = v->page()->renderProcessPid();
            if (pid > 0 && pid != killed)
                ::kill(pid_t(killed = pid), SIGKILL);
        });
        killer.start(20);
        SlowPage::keepBusy(v, 5000);
    }
    QElapsedTimer t;
    t.start();
    const auto html = v->documentHtml();
    // The killer is stopped and the stopped renderer released right after the read, so the later
    // reads run against a renderer that is alive.
    killer.stop();
    hung.reset();
    QCOMPARE(int(v->lastReadFailure()), failure);
    QCOMPARE(html.has_value(), failure == 0);
    QCOMPARE(v->lastReadFailed(), failure != 0);
    // Advice is expected only for a failure that was not a Cancel.
    QCOMPARE(v->lastReadAdvice().isEmpty(), failure == 0 || how == "cancel");
    if (how == "busy")
        QCOMPARE(*html, page);
    else
        QVERIFY2(t.elapsed() < 4500, qPrintable(QString::number(t.elapsed())));
    QTRY_VERIFY(prompts.allAnswered());
    // The page reads again once it can (a page put back: see
    // rendererCrashRestoresTheDocument).
    if (how != "killed")
        QTRY_VERIFY_WITH_TIMEOUT(v->documentHtml(), 15000);
}

// The view's deleteLater runs inside its own read's wait. The read must give no result, the
// QPointer must be null afterwards, and no busy wait may remain under way.
void TestHtmlEditView::viewGoneDuringItsOwnWait()
{
    // The wait runs queued deletions, the view's own among them.
    SlowPage::QuickWaits quick;
    auto *going = new HtmlEditView;
    going->show();
    QVERIFY(settle(going));
    SlowPage::keepBusy(going, 1500);
    SlowPage::whenWaitShows(this, [going](QWidget *) { going->deleteLater(); });
    // The guard is taken before the read, so its clearing shows that the deletion happened during
    // the read.
    const QPointer<HtmlEditView> guard(going);
    QVERIFY(!going->documentHtml());
    QVERIFY(!guard);
    QVERIFY(!BusyWait::isUnderWay());
}

void TestHtmlEditView::answersForAGoingViewAreDropped_data()
{
    QTest::addColumn<bool>("loading");
    QTest::newRow("a question") << false;
    QTest::newRow("a load") << true;
}

// late counts the signals and callbacks that arrive after destroying is set, since the bool adds 1
// to late only then. It must stay 0 once the view is deleted.
void TestHtmlEditView::answersForAGoingViewAreDropped()
{
    // The engine answers what is still open as the view is destroyed; an
    // answer that reached the view then would write into freed members.
    QFETCH(bool, loading);
    auto *going = new HtmlEditView;
    going->resize(320, 240);
    going->show();
    QVERIFY(settle(going));
    bool destroying = false;
    int late = 0;
    connect(going, &HtmlEditView::DisplayChanged, this, [&] { late += destroying; });
    if (loading) {
        // The page that stands is kept until the next one does: that one
        // is still being filled in after loadFinished.
        going->setDocumentHtml("<p>standing</p>");
        QVERIFY(settle(going));
        // In the load case, loadFinished has come but the large page is still being filled in when
        // the view is deleted.
        QSignalSpy loaded(going->page(), &QWebEnginePage::loadFinished);
        going->setDocumentHtml("<html><body>" + QString("<p>a line</p>").repeated(20000)
                               + "</body></html>");
        QVERIFY(loaded.wait(20000));
    } else {
        // In the question case, the script keeps the page busy for 1 s with its callback open, and
        // the view is deleted 100 ms in.
        going->runQueued("(() => { const end = Date.now() + 1000; while (Date.now() < end); })()",
                         [&](const QVariant &) { late += destroying; });
        QTest::qWait(100);
    }
    destroying = true;
    delete going;
    QCOMPARE(late, 0);
}

// start.html both refreshes to other.html and links to it. A script click, a mouse click and a
// double click 3 px inside the link, and an assignment to location.href must all leave the
// document and its URL where they were.
void TestHtmlEditView::noNavigationWhileEditing()
{
    const QString folder = m_env.scratch("nav");
    QDir().mkpath(folder);
    writeFile(folder + "/other.html", "<html><body><p>other</p></body></html>");
    writeFile(folder + "/start.html",
              "<html><head><meta http-equiv=\"refresh\" content=\"0; url=other.html\"></head>"
              "<body><a id=\"a\" href=\"other.html\">go</a></body></html>");
    QVERIFY(v->LoadDocument(folder + "/start.html"));
    QVERIFY(settle(v));
    // The page asks to go elsewhere, and a click on the link.
    app(*v, "document.getElementById('a').click()");
    const QVariant pos = app(*v, "(() => { const r = document.getElementById('a')"
                                 ".getBoundingClientRect(); return [r.x + 3, r.y + 3]; })()");
    QWidget *target = v->focusProxy() ? v->focusProxy() : v;
    // value() on a short or empty list gives an invalid QVariant, so a missing coordinate becomes
    // 0 and the click simply misses the link.
    const QPoint at(pos.toList().value(0).toInt(), pos.toList().value(1).toInt());
    QTest::mouseClick(target, Qt::LeftButton, {}, at);
    QTest::mouseDClick(target, Qt::LeftButton, {}, at);
    app(*v, "location.href = 'other.html'");
    // The pause gives the refresh and any navigation time to start before the checks.
    QTest::qWait(500);
    QVERIFY(settle(v));
    QVERIFY(read(*v).contains("<a id=\"a\" href=\"other.html\">go</a>"));
    QVERIFY(v->url().path().endsWith("start.html"));
}

void TestHtmlEditView::changeSignal()
{
    // Putting a document, settling and running the command must not emit contentChanged; the 100
    // ms wait lets a late signal arrive before the count of zero is checked.
    QSignalSpy changed(v, &HtmlEditView::contentChanged);
    v->setDocumentHtml("<html><head></head><body><p id=\"p\">ab</p></body></html>");
    QVERIFY(settle(v));
    v->ExecCommand(5035);
    QVERIFY(settle(v));
    QTest::qWait(100);
    QCOMPARE(changed.count(), 0);  // loading and selecting change nothing

    v->setFocus();
    QWidget *target = v->focusProxy() ? v->focusProxy() : v;
    // One backspace is a real edit, so the signal must come, possibly after a delay.
    QTest::keyClick(target, Qt::Key_Backspace);
    QTRY_VERIFY(changed.count() > 0);

    changed.clear();
    // A fresh put again emits nothing, while an insert emits the signal.
    v->setDocumentHtml("<p>again</p>");
    QVERIFY(settle(v));
    QTest::qWait(100);
    QCOMPARE(changed.count(), 0);
    v->insertHtml("<b>in</b>");
    QTRY_VERIFY(changed.count() > 0);
}

// The clipboard is set to "before" first, so the later check sees that the commands wrote to it.
// After the two commands it holds "copy me" as text and the bold markup as HTML.
void TestHtmlEditView::clipboardCommands()
{
    Clipboard::setText("before");
    v->setDocumentHtml("<html><head></head><body><p>copy <b>me</b></p></body></html>");
    v->setFocus();
    v->ExecCommand(5035);
    v->ExecCommand(5002);
    QVERIFY(settle(v));
    QTRY_COMPARE(Clipboard::text(), QString("copy me"));
    QVERIFY(Clipboard::html().contains("me</b>"));

    // After this command "copy" is gone from the document, and after the next one the bold markup
    // is back in it.
    v->ExecCommand(5003);
    QVERIFY(settle(v));
    QCOMPARE(read(*v).contains("copy"), false);
    v->ExecCommand(5032);
    QVERIFY(settle(v));
    QVERIFY(read(*v).contains("<b>me</b>"));
    // A number that is not a known command gives false.
    QVERIFY(!v->ExecCommand(1234));
}

// The selection covers offsets 4 to 7 of "one two", which is "two". The inline part of the insert
// replaces it inside the paragraph, leaving "one " before it.
void TestHtmlEditView::insertKeepsTheMarkup()
{
    Clipboard::setText("user's copy");
    v->setDocumentHtml("<html><head></head><body><p id=\"p\">one two</p></body></html>");
    QVERIFY(settle(v));
    // Select "two" and replace it.
    app(*v, "(() => { const t = document.getElementById('p').firstChild;"
            " const r = document.createRange(); r.setStart(t, 4); r.setEnd(t, 7);"
            " getSelection().removeAllRanges(); getSelection().addRange(r); })()");
    const QString inline_ = "<!--c--><script>var x = 1;</script><style>b{}</style>"
                            "<span onclick=\"f()\">s</span>";
    const QString form = "<form action=\"a\"><input></form>";
    v->insertHtml(inline_ + form);
    // The form cannot stand in the paragraph: it follows it.
    QCOMPARE(read(*v), "<html><head></head><body><p id=\"p\">one " + inline_ + "</p>" + form
                           + "</body></html>");
    // The clipboard text set at the start is unchanged, so the insert leaves the user's clipboard
    // alone.
    QCOMPARE(Clipboard::text(), QString("user's copy"));
}

// The renderer is killed 50 ms into a queued 3 s busy script. The read that waits through the
// crash must give back the page within 5 s, with one recovery signal, one message and design mode
// on again.
void TestHtmlEditView::rendererCrashRestoresTheDocument()
{
    const QString page = "<html><head></head><body><p>survives</p></body></html>";
    v->setDocumentHtml(page);
    QVERIFY(settle(v));
    QCOMPARE(read(*v), page);
    QSignalSpy recovered(v, &HtmlEditView::rendererRecovered);
    ScriptedPrompter prompts;
    prompts.expect(ScriptedPrompter::Message{
        "The page display stopped unexpectedly. The document has been restored as it was last "
        "read; changes made in the last moments may be missing.",
        "Assistant: Quorl", Prompter::Icon::Exclamation, Prompter::Buttons::Ok,
        Prompter::Answer::Ok});
    const qint64 pid = v->page()->renderProcessPid();
    QVERIFY(pid > 0);
    // A read that is waiting when the renderer dies gets the restored page.
    QTimer::singleShot(50, v, [pid] { ::kill(pid_t(pid), SIGKILL); });
    v->runQueued("(() => { const end = Date.now() + 3000; while (Date.now() < end); })()");
    QElapsedTimer t;
    t.start();
    QCOMPARE(read(*v), page);
    QVERIFY(t.elapsed() < 5000);
    QCOMPARE(recovered.count(), 1);
    QTRY_VERIFY(prompts.allAnswered());
    QCOMPARE(app(*v, "document.designMode").toString(), QString("on"));
    QV_VERIFY_PROMPTS(prompts);
}

// With 100,000 lines, each of 21 characters such as "<span>l000042</span>\n", the page holds about
// 2.1 million characters.
void TestHtmlEditView::rendererCrashKeepsTheTyping_data()
{
    QTest::addColumn<int>("lines");
    QTest::newRow("small page") << 0;
    QTest::newRow("2 MB page") << 100000;
}

// The caret goes after "abc". "typed xy" and a backspace make "abctyped x", and the renderer is
// killed at once.
void TestHtmlEditView::rendererCrashKeepsTheTyping()
{
    // Killed straight after the typing, before any copy of the page has it.
    QFETCH(int, lines);
    QString spans;
    for (int i = 0; i < lines; ++i)
        spans += QStringLiteral("<span>l%1</span>\n").arg(i, 6, 10, QChar(u'0'));
    const QString page = "<html><head></head><body><p id=\"p\">abc</p>\n" + spans
                         + "</body></html>";
    v->setDocumentHtml(page);
    QTRY_VERIFY_WITH_TIMEOUT(v->isIdle(), 60000);
    app(*v, "(() => { const r = document.createRange();"
            " r.setStart(document.getElementById('p').firstChild, 3); r.collapse(true);"
            " getSelection().removeAllRanges(); getSelection().addRange(r); })()");
    v->setFocus();
    QWidget *target = v->focusProxy() ? v->focusProxy() : v;
    QTest::keyClicks(target, "typed xy");
    QTest::keyClick(target, Qt::Key_Backspace);
    QCOMPARE(app(*v, "document.getElementById('p').textContent").toString(),
             QString("abctyped x"));
    ScriptedPrompter prompts;
    prompts.expect(ScriptedPrompter::Message{
        "The page display stopped unexpectedly. The document has been restored as it was last "
        "read. The text typed since then is at the end of the page, in a paragraph of its own: "
        "move it to where it belongs. Other changes made in the last moments may be missing.",
        "Assistant: Quorl", Prompter::Icon::Exclamation});
    QSignalSpy recovered(v, &HtmlEditView::rendererRecovered);
    ::kill(pid_t(v->page()->renderProcessPid()), SIGKILL);
    QTRY_COMPARE_WITH_TIMEOUT(recovered.count(), 1, 15000);
    // The restored page starts with the original paragraph still "abc" and all the spans, and ends
    // with the typed text in a paragraph of its own before </body>.
    const QString back = read(*v);
    QVERIFY2(back.startsWith("<html><head></head><body><p id=\"p\">abc</p>\n" + spans),
             qPrintable(back.left(200)));
    QVERIFY2(back.endsWith("<p>typed x</p>\n</body></html>"), qPrintable(back.right(200)));
    QTRY_VERIFY_WITH_TIMEOUT(prompts.allAnswered(), 15000);
    QV_VERIFY_PROMPTS(prompts);
    QCOMPARE(app(*v, "document.designMode").toString(), QString("on"));
}

// The renderer dies while the new document is put in place. The view must refuse that document,
// keep the previous one in both the read and lastKnownHtml, and recover once.
void TestHtmlEditView::documentThatKillsTheRendererIsRefused()
{
    const QString before = "<html><head></head><body><p>stood</p></body></html>";
    v->setDocumentHtml(before);
    QVERIFY(settle(v));
    QCOMPARE(read(*v), before);
    QSignalSpy refused(v, &HtmlEditView::documentRefused);
    QSignalSpy recovered(v, &HtmlEditView::rendererRecovered);
    // No message is expected, so a message from the view would fail QV_VERIFY_PROMPTS.
    ScriptedPrompter prompts;  // the owner of the document says what happens to it
    // As a page too large for the engine does, the renderer dies while the
    // document is put in place: put back, it would die again and again.
    const QString tooLarge = "<html><head></head><body><p>too large</p></body></html>";
    const qint64 pid = v->page()->renderProcessPid();
    QVERIFY(pid > 0);
    // Each document goes into a renderer of its own. The one that held the
    // page is killed at once; should the new one take the page over before
    // the engine sees that death, it is no longer the page's, and the renderer
    // the document went into is the one to die.
    bool died = false;
    // died is set at the first renderer death the page reports. A renderer that appears before
    // that is killed too, so whichever renderer got the new document is the one that dies.
    const auto seen = connect(v->page(), &QWebEnginePage::renderProcessTerminated, this,
                              [&died] { died = true; });
    const auto next = connect(v->page(), &QWebEnginePage::renderProcessPidChanged, this,
                              [&died, pid](qint64 now) {
                                  if (!died && now > 0 && now != pid)
                                      ::kill(pid_t(now), SIGKILL);
                              });
    v->setDocumentHtml(tooLarge);
    // The view must still be busy putting the document in place when the old renderer is killed.
    QVERIFY(!v->isIdle());
    ::kill(pid_t(pid), SIGKILL);
    QTRY_COMPARE_WITH_TIMEOUT(refused.count(), 1, 15000);
    // Both connections are dropped once the document is refused, so the renderer started for the
    // recovery is left alone.
    disconnect(seen);
    disconnect(next);
    // The refused signal carries the markup that was refused as its first argument.
    QCOMPARE(refused.at(0).at(0).toString(), tooLarge);
    QCOMPARE(read(*v), before);
    QCOMPARE(v->lastKnownHtml(), before);
    QCOMPARE(app(*v, "document.designMode").toString(), QString("on"));
    QCOMPARE(recovered.count(), 1);
    QV_VERIFY_PROMPTS(prompts);
}

// Words are committed through the input method with 1300 ms pauses between them. Each of the first
// two commands afterwards removes one word, even though no pause followed "three".
void TestHtmlEditView::typingPausesAndCommandsEndUndoSteps()
{
    v->setDocumentHtml("<html><head></head><body><p id=\"p\">x</p></body></html>");
    QVERIFY(settle(v));
    app(*v, "(() => { const r = document.createRange();"
            " r.setStart(document.getElementById('p').firstChild, 1); r.collapse(true);"
            " getSelection().removeAllRanges(); getSelection().addRange(r); })()");
    v->setFocus();
    QWidget *target = v->focusProxy() ? v->focusProxy() : v;
    const auto text = [this] { return app(*v, "document.getElementById('p').textContent"); };
    // Typed as an input method delivers text, a word at a time.
    const auto type = [target](const QString &word) {
        QInputMethodEvent typed;
        typed.setCommitString(word);
        QApplication::sendEvent(target, &typed);
    };
    type("one");
    QTRY_COMPARE(text(), QVariant("xone"));
    QTest::qWait(1300);
    type("two");
    QTRY_COMPARE(text(), QVariant("xonetwo"));
    QTest::qWait(1300);
    type("three");
    QTRY_COMPARE(text(), QVariant("xonetwothree"));
    // Straight after typing, without a pause: one word goes per undo.
    v->ExecCommand(5049);
    QCOMPARE(text(), QVariant("xonetwo"));
    v->ExecCommand(5049);
    QCOMPARE(text(), QVariant("xone"));
    // A key that changes nothing keeps what can be redone.
    QTest::keyClick(target, Qt::Key_Right);
    QTest::qWait(1300);
    v->ExecCommand(5033);
    QCOMPARE(text(), QVariant("xonetwo"));
    // A command ends the typing before it.
    QTest::keyClick(target, Qt::Key_Backspace);
    QTRY_COMPARE(text(), QVariant("xonetw"));
    v->ExecCommand(5035);
    v->ExecCommand(5000);
    v->ExecCommand(5049);
    QCOMPARE(text(), QVariant("xonetw"));
    QCOMPARE(app(*v, "document.querySelectorAll('b').length"), QVariant(0));
    v->ExecCommand(5049);
    QCOMPARE(text(), QVariant("xonetwo"));
}

// The mark expando and the caret at offset 1 survive a replacement that changes only the title and
// the body colour, so the same nodes stand.
void TestHtmlEditView::replacedDocumentIsOneUndoStep()
{
    const QString first = "<!DOCTYPE html>\n<html><head><title>a</title></head><body>"
                          "<p id=\"p\">xy</p></body></html>";
    const QString titled = "<!DOCTYPE html>\n<html><head><title>b</title></head>"
                           "<body bgcolor=\"red\"><p id=\"p\">xy</p></body></html>";
    const QString older = "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<!--kept-->\n"
                          "<html lang=\"en\"><head><title>c</title></head><body>"
                          "<p id=\"p\">z</p></body></html>";
    v->setDocumentHtml(first);
    QVERIFY(settle(v));
    app(*v, "(() => { const p = document.getElementById('p'); p.mark = true;"
            " const r = document.createRange(); r.setStart(p.firstChild, 1); r.collapse(true);"
            " getSelection().removeAllRanges(); getSelection().addRange(r); })()");
    // An edit of the title and the body's colour leaves the nodes inside the
    // body, and the caret in them, alone.
    v->replaceDocumentHtml(titled);
    QCOMPARE(read(*v), titled);
    QCOMPARE(app(*v, "document.getElementById('p').mark === true"
                     " && getSelection().anchorNode === document.getElementById('p').firstChild"
                     " && getSelection().anchorOffset === 1"),
             QVariant(true));
    // What stands around the root element is part of a step too.
    v->replaceDocumentHtml(older);
    QCOMPARE(read(*v), older);
    v->ExecCommand(5049);
    QCOMPARE(read(*v), titled);
    v->ExecCommand(5049);
    QCOMPARE(read(*v), first);
    v->ExecCommand(5033);
    v->ExecCommand(5033);
    QCOMPARE(read(*v), older);
    // A view that is browsing loads the document instead.
    v->setBrowseMode(true);
    v->replaceDocumentHtml(first);
    QCOMPARE(read(*v), first);
}

// Each range starts where the document begins; setStart to a later point collapses it there,
// giving a caret at offsets 1, 2 and 3. Every move must raise the DisplayChanged count.
void TestHtmlEditView::everySelectionChangeIsTold()
{
    v->setDocumentHtml("<html><head></head><body><p id=\"p\">abcdef</p></body></html>");
    QVERIFY(settle(v));
    QSignalSpy display(v, &HtmlEditView::DisplayChanged);
    for (int i = 1; i <= 3; ++i) {
        const int before = display.count();
        app(*v, QString("(() => { const r = document.createRange();"
                        " r.setStart(document.getElementById('p').firstChild, %1);"
                        " getSelection().removeAllRanges(); getSelection().addRange(r); })()")
                    .arg(i));
        QTRY_VERIFY(display.count() > before);
    }
}

// An untouched number field with value "abc" shows empty, yet the read keeps the attribute as
// written.
void TestHtmlEditView::formFieldsKeepWhatIsTyped()
{
    const QString form =
        "<form><input id=\"t\" value=\"old\"><input id=\"u\" name=\"u\">"
        "<textarea id=\"a\">first</textarea><input id=\"c\" type=\"checkbox\">"
        "<select id=\"s\"><option>one</option><option>two</option></select>"
        "<select id=\"k\"><option>same</option></select>"
        "<input id=\"n\" type=\"number\" value=\"abc\"></form>";
    v->setDocumentHtml("<html><head></head><body>" + form + "</body></html>");
    QVERIFY(settle(v));
    // Untouched fields read back as written, however their values show.
    QCOMPARE(read(*v), "<html><head></head><body>" + form + "</body></html>");
    // In C++ 'a\\nb' becomes 'a\nb' in the script, so the textarea holds a newline. The quotes in
    // the typed value come back as &quot;.
    app(*v, "(() => { const g = (id) => document.getElementById(id);"
            " g('t').value = 'typed \"here\"'; g('u').value = 'new'; g('a').value = 'a\\nb';"
            " g('c').checked = true; g('s').selectedIndex = 1; })()");
    // Values set by script are written out as attributes or content: value, textarea text,
    // checked="" and selected="". Select k and the number field, left untouched, read as written.
    QCOMPARE(read(*v),
             QString("<html><head></head><body><form>"
                     "<input id=\"t\" value=\"typed &quot;here&quot;\">"
                     "<input id=\"u\" name=\"u\" value=\"new\">"
                     "<textarea id=\"a\">a\nb</textarea>"
                     "<input id=\"c\" type=\"checkbox\" checked=\"\">"
                     "<select id=\"s\"><option>one</option><option selected=\"\">two</option>"
                     "</select><select id=\"k\"><option>same</option></select>"
                     "<input id=\"n\" type=\"number\" value=\"abc\"></form></body></html>"));
}

// The same formatting is started once as a command and once as Ctrl+B sent to the page.
void TestHtmlEditView::largeSelectionFormatsQuickly_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("command") << false;
    QTest::newRow("Ctrl+B on the page") << true;
}

// The engine's own bold takes about ten seconds on this page.
void TestHtmlEditView::largeSelectionFormatsQuickly()
{
    // Each of the 1800 rows already holds one b element. After formatting, every paragraph must
    // have a single b as its only child.
    QFETCH(bool, byKey);
    QString page;
    for (int i = 0; i < 1800; ++i)
        page += QString("<p>Row <a href=\"p%1.html\">%1</a> and <b>bold</b> words.</p>\n").arg(i);
    v->setDocumentHtml("<html><head></head><body>" + page + "</body></html>");
    QVERIFY(settle(v));
    v->ExecCommand(5035);
    QVERIFY(settle(v));
    QElapsedTimer t;
    t.start();
    if (byKey) {
        v->setFocus();
        QTest::keyClick(v->focusProxy() ? v->focusProxy() : v, Qt::Key_B, Qt::ControlModifier);
    } else {
        v->ExecCommand(5000);
    }
    // Up to 20 s is allowed for the result to appear, but the elapsed time is checked separately
    // against 4 s.
    QTRY_COMPARE_WITH_TIMEOUT(app(*v, "document.querySelectorAll('p > b:only-child').length"),
                              QVariant(1800), 20000);
    QVERIFY2(t.elapsed() < 4000, qPrintable(QString::number(t.elapsed())));
}

// QTEST_MAIN makes the application object that the widgets and the web engine need, then runs
// every private slot in order, with init and cleanup around each.
QTEST_MAIN(TestHtmlEditView)
#include "tst_htmleditview.moc"
