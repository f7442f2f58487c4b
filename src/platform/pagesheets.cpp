#include "platform/pagesheets.h"

#include "platform/documentscheme.h"
#include "platform/regularfile.h"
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

QString decode(const QByteArray &bytes)
{
    std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForData(bytes);
    if (!encoding) {
        static const QRegularExpression charset(QStringLiteral("^@charset \"([^\"]+)\";"));
        const auto found = charset.match(QString::fromLatin1(bytes.left(128)));
        const QByteArray name = found.captured(1).toLatin1();
        QStringDecoder named(name.constData(), QStringConverter::Flag::Stateless);
        if (found.hasMatch() && named.isValid())
            return named.decode(bytes);
    }
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8),
                           QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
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
