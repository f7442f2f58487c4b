#include "document/crashsave.h"

#include "document/pageviews.h"
#include "platform/htmleditview.h"
#include "platform/programfolder.h"
#include "platform/quietmessage.h"
#include "platform/sourcearea.h"
#include "platform/textfiles.h"
#include "platform/windowdirectory.h"
#include "platform/workerwait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <set>

namespace {

// Every window's crash save: further windows are numbered among them.
QList<CrashSave *> &savers()
{
    static QList<CrashSave *> list;
    return list;
}

const QString kWindowPart = QStringLiteral(" - window ");

// Beside each crash file, the path of the page's own file: the crash file
// itself stays the page alone, as crash files always were.
QString nameFile(const QString &crashFile)
{
    return crashFile + QStringLiteral(".path");
}


// A page that gives no answer for this many ticks, and at least this long,
// is more than crash save can keep up with.
constexpr int kBehindTicks = 10;
constexpr int kBehindLeastMs = 3000;

// An answer that comes after crash save was switched off is not written.
bool switchedOn()
{
    const auto *main =
        qobject_cast<ComposerView *>(WindowDirectory::loaded(QStringLiteral("Composr")));
    return main && main->TimeCrashSave->isActive();
}

QString fileName(const QString &tag, int number)
{
    return number ? tag + kWindowPart + QString::number(number) + QStringLiteral(".crw")
                  : tag + QStringLiteral(".crw");
}

// The further windows' numbers, claimed where their files are written and
// freed with their windows.
std::mutex numbersMutex;
std::set<int> numbersHeld;

void freeNumber(int number)
{
    const std::lock_guard lock(numbersMutex);
    numbersHeld.erase(number);
}

// On the write's thread: a file left by an earlier run may be the only copy
// of lost work, so its number is passed over.
int claimNumber(const QString &tag, const QStringList &folders)
{
    for (int number = 2;; ++number) {
        {
            const std::lock_guard lock(numbersMutex);
            if (numbersHeld.count(number))
                continue;
        }
        const QString name = fileName(tag, number);
        const bool left =
            std::any_of(folders.cbegin(), folders.cend(), [&name](const QString &folder) {
                return QFileInfo::exists(QDir(ProgramFolder::inCase(folder)).filePath(name));
            });
        const std::lock_guard lock(numbersMutex);
        if (!left && numbersHeld.insert(number).second)
            return number;
    }
}

} // namespace

struct CrashSave::NumberClaim {
    std::atomic_int number{0};
    ~NumberClaim()
    {
        if (number)
            freeNumber(number);
    }
};

CrashSave::CrashSave(ComposerView *window)
    : QObject(window), m_window(window), m_claim(std::make_shared<NumberClaim>())
{
    savers().append(this);
    QCoreApplication::instance()->installEventFilter(this);
}

CrashSave::~CrashSave()
{
    savers().removeOne(this);
}

void CrashSave::startAfresh()
{
    for (CrashSave *saver : savers())
        saver->m_told = false;
}

void CrashSave::tick(const QString &tag, int intervalMs)
{
    m_tag = tag;
    // An idle view holds no question of ours: the answer went with a renderer
    // that died, or the view gave up on it.
    if (m_asking && m_window->txtComp->isIdle())
        m_asking = false;
    if (!m_asking && !m_writing) {
        ask();
        return;
    }
    // Skipped: one question follows when what is out comes back.
    m_again = true;
    if (m_asking)
        m_window->setPanelText(2, QStringLiteral("Crash save waiting: the page has not answered"));
    if (m_writing && !m_toldStalled) {
        m_toldStalled = true;
        m_window->setPanelText(
            2, QStringLiteral("Crash save waiting: its folder does not answer"));
    }
    // The keys wait in the engine while the page is busy: the file gets
    // them beside the page as it last answered.
    if (m_asking && !m_writing && !m_typedWritten && !m_answer.isNull()) {
        m_typedWritten = true;
        write(pendingPage());
    }
    if (m_asking && !m_told
        && m_waited.elapsed() >= qMax(kBehindTicks * intervalMs, kBehindLeastMs)) {
        m_told = true;
        QTimer::singleShot(0, this, &CrashSave::tellBehind);
    }
}

void CrashSave::forget()
{
    m_tag.clear();
    m_again = false;
    if (!m_writing && !m_written.isEmpty())
        removeWritten();
}

void CrashSave::removeWritten()
{
    m_writing = true;
    const QString path = m_written;
    m_written.clear();
    WorkerWait::start(this, [path] { removeFile(path); }, [this] {
        m_writing = false;
        settled();
    });
}

void CrashSave::ask()
{
    m_again = false;
    m_waited.start();
    if (!m_window->isVisible()) {
        m_answer = QString();
        write(m_window->document().area->text() + QStringLiteral("\r\n"));
        return;
    }
    m_asking = true;
    const QPointer<CrashSave> self(this);
    m_window->txtComp->runQueued(QStringLiteral("[qvBridge.keys, qvBridge.html()]"),
                                 [self](const QVariant &v) {
                                     if (self)
                                         self->answered(v);
                                 });
}

void CrashSave::answered(const QVariant &value)
{
    m_asking = false;
    const QVariantList pair = value.toList();
    // No document (a page without the bridge): the next tick asks again.
    if (m_tag.isEmpty() || pair.size() != 2 || pair.at(1).typeId() != QMetaType::QString
        || !switchedOn())
        return;
    m_answer = pair.at(1).toString();
    const int seen = pair.at(0).toInt();
    // Keys counted beyond the view's count belong to a document since replaced.
    if (m_typed.lastIndex() >= m_window->txtComp->keysDelivered())
        m_typed.clear();
    m_typed.dropBefore(seen);
    m_typedWritten = true;
    write(pendingPage());
}

bool CrashSave::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    if (!switchedOn()) {
        m_typed.clear();
        return false;
    }
    // The keys go to the engine's widget inside the view, as the view counts them.
    HtmlEditView *view = m_window->txtComp;
    auto *widget = static_cast<QWidget *>(watched);
    if (widget == view || !view->isAncestorOf(widget))
        return false;
    const int index = view->keysDelivered();
    // The count starts again with each document: the keys before are not in it.
    if (index <= m_typed.lastIndex())
        m_typed.clear();
    // Before its first key the document is as last put, loaded or read.
    if (index == 0) {
        m_typed.clear();
        m_answer = view->lastKnownHtml();
    }
    const QString text = TypedKeys::textOf(static_cast<QKeyEvent *>(event));
    m_typed.add(index, text);
    if (!text.isEmpty())
        m_typedWritten = false;
    // Without a copy of the page the keys have nothing to stand beside: the
    // question goes ahead of this key, before a busy page holds it up.
    if (m_answer.isNull() && !m_asking && !m_writing && m_window->isVisible()) {
        m_tag = ComposerView::instance()->TimeCrashSaveTag;
        if (ComposerView::isCrashName(m_tag))
            ask();
    }
    return false;
}

QString CrashSave::pendingPage() const
{
    return TypedKeys::besidePage(m_answer, m_typed.text());
}

void CrashSave::write(const QString &text)
{
    // A big page takes a while to encode and write, and the crash folder
    // may be on a share that stopped answering: not on the window's time.
    m_writing = true;
    struct Job {
        QString tag;
        std::shared_ptr<NumberClaim> claim;
        bool further = false;
        ProgramFolder::WhereToWrite where = ProgramFolder::whereToWrite();
        QStringList folders = ProgramFolder::readFolders(QStringLiteral("Crash"));
        QString text;
        TextFiles::Format format;
        QString document;
        QString path;
        bool ok = false;
        QString reason;
    };
    const auto job = std::make_shared<Job>();
    job->tag = m_tag;
    job->claim = m_claim;
    job->further = !m_window->isMainComposer();
    job->text = text;
    job->format = m_window->document().format;
    job->document = m_window->document().path;
    WorkerWait::start(
        this,
        [job] {
            if (job->further && !job->claim->number)
                job->claim->number = claimNumber(job->tag, job->folders);
            const QString path =
                job->where(QStringLiteral("Crash/") + fileName(job->tag, job->claim->number));
            const QString kept = nameFile(path);
            job->path = path;
            job->ok = TextFiles::write(path, job->text, &job->reason, job->format)
                      && (job->document.isEmpty()
                              ? !QFileInfo::exists(kept) || QFile::remove(kept)
                              : TextFiles::write(kept, job->document, &job->reason));
        },
        [this, job] { written(job->path, job->ok, job->reason); });
}

void CrashSave::written(const QString &path, bool ok, const QString &reason)
{
    m_writing = false;
    if (m_toldStalled) {
        m_toldStalled = false;
        m_window->setPanelText(2, QString());
    }
    if (!ok) {
        m_again = false;
        const QString folder = QFileInfo(path).absolutePath();
        ProgramFolder::reportUnwritable(
            folder, reason,
            QStringLiteral("Crash save keeps no copy of your work, so a crash would lose it: "
                           "save your work yourself to keep it safe."));
        if (failed)
            failed(QStringLiteral("cannot write to \"%1\": %2")
                       .arg(QDir::toNativeSeparators(folder), reason));
        return;
    }
    m_written = path;
    settled();
}

void CrashSave::settled()
{
    // The window's work was saved meanwhile: no crash file stays for it.
    if (m_tag.isEmpty()) {
        forget();
        return;
    }
    if (m_asking)
        return;
    m_window->setPanelText(2, QString());
    if (m_again && switchedOn())
        ask();
}

void CrashSave::tellBehind()
{
    if (!switchedOn())
        return;
    // Never in the middle of a read: the message waits until it is over.
    if (m_window->txtComp->isWaiting()) {
        QTimer::singleShot(100, this, &CrashSave::tellBehind);
        return;
    }
    const QString &path = m_window->document().path;
    const QString name =
        path.isEmpty() ? QStringLiteral("Untitled") : QDir::toNativeSeparators(path);
    const QString text =
        QStringLiteral("Crash save cannot keep up with the page \"%1\": it has not answered "
                       "for %2 seconds. The crash file holds the page as it last answered and "
                       "the text typed since, but no other change made since then. Please "
                       "save your work to keep it safe.")
            .arg(name)
            .arg(qMax<qint64>(1, m_waited.elapsed() / 1000));
    QuietMessage::tell(text, QStringLiteral("Assistant: Quorl"), Prompter::Icon::Exclamation);
}

bool CrashSave::isWindowFileName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^.+ - window \\d+\\.crw$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

QStringList CrashSave::windowFiles()
{
    QStringList files;
    for (const CrashSave *saver : savers()) {
        if (saver->m_claim->number && !saver->m_written.isEmpty())
            files.append(saver->m_written);
    }
    return files;
}

bool CrashSave::removeFile(const QString &crashFile)
{
    QFile::remove(nameFile(crashFile));
    return QFile::remove(crashFile);
}

QString CrashSave::documentOf(const QString &crashFile)
{
    // Read away from the window, which a look here would hold on a stalled share.
    QString path;
    if (!TextFiles::read(nameFile(crashFile), &path))
        return QString();
    return path.trimmed();
}
