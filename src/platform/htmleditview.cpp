#include "platform/htmleditview.h"

#include "platform/busywait.h"
#include "platform/documentscheme.h"
#include "platform/htmlfinddialog.h"
#include "platform/htmlmarkup.h"
#include "platform/keyhold.h"
#include "platform/pagesheets.h"
#include "platform/processcpu.h"
#include "platform/prompter.h"
#include "platform/regularfile.h"
#include "platform/textencodings.h"
#include "platform/textfiles.h"
#include "platform/workerwait.h"
#include "platform/xhtml.h"

#include <QApplication>
#include <QChildEvent>
#include <QElapsedTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPointer>
#include <QTimer>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

#include <algorithm>
#include <climits>
#include <memory>
#include <utility>

static void initBridgeResources()
{
    Q_INIT_RESOURCE(htmlbridge);
    Q_INIT_RESOURCE(editcommands);
    Q_INIT_RESOURCE(objectediting);
}

namespace {

const QString kBlankDocument =
    QStringLiteral("<html><head><title></title></head><body></body></html>");
// An operation that never answers (a hung renderer) must not stop the queue.
constexpr int kOperationLimitMs = 30000;
// A load that takes longer looks like a hang without a sign; the command
// that started it may have taken a moment already. A page this long takes
// the engine seconds: it says so at once.
constexpr int kLoadSignMs = 750;
constexpr qsizetype kSlowLoadChars = 1'000'000;

QString scriptSource(const QString &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        qWarning("HtmlEditView: missing resource %s", qPrintable(resource));
    return QString::fromUtf8(file.readAll());
}

QWebEngineScript bridgeScript(const QString &name, const QString &source,
                              QWebEngineScript::InjectionPoint point)
{
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(point);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

// The doctype the document starts with (after blanks and comments), which
// decides the mode the engine renders it in.
QString leadingDoctype(const QString &html)
{
    qsizetype i = 0;
    const qsizetype n = html.size();
    while (i < n) {
        if (html.at(i).isSpace() || html.at(i) == QChar(0xFEFF)) {
            ++i;
        } else if (html.mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
            if (end < 0)
                return QString();
            i = end + 3;
        } else if (html.mid(i, 5) == QLatin1String("<?xml")) {
            const qsizetype end = html.indexOf(u'>', i);
            if (end < 0)
                return QString();
            i = end + 1;
        } else {
            break;
        }
    }
    if (html.mid(i, 9).compare(QLatin1String("<!DOCTYPE"), Qt::CaseInsensitive) != 0)
        return QString();
    const qsizetype end = html.indexOf(u'>', i);
    return end < 0 ? QString() : html.mid(i, end - i + 1);
}

// What the page gives through qvBridge.out(): a value that holds a lone
// surrogate comes as JSON.
QVariant fromPage(const QVariant &v)
{
    if (v.typeId() != QMetaType::QVariantMap)
        return v;
    const QString json = v.toMap().value(QStringLiteral("qvJson")).toString();
    return QJsonDocument::fromJson(json.toUtf8()).array().at(0).toVariant();
}

} // namespace

// What the page tells the view, through the web channel of the bridge's world.
class HtmlEditHost : public QObject
{
    Q_OBJECT

public:
    explicit HtmlEditHost(HtmlEditView *view) : QObject(view), m_view(view)
    {
        // No page timer runs while editing, so the page tells every
        // selection change and the view gathers them here.
        m_display.setSingleShot(true);
        m_display.setInterval(50);
        connect(&m_display, &QTimer::timeout, view, [view] { Q_EMIT view->DisplayChanged(); });
    }

public Q_SLOTS:
    void keyPress(int key) { Q_EMIT m_view->onkeypress(key); }
    void mouseMove() { Q_EMIT m_view->onmousemove(); }
    void displayChanged()
    {
        if (!m_display.isActive())
            m_display.start();
    }
    // count: the page's changes since its document was put in place.
    void changed(int count)
    {
        m_view->m_changesTold = qMax(m_view->m_changesTold, count);
        Q_EMIT m_view->contentChanged();
    }
    void readSheets(const QStringList &urls) { m_view->readPageSheets(urls); }
    void refused(const QString &why)
    {
        // Not inside the page's call: the question box would hold it.
        QTimer::singleShot(0, m_view, [why] {
            Prompter::tell(why, QStringLiteral("Assistant: Quorl"), Prompter::Icon::Exclamation);
        });
    }

private:
    HtmlEditView *m_view;
    QTimer m_display;
};

class HtmlEditPage : public QWebEnginePage
{
public:
    // Each page has a profile of its own, which goes after the page: what the
    // page stored (IndexedDB, caches) is released when it is no longer shown.
    // Not as the page's child: the engine's widgets break on a page with a
    // child of its own when a renderer is replaced.
    explicit HtmlEditPage(HtmlEditView *view)
        : QWebEnginePage(DocumentScheme::newProfile(), view), m_view(view)
    {
        connect(this, &QObject::destroyed, profile(), &QObject::deleteLater);
    }

    // The view goes while one of the page's boxes is open: the engine needs
    // the page until that call has returned, then the page goes too.
    void outlive()
    {
        setWebChannel(nullptr, QWebEngineScript::ApplicationWorld);
        setParent(nullptr);
        m_view = nullptr;
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        return m_view && m_view->acceptsNavigation(url, isMainFrame);
    }

    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }

    void javaScriptAlert(const QUrl &origin, const QString &msg) override
    {
        box(PageDialog::Kind::Alert, origin, msg, {}, nullptr);
    }
    bool javaScriptConfirm(const QUrl &origin, const QString &msg) override
    {
        return box(PageDialog::Kind::Confirm, origin, msg, {}, nullptr);
    }
    bool javaScriptPrompt(const QUrl &origin, const QString &msg, const QString &defaultValue,
                          QString *result) override
    {
        return box(PageDialog::Kind::Prompt, origin, msg, defaultValue, result);
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int line, const QString &source) override
    {
        // While editing, the page's refused scripts are no news.
        if (m_view && !m_view->m_browse && message.startsWith(QLatin1String("Refused to ")))
            return;
        QWebEnginePage::javaScriptConsoleMessage(level, message, line, source);
    }
    QStringList chooseFiles(FileSelectionMode, const QStringList &, const QStringList &) override
    {
        const auto path = Prompter::instance().openFile({QStringLiteral("Open"), {}, {}, {}});
        return path ? QStringList{*path} : QStringList{};
    }

private:
    bool box(PageDialog::Kind kind, const QUrl &origin, const QString &msg,
             const QString &defaultText, QString *result)
    {
        const bool ok = m_view && m_view->runPageDialog(kind, origin, msg, defaultText, result);
        if (!m_view)
            deleteLater();
        return ok;
    }

    HtmlEditView *m_view;
};

// What one read waiting for its answer shares with the page's callbacks,
// which may come after the read, and the view, are gone.
struct HtmlEditView::Read {
    QString script;
    QPointer<BusyWait> wait;
    int attempt = 0;       // an answer to an earlier question is dropped
    bool asked = false;    // the question went to the page (not still queued)
    int renderersLost = 0; // during this read
    std::optional<QVariant> value;
    int keysSeen = 0;
    ReadFailure failure = ReadFailure::NoAnswer;
    QElapsedTimer idle;    // since the renderer was last seen working
};

void HtmlEditView::registerScheme()
{
    DocumentScheme::registerScheme();
}

HtmlEditView::HtmlEditView(QWidget *parent)
    : QWebEngineView(parent)
{
    registerScheme();
    initBridgeResources();
    DocumentScheme::instance();

    m_host = new HtmlEditHost(this);
    m_channel = new QWebChannel(this);
    m_channel->registerObject(QStringLiteral("qvHost"), m_host);
    attachPage();

    m_watchdog = new QTimer(this);
    m_watchdog->setSingleShot(true);
    m_watchdog->setInterval(kOperationLimitMs);
    connect(m_watchdog, &QTimer::timeout, this, [this] { finishOp(m_current); });

    // Keeps a recent copy of the document for a renderer that dies.
    m_snapshot = new QTimer(this);
    m_snapshot->setSingleShot(true);
    connect(m_snapshot, &QTimer::timeout, this, [this] {
        runQueued(QStringLiteral("[qvBridge.keys, qvBridge.out(qvBridge.html())]"),
                  [this](const QVariant &answer) {
                      const QVariantList pair = answer.toList();
                      const QVariant v = fromPage(pair.value(1));
                      if (v.typeId() != QMetaType::QString)
                          return;
                      m_lastKnown = v.toString();
                      m_typed.dropBefore(pair.at(0).toInt());
                  });
    });
    connect(this, &HtmlEditView::contentChanged, this, [this] {
        m_snapshot->start(m_lastKnown.size() > 1024 * 1024 ? 5000 : 1000);
    });

    // Typing runs into one undo step until it pauses for about a second.
    m_typingPause = new QTimer(this);
    m_typingPause->setSingleShot(true);
    m_typingPause->setInterval(1000);
    connect(m_typingPause, &QTimer::timeout, this,
            [this] { runQueued(QStringLiteral("window.qvEdit && qvEdit.boundary()")); });

    m_loadSign = new QTimer(this);
    m_loadSign->setSingleShot(true);
    m_loadSign->setInterval(kLoadSignMs);
    connect(m_loadSign, &QTimer::timeout, this, &HtmlEditView::showLoading);

    NewDocument();
}

void HtmlEditView::attachPage()
{
    auto *page = new HtmlEditPage(this);
    const bool focused = focusProxy() && focusProxy()->hasFocus();
    if (HtmlEditPage *old = std::exchange(m_page, page)) {
        // It goes, and its profile with it, once it is no longer shown.
        disconnect(old, nullptr, this, nullptr);
        old->outlive();
        old->deleteLater();
        // Find searched the page that went.
        delete m_find;
    }
    setPage(page);
    if (focused)
        setFocus();
    page->setWebChannel(m_channel, QWebEngineScript::ApplicationWorld);

    QWebEngineScriptCollection &scripts = page->scripts();
    scripts.insert(bridgeScript(QStringLiteral("qvchannel"),
                                scriptSource(QStringLiteral(":/qtwebchannel/qwebchannel.js")),
                                QWebEngineScript::DocumentCreation));
    scripts.insert(bridgeScript(QStringLiteral("qvbridge"),
                                scriptSource(QStringLiteral(":/qv/js/htmlbridge.js")),
                                QWebEngineScript::DocumentCreation));
    scripts.insert(bridgeScript(QStringLiteral("qvedit"),
                                scriptSource(QStringLiteral(":/qv/js/editcommands.js")),
                                QWebEngineScript::DocumentReady));
    scripts.insert(bridgeScript(QStringLiteral("qvformat"),
                                scriptSource(QStringLiteral(":/qv/js/inlineformat.js")),
                                QWebEngineScript::DocumentReady));
    scripts.insert(bridgeScript(QStringLiteral("qvpaste"),
                                scriptSource(QStringLiteral(":/qv/js/pasteplace.js")),
                                QWebEngineScript::DocumentReady));
    scripts.insert(bridgeScript(QStringLiteral("qvobjects"),
                                scriptSource(QStringLiteral(":/qv/js/objectediting.js")),
                                QWebEngineScript::DocumentReady));
    scripts.insert(bridgeScript(QStringLiteral("qvscriptless"),
                                scriptSource(QStringLiteral(":/qv/js/scriptless.js")),
                                QWebEngineScript::DocumentReady));
    applyObjectSettings();

    QWebEngineSettings *s = page->settings();
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    // A framed local file's scripts read no other file either.
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    applySettings();

    connect(page, &QWebEnginePage::loadFinished, this, &HtmlEditView::onLoadFinished);
    connect(page, &QWebEnginePage::loadingChanged, this, &HtmlEditView::loadingChanged);
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status != QWebEnginePage::NormalTerminationStatus)
                    onRendererGone();
            });
}

HtmlEditView::~HtmlEditView()
{
    if (m_openDialog) {
        m_openDialog->end();
        m_page->outlive();
    }
    if (m_read && m_read->wait)
        m_read->wait->giveUp();
    if (!m_token.isEmpty())
        DocumentScheme::instance().remove(m_token);
    if (m_loadShown)
        QApplication::restoreOverrideCursor();
}

// ---- the operation queue -----------------------------------------------------

void HtmlEditView::enqueue(std::function<void()> start)
{
    m_ops.enqueue(Op{std::move(start)});
    if (!m_current)
        startNext();
}

void HtmlEditView::startNext()
{
    while (!m_current && !m_ops.isEmpty()) {
        Op op = m_ops.dequeue();
        m_current = ++m_nextId;
        m_watchdog->start();
        op.start();
    }
}

void HtmlEditView::finishOp(quint64 id)
{
    if (!id || id != m_current)
        return;
    m_current = 0;
    m_loadOp = 0;
    m_watchdog->stop();
    // What follows a load (the caret put in place, keys held for the page)
    // waits on the same busy page: the sign stays until they are done.
    if (m_ops.isEmpty())
        endLoading();
    // Later operations start from the event loop, never inside a callback.
    QTimer::singleShot(0, this, &HtmlEditView::startNext);
}

int HtmlEditView::queuedLimitMs() const
{
    return int(qMin<qint64>(qint64(m_ops.size() + (m_current ? 1 : 0)) * kOperationLimitMs,
                            INT_MAX));
}

void HtmlEditView::runQueued(const QString &script, std::function<void(const QVariant &)> done)
{
    const Self self(this);
    enqueue([self, script, done] {
        const quint64 id = self->m_current;
        self->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                    [self, id, done](const QVariant &v) {
                                        if (!self || id != self->m_current)
                                            return;
                                        if (done)
                                            done(v);
                                        self->finishOp(id);
                                    });
    });
}

namespace {

constexpr int kSampleMs = 250;
// A renderer that used a tenth of a processor since the last look works.
constexpr int kWorkingCpuMs = kSampleMs / 10;
// Keys travel to the page on their own path; once they have been given a
// second of an idle renderer, a key the page never saw must not block the
// read.
constexpr int kKeyGraceMs = 1000;
int s_stallLimitMs = 60000;

} // namespace

int HtmlEditView::stallLimitMs()
{
    return s_stallLimitMs;
}

void HtmlEditView::setStallLimitMs(int ms)
{
    s_stallLimitMs = ms;
}

std::optional<QVariant> HtmlEditView::evaluate(const QString &script, const QString &what)
{
    return waitForAnswer(script, what, -1);
}

std::optional<QVariant> HtmlEditView::evaluate(const QString &script, int timeoutMs)
{
    return waitForAnswer(script, QString(), timeoutMs < 0 ? m_readTimeout : timeoutMs);
}

std::optional<QVariant> HtmlEditView::waitForAnswer(const QString &script, const QString &what,
                                                    int timeoutMs)
{
    if (m_waiting || BusyWait::isUnderWay()) {
        m_failure = ReadFailure::Busy;
        return std::nullopt;
    }
    const Self self(this);
    BusyWait wait(what.isEmpty() ? QStringLiteral("Reading the page") : what);
    auto read = std::make_shared<Read>();
    read->script = script;
    read->wait = &wait;
    read->idle.start();
    m_read = read;
    m_waiting = true;

    // The renderer's processor time tells a page that works from one that
    // is hung; a renderer whose time cannot be read is taken as working.
    auto *sampler = new QTimer(&wait);
    std::optional<qint64> lastCpu = ProcessCpu::usedMs(page()->renderProcessPid());
    connect(sampler, &QTimer::timeout, &wait, [self, read, &lastCpu] {
        if (!self || !read->wait) {
            if (read->wait)
                read->wait->giveUp();
            return;
        }
        const qint64 pid = self->page()->renderProcessPid();
        const std::optional<qint64> cpu = ProcessCpu::usedMs(pid);
        const bool working =
            cpu ? lastCpu && *cpu - *lastCpu >= kWorkingCpuMs : pid > 0;
        lastCpu = cpu;
        if (working)
            read->idle.restart();
        else if (read->idle.hasExpired(s_stallLimitMs)) {
            read->failure = ReadFailure::NoProgress;
            read->wait->giveUp();
        }
    });
    sampler->start(kSampleMs);
    if (timeoutMs >= 0) {
        QTimer::singleShot(timeoutMs, &wait, [read] {
            read->failure = ReadFailure::Deadline;
            read->wait->giveUp();
        });
    }

    // Keys held for this page while it is put in place belong in what is
    // read: the question waits until they have been given to it.
    const auto askNow = [self, read] {
        if (self && read->wait)
            self->ask(read, false);
    };
    if (!KeyHold::whenHandedOn(window(), &wait, askNow))
        askNow();
    const BusyWait::Outcome outcome = wait.exec();
    // The wait runs queued deletions, this view's own among them.
    if (!self)
        return std::nullopt;
    m_read.reset();
    m_waiting = false;
    std::optional<QVariant> result;
    if (outcome == BusyWait::Outcome::Finished && read->value) {
        result = read->value;
        m_keysSeen = read->keysSeen;
        m_keysDelivered = qMin(m_keysDelivered, read->keysSeen);
        m_failure = ReadFailure::None;
    } else {
        m_failure = outcome == BusyWait::Outcome::Cancelled ? ReadFailure::Cancelled
                                                           : read->failure;
    }
    m_readFailed = !result;
    return result;
}

void HtmlEditView::ask(const std::shared_ptr<Read> &read, bool anyKeys)
{
    const int attempt = ++read->attempt;
    read->asked = false;
    const Self self(this);
    enqueue([self, read, attempt, anyKeys] {
        const quint64 id = self->m_current;
        // The keys the page must have seen are counted as the question
        // leaves: a page put back in between starts its count anew.
        const QString wrapped =
            QStringLiteral("(function(){var k=window.qvBridge?qvBridge.keys:0;"
                           "if(k<%1)return [k];return [k,(")
                .arg(anyKeys ? 0 : self->m_keysDelivered)
            + read->script + QStringLiteral(")];})()");
        if (attempt == read->attempt)
            read->asked = true;
        self->page()->runJavaScript(
            wrapped, QWebEngineScript::ApplicationWorld, [self, id, read, attempt](const QVariant &v) {
                // The answer counts even after the operation limit let the
                // queue go on: a slow page is waited for.
                if (self && id == self->m_current)
                    self->finishOp(id);
                if (attempt != read->attempt || !read->wait)
                    return;
                if (!self) {
                    read->wait->giveUp();
                    return;
                }
                self->answered(read, attempt, v);
            });
    });
}

void HtmlEditView::answered(const std::shared_ptr<Read> &read, int attempt, const QVariant &value)
{
    const QVariantList answer = value.toList();
    if (answer.size() == 2) {
        read->keysSeen = answer.at(0).toInt();
        read->value = answer.at(1);
        read->wait->finish();
    } else if (answer.size() == 1) {
        // Keys still on their way: asked again, soon.
        const bool anyKeys = read->idle.hasExpired(kKeyGraceMs);
        const Self self(this);
        QTimer::singleShot(anyKeys ? 0 : 10, read->wait, [self, read, attempt, anyKeys] {
            if (self && attempt == read->attempt)
                self->ask(read, anyKeys);
        });
    } else {
        // No answer at all: a renderer that died may say so before it is
        // known to be gone, and the read is asked again then.
        QTimer::singleShot(100, read->wait, [read, attempt] {
            if (attempt == read->attempt && read->wait)
                read->wait->giveUp();
        });
    }
}

QString HtmlEditView::lastReadAdvice() const
{
    switch (m_failure) {
    case ReadFailure::None:
    case ReadFailure::Cancelled:
        return QString();
    case ReadFailure::Busy:
        return QStringLiteral("Another task was still waiting for the page. Try again once it "
                              "is done.");
    case ReadFailure::RendererGone:
        return QStringLiteral("The page display stopped while it was being read and was put "
                              "back as it was last read. Check the page, then try again.");
    case ReadFailure::NoProgress:
        return QStringLiteral("The page has stopped responding. Wait until it takes typing "
                              "again, then try again; save from the source window if it never "
                              "does.");
    case ReadFailure::NoAnswer:
        return QStringLiteral("The page gave no answer. Try again; if it fails again, copy "
                              "your work elsewhere and open the page anew.");
    case ReadFailure::Deadline:
        return QStringLiteral("The page did not answer in time. Try again in a moment.");
    }
    return QString();
}

// ---- documents -------------------------------------------------------------------

PageFit::Verdict HtmlEditView::judgePage(const QString &html) const
{
    return PageFit::judge(PageFit::measure(html), PageFit::engineLimits(), m_refused);
}

void HtmlEditView::refuse(const QString &html, const QString &foreignRoot)
{
    const Self self(this);
    QTimer::singleShot(0, this, [self, html, foreignRoot] {
        if (self)
            Q_EMIT self->documentRefused(html, foreignRoot);
    });
}

bool HtmlEditView::loadContent(const QString &html, const QString &fileName,
                               std::optional<TextSpan> selection)
{
    // The opener tells of the page it gave, taken or refused.
    m_xhtml = Xhtml::Verdict();
    // Given to the engine, a page too large for it would hold the renderer
    // for minutes and then end it, while the user types into nothing.
    if (!judgePage(html).fits) {
        refuse(html);
        return false;
    }
    m_xhtml = Xhtml::judge(fileName, html);
    // XML without an html root has no body for the engine's editing to work
    // in: what is typed would go anywhere. A preview shows it as a browser does.
    if (m_xhtml.noPage() && !m_browse) {
        refuse(html, m_xhtml.foreignRoot);
        return false;
    }
    m_source = html;
    m_sourceName = fileName;
    m_lastKnown = html;
    m_typed.clear();  // typed into the document this one replaces
    const Self self(this);
    const QString folder = m_baseFolder;
    enqueue([self, html, fileName, folder, selection] {
        self->startLoad(html, fileName, folder, selection);
    });
    return true;
}

void HtmlEditView::startLoad(const QString &html, const QString &fileName, const QString &folder,
                             std::optional<TextSpan> selection)
{
    const QUrl old = m_token;
    const QString dir = folder.isEmpty() ? QDir::rootPath() : QDir(folder).absolutePath();
    const QString path = QDir::cleanPath(
        dir + u'/' + (fileName.isEmpty() ? QStringLiteral("untitled.html") : fileName));
    // While editing the engine gets only the doctype and the page is parsed
    // in place, its scripts refused; a browsed page is served whole and runs.
    if (m_browse) {
        // UTF-8 has no room for a kept byte's mark: it goes as a browser shows it.
        m_token = DocumentScheme::instance().put(
            path, TextEncodings::withKeptBytesShown(html), DocumentScheme::Scripts::Run,
            Xhtml::judge(fileName, html).asXml() ? QByteArrayLiteral("application/xhtml+xml")
                                                 : QByteArrayLiteral("text/html"));
        m_pendingFill = QString();
    } else {
        m_token = DocumentScheme::instance().put(path, leadingDoctype(html),
                                                 DocumentScheme::Scripts::Still);
        m_pendingFill = html;
        m_pendingXml = Xhtml::judge(fileName, html).asXml();
    }
    m_pendingSelection = selection;
    if (!old.isEmpty())
        DocumentScheme::instance().remove(old);
    m_unproven = true;
    m_trial = html;
    const QUrl url = m_token;
    loadUrlNow(url);
}

void HtmlEditView::loadUrlNow(const QUrl &url)
{
    // What a page stored while its scripts ran (IndexedDB, caches) lives in
    // its page's profile: it goes with the document, not with the view.
    // (A box the page opened holds its page until it is answered.)
    if (!m_openDialog && std::exchange(m_scriptsRan, m_browse))
        attachPage();
    m_loadOp = m_current;
    m_loadSign->start(m_trial.size() >= kSlowLoadChars ? 0 : kLoadSignMs);
    m_expectedUrl = url;
    applySettings();
    // A page from the web carries no policy of ours: while editing, its
    // scripts are off.
    if (!m_browse && url.scheme().toLatin1() != DocumentScheme::name())
        settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    page()->load(url);
}

void HtmlEditView::showLoading()
{
    if (!m_loadOp || m_loadOp != m_current)
        return;
    // The page stays white meanwhile; keys typed into it still reach it.
    if (!std::exchange(m_loadShown, true))
        QApplication::setOverrideCursor(Qt::BusyCursor);
    const QString name = m_expectedUrl.scheme().toLatin1() == DocumentScheme::name()
                             ? m_sourceName
                             : m_expectedUrl.toDisplayString();
    Q_EMIT loadingShown(name.isEmpty() ? QStringLiteral("Loading the page...")
                                       : QStringLiteral("Loading ") + name
                                             + QStringLiteral("..."));
}

void HtmlEditView::endLoading()
{
    m_loadSign->stop();
    if (!std::exchange(m_loadShown, false))
        return;
    QApplication::restoreOverrideCursor();
    Q_EMIT loadingShown(QString());
}

void HtmlEditView::onLoadFinished(bool)
{
    // Browse mode may follow links; every document gets the bridge set up.
    const quint64 op = m_loadOp;
    QString fill;
    if (op && op == m_current && !m_pendingFill.isNull()) {
        const QString at = m_pendingSelection
                               ? QStringLiteral(",%1,%2").arg(m_pendingSelection->start)
                                     .arg(m_pendingSelection->end)
                               : QString();
        fill = QStringLiteral("qvBridge.fill(") + HtmlMarkup::jsString(m_pendingFill)
               + (m_pendingXml ? QStringLiteral(",true") : QStringLiteral(",false")) + at
               + QStringLiteral(");");
    }
    m_pendingFill = QString();
    m_pendingSelection.reset();
    // A renderer started as several end at once may take the page over
    // without the scripts given for it: the bridge then goes in by hand.
    const Self self(this);
    page()->runJavaScript(QStringLiteral("!!window.qvBridge"), QWebEngineScript::ApplicationWorld,
                          [self, op, fill](const QVariant &there) {
                              if (!self)
                                  return;
                              if (!there.toBool())
                                  self->page()->runJavaScript(self->bridgeSources(),
                                                              QWebEngineScript::ApplicationWorld);
                              self->beginDocument(op, fill);
                          });
}

void HtmlEditView::readPageSheets(const QStringList &urls)
{
    const Self self(this);
    const QUrl token = m_token;
    PageSheets::read(urls, token, this, [self, token](const PageSheets::Texts &texts) {
        if (!self || token != self->m_token || texts.isEmpty())
            return;
        QJsonArray list;
        for (const auto &[url, text] : texts)
            list.append(QJsonArray{url, text});
        self->page()->runJavaScript(
            QStringLiteral("window.qvScriptless && qvScriptless.take(%1)")
                .arg(QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))),
            QWebEngineScript::ApplicationWorld);
    });
}

QString HtmlEditView::bridgeSources() const
{
    QList<QWebEngineScript> scripts;
    for (const QWebEngineScript &script : page()->scripts().toList()) {
        if (script.worldId() == QWebEngineScript::ApplicationWorld)
            scripts.append(script);
    }
    std::stable_sort(scripts.begin(), scripts.end(), [](const auto &a, const auto &b) {
        return a.injectionPoint() == QWebEngineScript::DocumentCreation
               && b.injectionPoint() != QWebEngineScript::DocumentCreation;
    });
    QString sources;
    for (const QWebEngineScript &script : scripts)
        sources += QStringLiteral("try {\n") + script.sourceCode()
                   + QStringLiteral("\n} catch (e) {}\n");
    return sources;
}

void HtmlEditView::beginDocument(quint64 op, const QString &fill)
{
    const Self self(this);
    const QUrl token = m_token;
    // The layout is made before the answer, so a page too large for the
    // engine dies while it is still being loaded, not under the user's hands.
    page()->runJavaScript(
        QStringLiteral("if (window.qvBridge) { %4 qvBridge.begin(%1, %2, %3); }"
                       " document.documentElement && document.documentElement.offsetHeight;")
            .arg(m_browse ? "false" : "true", m_details ? "true" : "false",
                 m_snap ? "true" : "false", fill),
        QWebEngineScript::ApplicationWorld, [self, op, token](const QVariant &) {
            if (!self)
                return;
            if (token == self->m_token && self->m_unproven) {
                self->m_unproven = false;
                self->m_fallback = std::exchange(self->m_trial, QString());
                // Told only once the page put back stands.
                if (std::exchange(self->m_restoring, false) && self->isVisible())
                    self->tellRecovered(self->m_restoredTyping);
            }
            if (op && op == self->m_current) {
                self->m_keysDelivered = 0;
                self->m_keysSeen = 0;
                self->m_changesTold = 0;
                self->m_typed.clear();
                self->finishOp(op);
            }
            Q_EMIT self->DisplayChanged();
        });
}

bool HtmlEditView::settle(const QString &what)
{
    if (hasAnswered())
        return true;
    const Self self(this);
    const auto changes = evaluate(QStringLiteral("qvBridge.changes"), what);
    if (!self || !changes)
        return false;
    if (changes->toInt() > m_changesTold) {
        m_changesTold = changes->toInt();
        Q_EMIT contentChanged();
    }
    return true;
}

std::optional<QString> HtmlEditView::documentHtml(const QString &what)
{
    const auto read = evaluate(QStringLiteral("qvBridge.out(qvBridge.html())"), what);
    const QVariant v = read ? fromPage(*read) : QVariant();
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    m_lastKnown = v.toString();
    m_typed.dropBefore(m_keysSeen);
    return m_lastKnown;
}

std::optional<QString> HtmlEditView::documentHtml(int timeoutMs)
{
    // The engine takes time in proportion to the page to write it out and
    // hand it over: a read without a deadline of its own gets a millisecond
    // more for every thousand characters, so a big page is saved, not lost.
    if (timeoutMs < 0)
        timeoutMs = int(qMin<qint64>(m_readTimeout + m_lastKnown.size() / 1000, INT_MAX));
    const auto read = evaluate(QStringLiteral("qvBridge.out(qvBridge.html())"), timeoutMs);
    const QVariant v = read ? fromPage(*read) : QVariant();
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    m_lastKnown = v.toString();
    m_typed.dropBefore(m_keysSeen);
    return m_lastKnown;
}

bool HtmlEditView::setDocumentHtml(const QString &html)
{
    return loadContent(html, m_sourceName);
}

bool HtmlEditView::setDocumentHtml(const QString &html, TextSpan selection)
{
    return loadContent(html, m_sourceName, selection);
}

std::optional<HtmlEditView::MarkedHtml> HtmlEditView::documentHtmlAndSelection(
    const QString &what)
{
    const auto read = evaluate(QStringLiteral("qvBridge.out(qvBridge.htmlAndSelection())"), what);
    const QVariantList marked = read ? fromPage(*read).toList() : QVariantList();
    if (marked.size() != 3 || marked.at(0).typeId() != QMetaType::QString)
        return std::nullopt;
    m_lastKnown = marked.at(0).toString();
    const qsizetype start = qBound<qsizetype>(0, marked.at(1).toLongLong(), m_lastKnown.size());
    const qsizetype end = qBound<qsizetype>(start, marked.at(2).toLongLong(), m_lastKnown.size());
    return MarkedHtml{m_lastKnown, {start, end}};
}

void HtmlEditView::replaceDocumentHtml(const QString &html, const QString &atCaret)
{
    if (m_browse) {
        if (setDocumentHtml(html))
            insertHtml(atCaret);
        return;
    }
    if (!judgePage(html).fits) {
        refuse(html);
        return;
    }
    m_source = html;
    m_lastKnown = html;
    const QString script = QStringLiteral("window.qvBridge ? qvBridge.replace(")
                           + HtmlMarkup::jsString(html) + u','
                           + HtmlMarkup::jsString(atCaret) + QStringLiteral(") : false");
    const Self self(this);
    enqueue([self, script, html, atCaret] {
        const quint64 id = self->m_current;
        self->page()->runJavaScript(
            script, QWebEngineScript::ApplicationWorld,
            [self, id, html, atCaret](const QVariant &done) {
                if (!self || id != self->m_current)
                    return;
                // A page without the bridge, or not being edited, gets the
                // document loaded; no answer at all is a page going away.
                if (done.typeId() == QMetaType::Bool && !done.toBool()) {
                    self->startLoad(html, self->m_sourceName, self->m_baseFolder);
                    self->insertHtml(atCaret);
                } else {
                    self->finishOp(id);
                }
            });
    });
}

bool HtmlEditView::LoadDocument(const QString &pathOrUrl, QString *error,
                                TextFiles::Format *format)
{
    const QUrl url(pathOrUrl);
    const bool isWebAddress = url.isValid() && url.scheme().size() > 1 && !url.isLocalFile()
                              && pathOrUrl.contains(QStringLiteral("://"));
    if (isWebAddress) {
        m_source.clear();
        const Self self(this);
        enqueue([self, url] { self->loadUrlNow(url); });
        return true;
    }
    const QString path = url.isLocalFile() ? url.toLocalFile() : pathOrUrl;
    QString text;
    QString why;
    TextFiles::Format read;
    // Read first: a file system that does not answer must not hold the
    // window at a look at the file. A folder or FIFO exists: the reader
    // tells what it is instead.
    const QPointer<HtmlEditView> alive(this);
    if (path.isEmpty()) {
        why = QStringLiteral("The file does not exist.");
    } else if (!TextFiles::read(path, &text, &why, &read)) {
        // The file system may have stopped answering since the read: the
        // look is waited for as the read was.
        const auto missing = std::make_shared<bool>(false);
        if (why != RegularFile::givenUp()
            && WorkerWait::run(QStringLiteral("Checking ") + QFileInfo(path).fileName(),
                               [path, missing] { *missing = !QFileInfo::exists(path); })
            && *missing)
            why = QStringLiteral("The file does not exist.");
    } else if (!alive) {
        return false;  // the view went while the file was read
    } else {
        if (format)
            *format = read;
        const QFileInfo info(path);
        m_baseFolder = info.absolutePath();
        // The engine cannot keep bytes that are no text: it shows them as a
        // browser does.
        loadContent(read.keptBytes ? TextEncodings::withKeptBytesShown(text) : text,
                    info.fileName());
        return true;
    }
    if (error)
        *error = why;
    return false;
}

bool HtmlEditView::SaveDocument(const QString &path, QString *error,
                                const TextFiles::Format &format)
{
    // Copies and a guard: the wait may take the view, or the window that
    // holds the path and format, away.
    const QString target = path;
    const TextFiles::Format keep = format;
    const Self self(this);
    const auto html = documentHtml(QStringLiteral("Saving ") + QFileInfo(target).fileName());
    if (!self) {
        if (error)
            *error = QStringLiteral("The window was closed before the page was saved.");
        return false;
    }
    if (!html) {
        if (error)
            *error = lastReadCancelled() ? QStringLiteral("The save was cancelled.")
                                         : lastReadAdvice();
        return false;
    }
    return TextFiles::write(target, *html, error, keep);
}

void HtmlEditView::NewDocument()
{
    loadContent(kBlankDocument, QString());
}

void HtmlEditView::setBaseFolder(const QString &folder)
{
    m_baseFolder = folder;
}

void HtmlEditView::setDocumentFile(const QString &path)
{
    if (path.isEmpty()) {
        m_sourceName.clear();
        return;
    }
    const QFileInfo info(path);
    m_baseFolder = info.absolutePath();
    m_sourceName = info.fileName();
}

// ---- modes ------------------------------------------------------------------------

void HtmlEditView::applySettings()
{
    QWebEngineSettings *s = settings();
    // Scripts stay on while editing, so the page is parsed as a browser
    // parses it (a noscript is text, in the head too); the document being
    // edited refuses every script of its own (see DocumentScheme).
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, !m_browse);
    s->setAttribute(QWebEngineSettings::JavascriptCanPaste, !m_browse);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
}

void HtmlEditView::setBrowseMode(bool on)
{
    if (on == m_browse)
        return;
    m_browse = on;
    // The document is loaded again as it stands, so page scripts start (or
    // stop) with it.
    const Self self(this);
    enqueue([self] {
        const quint64 id = self->m_current;
        self->page()->runJavaScript(
            QStringLiteral("window.qvBridge ? qvBridge.out(qvBridge.html()) : null"),
            QWebEngineScript::ApplicationWorld, [self, id](const QVariant &page) {
                if (!self || id != self->m_current)
                    return;
                const QVariant v = fromPage(page);
                if (v.typeId() == QMetaType::QString) {
                    self->m_source = v.toString();
                    self->m_lastKnown = self->m_source;
                }
                self->startLoad(self->m_source, self->m_sourceName, self->m_baseFolder);
            });
    });
}

void HtmlEditView::setShowDetails(bool on)
{
    m_details = on;
    runQueued(QStringLiteral("window.qvBridge && qvBridge.editing && qvBridge.setDetails(%1)")
                  .arg(on ? "true" : "false"));
}

void HtmlEditView::setSnapToGrid(bool on)
{
    m_snap = on;
    runQueued(QStringLiteral("if (window.qvEdit) qvEdit.snapToGrid = %1").arg(on ? "true"
                                                                                 : "false"));
}

bool HtmlEditView::acceptsNavigation(const QUrl &url, bool mainFrame)
{
    if (!mainFrame || url == m_expectedUrl)
        return true;
    // While editing nothing replaces the document: not a link, not a
    // dropped file, not a refresh the page asks for.
    return m_browse;
}

QWebEngineView *HtmlEditView::createWindow(QWebEnginePage::WebWindowType)
{
    return nullptr;
}

// ---- commands ----------------------------------------------------------------------

namespace {

// The published command ids and how the view carries each out. Engine
// commands run in the engine as a browser's menu would run them; the rest go
// to the page's editing commands by id.
struct Command {
    int id;
    const char *engineName;  // nullptr: the page's editing command of that id
};

constexpr Command kCommands[] = {
    {5002, "copy"},
    {5003, "cut"},
    {5032, "paste"},
    {5035, "selectAll"},
};

constexpr int kFirstCommand = 5000;
constexpr int kLastCommand = 5051;

} // namespace

bool HtmlEditView::ExecCommand(int id)
{
    if (runOwnDialog(id))
        return true;
    for (const Command &c : kCommands) {
        if (c.id != id)
            continue;
        if (c.engineName)
            runQueued(QStringLiteral("window.qvEdit ? qvEdit.around(() => qvBridge.command('%1'))"
                                     " : qvBridge.command('%1')")
                          .arg(QLatin1String(c.engineName)));
        else
            runQueued(QStringLiteral("window.qvEdit && qvEdit.exec(%1)").arg(id));
        return true;
    }
    if (id < kFirstCommand || id > kLastCommand)
        return false;
    runQueued(QStringLiteral("window.qvEdit && qvEdit.exec(%1)").arg(id));
    return true;
}

void HtmlEditView::insertHtml(const QString &html)
{
    if (html.isEmpty())
        return;
    runQueued(QStringLiteral("qvBridge.insertHtml(%1)").arg(HtmlMarkup::jsString(html)));
}

std::optional<QString> HtmlEditView::selectedText(const QString &what)
{
    const auto v = evaluate(QStringLiteral("qvBridge.out(qvBridge.selectedText())"), what);
    if (!v)
        return std::nullopt;
    return fromPage(*v).toString();
}

std::optional<QString> HtmlEditView::selectedHtml(const QString &what)
{
    const auto v = evaluate(QStringLiteral("qvBridge.out(qvBridge.selectedHtml())"), what);
    if (!v)
        return std::nullopt;
    return fromPage(*v).toString();
}

std::optional<HtmlEditView::Selection> HtmlEditView::selection(const QString &what)
{
    const auto v = evaluate(QStringLiteral("qvBridge.out(qvBridge.selection())"), what);
    const QVariantList pair = v ? fromPage(*v).toList() : QVariantList();
    if (pair.size() != 2)
        return std::nullopt;
    return Selection{pair.at(0).toString(), pair.at(1).toString()};
}

std::optional<QString> HtmlEditView::bodyHtml(const QString &what)
{
    const auto read =
        evaluate(QStringLiteral("window.qvBridge ? qvBridge.out(qvBridge.bodyHtml())"
                                " : document.body ? document.body.innerHTML : ''"),
                 what);
    const QVariant v = read ? fromPage(*read) : QVariant();
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}

std::optional<QString> HtmlEditView::bodyText(const QString &what)
{
    const auto v = evaluate(QStringLiteral("qvBridge.out(document.body ? document.body.innerText"
                                           " : '')"),
                            what);
    if (!v)
        return std::nullopt;
    return fromPage(*v).toString();
}

// ---- keys, children and the renderer ---------------------------------------------

void HtmlEditView::childEvent(QChildEvent *event)
{
    if ((event->added() || event->polished()) && event->child()->isWidgetType())
        event->child()->installEventFilter(this);
    QWebEngineView::childEvent(event);
}

bool HtmlEditView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow && watched != this)
        return event->type() == QEvent::Close && pageCloseRequested(event);
    if (event->type() == QEvent::ShortcutOverride) {
        // The page's own undo and redo keys (editcommands.js takes the same
        // ones) act there, in turn with the keys around them; a window's menu
        // key would go ahead of them or behind, as its command waits for the
        // questions before it.
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = key->modifiers();
        if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)
            && (key->key() == Qt::Key_Z || key->key() == Qt::Key_Y)) {
            key->accept();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        // Kept until a copy of the page holds it: a renderer that dies takes
        // the keys typed since the last copy with it.
        const auto *key = static_cast<QKeyEvent *>(event);
        m_typed.add(m_keysDelivered++, TypedKeys::textOf(key));
        m_typingPause->start();
        // A big page tells its change a second or more after the key: a
        // command that drops the page meanwhile must know of it now.
        if (!m_browse && TypedKeys::mayEdit(key))
            Q_EMIT contentChanged();
    } else if (event->type() == QEvent::InputMethod) {
        m_typingPause->start();
        if (!m_browse && !static_cast<QInputMethodEvent *>(event)->commitString().isEmpty())
            Q_EMIT contentChanged();
    }
    return QWebEngineView::eventFilter(watched, event);
}

void HtmlEditView::onRendererGone()
{
    // Whatever was under way died with the renderer.
    ++m_renderersLost;
    // A read asks the page put back once; a read that loses a second
    // renderer ends, as the page cannot be read.
    std::shared_ptr<Read> reask;
    if (m_read && m_read->wait) {
        if (++m_read->renderersLost > 1) {
            m_read->failure = ReadFailure::RendererGone;
            m_read->wait->giveUp();
        } else if (m_read->asked) {
            reask = m_read;
        }
    }
    m_current = 0;
    m_loadOp = 0;
    m_watchdog->stop();
    endLoading();
    // A document that killed the renderer before it stood would kill every
    // renderer it is put back into: the one that stood before it returns.
    const bool refused = m_unproven;
    const QString refusedHtml = std::exchange(m_trial, QString());
    // A page being put back that ends the next renderer too is not tried a
    // third time: what it holds goes to the view's owner.
    const bool restoreFailed = refused && std::exchange(m_restoring, false);
    if (refused) {
        // The same page, or one hardly smaller, would end the next renderer.
        m_refused = PageFit::measure(refusedHtml);
        m_source = m_fallback.isNull() || restoreFailed ? kBlankDocument : m_fallback;
        m_lastKnown = m_source;
        m_fallback = kBlankDocument;
    } else {
        // What was typed since the last copy comes back beside it.
        const QString typed = m_typed.text();
        m_lastKnown = TypedKeys::besidePage(m_lastKnown, typed);
        m_restoring = true;
        m_restoredTyping = !typed.isEmpty();
    }
    m_typed.clear();
    m_unproven = false;
    const QString last = m_lastKnown;
    const QString name = m_sourceName;
    const QString folder = m_baseFolder;
    const Self self(this);
    m_ops.prepend(Op{[self, last, name, folder] { self->startLoad(last, name, folder); }});
    QTimer::singleShot(0, this, [self, refused, restoreFailed, refusedHtml, reask] {
        if (!self)
            return;
        self->startNext();
        if (reask && reask->wait)
            self->ask(reask, false);
        Q_EMIT self->rendererRecovered();
        if (restoreFailed && self->isSignalConnected(
                QMetaMethod::fromSignal(&HtmlEditView::restoreFailed)))
            Q_EMIT self->restoreFailed(refusedHtml);
        else if (restoreFailed && self->isVisible())
            Prompter::tell(QStringLiteral("The page display stopped unexpectedly and could not "
                                          "take the page back. The page is empty now; the "
                                          "changes not saved are lost."),
                           QStringLiteral("Assistant: Quorl"), Prompter::Icon::Exclamation);
        else if (refused)
            Q_EMIT self->documentRefused(refusedHtml);
    });
}

void HtmlEditView::tellRecovered(bool withTyping)
{
    // Not in the middle of a read: the message waits until it is over.
    if (m_waiting) {
        const Self self(this);
        QTimer::singleShot(100, this, [self, withTyping] {
            if (self)
                self->tellRecovered(withTyping);
        });
        return;
    }
    Prompter::tell(withTyping
                       ? QStringLiteral("The page display stopped unexpectedly. The document has "
                                        "been restored as it was last read. The text typed since "
                                        "then is at the end of the page, in a paragraph of its "
                                        "own: move it to where it belongs. Other changes made in "
                                        "the last moments may be missing.")
                       : QStringLiteral("The page display stopped unexpectedly. The document has "
                                        "been restored as it was last read; changes made in the "
                                        "last moments may be missing."),
                   QStringLiteral("Assistant: Quorl"), Prompter::Icon::Exclamation);
}

#include "htmleditview.moc"
