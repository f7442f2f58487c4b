#include "platform/regularfile.h"

#include "platform/workerwait.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace RegularFile {

namespace {

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

bool under(const QString &path, const QString &root)
{
    return path == root || path.startsWith(root + u'/');
}

// The kernel's own file systems, wherever they are mounted.
bool onSpecialFileSystem(int fd)
{
    constexpr long procMagic = 0x9fa0, sysfsMagic = 0x62656572, debugfsMagic = 0x64626720,
                   tracefsMagic = 0x74726163;
    struct statfs system {};
    if (::fstatfs(fd, &system) != 0)
        return false;
    const long type = long(system.f_type);
    return type == procMagic || type == sysfsMagic || type == debugfsMagic
           || type == tracefsMagic;
}

// Where the opened file really is, as the kernel names it.
QString openedPath(int fd)
{
    char target[4096];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(link.constData(), target, sizeof target - 1);
    return n > 0 ? QFile::decodeName(QByteArray(target, qsizetype(n))) : QString();
}

constexpr qint64 kPiece = 1 << 16;

QString tooLarge(qint64 size, qint64 limit)
{
    const QLocale c = QLocale::c();
    return QStringLiteral("The file holds %1; files of up to %2 can be opened.")
        .arg(c.formattedDataSize(size, 1, QLocale::DataSizeSIFormat),
             c.formattedDataSize(limit, 0, QLocale::DataSizeSIFormat));
}

} // namespace

QString refusal()
{
    return QStringLiteral("Not a regular file");
}

QString givenUp()
{
    return QStringLiteral("The read was given up.");
}

bool inSpecialFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // The path as written, and as the links in it resolve (of the file, or
    // of its folder when the file does not exist).
    const QStringList forms{QDir::cleanPath(info.absoluteFilePath()), info.canonicalFilePath(),
                            QFileInfo(info.absolutePath()).canonicalFilePath()};
    for (const QString &form : forms) {
        for (const char *root : {"/proc", "/sys", "/dev"}) {
            if (!form.isEmpty() && under(form, QLatin1String(root)))
                return true;
        }
    }
    return false;
}

bool isRegular(const QString &path)
{
    // isFile() follows links and is true for regular files only.
    return QFileInfo(path).isFile() && !inSpecialFolder(path);
}

bool openForReading(QFile &file, QString *error)
{
    // Qt's resources live in memory and never block.
    if (file.fileName().startsWith(u':')) {
        if (file.open(QIODevice::ReadOnly))
            return true;
        return fail(error, file.errorString());
    }
    // Opening a device may act already, so the name is checked first.
    if (inSpecialFolder(file.fileName()))
        return fail(error, refusal());
    // Without O_NONBLOCK the open itself of a FIFO waits for a writer.
    const QByteArray name = QFile::encodeName(file.fileName());
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(error, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat status {};
    const QString real = openedPath(fd);
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || onSpecialFileSystem(fd)
        || (!real.isEmpty() && inSpecialFolder(real))) {
        ::close(fd);
        return fail(error, refusal());
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(error, file.errorString());
    }
    return true;
}

namespace {

bool readNow(const QString &path, QByteArray *bytes, QString *error, qint64 limit)
{
    QFile file(path);
    if (!openForReading(file, error))
        return false;
    // The size is known before anything is allocated; a file that grows
    // meanwhile is read only up to the limit.
    if (file.size() > limit)
        return fail(error, tooLarge(file.size(), limit));
    QByteArray out;
    out.reserve(qsizetype(file.size()));
    for (;;) {
        const qsizetype had = out.size();
        const qint64 want = qMin(kPiece, limit + 1 - had);
        out.resize(had + qsizetype(want));
        const qint64 n = file.read(out.data() + had, want);
        out.resize(had + qsizetype(qMax<qint64>(n, 0)));
        if (n < 0)
            return fail(error, file.errorString());
        if (n == 0)
            break;
        if (out.size() > limit)
            return fail(error, tooLarge(qMax(file.size(), qint64(out.size())), limit));
    }
    *bytes = std::move(out);
    return true;
}

QByteArray digestNow(const QString &path)
{
    QFile file(path);
    if (!openForReading(file))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray piece(kPiece, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(piece.data(), piece.size());
        if (n < 0)
            return {};
        if (n == 0)
            break;
        hash.addData(QByteArrayView(piece.constData(), qsizetype(n)));
    }
    return hash.result();
}

QString named(const char *what, const QString &path)
{
    return QLatin1String(what) + QFileInfo(path).fileName();
}

} // namespace

bool readThen(const QString &path, std::function<void(QByteArray &&)> use, QString *error,
              qint64 limit)
{
    struct Read {
        bool ok = false;
        QString error;
    };
    const auto read = std::make_shared<Read>();
    if (!WorkerWait::run(named("Opening ", path), [read, path, limit, use = std::move(use)] {
            QByteArray bytes;
            read->ok = readNow(path, &bytes, &read->error, limit);
            if (read->ok)
                use(std::move(bytes));
        }))
        return fail(error, givenUp());
    return read->ok || fail(error, read->error);
}

bool readAll(const QString &path, QByteArray *bytes, QString *error, qint64 limit)
{
    // Shared: a read given up ends unseen, after bytes is gone.
    const auto kept = std::make_shared<QByteArray>();
    if (!readThen(path, [kept](QByteArray &&read) { *kept = std::move(read); }, error, limit))
        return false;
    *bytes = std::move(*kept);
    return true;
}

QByteArray digest(const QString &path)
{
    const auto sum = std::make_shared<QByteArray>();
    if (!WorkerWait::run(named("Checking ", path), [sum, path] { *sum = digestNow(path); }))
        return {};
    return *sum;
}

} // namespace RegularFile
