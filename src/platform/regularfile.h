#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QFile;

// Reading a file the program names by path. Only regular files outside the
// kernel's folders of special files are read: a FIFO waits for a writer, a
// device may never end, and a file of /proc (/proc/kmsg) can block for good
// although it looks regular; any of them would hang the program.
namespace RegularFile {

// What a refused file is told with: "Not a regular file".
QString refusal();
// What a read the user gave up is told with.
QString givenUp();

// True for a path in the kernel's folders of special files (/proc, /sys,
// /dev), also when reached through a link. Never reads or opens anything.
bool inSpecialFolder(const QString &path);

// True when path (links followed) is a regular file that may be read: what
// a folder listing offers. Looks at the file's status only.
bool isRegular(const QString &path);

// Opens file (its fileName()) for reading when it is a regular file that may
// be read; else false and the reason. The check is made on the opened file
// too, so a FIFO put in place after a listing cannot block the open.
bool openForReading(QFile &file, QString *error = nullptr);

// The most bytes a file read whole may hold. Every page passes through the
// composer's engine as one string, which holds at most 2^29 - 24 UTF-16 units
// (V8 on 64-bit systems), and no file decodes to more units than it has
// bytes; so any file up to this can be edited in both windows.
constexpr qint64 kLargestFile = 500'000'000;

// The whole content of the regular file at path, when it holds at most limit
// bytes; a larger file is refused with its size, before anything is read.
// Read away from the window (see WorkerWait), so a file that does not
// answer leaves it usable, and the user may give the read up.
bool readAll(const QString &path, QByteArray *bytes, QString *error = nullptr,
             qint64 limit = kLargestFile);
// As readAll, then use takes the bytes on the same thread under the same
// wait: what is made of a big file (its text) is made away from the window.
bool readThen(const QString &path, std::function<void(QByteArray &&)> use,
              QString *error = nullptr, qint64 limit = kLargestFile);

// A SHA-256 digest of the regular file at path, read in pieces, so a file of
// any size is checked in little memory, and away from the window; empty
// when it cannot be read or the user gave the read up.
QByteArray digest(const QString &path);

} // namespace RegularFile
