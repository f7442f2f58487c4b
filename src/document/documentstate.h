#pragma once

#include "platform/textfiles.h"

#include <QByteArray>
#include <QString>

#include <optional>

class SourceArea;

// One document of a document window: its text, its file, the modified
// marker, how the file was stored, and what that file was on disk when this
// document last read or wrote it. The two main windows share the source
// window's; every composer window of the file viewer holds its own.
class DocumentState
{
public:
    SourceArea *area = nullptr;  // the document as source text
    QString path;
    QString star;                // "*" after a change, empty after a save
    TextFiles::Format format;

    // Notes the file as it is on disk now; called after each read and write.
    void recordFile(const QString &file);
    // Before file is replaced: true when it is not the file last read or
    // written, is gone, or is still as it was then. Otherwise asks whether
    // to replace it, and gives the answer; false when the user gave the
    // look at the file up.
    bool mayReplace(const QString &file) const;

    // Counts the pages this document has held: New and every read of a file
    // put another page in its place; edits and saves do not.
    quint64 pageNumber() const { return m_page; }
    void newPage() { ++m_page; }

private:
    // What tells one version of a file from another.
    struct OnDisk {
        bool there = false;  // a file, or a link, even to nothing
        bool link = false;
        QString real;        // where the path leads, links and folders resolved
        qint64 size = -1;
        // Of the bytes; empty when they could not be read (or no file is there).
        QByteArray digest;
    };
    // The file as it is now, looked at away from the window; nothing when
    // the user gave the look up. Its bytes are read only when before (if
    // given) leaves the question open: a file of another size has changed.
    static std::optional<OnDisk> look(const QString &file, const OnDisk *before = nullptr);
    static OnDisk lookNow(const QString &file, const OnDisk *before);

    QString m_file;
    OnDisk m_onDisk;
    quint64 m_page = 0;
};

// A window whose commands work on a document.
class DocumentWindow
{
public:
    virtual ~DocumentWindow() = default;
    virtual DocumentState &documentState() = 0;
};
