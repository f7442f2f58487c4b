#include "composer/composerwindow.h"

#include "document/crashsave.h"
#include "document/menubuilder.h"
#include "document/openers.h"
#include "document/optfunctions.h"
#include "document/recentfiles.h"
#include "platform/busywait.h"
#include "platform/htmleditview.h"
#include "platform/keyhold.h"
#include "platform/plaintext.h"
#include "platform/prompter.h"
#include "platform/sourcearea.h"
#include "platform/textfiles.h"
#include "source/sourcewindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QStatusBar>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

// A page this long takes the window's thread for about a second.
constexpr int kFeltPageChars = 16'000'000;

} // namespace

ComposerWindow *Composr()
{
    return WindowDirectory::touch<ComposerWindow>(QStringLiteral("Composr"));
}

ComposerWindow::ComposerWindow(QWidget *parent)
    : ComposerView(parent)
{
    setObjectName(QStringLiteral("Composr"));
    setWindowTitle(designCaption);
    resize(960, 720);

    txtComp = new HtmlEditView(this);
    txtComp->setObjectName(QStringLiteral("txtComp"));
    txtComp->setAccessibleName(QStringLiteral("Page"));
    tagbar = new HtmlEditView(this);
    tagbar->setObjectName(QStringLiteral("tagbar"));
    tagbar->setAccessibleName(QStringLiteral("Staging area"));
    tagbar->resize(20, 20);
    tagbar->hide();
    m_own.area = new SourceArea(this);
    m_own.area->setObjectName(QStringLiteral("ownArea"));
    m_own.area->hide();

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(txtComp);
    setCentralWidget(central);

    // Its own file dialog starts in the folder of the page it shows.
    ComDlg.documentFolder = [this] {
        const QString path = document().path;
        return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
    };

    menus = ComposerCommandMap::build(this);
    RecentFiles::registerMenu(menus.recent);
    bindFileCommands();
    bindDocumentCommands();
    ComposerCommandMap::Editing editing;
    editing.execOwn = [this](int id) { txtComp->ExecCommand(id); };
    editing.showDetails = [this](bool on) { txtComp->setShowDetails(on); };
    editing.snapToGrid = [this](bool on) { txtComp->setSnapToGrid(on); };
    editing.setHint = [this](const QString &hint) { setPanelText(1, hint); };
    ComposerCommandMap::bindEditing(this, editing);
    QAction *editor = Menus::bind(Menus::find(this, QStringLiteral("mnuEditor")), this,
                                  &ComposerWindow::showSourceView);
    QObject::connect(Menus::bind(Menus::find(this, QStringLiteral("mnuViewEditor"))),
                     &QAction::triggered, editor, &QAction::trigger);

    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    for (int i = 0; i < 2; ++i) {
        m_panels[i] = PlainText::keep(new QLabel(StatusBar1));
        m_panels[i]->setObjectName(QStringLiteral("panel%1").arg(i + 1));
        if (i == 0)
            StatusBar1->addWidget(m_panels[i], 1);
        else
            StatusBar1->addPermanentWidget(m_panels[i]);
    }

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(200);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &ComposerWindow::pumpTick);

    TimeCrashSave = new QTimer(this);
    TimeCrashSave->setObjectName(QStringLiteral("TimeCrashSave"));
    TimeCrashSave->setInterval(5000);
    connect(TimeCrashSave, &QTimer::timeout, this, &ComposerWindow::crashSaveTick);
    m_crashSave = new CrashSave(this);
    m_crashSave->failed = [](const QString &reason) {
        Composr()->TimeCrashSave->stop();
        Composr()->setPanelText(2, QStringLiteral("Crash save stopped: ") + reason);
    };

    connect(txtComp, &HtmlEditView::DisplayChanged, this, &ComposerWindow::titleupdate);
    connect(txtComp, &HtmlEditView::onkeypress, this, &ComposerWindow::markModified);
    connect(txtComp, &HtmlEditView::contentChanged, this, &ComposerWindow::markModified);
    connect(txtComp, &HtmlEditView::onmousemove, this,
            [this] { setPanelText(1, readyText); });
    connect(txtComp, &HtmlEditView::loadingShown, this, [this](const QString &what) {
        setPanelText(1, what.isEmpty() ? readyText : what);
    });
    connect(txtComp, &HtmlEditView::documentRefused, this, &ComposerWindow::leaveToSourceWindow);
    connect(txtComp, &HtmlEditView::restoreFailed, this, &ComposerWindow::keepInSourceWindow);
}

void ComposerWindow::leaveToSourceWindow(const QString &html, const QString &foreignRoot)
{
    // XML that is no page is said as the file's own kind, as Open says XML
    // that is not well-formed.
    const QString path = document().path;
    const QString what =
        foreignRoot.isEmpty()
            ? QStringLiteral("This page is too large for the composer")
            : QStringLiteral("%1 is XML whose root element is <%2>, not an XHTML page, so the "
                             "composer cannot edit it")
                  .arg(path.isEmpty() ? QStringLiteral("This document")
                                      : QDir::toNativeSeparators(path),
                       foreignRoot);
    if (!isMainComposer()) {
        Prompter::tell(what + (foreignRoot.isEmpty() ? QStringLiteral(" and was not opened.")
                                                     : QStringLiteral(". It was not opened.")),
                       QStringLiteral("Assistant: Quorl"), Prompter::Icon::Exclamation);
        return;
    }
    // Opened here, the page is not in the source text yet; as read from its
    // file it holds no change.
    SourceWindow *source = Quorl();
    if (source->area->text() != html) {
        source->area->setText(html);
        source->star.clear();
    }
    Prompter::tell(what + QStringLiteral(". It stays in the source window, where it can be "
                                         "edited and saved."),
                   QStringLiteral("Assistant: Quorl"), Prompter::Icon::Exclamation);
    if (isVisible()) {
        Openers::showWindow(source);
        hide();
    }
    titleupdate();
}

void ComposerWindow::keepInSourceWindow(const QString &html)
{
    const QString title = QStringLiteral("Assistant: Quorl");
    if (!isMainComposer()) {
        Prompter::tell(QStringLiteral("The page display stopped unexpectedly and could not take "
                                      "the page back. The changes not saved in this window are "
                                      "lost."),
                       title, Prompter::Icon::Exclamation);
        return;
    }
    // While the source window shows, its text is the document and the page
    // a copy of older text.
    if (!isVisible())
        return;
    // The page as last read holds changes no file has.
    SourceWindow *source = Quorl();
    source->area->setText(html);
    source->star = QStringLiteral("*");
    titleupdate();
    Prompter::tell(QStringLiteral("The page display stopped unexpectedly and could not take the "
                                  "page back. The page as last read, with the text typed since "
                                  "at its end, is in the source window, where it can be edited "
                                  "and saved."),
                   title, Prompter::Icon::Exclamation);
    Openers::showWindow(source);
    hide();
}

void ComposerWindow::load()
{
    if (!isMainComposer())
        greyMainWindowCommands();
}

bool ComposerWindow::isMainComposer() const
{
    return WindowDirectory::loaded(QStringLiteral("Composr")) == this;
}

QString ComposerWindow::panelText(int panel) const
{
    return m_panels[panel - 1]->text();
}

void ComposerWindow::setPanelText(int panel, const QString &text)
{
    m_panels[panel - 1]->setText(text);
}

DocumentState &ComposerWindow::document()
{
    return isMainComposer() ? Quorl()->document : m_own;
}

void ComposerWindow::titleupdate()
{
    const DocumentState &doc = document();
    const QString caption =
        SourceWindow::captionPrefix + u'(' + doc.star + QStringLiteral(") ") + doc.path;
    if (windowTitle() != caption)
        setWindowTitle(caption);
    // The source window shows the same document: a command of this window
    // may leave it there (a page too large for the composer), under its name.
    if (isMainComposer())
        Quorl()->titleupdate();
}

void ComposerWindow::markModified()
{
    document().star = QStringLiteral("*");
    titleupdate();
}

bool ComposerWindow::CopyVevevodiToSource(GeneratorRewrite::Rewrites rewrites,
                                          const QString &what, bool carryCaret)
{
    const QPointer<ComposerWindow> self(this);
    std::optional<HtmlEditView::MarkedHtml> marked;
    if (carryCaret)
        marked = txtComp->documentHtmlAndSelection(what);
    else if (auto html = txtComp->documentHtml(what))
        marked = HtmlEditView::MarkedHtml{std::move(*html), {}};
    if (!self)
        return false;
    if (!marked) {
        if (txtComp->lastReadCancelled())
            return false;
        // What the page shows may differ from anything saved.
        markModified();
        Prompter::tell(QStringLiteral("Nothing was copied from the page. ")
                           + txtComp->lastReadAdvice(),
                       QStringLiteral("Assistant: Quorl"), Prompter::Icon::Exclamation);
        return false;
    }
    SourceArea *area = document().area;
    HtmlEditView::TextSpan at = marked->selection;
    const QString text = GeneratorRewrite::apply(marked->html, rewrites, {&at.start, &at.end});
    area->setText(text);
    if (carryCaret)
        area->selectInGiven(text, at.start, at.end);
    return true;
}

void ComposerWindow::writeBackDocument(const QString &html, const QString &atCaret)
{
    // One step of the page's undo history, so the edit can be taken back
    // and the typing before it stays undoable.
    txtComp->replaceDocumentHtml(html, atCaret);
    markModified();
}

void ComposerWindow::showSourceView()
{
    // Keys typed while the page is read would land in it after the copy.
    SourceWindow *source = Quorl();
    const QPointer<KeyHold> hold(new KeyHold({this, source}, this));
    if (!CopyVevevodiToSource(GeneratorRewrite::all,
                              QStringLiteral("Copying the page to the source window"), true)) {
        if (hold)
            hold->handTo(this);
        return;
    }
    Openers::showWindow(source);
    source->area->ensureCursorVisible();
    hide();
    if (hold)
        hold->handTo(source);
}

void ComposerWindow::showFromSource()
{
    SourceWindow *source = Quorl();
    ComposerWindow *composer = this;
    composer->txtComp->setDocumentFile(source->DocumentPath);
    // The page's caret goes where the source window's stood. A page too
    // large for the composer is refused at once, and the view says so: the
    // source window stays, with its text.
    const SourceArea *area = source->area;
    const qsizetype start = area->selStart();
    bool put = false;
    const auto putPage = [&] {
        put = composer->txtComp->setDocumentHtml(area->text(),
                                                 {start, start + area->selLength()});
    };
    // Taking the text of a page of tens of megabytes and measuring it for
    // the engine takes a second or more: the busy window shows meanwhile.
    if (area->document()->characterCount() > kFeltPageChars)
        BusyWait::showWhile(QStringLiteral("Putting the page in the composer"), putPage);
    else
        putPage();
    if (!put)
        return;
    // The page takes the keyboard once it stands in place: the engine may
    // replace the widget that had the focus while it loads. A window that
    // kept its focus from before gives the new page no caret of its own, so
    // the caret goes to the page's start, where a first showing puts it.
    QPointer<ComposerWindow> shown(composer);
    const auto hold = std::make_shared<QPointer<KeyHold>>();
    composer->txtComp->runQueued(
        QStringLiteral("(() => { if (!getSelection().rangeCount && document.body) {"
                       " const r = document.createRange(); r.setStart(document.body, 0);"
                       " getSelection().addRange(r); } return 0; })()"),
        [shown, hold](const QVariant &) {
            if (shown && shown->isVisible())
                shown->txtComp->setFocus();
            if (*hold)
                (*hold)->handTo(shown);
        });
    // Keys typed before the new page stands go to it, not to the old one,
    // however long a big page takes. The composer takes the keyboard before
    // the source window goes, so no key falls between the two.
    *hold = new KeyHold({source, composer}, composer, composer->txtComp->queuedLimitMs());
    (*hold)->aimAt(composer);
    Openers::showWindow(composer);
    source->hide();
}

// ---- the insertion pump ---------------------------------------------------------

void ComposerWindow::stageInsertion(const QString &html)
{
    m_staged.append(html);
    tagbar->setDocumentHtml(html);
    Timer1->start();
    if (isVisible() && !m_stagedHold)
        m_stagedHold = new KeyHold({this}, this);
}

void ComposerWindow::pumpTick()
{
    tagbar->hide();
    Timer1->stop();
    // The surface of a hidden composer cannot take the caret; what was
    // staged waits until the composer is shown again.
    const QPointer<KeyHold> hold = std::exchange(m_stagedHold, nullptr);
    if (!isVisible() || m_staged.isEmpty()) {
        if (hold)
            hold->handTo(this);
        return;
    }
    const QStringList staged = std::exchange(m_staged, {});
    tagbar->NewDocument();
    txtComp->setFocus();
    for (const QString &html : staged)
        txtComp->insertHtml(html);
    if (hold) {
        txtComp->runQueued(QStringLiteral("0"), [this, hold](const QVariant &) {
            if (hold)
                hold->handTo(this);
        });
    }
}

void ComposerWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_staged.isEmpty())
        Timer1->start();
}

// ---- crash save -----------------------------------------------------------------

void ComposerWindow::setCrashSave(const QString &tag, int seconds, bool enabled)
{
    TimeCrashSaveTag = tag;
    if (seconds > 0)
        TimeCrashSave->setInterval(seconds * 1000);
    CrashSave::startAfresh();
    if (enabled && seconds > 0) {
        setPanelText(2, QString());
        TimeCrashSave->start();
    } else {
        TimeCrashSave->stop();
    }
}

void ComposerWindow::crashSaveTick()
{
    // A zero interval means off, never a timer that fires without pause.
    const int interval = TimeCrashSave->interval();
    if (interval <= 0) {
        TimeCrashSave->stop();
        return;
    }
    ComposerWindow *main = Composr();
    // A name with path characters could reach outside the crash folder.
    const QString tag = main->TimeCrashSaveTag;
    if (!isCrashName(tag)) {
        main->m_crashSave->failed(QStringLiteral("\"%1\" is not a valid file name").arg(tag));
        return;
    }
    // A tick only asks each page; every file is written when its answer comes.
    main->m_crashSave->tick(tag, interval);
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<ComposerWindow *>(widget);
        if (!window || window == main)
            continue;
        if (!window->document().star.isEmpty() || window->txtComp->lastReadFailed())
            window->m_crashSave->tick(tag, interval);
        else
            window->m_crashSave->forget();
    }
}
