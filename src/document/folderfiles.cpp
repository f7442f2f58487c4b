/*
 * Lists files in folders and checks file names typed by the user. The folder-list version of files
 * runs its work under WorkerWait::run, resolves each folder through ProgramFolder::inCase,
 * collects the regular files, hidden ones included, whose names end with one of the suffixes, then
 * drops duplicates and sorts the names without regard to case. The results are gathered in a
 * shared Listing owned by both the worker and the caller.
 */
#include "document/folderfiles.h"

#include "platform/programfolder.h"
#include "platform/prompter.h"
#include "platform/regularfile.h"
#include "platform/workerwait.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace FolderFiles {

bool isSafeName(const QString &name)
{
    // Any "..", even inside a name such as "a..b.html", is refused along with both separators.
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QStringLiteral("..")))
        return false;
    for (const QChar c : name) {
        // Control characters below 0x20 and DEL are refused.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

void reportInvalidName()
{
    Prompter::tell(QStringLiteral("Invalid File Name"), QStringLiteral("Quorl"),
                   Prompter::Icon::None);
}

QStringList regularFiles(const QString &folder, QDir::Filters filters, QDir::SortFlags sort)
{
    QStringList names;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | filters, sort);
    for (const QFileInfo &entry : entries) {
        // Each entry QDir lists as a file is checked again, and only names RegularFile::isRegular
        // accepts are kept.
        if (RegularFile::isRegular(entry.filePath()))
            names.append(entry.fileName());
    }
    return names;
}

QStringList files(const QString &folder, const QStringList &suffixes)
{
    const QStringList all = regularFiles(folder, QDir::Hidden);
    QStringList found;
    for (const QString &name : all) {
        for (const QString &suffix : suffixes) {
            if (name.endsWith(suffix, Qt::CaseInsensitive)) {
                found.append(name);
                // The break lists a name once even when several suffixes match it.
                break;
            }
        }
    }
    return found;
}

std::optional<QStringList> files(const QStringList &folders, const QStringList &suffixes)
{
    struct Listing {
        bool found = false;
        QStringList names;
    };
    const auto listing = std::make_shared<Listing>();
    const QString what = QStringLiteral("Reading ")
                         + (folders.isEmpty() ? QString() : QFileInfo(folders.first()).fileName());
    // Given up, the folders list nothing: they are not missing.
    if (!WorkerWait::run(what, [listing, folders, suffixes] {
            for (const QString &given : folders) {
                const QString folder = ProgramFolder::inCase(given);
                if (!QFileInfo(folder).isDir())
                    continue;
                listing->found = true;
                listing->names += files(folder, suffixes);
            }
        }))
        return QStringList();
    if (!listing->found)
        return std::nullopt;
    // A name found in two folders appears once.
    listing->names.removeDuplicates();
    listing->names.sort(Qt::CaseInsensitive);
    return listing->names;
}

QString withoutBlanks(const QString &text)
{
    // Only spaces are removed; tabs and other white space stay.
    return QString(text).remove(u' ');
}

} // namespace FolderFiles
