#include "vevevodi/crashsave.h"

#include "platform/htmleditview.h"
#include "platform/programfolder.h"
#include "platform/prompter.h"
#include "platform/sourcearea.h"
#include "platform/textfiles.h"
#include "platform/windowdirectory.h"
#include "vevevodi/composerwindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QThreadPool>
#include <QTimer>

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
        qobject_cast<ComposerWindow *>(WindowDirectory::loaded(QStringLiteral("Composr")));
    return main && main->TimeCrashSave->isActive();
}

// Looked at here, not under a wait: a tick must never start one.
bool leftBefore(const QString &name)
{
    const QStringList folders = ProgramFolder::readFolders(QStringLiteral("Crash"));
    return std::any_of(folders.cbegin(), folders.cend(), [&name](const QString &folder) {
        return QFileInfo::exists(QDir(ProgramFolder::inCase(folder)).filePath(name));
    });
}

} // namespace

CrashSave::CrashSave(ComposerWindow *window) : QObject(window), m_window(window)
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

void CrashSave::tick(const QString &path, int intervalMs)
{
    m_path = path;
    // An idle view holds no question of ours: the answer went with a renderer
    // that died, or the view gave up on it.
    if (m_asking && m_window->txtComp->isIdle())
        m_asking = false;
    if (!m_asking && !m_writing) {
        ask();
        return;
    }
    m_again = true;
    if (m_asking)
        m_window->setPanelText(2, QStringLiteral("Crash save waiting: the page has not answered"));
    // The keys wait in the engine while the page is busy: the file gets
    // them beside the page as it last answered.
    if (m_asking && !m_writing && !m_typedWritten && !m_answer.isNull()) {
        m_typedWritten = true;
        write(pendingPage());
    }
    if (!m_told && m_waited.elapsed() >= qMax(kBehindTicks * intervalMs, kBehindLeastMs)) {
        m_told = true;
        QTimer::singleShot(0, this, &CrashSave::tellBehind);
    }
}

void CrashSave::forget()
{
    m_path.clear();
    m_again = false;
    if (!m_writing && !m_written.isEmpty()) {
        removeFile(m_written);
        m_written.clear();
    }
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
    if (m_path.isEmpty() || pair.size() != 2 || pair.at(1).typeId() != QMetaType::QString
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
        m_path = m_window->crashFile();
        if (!m_path.isEmpty())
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
    // A big page takes a while to encode and write: not on the window's time.
    m_writing = true;
    const QString path = m_path;
    const TextFiles::Format format = m_window->document().format;
    const QString document = m_window->document().path;
    QPointer<CrashSave> self(this);
    QThreadPool::globalInstance()->start([self, path, text, format, document] {
        QString reason;
        const bool ok = TextFiles::write(path, text, &reason, format)
                        && (document.isEmpty() ? !QFileInfo::exists(nameFile(path))
                                                     || QFile::remove(nameFile(path))
                                               : TextFiles::write(nameFile(path), document,
                                                                  &reason));
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, path, ok, reason] {
                if (self)
                    self->written(path, ok, reason);
            },
            Qt::QueuedConnection);
    });
}

void CrashSave::written(const QString &path, bool ok, const QString &reason)
{
    m_writing = false;
    if (!ok) {
        m_again = false;
        ProgramFolder::reportUnwritable(
            QFileInfo(path).absolutePath(), reason,
            QStringLiteral("Crash save keeps no copy of your work, so a crash would lose it: "
                           "save your work yourself to keep it safe."));
        if (failed)
            failed(reason);
        return;
    }
    m_written = path;
    // The window's work was saved meanwhile: no crash file stays for it.
    if (m_path.isEmpty()) {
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
    Prompter::tell(QStringLiteral("Crash save cannot keep up with the page \"%1\": it has not "
                                  "answered for %2 seconds. The crash file holds the page as it "
                                  "last answered and the text typed since, but no other change "
                                  "made since then. Please save your work to keep it safe.")
                       .arg(name)
                       .arg(qMax<qint64>(1, m_waited.elapsed() / 1000)),
                   QStringLiteral("Assistant: Quorl"), Prompter::Icon::Exclamation);
}

QString CrashSave::windowFile(const QString &tag)
{
    const auto file = [&tag](int number) {
        return ProgramFolder::writablePath(QStringLiteral("Crash/") + tag + kWindowPart
                                           + QString::number(number) + QStringLiteral(".crw"));
    };
    // A file left by an earlier run may be the only copy of lost work.
    for (int number = 2; !m_number; ++number) {
        const bool held = std::any_of(savers().cbegin(), savers().cend(),
                                      [number](CrashSave *s) { return s->m_number == number; });
        if (!held && !leftBefore(QFileInfo(file(number)).fileName()))
            m_number = number;
    }
    return file(m_number);
}

bool CrashSave::isWindowFileName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^.+ - window \\d+\\.crw$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

void CrashSave::removeWindowFiles()
{
    for (CrashSave *saver : savers()) {
        if (saver->m_number && !saver->m_written.isEmpty())
            removeFile(saver->m_written);
    }
}

bool CrashSave::removeFile(const QString &crashFile)
{
    QFile::remove(nameFile(crashFile));
    return QFile::remove(crashFile);
}

QString CrashSave::documentOf(const QString &crashFile)
{
    QString path;
    if (!QFileInfo(nameFile(crashFile)).isFile() || !TextFiles::read(nameFile(crashFile), &path))
        return QString();
    return path.trimmed();
}
