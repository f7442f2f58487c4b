#pragma once

#include "platform/pagedialog.h"
#include "platform/pagefit.h"
#include "platform/textfiles.h"
#include "platform/typedkeys.h"
#include "platform/xhtml.h"

#include <QHash>
#include <QPointer>
#include <QQueue>
#include <QSet>
#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEngineView>

#include <functional>
#include <memory>
#include <optional>

class HtmlFindDialog;
class QTimer;
class QWebChannel;
class HtmlEditHost;
class HtmlEditPage;

// The visual HTML editing control: a page in design mode on the engine.
//
// Operations run in the order they are called: a put or a load is finished
// before a later read or command reaches the page. Reads that a caller needs
// at once go through one waiting helper, which waits as long as the page
// works; when it gives no result the caller changes nothing. Loading never destroys: a file
// that cannot be read leaves the current document as it was.
//
// What the document holds is only what the user and the program put there:
// editing uses design mode, the bridge runs in the application's own script
// world and its styles are adopted sheets, and page scripts never run while
// editing (BrowseMode runs the page as a browser would). The page is parsed
// as a browser with scripts on parses it.
class HtmlEditView : public QWebEngineView
{
    Q_OBJECT

public:
    // Registers the scheme the documents are served from. main() calls it
    // before the application object exists; the first view calls it too.
    static void registerScheme();

    explicit HtmlEditView(QWidget *parent = nullptr);
    ~HtmlEditView() override;

    // The whole document as HTML, or no result (see evaluate). what names
    // the wait to the user ("Saving big.html"); empty, "Reading the page".
    std::optional<QString> documentHtml(const QString &what = {});
    // The same, given up after timeoutMs, for a caller that must not hold
    // the window long (a negative deadline: readTimeout(), and more for a big
    // page).
    std::optional<QString> documentHtml(int timeoutMs);
    // A stretch of a document's text by its positions, start to end; the
    // two are equal for a caret.
    struct TextSpan {
        qsizetype start = 0;
        qsizetype end = 0;
    };
    // The whole document as documentHtml gives it, and the place of the
    // selection in that text: where the page's selection stands, the start
    // of the body when it has none there.
    struct MarkedHtml {
        QString html;
        TextSpan selection;
    };
    std::optional<MarkedHtml> documentHtmlAndSelection(const QString &what = {});
    // The last text read, put or loaded: for callers that may show an
    // older state (never for writing back).
    QString lastKnownHtml() const { return m_lastKnown; }
    // Replaces the document; a fragment is wrapped in html, head and body.
    // Relative links resolve against baseFolder() (the last loaded file's
    // folder unless set). A page too large for the engine, or XML that is no
    // page (while editing), is not given it: false, the document stays, and
    // documentRefused follows.
    bool setDocumentHtml(const QString &html);
    // The same, with the selection put at the place in the page that the
    // stretch selection of html stands for (in the body; a place in the
    // head or in a tag goes to the nearest place in the body after it).
    bool setDocumentHtml(const QString &html, TextSpan selection);
    // Whether the engine can take the page, and why not: its size and
    // elements against what the engine takes, and against a page it could
    // not take before.
    PageFit::Verdict judgePage(const QString &html) const;
    // Replaces the document being edited as one editing step: Undo takes it
    // back and the steps before it stay. Only the stretch that differs is
    // written. A view that is not editing (browse mode) loads it instead.
    // atCaret goes in at the caret, in place of the selection, in that same
    // step. A page too large for the engine is refused as above.
    void replaceDocumentHtml(const QString &html, const QString &atCaret = {});

    // Loads a file (read first: a failure returns false with the reason and
    // changes nothing) or, given a web address, that page. format receives
    // how a file was stored; SaveDocument writes the page that way. A file
    // read but too large for the engine is refused as above.
    bool LoadDocument(const QString &pathOrUrl, QString *error = nullptr,
                      TextFiles::Format *format = nullptr);
    bool SaveDocument(const QString &path, QString *error = nullptr,
                      const TextFiles::Format &format = {});
    void NewDocument();

    QString baseFolder() const { return m_baseFolder; }
    void setBaseFolder(const QString &folder);
    // The file the next document put in stands for: links resolve beside
    // it, and its name tells whether the page is XHTML. Empty: a new page
    // (the folder stays).
    void setDocumentFile(const QString &path);
    // Whether the document last given to put or load (taken or refused) is
    // XHTML, and why it cannot be read as XML or edited. One that can is read
    // as XML and written back as XML by every read of the whole document; one
    // that cannot, as HTML.
    Xhtml::Verdict xhtml() const { return m_xhtml; }

    bool BrowseMode() const { return m_browse; }
    void setBrowseMode(bool on);
    bool ShowDetails() const { return m_details; }
    void setShowDetails(bool on);
    bool SnapToGrid() const { return m_snap; }
    void setSnapToGrid(bool on);

    // Runs a published command id; false for an id the view does not know.
    bool ExecCommand(int id);
    // Inserts markup at the caret, replacing the selection, exactly as given
    // (scripts, comments and event attributes included). Queued like a put.
    void insertHtml(const QString &html);

    std::optional<QString> selectedText(const QString &what = {});
    std::optional<QString> selectedHtml(const QString &what = {});
    // The selection's text and its markup, read together.
    struct Selection {
        QString text;
        QString html;
    };
    std::optional<Selection> selection(const QString &what = {});
    // The inside of the body as the engine holds it (tags in its own case),
    // or no result (see evaluate).
    std::optional<QString> bodyHtml(const QString &what = {});
    // The body's text as it is rendered.
    std::optional<QString> bodyText(const QString &what = {});

    // The one waiting helper: evaluates an expression in the bridge's world
    // after all earlier operations, once the keys already delivered have
    // reached the page, and waits for its value as long as the renderer
    // lives and works. The wait is a BusyWait named what: a busy cursor, a
    // window with Cancel after a second, the keys typed meanwhile given on
    // afterwards. No result when the user cancels, when the renderer died
    // and the page put back did not answer either, when the renderer has
    // done no work for stallLimitMs(), or when another wait is under way (a
    // timer firing during a wait must not start a second one). The wait
    // runs queued deletions: the view itself may be gone when it returns.
    std::optional<QVariant> evaluate(const QString &script, const QString &what = {});
    // The same, also given up after timeoutMs (negative: readTimeout()).
    std::optional<QVariant> evaluate(const QString &script, int timeoutMs);
    bool isWaiting() const { return m_waiting; }

    // Whether the page has answered for every key and operation given to
    // it: a change they made has been told (contentChanged).
    bool hasAnswered() const { return isIdle() && m_keysDelivered <= m_keysSeen; }
    // Waits, when the page has not answered so (see evaluate, what naming
    // the wait), until it has; a change it had not told yet is told before
    // this returns. False when the page gave no answer.
    bool settle(const QString &what = {});

    // Key presses given to the page since its document was put in place,
    // counted as the bridge counts them (qvBridge.keys).
    int keysDelivered() const { return m_keysDelivered; }
    // True while the last read the page was asked for went unanswered: what
    // the user sees may not be saved.
    bool lastReadFailed() const { return m_readFailed; }
    // Why the last read gave no result.
    enum class ReadFailure { None, Cancelled, Busy, RendererGone, NoProgress, NoAnswer, Deadline };
    ReadFailure lastReadFailure() const { return m_failure; }
    bool lastReadCancelled() const { return m_failure == ReadFailure::Cancelled; }
    // What went wrong with the last read and what the user can do, for a
    // message; empty when it gave a result or the user cancelled it (a
    // cancel needs no message).
    QString lastReadAdvice() const;
    // How long a renderer that does no work is waited for (tests shorten it).
    static int stallLimitMs();
    static void setStallLimitMs(int ms);
    // Runs a script in the bridge's world after all earlier operations.
    void runQueued(const QString &script,
                   std::function<void(const QVariant &)> done = nullptr);
    // True once every queued operation has finished.
    bool isIdle() const { return !m_current && m_ops.isEmpty(); }
    // The longest the operations queued so far may take before the view
    // stops waiting for them (a big page takes its time to be put in place).
    int queuedLimitMs() const;

    // The deadline of a read given a negative one.
    int readTimeout() const { return m_readTimeout; }
    void setReadTimeout(int ms) { m_readTimeout = ms; }

    // Positioned elements and form controls are edited as objects: a click
    // selects one, dragging moves it, the handles resize it. These entry
    // points do what the mouse does, at points in view coordinates; each is
    // queued like a put.
    // Inserts markup at a point: at the point itself when absolute drop mode
    // is on, else in the flow where the point falls. A dropped drag from
    // another view arrives through the same path.
    void insertHtmlAt(const QString &html, const QPoint &point);
    // Selects the object at a point (nothing when there is none there).
    void selectObjectAt(const QPoint &point);
    // Moves the selected object (inline left and top, in pixels) or
    // resizes it (inline width and height).
    void moveObjectTo(int left, int top);
    void resizeObjectTo(int width, int height);
    bool AbsoluteDropMode() const { return m_absoluteDrop; }
    void setAbsoluteDropMode(bool on);
    // A staging view offers its whole content as one piece to drag into
    // another view, instead of editing objects in place.
    bool StagingMode() const { return m_staging; }
    void setStagingMode(bool on);

Q_SIGNALS:
    void DisplayChanged();
    void onkeypress(int keyAscii);
    void onmousemove();
    // The user or a command changed the document (not a put or a load).
    void contentChanged();
    // The renderer died and the view put its last document back.
    void rendererRecovered();
    // A document has been loading for about a second: what names it
    // ("Loading big.html"), and the busy cursor shows until the document
    // stands; then this comes again with what empty.
    void loadingShown(const QString &what);
    // The page's load under way changed state (see QWebEnginePage).
    void loadingChanged(const QWebEngineLoadingInfo &info);
    // A document too large for the engine, or (while editing) XML whose root
    // foreignRoot is no html element, was refused before it was given it, or
    // the renderer died while it was being put in place: the document before
    // it stands (again), and html is left to whoever gave it.
    void documentRefused(const QString &html, const QString &foreignRoot = {});
    // The renderer died, and the next one died too while the page was put
    // back: an empty page stands, and html (the page as last read, with the
    // text typed since) is left to the view's owner, who says where it went.
    void restoreFailed(const QString &html);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void childEvent(QChildEvent *event) override;
    QWebEngineView *createWindow(QWebEnginePage::WebWindowType type) override;

private:
    friend class HtmlEditHost;
    friend class HtmlEditPage;

    struct Op {
        std::function<void()> start;
    };
    struct Read;
    // What the view's callbacks hold of it. The engine answers every
    // question still open when the page, a child, goes: after this view's
    // own members, but before a QPointer to it would clear.
    class Self
    {
    public:
        explicit Self(HtmlEditView *view) : m_view(view), m_life(view->m_life) {}
        explicit operator bool() const { return !m_life.expired(); }
        HtmlEditView *operator->() const { return m_view; }

    private:
        HtmlEditView *m_view;
        std::weak_ptr<const bool> m_life;
    };
    void enqueue(std::function<void()> start);
    std::optional<QVariant> waitForAnswer(const QString &script, const QString &what,
                                          int timeoutMs);
    void ask(const std::shared_ptr<Read> &read, bool anyKeys);
    void answered(const std::shared_ptr<Read> &read, int attempt, const QVariant &value);
    void startNext();
    void finishOp(quint64 id);
    bool loadContent(const QString &html, const QString &fileName,
                     std::optional<TextSpan> selection = std::nullopt);
    void refuse(const QString &html, const QString &foreignRoot = {});
    void startLoad(const QString &html, const QString &fileName, const QString &folder,
                   std::optional<TextSpan> selection = std::nullopt);
    void loadUrlNow(const QUrl &url);
    // Gives the view a new page, with a profile of its own; the one before
    // goes with what its documents stored.
    void attachPage();
    void onLoadFinished(bool ok);
    void showLoading();
    void endLoading();
    void onRendererGone();
    void tellRecovered(bool withTyping);
    // Reads the style sheets a page's noscript names for its look while
    // editing, and gives them to the page.
    void readPageSheets(const QStringList &urls);
    // The bridge's scripts, for a page the engine gave none of them.
    QString bridgeSources() const;
    void beginDocument(quint64 op, const QString &fill);
    void applySettings();
    bool acceptsNavigation(const QUrl &url, bool mainFrame);
    // The control's own find, font, hyperlink and image dialogs (5008,
    // 5009, 5016, 5017); false for any other id.
    bool runOwnDialog(int id);
    // Hands the object settings to every later document; the second also
    // to the document in place.
    void applyObjectSettings();
    void tellObjectSettings();
    QString pagePoint(const QPoint &point) const;
    // A page's alert, confirm or prompt box; false for Cancel, for a page
    // whose boxes were stopped and for one that ended.
    bool runPageDialog(PageDialog::Kind kind, const QUrl &origin, const QString &message,
                       const QString &defaultText, QString *text);
    // The close request of the window showing a page that opened boxes ends
    // the page, with the box it has open; Escape in a box closes the window.
    bool pageCloseRequested(QEvent *event);
    void endPage();

    HtmlEditHost *m_host = nullptr;
    QWebChannel *m_channel = nullptr;
    QQueue<Op> m_ops;
    quint64 m_current = 0;   // id of the operation under way, 0 when idle
    quint64 m_nextId = 0;
    quint64 m_loadOp = 0;    // the operation that waits for the page to load
    QTimer *m_watchdog = nullptr;
    QTimer *m_snapshot = nullptr;
    QTimer *m_typingPause = nullptr;  // a pause in typing ends the undo step
    QTimer *m_loadSign = nullptr;     // a load that takes long says so
    bool m_loadShown = false;
    QUrl m_expectedUrl;      // the load under way, the only navigation allowed
    QUrl m_token;            // the address of this view's current document
    QString m_lastKnown;
    QString m_pendingFill;   // the document the load under way puts in place
    std::optional<TextSpan> m_pendingSelection;  // and where its selection goes
    bool m_pendingXml = false;  // read as XML
    Xhtml::Verdict m_xhtml;
    QString m_fallback;      // what stood before the load under way
    QString m_trial;         // the document of the load under way, until it stands
    bool m_unproven = false; // the load under way has not stood in place yet
    std::optional<PageFit::Measure> m_refused;  // the last page that ended the renderer
    QString m_source;        // the document last put or loaded
    QString m_sourceName;
    QString m_baseFolder;
    bool m_browse = false;
    HtmlEditPage *m_page = nullptr;
    bool m_scriptsRan = false;  // the page has shown a document in browse mode
    bool m_details = false;
    bool m_snap = false;
    bool m_waiting = false;
    bool m_readFailed = false;
    ReadFailure m_failure = ReadFailure::None;
    std::shared_ptr<Read> m_read;  // the wait under way
    int m_renderersLost = 0;
    int m_readTimeout = 10000;
    int m_keysDelivered = 0;
    int m_keysSeen = 0;        // by the last read that answered
    int m_changesTold = 0;     // by the page, since its document was put in place
    TypedKeys m_typed;         // keys given to the page that m_lastKnown lacks
    // The page put back after a renderer died has not stood yet; the user is
    // told once it does (with the typing it was given, or not).
    bool m_restoring = false;
    bool m_restoredTyping = false;
    QPointer<HtmlFindDialog> m_find;
    QHash<QString, int> m_pageDialogs;  // boxes shown, by the origin that asked
    QSet<QString> m_silenced;           // origins whose boxes end at once
    QPointer<PageDialog> m_openDialog;
    QPointer<QWidget> m_watchedWindow;  // whose close request ends the page
    bool m_absoluteDrop = false;
    bool m_staging = false;
    const std::shared_ptr<const bool> m_life = std::make_shared<const bool>(true);
};
