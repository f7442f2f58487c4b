// Putting a page into the editing view and reading it back, against a bare
// QWebEngineView that loads the same page from a file and reads it with
// toHtml, in the same run; and one full view switch source -> composer ->
// source of a 1 MB page; and keys typed into a big page, against the bare
// engine's contentEditable on the same page; and the switch back right after
// typing, on a page of paragraphs and on one block of inline spans. "typing",
// "keys" (typing alone), "first" (the first keys on a fresh page), "switch"
// or "crash" as the argument runs only those rows.

#include "app/windowregistry.h"
#include "benchpage.h"
#include "composer/composerwindow.h"
#include "document/optfunctions.h"
#include "platform/htmleditview.h"
#include "platform/programfolder.h"
#include "platform/prompter.h"
#include "platform/sourcearea.h"
#include "platform/textfiles.h"
#include "source/sourcewindow.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void waitFor(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// A page a row is timed on.
struct Page {
    const char *name;
    QString html;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Lets the program run for ms milliseconds.
void pump(int ms)
{
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

void loadFile(QWebEngineView &view, const QString &file)
{
    bool loaded = false;
    auto c = QObject::connect(view.page(), &QWebEnginePage::loadFinished,
                              [&](bool) { loaded = true; });
    view.load(QUrl::fromLocalFile(file));
    waitFor([&] { return loaded; });
    QObject::disconnect(c);
}

// The markup a browser writes back for one of the bench's pages, which are
// written as the engine writes them: the break after the doctype goes.
QString writtenBack(const QString &page)
{
    QString html = page;
    html.replace(QStringLiteral("<!DOCTYPE html>\n"), QStringLiteral("<!DOCTYPE html>"));
    html.replace(QStringLiteral("<body contenteditable>"),
                 QStringLiteral("<body contenteditable=\"\">"));
    return html;
}

// Load from a file, then toHtml; milliseconds. complete: whether the page
// read back is the whole page.
double bareRoundTrip(QWebEngineView &view, const QString &file, const QString &page,
                     qsizetype *size, bool *complete)
{
    QElapsedTimer timer;
    timer.start();
    loadFile(view, file);
    bool read = false;
    view.page()->toHtml([&](const QString &html) {
        *size = html.size();
        *complete = html == writtenBack(page);
        read = true;
    });
    waitFor([&] { return read; });
    return timer.nsecsElapsed() / 1e6;
}

double oursRoundTrip(HtmlEditView &view, const QString &page, qsizetype *size)
{
    QElapsedTimer timer;
    timer.start();
    view.setDocumentHtml(page);
    waitFor([&] { return view.isIdle(); });
    const double loadMs = timer.nsecsElapsed() / 1e6;
    const auto html = view.documentHtml(120000);
    if (qEnvironmentVariableIsSet("QV_BENCH_DETAIL"))
        std::printf("  load %.1f ms, read %.1f ms\n", loadMs, timer.nsecsElapsed() / 1e6 - loadMs);
    const double ms = timer.nsecsElapsed() / 1e6;
    *size = html ? html->size() : -1;
    return ms;
}

// Counts the frames drawn after each input event of the page, in its world.
// The caret goes into the middle of the page, or (atTop) into its first line.
QString drawCounter(bool atTop)
{
    return QStringLiteral(
    "(() => { if (window.qvTyped === undefined) { window.qvTyped = 0; window.qvDrawn = 0;"
    " document.addEventListener('input', () => { const n = ++window.qvTyped;"
    " requestAnimationFrame(() => { window.qvDrawn = n; }); }); }"
    " const b = document.body; let t = b.children[%1];").arg(atTop ? "0" : "b.children.length >> 1")
    + QStringLiteral(
    " while (t.firstChild) t = t.firstChild;"
    " if (b.isContentEditable) b.focus();"
    " const r = document.createRange(); r.setStart(t, 2); r.collapse(true);"
    " getSelection().removeAllRanges(); getSelection().addRange(r); return 0; })()");
}
const QString kDrawCounter = drawCounter(false);

QVariant ask(QWebEnginePage *page, quint32 world, const QString &js)
{
    bool done = false;
    QVariant value;
    page->runJavaScript(js, world, [&](const QVariant &v) {
        value = v;
        done = true;
    });
    waitFor([&] { return done; });
    return value;
}

// Whether the bare view holds the whole page it was given; says so when not,
// since a ratio against part of a page means nothing.
bool bareHolds(QWebEngineView &bare, const QString &page)
{
    const QString held =
        ask(bare.page(), QWebEngineScript::MainWorld,
            QStringLiteral("'<!DOCTYPE html>' + document.documentElement.outerHTML")).toString();
    if (held == writtenBack(page))
        return true;
    std::printf("  (the bare page holds %lld of %lld characters: no ratio)\n",
                static_cast<long long>(held.size()),
                static_cast<long long>(writtenBack(page).size()));
    return false;
}

// Types keys as a user does (one every 120 ms, a pause of 1.5 s after every
// ten); milliseconds from each key until the page drew it.
std::vector<double> typeInto(QWebEngineView &view, quint32 world, int keys, bool atTop = false)
{
    QWebEnginePage *page = view.page();
    ask(page, world, drawCounter(atTop));
    view.window()->activateWindow();
    waitFor([&] { return QApplication::activeWindow() == view.window(); });
    view.setFocus();
    QWidget *target = view.focusProxy() ? view.focusProxy() : &view;
    std::vector<double> latencies;
    const int start = ask(page, world, QStringLiteral("window.qvTyped")).toInt();
    for (int i = 1; i <= keys; ++i) {
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(target, Qt::Key_X);
        while (ask(page, world, QStringLiteral("window.qvDrawn")).toInt() < start + i
               && timer.elapsed() < 60000)
            QThread::msleep(1);
        latencies.push_back(timer.nsecsElapsed() / 1e6);
        if (qEnvironmentVariableIsSet("QV_BENCH_DETAIL"))
            std::printf("  key %d: %.1f ms\n", i, latencies.back());
        pump(i % 10 == 0 ? 1500 : 120);
    }
    return latencies;
}

// The engine's own floor on a page: one letter added to a text node by a
// script, no editing involved, until the frame after it is drawn.
double scriptChangeDrawn(QWebEnginePage *page)
{
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        ask(page, QWebEngineScript::MainWorld,
            QStringLiteral("(() => { window.qvFloor = null; const b = document.body;"
                           " let t = b.children[b.children.length >> 1];"
                           " while (t.firstChild) t = t.firstChild;"
                           " const s = performance.now(); t.data += 'y';"
                           " requestAnimationFrame(() => setTimeout(() => {"
                           " window.qvFloor = performance.now() - s; }, 0)); return 0; })()"));
        QVariant v;
        do {
            v = ask(page, QWebEngineScript::MainWorld, QStringLiteral("window.qvFloor"));
        } while (v.isNull());
        times.push_back(v.toDouble());
    }
    return median(times);
}

void typingRows(HtmlEditView &ours, QWebEngineView &bare, const QTemporaryDir &dir)
{
    const Page pages[] = {
        {"100 000 <span> lines", makeSpanPage(100000)},
        {"4 MB of paragraphs", makeBookPage(qsizetype(4) << 20)},
    };
    const int keys = qEnvironmentVariableIsSet("QV_BENCH_KEYS")
                         ? qEnvironmentVariableIntValue("QV_BENCH_KEYS") : 20;
    std::printf("\n%-28s %12s %12s %8s\n", "typed key, drawn", "ours (ms)", "bare (ms)",
                "ratio");
    for (const Page &p : pages) {
        ours.setDocumentHtml(p.html);
        waitFor([&] { return ours.isIdle(); });
        QString editable = p.html;
        editable.replace(QStringLiteral("<body>"), QStringLiteral("<body contenteditable>"));
        const QString file = dir.filePath(QStringLiteral("typing.html"));
        TextFiles::write(file, editable);
        loadFile(bare, file);
        if (!bareHolds(bare, editable))
            continue;

        const auto b = typeInto(bare, QWebEngineScript::MainWorld, keys);
        const auto a = typeInto(ours, QWebEngineScript::ApplicationWorld, keys);
        const double worstA = *std::max_element(a.begin(), a.end());
        const double worstB = *std::max_element(b.begin(), b.end());
        // What ending the undo step of one typed letter costs in the page,
        // without the engine's own handling of the key.
        std::vector<double> steps;
        for (int i = 0; i < 5; ++i) {
            steps.push_back(ask(ours.page(), QWebEngineScript::ApplicationWorld,
                                QStringLiteral("(() => { const b = document.body;"
                                               " let t = b.children[b.children.length >> 1];"
                                               " while (t.firstChild) t = t.firstChild;"
                                               " t.data += 'x'; const s = performance.now();"
                                               " qvEdit.boundary();"
                                               " return performance.now() - s; })()"))
                                .toDouble());
        }
        std::printf("%-28s %12.1f %12.1f %8.2f   (worst %.1f / %.1f; step end %.1f ms;"
                    " a script's change drawn %.1f ms)\n",
                    p.name, median(a), median(b), median(a) / median(b), worstA, worstB,
                    median(steps), scriptChangeDrawn(bare.page()));
    }
}

// The pages the first key is typed into.
std::vector<Page> firstKeyPages()
{
    return {{"10 MB of paragraphs", makeBenchPage(qsizetype(10) << 20)},
            {"100 000 inline <span>", makeInlineSpanPage(100000)}};
}

constexpr int kFirstKeys = 5;

// The bare engine's keys on the page loaded from a file, its body editable;
// none when the bare page is not the whole page.
std::vector<double> typeIntoBare(QWebEngineView &bare, const QTemporaryDir &dir,
                                 const QString &html, bool atTop)
{
    QString editable = html;
    editable.replace(QStringLiteral("<body>"), QStringLiteral("<body contenteditable>"));
    const QString file = dir.filePath(QStringLiteral("bare.html"));
    TextFiles::write(file, editable);
    loadFile(bare, file);
    if (!bareHolds(bare, editable))
        return {};
    return typeInto(bare, QWebEngineScript::MainWorld, kFirstKeys, atTop);
}

void printFirstKeyHeader(const char *title)
{
    std::printf("\n%-28s %12s %12s %8s %12s %12s\n", title, "ours first", "bare first", "ratio",
                "ours later", "bare later");
}

void printFirstKeyRow(const char *name, const std::vector<double> &a,
                      const std::vector<double> &b, const QString &note = {})
{
    const auto later = [](const std::vector<double> &v) {
        return median(std::vector<double>(v.begin() + 1, v.end()));
    };
    if (b.empty()) {
        std::printf("%-28s %12.1f %12s %8s %12.1f%s\n", name, a.front(), "-", "-", later(a),
                    qPrintable(note));
        return;
    }
    std::printf("%-28s %12.1f %12.1f %8.2f %12.1f %12.1f%s\n", name, a.front(), b.front(),
                a.front() / b.front(), later(a), later(b), qPrintable(note));
}

// The first key typed into a page just put in place, and the keys after
// it, against the bare engine's contentEditable on the same page just
// loaded: the first key must not pay for the page's arrival.
void firstKeyRows(HtmlEditView &ours, QWebEngineView &bare, const QTemporaryDir &dir)
{
    printFirstKeyHeader("fresh page, key drawn");
    for (const Page &p : firstKeyPages()) {
        const auto b = typeIntoBare(bare, dir, p.html, false);
        ours.setDocumentHtml(p.html);
        waitFor([&] { return ours.isIdle(); });
        const auto a = typeInto(ours, QWebEngineScript::ApplicationWorld, kFirstKeys);
        // Beginning the page's edit history copies the document once.
        const double reset = ask(ours.page(), QWebEngineScript::ApplicationWorld,
                                 QStringLiteral("(() => { const s = performance.now();"
                                                " qvEdit.reset(); return performance.now() - s;"
                                                " })()")).toDouble();
        printFirstKeyRow(p.name, a, b,
                         QStringLiteral("   (history begun in %1 ms)").arg(reset, 0, 'f', 1));
    }
}

// Answers every message with its first button and counts them, so a
// benchmark never waits for a box nobody reads.
class CountingPrompter : public WidgetPrompter
{
public:
    Answer message(const QString &text, const QString &, Icon, Buttons,
                   std::optional<Answer>) override
    {
        ++told;
        std::printf("  (told: %s)\n", qPrintable(text));
        return Answer::Ok;
    }
    int told = 0;
};

// Answers File > Open with one file, and drops the page before it unsaved.
class OpeningPrompter : public WidgetPrompter
{
public:
    explicit OpeningPrompter(const QString &file) : m_file(file) {}
    std::optional<QString> openFile(const FileRequest &) override { return m_file; }
    Answer message(const QString &, const QString &, Icon, Buttons,
                   std::optional<Answer>) override
    {
        return Answer::No;
    }

private:
    QString m_file;
};

// The same in the program: the page opened from its file in the composer
// (File > Open), the caret put in its first line and the keys typed there.
void firstKeyInComposerRows(QWebEngineView &bare, const QTemporaryDir &dir)
{
    ProgramFolder::setPathForTests(dir.path());
    SourceWindow *source = Quorl();
    ComposerWindow *composer = Composr();
    source->show();
    ShowVevevodi();
    printFirstKeyHeader("opened, key at the top");
    for (const Page &p : firstKeyPages()) {
        const auto b = typeIntoBare(bare, dir, p.html, true);
        const QString file = dir.filePath(QStringLiteral("opened.html"));
        TextFiles::write(file, p.html);
        OpeningPrompter opening(file);
        Prompter::install(&opening);
        composer->Open();
        Prompter::install(nullptr);
        waitFor([&] { return composer->txtComp->isIdle(); });
        printFirstKeyRow(p.name,
                         typeInto(*composer->txtComp, QWebEngineScript::ApplicationWorld,
                                  kFirstKeys, true),
                         b);
    }
    composer->hide();
    source->hide();
}

// Keys typed into the composer while crash save runs each second: how long
// the window stood at most, how old the oldest key missing from the crash
// file was at worst, and how long after the last key the file held them all.
void crashSaveRow(const QTemporaryDir &dir, const char *name, const QString &page)
{
    ProgramFolder::setPathForTests(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("Crash"));
    const QString path = dir.filePath(QStringLiteral("Crash/typing.crw"));
    QFile::remove(path);
    CountingPrompter prompter;
    Prompter::install(&prompter);
    SourceWindow *source = Quorl();
    ComposerWindow *composer = Composr();
    // Each page starts from an idle view; the engine may still be drawing
    // the keys typed into the last one, which no row waits for at the end.
    waitFor([&] { return composer->txtComp->isIdle(); });
    source->area->setText(page);
    source->show();
    ShowVevevodi();
    waitFor([&] { return composer->txtComp->isIdle(); });
    // Puts the caret in the middle of the page.
    ask(composer->txtComp->page(), QWebEngineScript::ApplicationWorld, kDrawCounter);
    composer->activateWindow();
    waitFor([&] { return QApplication::activeWindow() == composer; });
    HtmlEditView *view = composer->txtComp;
    QWidget *target = view->focusProxy() ? view->focusProxy() : view;
    composer->setCrashSave(QStringLiteral("typing"), 1, true);
    QElapsedTimer clock;
    clock.start();
    qint64 stepStart = 0;
    qint64 longest = 0;
    qint64 worstLag = 0;
    std::vector<qint64> typedAt;
    qsizetype inFile = 0;
    QDateTime lastWrite;
    int writes = 0;
    // The page holds no other q: the file holds as many as reached it.
    const auto look = [&] {
        const qint64 now = clock.elapsed();
        longest = qMax(longest, now - stepStart);
        stepStart = now;
        const QFileInfo info(path);
        if (info.exists() && info.lastModified() != lastWrite) {
            lastWrite = info.lastModified();
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            inFile = file.readAll().count('q');
            ++writes;
        }
        if (qsizetype(typedAt.size()) > inFile)
            worstLag = qMax(worstLag, now - typedAt[inFile]);
    };
    constexpr int keys = 40;
    while (typedAt.size() < keys) {
        typedAt.push_back(clock.elapsed());
        QTest::keyClick(target, Qt::Key_Q);
        pump(150);
        look();
    }
    const qint64 lastKey = typedAt.back();
    while (inFile < keys && clock.elapsed() - lastKey < 180000) {
        pump(50);
        look();
    }
    const qint64 catchUp = inFile < keys ? -1 : clock.elapsed() - lastKey;
    composer->setCrashSave(QStringLiteral("typing"), 1, false);
    std::printf("crash save each second, %d keys typed every 150 ms, %s:\n"
                "  longest the window stood %lld ms; the oldest key missing from the file"
                " at worst %lld ms old; all keys in it %lld ms after the last (%d writes,"
                " %d told)\n",
                keys, name, static_cast<long long>(longest), static_cast<long long>(worstLag),
                static_cast<long long>(catchUp), writes, prompter.told);
    Prompter::install(nullptr);
    composer->hide();
    source->hide();
}

void crashSaveRows(const QTemporaryDir &dir)
{
    std::printf("\n");
    crashSaveRow(dir, "100 000 <div><span> lines", makeSpanPage(100000));
    crashSaveRow(dir, "100 000 inline <span> lines", makeInlineSpanPage(100000));
}

// Says what the program would have asked, and when, and answers OK.
class PrintingPrompter : public WidgetPrompter
{
public:
    Answer message(const QString &text, const QString &, Icon, Buttons,
                   std::optional<Answer>) override
    {
        std::printf("  after %lld ms, message: %s\n", static_cast<long long>(since.elapsed()),
                    qPrintable(text));
        return Answer::Ok;
    }
    QElapsedTimer since;
};

// The switch to the source window right after six keys typed at the top of
// a page: on one block of inline spans the engine takes seconds to draw
// each key, and the switch waits for them.
void switchAfterTypingRows()
{
    const Page pages[] = {
        {"2 MB of paragraphs", makeBenchPage(qsizetype(2) << 20)},
        {"100 000 inline spans", makeInlineSpanPage(100000)},
    };
    PrintingPrompter prompter;
    Prompter::install(&prompter);
    SourceWindow *source = Quorl();
    ComposerWindow *composer = Composr();
    std::printf("\n%-28s %12s  %s\n", "switch after 6 keys", "took (ms)", "in the source");
    for (const Page &p : pages) {
        source->area->setText(p.html);
        source->show();
        ShowVevevodi();
        HtmlEditView *view = composer->txtComp;
        waitFor([&] { return view->isIdle(); });
        ask(view->page(), QWebEngineScript::ApplicationWorld,
            QStringLiteral("(() => { const r = document.createRange();"
                           " r.setStart(document.body.firstChild, 0); r.collapse(true);"
                           " getSelection().removeAllRanges(); getSelection().addRange(r);"
                           " return 0; })()"));
        composer->activateWindow();
        waitFor([&] { return QApplication::activeWindow() == composer; });
        view->setFocus();
        pump(300);
        QWidget *target = view->focusProxy() ? view->focusProxy() : view;
        QTest::keyClicks(target, QStringLiteral("qwerty"));
        QElapsedTimer timer;
        timer.start();
        prompter.since.start();
        composer->showSourceView();
        const double ms = timer.nsecsElapsed() / 1e6;
        const bool copied = source->area->text().contains(QStringLiteral("qwerty"));
        std::printf("%-28s %12.1f  %s\n", p.name, ms,
                    copied ? "the six keys" : "not copied");
        pump(500);
        composer->hide();
        source->hide();
    }
    Prompter::install(nullptr);
}

} // namespace

int main(int argc, char *argv[])
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    HtmlEditView::registerScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    registerWindows();
    QTemporaryDir dir;
    constexpr int runs = 5;

    // The bare view is what a user of the bare widget gets: a profile of its
    // own, not the program's, whose page-rights guard would refuse its files.
    QWebEngineProfile bareProfile;
    QWebEngineView bare;
    bare.setPage(new QWebEnginePage(&bareProfile, &bare));
    bare.resize(900, 700);
    bare.show();
    HtmlEditView ours;
    ours.resize(900, 700);
    ours.show();

    if (app.arguments().contains(QStringLiteral("first"))) {
        firstKeyRows(ours, bare, dir);
        firstKeyInComposerRows(bare, dir);
        return 0;
    }
    if (app.arguments().contains(QStringLiteral("switch"))) {
        switchAfterTypingRows();
        return 0;
    }
    if (app.arguments().contains(QStringLiteral("keys"))) {
        typingRows(ours, bare, dir);
        return 0;
    }
    if (app.arguments().contains(QStringLiteral("typing"))) {
        firstKeyRows(ours, bare, dir);
        firstKeyInComposerRows(bare, dir);
        typingRows(ours, bare, dir);
        crashSaveRows(dir);
        return 0;
    }
    if (app.arguments().contains(QStringLiteral("crash"))) {
        crashSaveRows(dir);
        return 0;
    }

    std::printf("%-28s %12s %12s %8s\n", "put + get", "ours (ms)", "bare (ms)", "ratio");
    for (qsizetype bytes : {qsizetype(1) << 20, qsizetype(10) << 20}) {
        const QString page = makeBenchPage(bytes);
        const QString file = dir.filePath(QStringLiteral("page%1.html").arg(bytes));
        TextFiles::write(file, page);
        std::vector<double> a, b;
        qsizetype sa = 0, sb = 0;
        bool complete = true;
        for (int i = 0; i <= runs; ++i) {
            const double t1 = oursRoundTrip(ours, page, &sa);
            bool whole = false;
            const double t2 = bareRoundTrip(bare, file, page, &sb, &whole);
            complete = complete && whole;
            if (i > 0) {  // the first run warms both up
                a.push_back(t1);
                b.push_back(t2);
            }
        }
        if (!complete) {
            std::printf("%5.1f MB page: the bare page read back is not the page (%lld of %lld"
                        " ch): no ratio\n", page.size() / 1048576.0, static_cast<long long>(sb),
                        static_cast<long long>(writtenBack(page).size()));
            continue;
        }
        std::printf("%5.1f MB page (%lld / %lld ch) %9.1f %12.1f %8.2f\n", page.size() / 1048576.0,
                    static_cast<long long>(sa), static_cast<long long>(sb), median(a),
                    median(b), median(a) / median(b));
    }

    // One full switch: the source text into the composer, and back with
    // the rewrites, each side ready to use.
    const QString page = makeBenchPage(qsizetype(1) << 20);
    SourceWindow *source = Quorl();
    ComposerWindow *composer = Composr();
    source->show();
    std::vector<double> times;
    for (int i = 0; i <= runs; ++i) {
        source->area->setText(page);
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        ShowVevevodi();
        waitFor([&] { return composer->txtComp->isIdle(); });
        composer->showSourceView();
        QCoreApplication::processEvents();
        if (i > 0)
            times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("view switch source -> composer -> source, 1 MB page: %.1f ms (median of %d)\n",
                median(times), runs);
    composer->hide();
    source->hide();
    firstKeyRows(ours, bare, dir);
    firstKeyInComposerRows(bare, dir);
    switchAfterTypingRows();
    typingRows(ours, bare, dir);
    crashSaveRows(dir);
    return 0;
}
