#pragma once

#include <QString>
#include <QStringList>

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
// user's data folder, its folders made.
QString writablePath(const QString &relative);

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
// what the user loses by it ("Crash save keeps no copy of your work.").
void reportUnwritable(const QString &folder, const QString &reason, const QString &loss);

} // namespace ProgramFolder
