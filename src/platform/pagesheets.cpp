#include "platform/pagesheets.h"

#include "platform/cjkencodings.h"
#include "platform/documentscheme.h"
#include "platform/regularfile.h"
#include "platform/textencodings.h"
#include "platform/workerwait.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <memory>

namespace PageSheets {

namespace {

// No style sheet comes near this; a larger file is no sheet.
constexpr qint64 kLargestSheet = 16 * 1024 * 1024;

} // namespace

QString localPath(const QUrl &sheet, const QUrl &document)
{
    if (sheet.isLocalFile())
        return sheet.toLocalFile();
    if (sheet.scheme().toLatin1() == DocumentScheme::name() && sheet.host() == document.host())
        return sheet.path();
    return QString();
}

namespace {

// The text of bytes in name as a browser shows it: what name cannot read as U+FFFD.
QString shown(const QByteArray &bytes, const QString &name)
{
    if (const auto text = TextEncodings::decodeKeepingBytes(bytes, name))
        return TextEncodings::withKeptBytesShown(*text);
    if (CjkEncodings::handles(name))
        return CjkEncodings::decode(bytes, name).text;
    return QStringDecoder(name == u"UTF-16BE" ? QStringConverter::Utf16BE
                                              : QStringConverter::Utf16LE,
                          QStringConverter::Flag::Stateless)(bytes);
}

// The encoding a sheet's @charset rule names, as browsers read it: a label
// they do not know, and UTF-16 (the rule itself is ASCII), leave UTF-8.
QString charsetOf(const QByteArray &bytes)
{
    static const QRegularExpression charset(QStringLiteral("^@charset \"([^\"]*)\";"));
    const auto found = charset.match(QString::fromLatin1(bytes.left(1024)));
    const QString name =
        found.hasMatch() ? TextEncodings::canonicalName(found.captured(1)) : QString();
    if (name.isEmpty() || TextEncodings::isUtf16Or32(name))
        return QStringLiteral("UTF-8");
    // An ASCII label names Windows-1252 to a browser.
    return name == u"US-ASCII" ? QStringLiteral("windows-1252") : name;
}

} // namespace

QString decode(const QByteArray &bytes)
{
    auto mark = TextEncodings::fromByteOrderMark(bytes);
    // Browsers know no UTF-32 mark: UTF-32LE's starts with UTF-16LE's.
    if (mark && mark->first == u"UTF-32LE")
        mark = std::make_pair(QStringLiteral("UTF-16LE"), 2);
    else if (mark && mark->first == u"UTF-32BE")
        mark.reset();
    if (mark)
        return shown(bytes.mid(mark->second), mark->first);
    return shown(bytes, charsetOf(bytes));
}

void read(const QStringList &urls, const QUrl &document, QObject *context,
          std::function<void(const Texts &)> done)
{
    QList<QPair<QString, QString>> wanted;
    for (const QString &url : urls) {
        const QString path = localPath(QUrl(url), document);
        if (!path.isEmpty())
            wanted.append({url, path});
    }
    if (wanted.isEmpty())
        return;
    auto texts = std::make_shared<Texts>();
    WorkerWait::start(
        context,
        [texts, wanted] {
            for (const auto &[url, path] : wanted) {
                QByteArray bytes;
                if (RegularFile::readAll(path, &bytes, nullptr, kLargestSheet))
                    texts->append({url, decode(bytes)});
            }
        },
        [texts, done = std::move(done)] { done(*texts); });
}

} // namespace PageSheets
