#include "platform/xhtml.h"

#include <QXmlStreamReader>

namespace Xhtml {

namespace {

const QLatin1String kNamespace("http://www.w3.org/1999/xhtml");

bool declaredXml(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text.at(i).isSpace() || text.at(i) == QChar(0xFEFF)))
        ++i;
    return QStringView(text).mid(i, 6) == QLatin1String("<?xml ")
           || QStringView(text).mid(i, 6) == QLatin1String("<?xml\t")
           || QStringView(text).mid(i, 7) == QLatin1String("<?xml?>");
}

} // namespace

Verdict judge(const QString &fileName, const QString &text)
{
    Verdict verdict;
    const bool named = fileName.endsWith(QLatin1String(".xhtml"), Qt::CaseInsensitive)
                       || fileName.endsWith(QLatin1String(".xht"), Qt::CaseInsensitive);
    const bool declared = declaredXml(text);
    if (!named && !declared)
        return verdict;
    // A byte order mark is no part of the XML.
    QXmlStreamReader reader(text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text);
    bool rootSeen = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!rootSeen && reader.isStartElement()) {
            rootSeen = true;
            if (!named && reader.namespaceUri() != kNamespace)
                return verdict;  // XML of another kind: not a page of ours
        }
    }
    // A declared page that never reaches its root cannot say it is XHTML.
    if (!named && !rootSeen)
        return verdict;
    verdict.xhtml = true;
    if (reader.hasError()) {
        verdict.error = QStringLiteral("line %1, column %2: %3")
                            .arg(reader.lineNumber())
                            .arg(reader.columnNumber())
                            .arg(reader.errorString());
    }
    return verdict;
}

} // namespace Xhtml
