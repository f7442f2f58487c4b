#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The folder that holds the executable and its data (misc, templates, Crash,
// tools, ...). Names inside it are matched without regard to case.
//
// An installed program folder is read-only to its users: what the program
// writes for the user goes there where it can, else to the user's own data
// folder, and whatever reads such files looks in both.
namespace ProgramFolder {

QString path();
// Tests point the program at a temporary copy; an empty path restores the default.
void setPathForTests(const QString &folder);

// The path of a file or folder below the program folder. Each segment of
// relative (separated by '/' or '\') takes the spelling of an existing entry
// that matches it case-insensitively, otherwise the spelling given.
QString resolve(const QString &relative);

// The user's own data folder, which stands in for a program folder that
// cannot be written.
QString userFolder();
void setUserFolderForTests(const QString &folder);

// Where the program writes the file relative ("Crash/page.crw") for the user:
// below the program folder when the file can be written there or its folder
// is missing (removed: the write fails), else the same place below the
// user's data folder, its folders made. The look touches the disk, so it is
// taken away from the window's thread; the folders are the ones set now.
using WhereToWrite = std::function<QString(const QString &relative)>;
WhereToWrite whereToWrite();

// What a write below the program folder came to.
struct Written {
    QString path;  // where it went; empty when the user gave up first
    QString error; // why it failed; empty when written or given up
    bool givenUp = false;
    bool ok() const { return !givenUp && error.isEmpty(); }
};
using FileWriter = std::function<bool(const QString &path, QString *error)>;

// Finds where relative goes and writes it there with writer, both away
// from the window's thread under the wait window named what, so a folder
// on a share that stopped answering leaves the window usable. writer must
// own what it writes.
Written write(const QString &relative, const QString &what, FileWriter writer);

// The folders a reader lists for relative ("Crash"): the user's data
// folder's first, which holds what could not go to the program folder, then
// the program folder's; spelled as given, without a look at the disk.
QStringList readFolders(const QString &relative);
// folder with its last part spelled as an existing entry that matches it
// without regard to case. Looks at the disk: away from the window's thread.
QString inCase(const QString &folder);

// The first of readFolders(folder) that holds a file named name; empty when none does.
QString findFile(const QString &folder, const QString &name);

// Says, once for each loss, that nothing could be written to folder and
// what the user loses by it ("Crash save keeps no copy of your work."),
// as a message that waits until the user stops typing.
void reportUnwritable(const QString &folder, const QString &reason, const QString &loss);

} // namespace ProgramFolder
