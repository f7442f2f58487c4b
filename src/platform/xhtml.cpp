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
    QString root;
    bool bare = false;  // an html root without the XHTML namespace
    bool page = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (root.isNull() && reader.isStartElement()) {
            root = reader.qualifiedName().toString();
            bare = reader.namespaceUri().isEmpty();
            page = reader.name() == QLatin1String("html")
                   && (bare || reader.namespaceUri() == kNamespace);
            if (!named && !page)
                return verdict;  // XML of another kind: read as a browser reads the file
        }
    }
    // A declared page that never reaches its root cannot say it is XHTML, and
    // one without the namespace is XHTML only as XML: HTML with a declaration
    // in front is common.
    if (!named && (root.isNull() || (bare && reader.hasError())))
        return verdict;
    if (named && !page && !reader.hasError()) {
        verdict.foreignRoot = root;
        return verdict;
    }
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
