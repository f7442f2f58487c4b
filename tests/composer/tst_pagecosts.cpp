// Whatever a shown page asks for or stores costs the program's own process
// bounded memory and open files, given back at the latest when the page goes;
// the page can at most break its own view.

#include "app/windowregistry.h"
#include "composer/composerwindow.h"
#include "document/menubuilder.h"
#include "document/optfunctions.h"
#include "document/previewwindow.h"
#include "shell/lessonswindow.h"
#include "platform/htmleditview.h"
#include "platform/programfolder.h"
#include "platform/sourcearea.h"
#include "source/sourcewindow.h"
#include "support/files.h"
#include "support/processcosts.h"
#include "support/scriptedprompter.h"
#include "support/testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>

namespace {

using TestEngine::settle;

QString js(HtmlEditView *v, const QString &script)
{
    const auto value = v->evaluate(script);
    // An empty result turns into a fixed string, so comparisons and failure messages always get
    // text.
    return value ? value->toString() : QStringLiteral("<no result>");
}

// Each page starts with the paragraph the user types into.
QString page(const QString &body)
{
    // The paragraph with id p holds "x". typeIntoComposer puts the caret after it, so typing
    // "typed" is later saved as "xtyped".
    return "<html><head></head><body><p id=\"p\">x</p>" + body + "</body></html>";
}

// Asks, in a loop, for 3 000 distinct missing images at a time, each by a
// long path, and counts them.
QString floodPage()
{
    // setTimeout(burst, 0) returns to the event loop between bursts, so the counter in n can be
    // read from outside. The test needs at least 20 000, which means 7 bursts: 7 × 3000 = 21 000,
    // while 6 give 18 000.
    return page("<p id=\"n\">0</p><script>let asked = 0; function burst() {"
                " for (let k = 0; k < 3000; ++k, ++asked) { const image = new Image();"
                " image.src = '/nope/' + asked + '/' + 'a'.repeat(2000); }"
                " document.getElementById('n').textContent = asked; setTimeout(burst, 0); }"
                " burst();</script>");
}

QString embeddingPage(int images)
{
    QString body;
    for (int i = 0; i < images; ++i)
        body += QStringLiteral("<img src=\"/nope/%1/%2.png\">").arg(i).arg(QString(200, 'a'));
    return page(body);
}

// Writes 8 MB blobs into the page's database, 320 MB in all, and says when
// all are in.
QString fillingPage()
{
    // 8 << 20 is 8 388 608 bytes, and 40 of them give the 320 MB. Each put runs in its own
    // transaction and is awaited before the next. A failed transaction rejects the promise, so the
    // title never becomes "stored" and the test waits until its timeout.
    return page("<script>const open = indexedDB.open('fill', 1);"
                " open.onupgradeneeded = () => open.result.createObjectStore('blobs');"
                " open.onsuccess = async () => { const db = open.result;"
                " for (let i = 0; i < 40; ++i) { await new Promise((done, failed) => {"
                " const t = db.transaction('blobs', 'readwrite');"
                " t.objectStore('blobs').put(new Blob([new Uint8Array(8 << 20).fill(i)]), i);"
                " t.oncomplete = done; t.onerror = t.onabort = failed; }); }"
                " document.title = 'stored'; };</script>");
}

} // namespace

class TestPageCosts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void floodOfMissingFiles_data();
    void floodOfMissingFiles();
    void storedDataGoesWithItsDocument_data();
    void storedDataGoesWithItsDocument();

private:
    void showComposer(const QString &source);
    void typeIntoComposer(const QString &keys);
    PreviewWindow *preview();

    TestEnv m_env;
    ComposerWindow *c = nullptr;
    SourceWindow *q = nullptr;
};

void TestPageCosts::initTestCase()
{
    registerWindows();
}

void TestPageCosts::init()
{
    // The windows are fetched anew for each test, after cleanup has unloaded the previous ones.
    q = Quorl();
    c = Composr();
    QVERIFY(c && q);
}

void TestPageCosts::cleanup()
{
    // Unloading the windows after each row means no page or its costs carry into the next row's
    // baseline.
    TestEnv::unloadWindows();
}

void TestPageCosts::showComposer(const QString &source)
{
    q->area->setText(source);
    q->star.clear();
    q->DocumentPath.clear();
    ShowVevevodi();
    QVERIFY(QTest::qWaitForWindowExposed(c));
    c->activateWindow();
    // A page of 20 000 images takes a while on a busy machine.
    QVERIFY(TestEngine::waitUntil([this] { return c->txtComp->isIdle(); }, 60000));
}

void TestPageCosts::typeIntoComposer(const QString &keys)
{
    // The range starts at offset 1 of the paragraph's text node, right after "x". has_value() only
    // checks that the script gave a result.
    QVERIFY(c->txtComp->evaluate(
        "(() => { const r = document.createRange(); r.setStart(document.getElementById('p')"
        ".firstChild, 1); getSelection().removeAllRanges(); getSelection().addRange(r);"
        " return true; })()").has_value());
    QVERIFY(QTest::qWaitForWindowActive(c));
    c->txtComp->setFocus();
    // The keys go to the view's focus proxy, which is the widget that has the keyboard focus after
    // setFocus().
    QTest::keyClicks(c->txtComp->focusProxy(), keys);
}

PreviewWindow *TestPageCosts::preview()
{
    Menus::find(c, "mnuPrev")->trigger();
    PreviewWindow *window = TheBrowser();
    // If browse mode does not come within qWaitFor's default timeout, nullptr is returned and the
    // caller's QVERIFY fails.
    if (QTest::qWaitFor([&] { return window->isVisible() && window->previewer->BrowseMode(); }))
        return window;
    return nullptr;
}

void TestPageCosts::floodOfMissingFiles_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<bool>("previewed");
    QTest::addColumn<int>("seconds");  // watched
    QTest::newRow("preview: a script asking in a loop") << floodPage() << true << 20;
    QTest::newRow("composer: 20 000 embedded images") << embeddingPage(20000) << false << 8;
}

void TestPageCosts::floodOfMissingFiles()
{
    QFETCH(QString, markup);
    QFETCH(bool, previewed);
    QFETCH(int, seconds);
    // The open-file baseline is taken before the page is shown, so every file the page opens
    // counts against the bound.
    const qint64 before = ProcessCosts::openFiles();
    showComposer(markup);
    typeIntoComposer("typed");
    // A QVERIFY failing inside a helper returns only from that helper, so the test checks for
    // failure here and stops.
    if (QTest::currentTestFailed())
        return;
    PreviewWindow *shown = previewed ? preview() : nullptr;
    QVERIFY(!previewed || shown);
    qint64 most = 0;
    QElapsedTimer watched;
    watched.start();
    // One sample every 250 ms, kept as a running maximum: 20 seconds gives about 80 samples.
    while (watched.elapsed() < seconds * 1000) {
        most = std::max(most, ProcessCosts::openFiles());
        QTest::qWait(250);
    }
    qInfo("open files: %lld before, at most %lld", before, most);
    if (shown) {
        // The flood really ran.
        QVERIFY2(js(shown->previewer, "document.getElementById('n').textContent").toInt()
                     >= 20000,
                 qPrintable(js(shown->previewer, "document.getElementById('n').textContent")));
        shown->close();
    }
    QVERIFY2(most < before + 150, qPrintable(QString::number(most)));

    // The program answers, and the typing is written.
    const QString path = m_env.scratch("saved.html");
    ScriptedPrompter prompter;
    // The save prompt is answered with the scratch path. The saved file must hold "xtyped", which
    // shows the typing reached the document while the flood ran.
    prompter.expect(ScriptedPrompter::SaveFile{{}, path});
    Menus::find(c, "mnuSaveAs")->trigger();
    QV_VERIFY_PROMPTS(prompter);
    QVERIFY(TestFiles::bytes(path).contains("<p id=\"p\">xtyped</p>"));
}

void TestPageCosts::storedDataGoesWithItsDocument_data()
{
    QTest::addColumn<bool>("previewed");  // else a lesson, then the next one
    QTest::newRow("preview, closed") << true;
    QTest::newRow("lessons viewer, the next lesson shown") << false;
}

void TestPageCosts::storedDataGoesWithItsDocument()
{
    QFETCH(bool, previewed);
    LessonsViewer *lessons = nullptr;
    if (previewed) {
        showComposer(fillingPage());
    } else {
        lessons = frmMoreTemp();
        QVERIFY(QDir().mkpath(ProgramFolder::resolve("htmltutor")));
        QVERIFY(TestFiles::write(ProgramFolder::resolve("htmltutor/Lesson7.html"),
                                 fillingPage().toUtf8()));
        QVERIFY(TestFiles::write(ProgramFolder::resolve("htmltutor/Lesson8.html"),
                                 page("<p>next</p>").toUtf8()));
        lessons->show();
    }
    if (QTest::currentTestFailed())
        return;
    // The baseline is taken once, before round 1, so growth left over from each round adds up.
    // Three rounds that each store 320 MB must still end under 120 MB above it.
    const qint64 before = ProcessCosts::residentMb();
    for (int round = 1; round <= 3; ++round) {
        PreviewWindow *shown = previewed ? preview() : nullptr;
        QVERIFY(!previewed || shown);
        // In the preview case the left side is true, so no lesson is loaded.
        QVERIFY(previewed || lessons->loadLesson("Lesson 7"));
        HtmlEditView *view = previewed ? shown->previewer : lessons->theWeb;
        QTRY_COMPARE_WITH_TIMEOUT(js(view, "document.title"), QString("stored"), 60000);
        const qint64 full = ProcessCosts::residentMb();
        if (previewed) {
            shown->close();
        } else {
            QVERIFY(lessons->loadLesson("Lesson 8"));
            // "xnext" is the "x" paragraph that page() adds, followed by "next".
            QTRY_COMPARE_WITH_TIMEOUT(js(view, "document.body.textContent"), QString("xnext"),
                                      20000);
        }
        // Deferred deletions are run and the test waits 3 s before measuring, so memory from the
        // page that went can be given back first.
        TestEnv::flushDeletes();
        QTest::qWait(3000);
        const qint64 after = ProcessCosts::residentMb();
        qInfo("round %d: %lld MB before, %lld MB full, %lld MB after it went", round, before,
              full, after);
        QVERIFY2(after < before + 120, qPrintable(QString::number(after)));
    }
}

QTEST_MAIN(TestPageCosts)
#include "tst_pagecosts.moc"
