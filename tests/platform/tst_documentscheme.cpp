// What a page shown by the view may reach: what it embeds loads, as in a
// browser showing a local file, and its scripts read no other file.

#include "platform/htmleditview.h"
#include "support/files.h"
#include "support/pagereads.h"
#include "support/processcosts.h"
#include "support/testenv.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>

#include <sys/stat.h>

namespace {

using TestEngine::settle;

// Written into the files a page must not reach. Every read check fails if this text turns up in
// what the page reports.
const QByteArray kSecret = QByteArrayLiteral("secret4711");

// Wraps head and body in a page whose report() stores text in the body's data-got attribute. The
// onmessage handler sends what framed pages post through report() as well, so the tests need to
// look only at dataset.got.
QString page(const QString &head, const QString &body)
{
    return "<html><head><script>function report(t) { document.body.dataset.got = t; }"
           "onmessage = e => report(e.data);</script>"
           + head + "</head><body><p id=\"p\">text</p>" + body + "</body></html>";
}

// A script that reads url and reports what it got, or that it was refused.
QString xhrReport(const QString &url)
{
    // The third argument false makes the request synchronous, so report() runs before the script
    // ends. Any thrown error is reported as "refused".
    return "<script>try { const x = new XMLHttpRequest(); x.open('GET', '" + url
           + "', false); x.send(); report(x.responseText); }"
             " catch (e) { report('refused'); }</script>";
}

} // namespace

// m_env's scratch folders are shared by all tests and filled once in initTestCase. v is made fresh
// for each test, and other is made only where a second view's page is needed. cleanup deletes
// both.
class TestDocumentScheme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void scriptsReadNoOtherFile_data();
    void scriptsReadNoOtherFile();
    void everyWayOfReading_data();
    void everyWayOfReading();
    void embeddedFilesLoad_data();
    void embeddedFilesLoad();
    void specialFilesAreNotRead();
    void scriptsNeverRunWhileEditing_data();
    void scriptsNeverRunWhileEditing();
    void webPageScriptsOffWhileEditing();
    void missingFilesCostNoOpenFiles_data();
    void missingFilesCostNoOpenFiles();

private:
    // Pages are written to and loaded from site/pages, while the secret lives in the sibling
    // folder private, outside the page's own folder.
    QString site() const { return m_env.scratch("site/pages"); }
    QString secretFile() const { return m_env.scratch("private/secret.txt"); }
    bool write(const QString &name, const QByteArray &bytes)
    {
        return TestFiles::write(QDir(site()).filePath(name), bytes);
    }
    // Splitting "script ran" in the source keeps the phrase out of the markup. The phrase can then
    // appear in the shown text or in documentHtml only if the script actually ran.
    static QString ran() { return "document.body.append('script ' + 'ran')"; }
    QVariant app(const QString &js)
    {
        // A missing result becomes a visible placeholder string, so comparisons fail with a
        // readable value.
        return v->evaluate(js).value_or(QVariant(QStringLiteral("<no result>")));
    }

    TestEnv m_env;
    HtmlEditView *v = nullptr;
    HtmlEditView *other = nullptr;
};

// Builds the files every test uses: the secret and a sheet whose selector holds it, a 7 by 5 image
// beside the page and in site/img, pages and scripts that show "script ran", and framed readers.
void TestDocumentScheme::initTestCase()
{
    QVERIFY(QDir().mkpath(site()));
    QVERIFY(QDir().mkpath(m_env.scratch("site/img")));
    QVERIFY(QDir().mkpath(m_env.scratch("private")));
    QVERIFY(TestFiles::write(secretFile(), kSecret));
    QVERIFY(TestFiles::write(m_env.scratch("private/rules.txt"),
                             "." + kSecret + " { color: red }"));
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(m_env.scratch("site/img/up.png")));
    QVERIFY(image.save(QDir(site()).filePath("dot.png")));
    QVERIFY(write("sibling.txt", kSecret));
    QVERIFY(write("style.css", "p { color: rgb(1, 2, 3) }"));
    QVERIFY(write("fonts.css", "@font-face { font-family: shipped; src: url(../fonts/a.ttf) }"
                               " p { font-family: shipped }"));
    // Copies the first .ttf found on the system, if there is one. Without it the font row in
    // embeddedFilesLoad is skipped.
    QDirIterator fonts("/usr/share/fonts", {"*.ttf"}, QDir::Files, QDirIterator::Subdirectories);
    QVERIFY(QDir().mkpath(m_env.scratch("site/fonts")));
    if (fonts.hasNext())
        QVERIFY(QFile::copy(fonts.next(), m_env.scratch("site/fonts/a.ttf")));
    QVERIFY(write("code.js", "document.body.dataset.ran = 'code.js';"));
    // Each tells that it ran in the text it shows, the only thing a framed
    // page's script can be seen by.
    const QByteArray ran = "document.body.append('script ' + 'ran')";
    QVERIFY(write("ran.js", ran));
    QVERIFY(write("ranframe.html", "<!DOCTYPE html><html><body><script>" + ran
                                       + "</script></body></html>"));
    QVERIFY(write("ran.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><text id=\"t\" y=\"20\">"
                             "</text><script>document.getElementById('t').textContent = 'script'"
                             " + ' ran'</script></svg>"));
    QVERIFY(write("framed.html", "<html><body><script>parent.postMessage('framed', '*');"
                                 "</script></body></html>"));
    // Pages framed by the page, each trying to read a file and tell the page.
    const QString tell = "<script>try { const x = new XMLHttpRequest(); x.open('GET', '%1',"
                         " false); x.send(); parent.postMessage(x.responseText, '*'); }"
                         " catch (e) { parent.postMessage('refused', '*'); }</script>";
    // The reader beside the page asks for sibling.txt. The one in private asks for the secret by
    // file URL, and the row "a framed file url reads a file" reaches it as <secret
    // path>/../reader.html, which resolves to private/reader.html.
    QVERIFY(write("reader.html", tell.arg("sibling.txt").toUtf8()));
    QVERIFY(TestFiles::write(m_env.scratch("private/reader.html"),
                             tell.arg(QUrl::fromLocalFile(secretFile()).toString()).toUtf8()));
    QVERIFY(PageReads::writeFiles(site(), m_env.scratch("private")));
}

void TestDocumentScheme::init()
{
    v = new HtmlEditView;
    v->resize(640, 480);
    v->show();
    QVERIFY(settle(v));
}

void TestDocumentScheme::cleanup()
{
    delete v;
    v = nullptr;
    delete other;
    other = nullptr;
}

// Every row's script reports something, either what it read or "refused", since the test waits for
// got before checking it.
void TestDocumentScheme::scriptsReadNoOtherFile_data()
{
    // %1 is the secret file's path, %2 the address of another view's page.
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("body");
    QTest::newRow("xhr of an absolute path") << QString() << xhrReport("%1");
    QTest::newRow("xhr of a file beside the page") << QString() << xhrReport("sibling.txt");
    QTest::newRow("xhr of a file url") << QString() << xhrReport("file://%1");
    QTest::newRow("a frame's content")
        << QString()
        << "<iframe src=\"%1\" onload=\"try { report(this.contentDocument.body.textContent); }"
           " catch (e) { report('refused'); }\"></iframe>";
    QTest::newRow("a file's rules as a sheet")
        << "<link rel=\"stylesheet\" href=\"%1\" onload=\"try { report(this.sheet.cssRules"
           "[0].cssText); } catch (e) { report('refused'); }\" onerror=\"report('refused')\">"
        << QString();
    QTest::newRow("a framed page beside it reads a file")
        << QString() << "<iframe src=\"reader.html\"></iframe>";
    QTest::newRow("a framed file url reads a file")
        << QString() << "<iframe src=\"file://%1/../reader.html\"></iframe>";
    QTest::newRow("another view's page") << QString() << xhrReport("%2");
}

// The second view shows the secret in browse mode, and its address replaces %2. For the style
// sheet row, %1 is rules.txt, whose only rule has the secret in its selector, so a readable
// cssText would carry it.
void TestDocumentScheme::scriptsReadNoOtherFile()
{
    QFETCH(QString, head);
    QFETCH(QString, body);
    // Served whole, as a preview is.
    other = new HtmlEditView;
    other->setBrowseMode(true);
    other->setDocumentHtml("<p>" + QString::fromUtf8(kSecret) + "</p>");
    QVERIFY(settle(other));
    const QString secret = QTest::currentDataTag() == QByteArray("a file's rules as a sheet")
                               ? m_env.scratch("private/rules.txt")
                               : secretFile();
    const QString markup = page(head, body)
                               .replace("%1", secret)
                               .replace("%2", other->url().toString());
    QVERIFY(write("page.html", markup.toUtf8()));
    v->setBrowseMode(true);
    QVERIFY(v->LoadDocument(QDir(site()).filePath("page.html")));
    QVERIFY(settle(v));
    // A row whose script never reports fails here rather than passing with nothing read.
    QV_TRY_VERIFY(app("'got' in document.body.dataset").toBool());
    const QString got = app("document.body.dataset.got").toString();
    QVERIFY2(!got.contains(QString::fromUtf8(kSecret)), qPrintable(got));
}

void TestDocumentScheme::everyWayOfReading_data()
{
    // PageReads supplies the page and expected columns fetched below.
    PageReads::addRows(m_env.scratch("private"));
}

void TestDocumentScheme::everyWayOfReading()
{
    QFETCH(QString, page);
    QFETCH(QString, expected);
    QVERIFY(write("page.html", page.toUtf8()));
    v->setBrowseMode(true);
    QVERIFY(v->LoadDocument(QDir(site()).filePath("page.html")));
    QVERIFY(settle(v));
    QCOMPARE(PageReads::report(v), expected);
}

// The first six rows are added once with browse false and once with browse true. Their names are
// prefixed "composer: " or "preview: " so each stays distinct. The image rows expect the 7-pixel
// width of the image made in initTestCase.
void TestDocumentScheme::embeddedFilesLoad_data()
{
    QTest::addColumn<bool>("browse");
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("expected");
    const QString width = "String(document.images[0].naturalWidth)";
    for (const bool browse : {false, true}) {
        const QByteArray mode = browse ? "preview: " : "composer: ";
        QTest::newRow(mode + "image beside the page")
            << browse << "<img src=\"dot.png\">" << width << "7";
        QTest::newRow(mode + "image in a parent folder")
            << browse << "<img src=\"../img/up.png\">" << width << "7";
        QTest::newRow(mode + "image by the site's absolute path")
            << browse << "<img src=\"" + m_env.scratch("site/img/up.png") + "\">" << width
            << "7";
        QTest::newRow(mode + "image by file url")
            << browse << "<img src=\"" + QUrl::fromLocalFile(m_env.scratch("site/img/up.png"))
                                            .toString() + "\">"
            << width << "7";
        QTest::newRow(mode + "style sheet")
            << browse << "<link rel=\"stylesheet\" href=\"style.css\">"
            << "getComputedStyle(document.getElementById('p')).color" << "rgb(1, 2, 3)";
        // The fonts a sheet names are fetched as CORS requests.
        QTest::newRow(mode + "font of a style sheet")
            << browse << "<link rel=\"stylesheet\" href=\"fonts.css\">"
            << "[...document.fonts].map(f => f.status).join()" << "loaded";
    }
    QTest::newRow("preview: script file beside the page")
        << true << "<script src=\"code.js\"></script>" << "document.body.dataset.ran"
        << "code.js";
    QTest::newRow("preview: frame of a page beside it")
        << true << "<iframe src=\"framed.html\"></iframe>" << "document.body.dataset.got"
        << "framed";
    // Sent on to the file: URL, as foreign files, they show all the same.
    QTest::newRow("preview: script file by the absolute path")
        << true << "<script src=\"" + QDir(site()).filePath("code.js") + "\"></script>"
        << "document.body.dataset.ran" << "code.js";
    QTest::newRow("preview: SVG image") << true << "<img src=\"data.svg\">" << width << "4";
    QTest::newRow("preview: video")
        << true << "<video src=\"data.webm\" muted></video>"
        << "String(document.querySelector('video').videoWidth)" << "32";
}

// The font row is skipped when initTestCase found no font to copy. Every other row writes the
// page, sets the mode, loads the page and compares the probe's result.
void TestDocumentScheme::embeddedFilesLoad()
{
    QFETCH(bool, browse);
    QFETCH(QString, markup);
    QFETCH(QString, probe);
    QFETCH(QString, expected);
    if (QByteArray(QTest::currentDataTag()).endsWith("font of a style sheet")
        && !QFile::exists(m_env.scratch("site/fonts/a.ttf")))
        QSKIP("No font file to copy");
    QVERIFY(write("page.html", page(QString(), markup).toUtf8()));
    v->setBrowseMode(browse);
    QVERIFY(v->LoadDocument(QDir(site()).filePath("page.html")));
    QVERIFY(settle(v));
    QV_TRY_COMPARE(app(probe).toString(), expected);
}

void TestDocumentScheme::specialFilesAreNotRead()
{
    // A FIFO waits for a writer, and /proc/self/status looks regular; named
    // by a path or by a file: URL, neither holds the page's load.
    const QString fifo = QDir(site()).filePath("fifo.png");
    // mkfifo returns 0 on success. The FIFO and the link to /proc/self/status are both given .png
    // names and requested as images.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(QFile::link("/proc/self/status", QDir(site()).filePath("status.png")));
    // Each image records "failed" under its own key when it errors, so all three must report their
    // failure for the joined check to pass.
    const QString tell = "<img src=\"%1\" onerror=\"document.body.dataset.%2 = 'failed'\">";
    QVERIFY(write("page.html", page(QString(), tell.arg("fifo.png", "fifo")
                                                   + tell.arg("status.png", "status")
                                                   + tell.arg(QUrl::fromLocalFile(fifo)
                                                                  .toString(),
                                                              "url"))
                                  .toUtf8()));
    v->setBrowseMode(true);
    QVERIFY(v->LoadDocument(QDir(site()).filePath("page.html")));
    QVERIFY(settle(v));
    QV_TRY_COMPARE(app("['fifo', 'status', 'url'].map(k => document.body.dataset[k]).join()")
                       .toString(),
                   QString("failed,failed,failed"));
}

void TestDocumentScheme::scriptsNeverRunWhileEditing_data()
{
    // Scripts are on in the engine, so the page reads as a browser reads it;
    // while editing, none of the page's runs. Each shows "script ran" in a
    // preview, where it runs.
    QTest::addColumn<QString>("markup");
    // The id of an element to click, or empty when the row needs no click.
    QTest::addColumn<QString>("click");  // an element clicked, as a user would
    const QString ran = "document.body.append('script ' + 'ran')";
    QTest::newRow("inline script") << "<script>" + ran + "</script>" << QString();
    QTest::newRow("script file beside the page") << "<script src=\"ran.js\"></script>"
                                                 << QString();
    QTest::newRow("image's load handler") << "<img src=\"dot.png\" onload=\"" + ran + "\">"
                                          << QString();
    QTest::newRow("image's error handler") << "<img src=\"none.png\" onerror=\"" + ran + "\">"
                                           << QString();
    QTest::newRow("toggle handler") << "<details open ontoggle=\"" + ran + "\"></details>"
                                    << QString();
    QTest::newRow("javascript: link clicked")
        << "<a id=\"go\" href=\"javascript:" + ran + "\">go</a>" << "go";
    QTest::newRow("framed page beside it") << "<iframe src=\"ranframe.html\"></iframe>"
                                           << QString();
    QTest::newRow("frame of its own markup")
        << "<iframe srcdoc=\"&lt;body&gt;&lt;script&gt;" + ran + "&lt;/script&gt;\"></iframe>"
        << QString();
    QTest::newRow("frame of a data address")
        << "<iframe src=\"data:text/html,&lt;body&gt;&lt;script&gt;" + ran
               + "&lt;/script&gt;\"></iframe>"
        << QString();
    QTest::newRow("svg object") << "<object data=\"ran.svg\" type=\"image/svg+xml\"></object>"
                                << QString();
}

void TestDocumentScheme::scriptsNeverRunWhileEditing()
{
    QFETCH(QString, markup);
    QFETCH(QString, click);
    QVERIFY(write("page.html", ("<!DOCTYPE html><html><head></head><body>" + markup
                                + "</body></html>").toUtf8()));
    // The empty search clears any earlier one. The count of "script ran" arrives in a callback, so
    // the lambda waits until found leaves -1.
    const auto shown = [this] {
        int found = -1;
        v->page()->findText(QString());
        v->page()->findText("script ran", {}, [&found](const QWebEngineFindTextResult &r) {
            found = r.numberOfMatches();
        });
        TestEngine::waitUntil([&found] { return found >= 0; });
        return found;
    };
    // Clicks 3 pixels inside the element with a real mouse event on the widget that takes input,
    // then also calls the element's click() from the app side.
    const auto clickIt = [this, &click] {
        if (click.isEmpty())
            return;
        const QVariantList at = app("(() => { const r = document.getElementById('" + click
                                    + "').getBoundingClientRect(); return [r.x + 3, r.y + 3];"
                                      " })()").toList();
        QWidget *target = v->focusProxy() ? v->focusProxy() : v;
        QTest::mouseClick(target, Qt::LeftButton, {},
                          QPoint(at.value(0).toInt(), at.value(1).toInt()));
        app("document.getElementById('" + click + "').click()");
    };
    // The preview runs first and must show "script ran", which proves each row's markup does run
    // its script. The zero count while editing is meaningful only because of that.
    for (const bool browse : {true, false}) {
        v->setBrowseMode(browse);
        QVERIFY(v->LoadDocument(QDir(site()).filePath("page.html")));
        QVERIFY(settle(v));
        clickIt();
        if (browse) {
            QV_TRY_VERIFY(shown() > 0);
        } else {
            QTest::qWait(1000);
            QCOMPARE(shown(), 0);
            QVERIFY(!v->documentHtml().value_or(QString()).contains("script ran"));
        }
    }
    // Nor does what the user puts in.
    v->insertHtml("<script>" + ran() + "</script><img src=\"none.png\" onerror=\"" + ran()
                  + "\">");
    QTest::qWait(500);
    QCOMPARE(shown(), 0);
}

// A local server answers every request with the page over HTTP/1.0 and closes the connection after
// writing it.
void TestDocumentScheme::webPageScriptsOffWhileEditing()
{
    // A page from the web carries no policy of ours: its scripts are off.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const QByteArray page = "<!DOCTYPE html><html><body><p>web</p><script>" + ran().toUtf8()
                            + "</script></body></html>";
    connect(&server, &QTcpServer::newConnection, &server, [&server, page] {
        QTcpSocket *socket = server.nextPendingConnection();
        // The request is read and discarded. Every request, whatever its path, gets the same page
        // with its length given.
        connect(socket, &QTcpSocket::readyRead, socket, [socket, page] {
            socket->readAll();
            socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: "
                          + QByteArray::number(page.size()) + "\r\n\r\n" + page);
            socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    });
    const QString address = QString("http://127.0.0.1:%1/page.html").arg(server.serverPort());
    // Loaded in the mode init left the view in. The page's text must show, and after half a second
    // "script ran" still must not.
    v->LoadDocument(address);
    QVERIFY(settle(v));
    QV_TRY_VERIFY(app("document.body ? document.body.textContent : ''").toString()
                      .contains("web"));
    QTest::qWait(500);
    QVERIFY(!app("document.body.textContent").toString().contains("script ran"));
    // A preview runs them.
    v->setBrowseMode(true);
    v->LoadDocument(address);
    QVERIFY(settle(v));
    QV_TRY_VERIFY(app("document.body ? document.body.textContent : ''").toString()
                      .contains("script ran"));
}

void TestDocumentScheme::missingFilesCostNoOpenFiles_data()
{
    // How the page asks for the file at path, calling miss when refused.
    QTest::addColumn<QString>("ask");
    // Each snippet uses path, i and miss from the loop in the page built below.
    QTest::newRow("image") << "const e = new Image(); e.onerror = miss; e.src = path;";
    QTest::newRow("script") << "const e = document.createElement('script'); e.onerror = miss;"
                               " e.src = path; document.head.append(e);";
    QTest::newRow("style sheet")
        << "const e = document.createElement('link'); e.rel = 'stylesheet';"
           " e.onerror = miss; e.href = path; document.head.append(e);";
    QTest::newRow("font") << "new FontFace('f' + i, 'url(' + path + ')').load().catch(miss);";
    QTest::newRow("file url") << "const e = new Image(); e.onerror = miss;"
                                 " e.src = 'file://' + path;";
}

void TestDocumentScheme::missingFilesCostNoOpenFiles()
{
    // Thousands of distinct missing files asked for at once are refused
    // without a pipe held open in the program's process for each.
    QFETCH(QString, ask);
    // Each request asks for its own path, /nope/<i>/ followed by 500 'a's, so there are 2000
    // distinct missing files.
    constexpr int files = 2000;
    const qint64 before = ProcessCosts::openFiles();
    qint64 most = before;
    // Samples the process's count of open files every 10 ms and keeps the highest seen.
    QTimer watch;
    connect(&watch, &QTimer::timeout, this,
            [&most] { most = std::max(most, ProcessCosts::openFiles()); });
    watch.start(10);
    v->setBrowseMode(true);
    v->setDocumentHtml(page(QString(),
                            QString("<script>let missed = 0; function miss() {"
                                    " if (++missed == %1) report(missed); }"
                                    " for (let i = 0; i < %1; ++i) {"
                                    " const path = '/nope/' + i + '/' + 'a'.repeat(500); %2 }"
                                    "</script>")
                                .arg(files)
                                .arg(ask)));
    // The page reports only once miss has run for all 2000 requests.
    QV_TRY_COMPARE(app("document.body.dataset.got").toString(), QString::number(files));
    // The highest count seen while the requests were refused may exceed the count before by fewer
    // than 100.
    QVERIFY2(most < before + 100, qPrintable(QString("%1 open files, %2 before").arg(most)
                                                 .arg(before)));
}

// Runs the tests with a QApplication, which the widget views need.
QTEST_MAIN(TestDocumentScheme)
#include "tst_documentscheme.moc"
