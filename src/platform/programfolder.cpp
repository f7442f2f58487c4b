#include "platform/programfolder.h"

#include "platform/quietmessage.h"
#include "platform/workerwait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <memory>

namespace ProgramFolder {

namespace {

QString &overridePath()
{
    static QString path;
    return path;
}

QString &userOverride()
{
    static QString path;
    return path;
}

QString matchEntry(const QDir &dir, const QString &name)
{
    if (dir.exists(name))
        return name;
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                              | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return name;
}

QString resolveIn(const QString &top, const QString &relative)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\]+"));
    QString current = top;
    const QStringList segments = relative.split(separators, Qt::SkipEmptyParts);
    for (const QString &segment : segments)
        current = QDir(current).filePath(matchEntry(QDir(current), segment));
    return QDir::cleanPath(current);
}

// Whether file can be written where it is: the one test that holds for
// every user, root too, and for every cause (mode bits, a read-only mount,
// a file where the folder should be).
bool mayWrite(const QString &file)
{
    // A file of its own: the file itself may be being written meanwhile.
    QTemporaryFile probe(QFileInfo(file).absolutePath() + QStringLiteral("/.probe-XXXXXX"));
    return probe.open();
}

} // namespace

QString path()
{
    if (!overridePath().isEmpty())
        return overridePath();
    return QCoreApplication::applicationDirPath();
}

void setPathForTests(const QString &folder)
{
    overridePath() = folder;
}

QString resolve(const QString &relative)
{
    return resolveIn(path(), relative);
}

QString userFolder()
{
    if (!userOverride().isEmpty())
        return userOverride();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void setUserFolderForTests(const QString &folder)
{
    userOverride() = folder;
}

WhereToWrite whereToWrite()
{
    return [program = path(), user = userFolder()](const QString &relative) {
        const QString inProgram = resolveIn(program, relative);
        // A folder removed from the program folder is missing, not read-only:
        // writing there fails and says so.
        if (!QFileInfo::exists(QFileInfo(inProgram).absolutePath()) || mayWrite(inProgram))
            return inProgram;
        const QString inUser = resolveIn(user, relative);
        QDir().mkpath(QFileInfo(inUser).absolutePath());
        return inUser;
    };
}

Written write(const QString &relative, const QString &what, FileWriter writer)
{
    const auto written = std::make_shared<Written>();
    const bool ended = WorkerWait::run(
        what, [where = whereToWrite(), relative, writer = std::move(writer), written] {
            const QString path = where(relative);
            QString error;
            if (!writer(path, &error) && error.isEmpty())
                error = QStringLiteral("The file could not be written.");
            written->path = path;
            written->error = error;
        });
    if (!ended)
        return Written{QString(), QString(), true};
    return *written;
}

QStringList readFolders(const QString &relative)
{
    QStringList folders{QDir::cleanPath(QDir(userFolder()).filePath(relative)),
                        QDir::cleanPath(QDir(path()).filePath(relative))};
    folders.removeDuplicates();
    return folders;
}

QString inCase(const QString &folder)
{
    const QFileInfo info(folder);
    return resolveIn(info.absolutePath(), info.fileName());
}

QString findFile(const QString &folder, const QString &name)
{
    const QStringList folders = readFolders(folder);
    const auto found = std::make_shared<QString>();
    // The folders may be on a share that stopped answering.
    WorkerWait::run(QStringLiteral("Looking for ") + name, [folders, name, found] {
        for (const QString &each : folders) {
            const QString path = resolveIn(inCase(each), name);
            if (QFileInfo(path).isFile()) {
                *found = path;
                return;
            }
        }
    });
    return *found;
}

void reportUnwritable(const QString &folder, const QString &reason, const QString &loss)
{
    static QSet<QString> told;
    if (told.contains(loss))
        return;
    told.insert(loss);
    QuietMessage::tell(QStringLiteral("Quorl cannot write to the folder \"%1\": %2.\r\n%3")
                           .arg(QDir::toNativeSeparators(folder), reason, loss),
                       QStringLiteral("Assistant: Quorl"), Prompter::Icon::Exclamation);
}

} // namespace ProgramFolder
