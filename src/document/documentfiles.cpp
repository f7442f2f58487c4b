/*
 * Reads and writes document files and tells the user what became of them. read goes through
 * TextFiles::read and then tellKeptBytes, which first lets tellUnknownEncoding speak and then
 * warns of bytes invalid in the encoding; tellOpenedInComposer says the same for the composer and
 * adds a note on malformed XHTML. write adds a final CR LF only where the format asks for it, and
 * save writes only once DocumentState::mayReplace agrees, then records the file. Failures name the
 * path with native separators, except when the user gave the read or write up.
 */
#include "document/documentfiles.h"

#include "document/documentstate.h"
#include "platform/prompter.h"
#include "platform/regularfile.h"
#include "platform/textfiles.h"

#include <QDir>

namespace DocumentFiles {

namespace {

// The source window keeps invalid bytes; the composer replaces each with U+FFFD.
QString keptBytesFate(Shown where)
{
    return where == Shown::InSource
               ? QStringLiteral("They are kept as they are, and saved unchanged.")
               : QStringLiteral("The composer shows each of them as \ufffd and cannot keep "
                                "it: a save from the composer writes that character in its "
                                "place. The source window keeps them.");
}

void report(const QString &what, const QString &path, const QString &reason)
{
    // The message takes the path in place of %1, and the reason follows on a line of its own.
    Prompter::tell(what.arg(QDir::toNativeSeparators(path)) + QStringLiteral("\r\n") + reason,
                   QStringLiteral("Assistant: Quorl"), Prompter::Icon::Critical);
}

} // namespace

void reportOpenFailure(const QString &path, const QString &reason)
{
    // The user gave the read up, and knows.
    if (reason == RegularFile::givenUp())
        return;
    report(QStringLiteral("Unable to open %1"), path, reason);
}

void tellKeptBytes(const QString &path, const TextFiles::Format &format, Shown where)
{
    tellUnknownEncoding(path, format, where);
    // A page browsers refuse to read is all kept bytes, which that says.
    if (!format.keptBytes || format.encoding == u"replacement")
        return;
    const QString what =
        QStringLiteral("%1 holds bytes that are not valid in its encoding (%2). ")
            .arg(QDir::toNativeSeparators(path), format.encoding);
    Prompter::tell(what + keptBytesFate(where), QStringLiteral("Assistant: Quorl"),
                   Prompter::Icon::Exclamation);
}

void tellOpenedInComposer(const QString &path, const TextFiles::Format &format,
                          const Xhtml::Verdict &xhtml)
{
    tellKeptBytes(path, format, Shown::InComposer);
    // Only an XHTML page with a parse error gets the second message.
    if (!xhtml.xhtml || xhtml.error.isEmpty())
        return;
    Prompter::tell(QStringLiteral("%1 is an XHTML page but not well-formed XML (%2). The "
                                  "composer reads it as HTML and a save from the composer "
                                  "writes it as HTML. The source window keeps it as it is.")
                       .arg(QDir::toNativeSeparators(path), xhtml.error),
                   QStringLiteral("Assistant: Quorl"), Prompter::Icon::Exclamation);
}

void tellUnknownEncoding(const QString &path, const TextFiles::Format &format, Shown where)
{
    const QString file = QDir::toNativeSeparators(path);
    QString what;
    // The cases are tried in order: replacement, then an unknown declared label, then an unknown
    // detected encoding; with none of them no message is shown.
    if (format.encoding == u"replacement") {
        what = QStringLiteral("%1 declares the encoding \"%2\", which browsers refuse to "
                              "read: they show the page as a single \ufffd, and no byte of it "
                              "is valid in that encoding. ")
                   .arg(file, format.unknownLabel)
               + keptBytesFate(where);
    } else if (!format.unknownLabel.isEmpty()) {
        what = QStringLiteral("%1 declares the encoding \"%2\", which browsers do not "
                              "know and pass over: it is read as %3.")
                   .arg(file, format.unknownLabel, format.encoding);
    } else if (!format.unknownDetected.isEmpty()) {
        what = QStringLiteral("%1 does not declare its encoding and looks like %2, which "
                              "browsers do not read: it is read as %3. Declare the encoding "
                              "in the page to have it read otherwise.")
                   .arg(file, format.unknownDetected, format.encoding);
    } else {
        return;
    }
    Prompter::tell(what, QStringLiteral("Assistant: Quorl"), Prompter::Icon::Exclamation);
}

bool read(const QString &path, QString *text, TextFiles::Format *format)
{
    QString error;
    // Read into a local so that *format changes only on success and a failed open leaves the
    // caller's format as it was.
    TextFiles::Format read;
    if (TextFiles::read(path, text, &error, &read)) {
        tellKeptBytes(path, read, Shown::InSource);
        if (format)
            *format = read;
        return true;
    }
    reportOpenFailure(path, error);
    return false;
}

bool write(const QString &path, const QString &text, const TextFiles::Format &format)
{
    QString error;
    const bool endsWithBreak = text.endsWith(u'\n') || text.endsWith(u'\r');
    // Example: "a\n" is written as is; "a" becomes "a\r\n" when the file ended with a line break,
    // and stays "a" when it did not.
    const QString content =
        endsWithBreak || !format.finalLineEnd ? text : text + QStringLiteral("\r\n");
    if (TextFiles::write(path, content, &error, format))
        return true;
    // The user gave the write up, and knows.
    if (error == TextFiles::givenUp())
        return false;
    report(QStringLiteral("Unable to save %1"), path, error);
    return false;
}

bool save(DocumentState &document, const QString &path, const QString &text)
{
    // A No from mayReplace writes nothing; recordFile runs only after a successful write, so the
    // next mayReplace compares against what was just written.
    if (!document.mayReplace(path) || !write(path, text, document.format))
        return false;
    document.recordFile(path);
    return true;
}

} // namespace DocumentFiles
