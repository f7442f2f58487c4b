#include "platform/xmlform.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QTextDocument>

#include <optional>

namespace XmlForm {

namespace {

QSet<QString> nameSet(std::initializer_list<const char *> names)
{
    QSet<QString> set;
    for (const char *name : names)
        set.insert(QString::fromLatin1(name));
    return set;
}

const QSet<QString> &htmlElements()
{
    static const QSet<QString> names = nameSet(
        {"a", "abbr", "acronym", "address", "applet", "area", "article", "aside", "audio",
         "b", "base", "basefont", "bdi", "bdo", "bgsound", "big", "blink", "blockquote",
         "body", "br", "button", "canvas", "caption", "center", "cite", "code", "col",
         "colgroup", "data", "datalist", "dd", "del", "details", "dfn", "dialog", "dir",
         "div", "dl", "dt", "em", "embed", "fieldset", "figcaption", "figure", "font",
         "footer", "form", "frame", "frameset", "h1", "h2", "h3", "h4", "h5", "h6", "head",
         "header", "hgroup", "hr", "html", "i", "iframe", "ilayer", "img", "input", "ins",
         "isindex", "kbd", "keygen", "label", "layer", "legend", "li", "link", "listing",
         "main", "map", "mark", "marquee", "menu", "meta", "meter", "multicol", "nav",
         "nobr", "noembed", "noframes", "nolayer", "noscript", "object", "ol", "optgroup",
         "option", "output", "p", "param", "picture", "plaintext", "pre", "progress", "q",
         "rp", "rt", "ruby", "s", "samp", "script", "section", "select", "small", "source",
         "spacer", "span", "strike", "strong", "style", "sub", "summary", "sup", "table",
         "tbody", "td", "template", "textarea", "tfoot", "th", "thead", "time", "title",
         "tr", "track", "tt", "u", "ul", "var", "video", "wbr", "xmp"});
    return names;
}

bool isVoid(const QString &name)
{
    static const QSet<QString> names =
        nameSet({"area", "base", "basefont", "bgsound", "br", "col", "embed", "frame", "hr",
                 "img", "input", "isindex", "keygen", "link", "meta", "param", "source",
                 "spacer", "track", "wbr"});
    return names.contains(name);
}

// An element of HTML: one by its name in any case, or a name written all in
// capitals as HTML markup is. Mixed case ("foreignObject") is another
// vocabulary's, whose names are case-sensitive.
bool isHtml(const QString &name)
{
    if (htmlElements().contains(name.toLower()))
        return true;
    bool capital = false;
    for (const QChar c : name) {
        if (c.isLower())
            return false;
        capital = capital || c.isUpper();
    }
    return capital;
}

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The character an HTML entity name stands for; empty for a name HTML does
// not know.
QString entityCharacter(const QString &name)
{
    static QHash<QString, QString> known;
    const auto found = known.constFind(name);
    if (found != known.constEnd())
        return *found;
    QTextDocument reader;
    reader.setHtml(u'&' + name + u';');
    QString text = reader.toRawText();
    if (text == u'&' + name + u';')
        text.clear();
    known.insert(name, text);
    return text;
}

bool isNumericReference(QStringView name)
{
    if (name.size() < 2 || name.front() != u'#')
        return false;
    const bool hex = name.at(1) == u'x' || name.at(1) == u'X';
    const QStringView digits = name.mid(hex ? 2 : 1);
    if (digits.isEmpty())
        return false;
    for (const QChar c : digits) {
        if (!(c.isDigit() || (hex && QStringLiteral("abcdefABCDEF").contains(c))))
            return false;
    }
    return true;
}

// Text or an attribute value spelled for XML with the same meaning: an
// ampersand that starts no reference XML reads, a '<' and the value's quote
// are written as references.
QString references(QStringView text, QChar quote = QChar())
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'<' || (!quote.isNull() && c == quote)) {
            out += c == u'<'    ? QStringLiteral("&lt;")
                   : c == u'"' ? QStringLiteral("&quot;")
                               : QStringLiteral("&apos;");
            continue;
        }
        if (c != u'&') {
            out += c;
            continue;
        }
        qsizetype j = i + 1;
        while (j < text.size() && j - i <= 32 && (text.at(j).isLetterOrNumber()
                                                  || text.at(j) == u'#'))
            ++j;
        if (j == i + 1 || j >= text.size() || text.at(j) != u';') {
            out += QStringLiteral("&amp;");
            continue;
        }
        const QString name = text.mid(i + 1, j - i - 1).toString();
        static const QSet<QString> xmlNames = nameSet({"amp", "lt", "gt", "quot", "apos"});
        const QString character =
            xmlNames.contains(name) || isNumericReference(name) ? QString()
                                                                : entityCharacter(name);
        if (!character.isEmpty()) {
            for (const char32_t code : character.toUcs4())
                out += QStringLiteral("&#%1;").arg(quint32(code));
        } else {
            out += text.mid(i, j - i + 1);  // XML's own, or one a declaration may give
        }
        i = j;
    }
    return out;
}

struct Attribute {
    QStringView lead;    // the blanks before it
    QString name;
    QStringView equals;  // "=" with the blanks around it; empty when it has no value
    QStringView value;
    QChar quote;         // null when the value was not quoted
};

struct Tag {
    QString name;
    QList<Attribute> attributes;
    QStringView trail;  // the blanks before the end
    bool closed = false;
    qsizetype end = 0;  // just after the '>'
};

// Reads the start tag at s[at] == '<' as an HTML parser does; nothing when
// it does not end.
std::optional<Tag> readStartTag(QStringView s, qsizetype at)
{
    Tag tag;
    qsizetype i = at + 1;
    const auto blanks = [&] {
        const qsizetype from = i;
        while (i < s.size() && isSpace(s.at(i)))
            ++i;
        return s.mid(from, i - from);
    };
    while (i < s.size() && !isSpace(s.at(i)) && s.at(i) != u'/' && s.at(i) != u'>')
        ++i;
    tag.name = s.mid(at + 1, i - at - 1).toString();
    while (i < s.size()) {
        const qsizetype before = i;
        const QStringView lead = blanks();
        if (i >= s.size())
            return std::nullopt;
        if (s.at(i) == u'>') {
            tag.trail = lead;
            tag.end = i + 1;
            return tag;
        }
        if (s.at(i) == u'/') {
            ++i;
            if (i < s.size() && s.at(i) == u'>') {
                tag.trail = lead;
                tag.closed = true;
                tag.end = i + 1;
                return tag;
            }
            continue;
        }
        Attribute a;
        a.lead = lead;
        const qsizetype nameFrom = i++;
        while (i < s.size() && !isSpace(s.at(i)) && s.at(i) != u'/' && s.at(i) != u'>'
               && s.at(i) != u'=')
            ++i;
        a.name = s.mid(nameFrom, i - nameFrom).toString();
        const qsizetype nameEnd = i;
        blanks();
        if (i < s.size() && s.at(i) == u'=') {
            ++i;
            blanks();
            a.equals = s.mid(nameEnd, i - nameEnd);
            if (i < s.size() && (s.at(i) == u'"' || s.at(i) == u'\'')) {
                a.quote = s.at(i);
                const qsizetype close = s.indexOf(a.quote, i + 1);
                if (close < 0)
                    return std::nullopt;
                a.value = s.mid(i + 1, close - i - 1);
                i = close + 1;
            } else {
                const qsizetype from = i;
                while (i < s.size() && !isSpace(s.at(i)) && s.at(i) != u'>')
                    ++i;
                a.value = s.mid(from, i - from);
            }
        } else {
            i = nameEnd;  // the blanks lead the next attribute
        }
        tag.attributes.append(a);
        Q_ASSERT(i > before);
    }
    return std::nullopt;
}

QString written(const Tag &tag)
{
    const bool html = isHtml(tag.name);
    const QString name = html ? tag.name.toLower() : tag.name;
    QString out = u'<' + name;
    QSet<QString> seen;
    for (const Attribute &a : tag.attributes) {
        const QString attribute = html && !a.name.contains(u':') ? a.name.toLower() : a.name;
        // XML allows a name once; HTML reads the first.
        if (seen.contains(attribute))
            continue;
        seen.insert(attribute);
        // XML separates attributes by blanks, where HTML reads them without.
        out += a.lead.isEmpty() ? QStringView(u" ") : a.lead;
        out += attribute;
        if (a.equals.isEmpty()) {
            out += QStringLiteral("=\"") + attribute + u'"';
            continue;
        }
        const QChar quote = a.quote.isNull() ? QChar(u'"') : a.quote;
        out += a.equals;
        out += quote + references(a.value, quote) + quote;
    }
    out += tag.trail;
    if (tag.closed || (html && isVoid(name)))
        out += tag.trail.isEmpty() && !tag.closed ? QStringLiteral(" />") : QStringLiteral("/>");
    else
        out += u'>';
    return out;
}

// Where the markup that starts at from and ends with close ends; the end of
// s when it does not.
qsizetype after(QStringView s, qsizetype from, QStringView close)
{
    const qsizetype at = s.indexOf(close, from);
    return at < 0 ? s.size() : at + close.size();
}

// Calls piece(start, end, name, kind) for each tag of s before until, in
// order; comments, declarations and a script's or a style's text are
// skipped. kind: 's' a start tag, 'e' an end tag, 'c' one that closes itself.
template<typename Piece>
void eachTag(QStringView s, qsizetype until, Piece piece)
{
    for (qsizetype i = s.indexOf(u'<'); i >= 0 && i + 1 < until; i = s.indexOf(u'<', i + 1)) {
        const QStringView rest = s.mid(i);
        const QChar next = s.at(i + 1);
        if (rest.startsWith(u"<!--")) {
            i = after(s, i + 4, u"-->") - 1;
        } else if (rest.startsWith(u"<![CDATA[")) {
            i = after(s, i + 9, u"]]>") - 1;
        } else if (next == u'!' || next == u'?') {
            i = after(s, i + 2, u">") - 1;
        } else if (next == u'/' && i + 2 < s.size() && isAsciiLetter(s.at(i + 2))) {
            qsizetype j = i + 2;
            while (j < s.size() && !isSpace(s.at(j)) && s.at(j) != u'/' && s.at(j) != u'>')
                ++j;
            piece(s.mid(i + 2, j - i - 2).toString(), u'e');
            i = j - 1;
        } else if (isAsciiLetter(next)) {
            const std::optional<Tag> tag = readStartTag(s, i);
            if (!tag)
                return;
            const QString lower = tag->name.toLower();
            piece(tag->name, tag->closed ? u'c' : u's');
            i = tag->end - 1;
            if (!tag->closed && (lower == u"script" || lower == u"style")) {
                const qsizetype close =
                    s.indexOf(QStringLiteral("</") + lower, tag->end, Qt::CaseInsensitive);
                if (close < 0)
                    return;
                i = close - 1;
            }
        }
    }
}

} // namespace

QString edited(const QString &before, const QString &after, qsizetype *caret)
{
    const qsizetype shorter = qMin(before.size(), after.size());
    qsizetype head = 0;
    while (head < shorter && before.at(head) == after.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head
           && before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
        ++tail;
    qsizetype start = head;
    qsizetype end = after.size() - tail;
    if (start == end)
        return after;  // only taken away
    // A stretch that begins or ends inside a tag takes the whole tag.
    if (start > 0) {
        const qsizetype open = after.lastIndexOf(u'<', start - 1);
        if (open > after.lastIndexOf(u'>', start - 1))
            start = open;
    }
    const qsizetype close = after.indexOf(u'>', end);
    const qsizetype next = after.indexOf(u'<', end);
    if (close >= 0 && (next < 0 || close < next))
        end = close + 1;
    const QString formed = fragment(after.mid(start, end - start));
    if (caret && *caret >= end)
        *caret += formed.size() - (end - start);
    else if (caret && *caret > start)
        *caret = start + fragment(after.mid(start, *caret - start)).size();
    return after.left(start) + formed + after.mid(end);
}

bool inForeignContent(const QString &page, qsizetype at)
{
    // The elements that open and close such content, in the order they are open.
    QStringList open;
    eachTag(page, at, [&open](const QString &name, QChar kind) {
        const QString lower = name.toLower();
        if (lower != u"svg" && lower != u"math" && lower != u"foreignobject"
            && lower != u"annotation-xml")
            return;
        if (kind == u's') {
            open << lower;
        } else if (kind == u'e') {
            const qsizetype last = open.lastIndexOf(lower);
            if (last >= 0)
                open.resize(last);
        }
    });
    return !open.isEmpty() && (open.last() == u"svg" || open.last() == u"math");
}

bool holdsElement(const QString &markup)
{
    bool holds = false;
    eachTag(markup, markup.size(), [&holds](const QString &, QChar) { holds = true; });
    return holds;
}

QString fragment(const QString &markup)
{
    const QStringView s(markup);
    QString out;
    out.reserve(markup.size() + markup.size() / 8);
    qsizetype text = 0;  // where the text not yet written starts
    qsizetype i = s.indexOf(u'<');
    const auto writeText = [&](qsizetype end) { out += references(s.mid(text, end - text)); };
    while (i >= 0 && i + 1 < s.size()) {
        const QStringView rest = s.mid(i);
        const QChar next = s.at(i + 1);
        qsizetype end = -1;
        QString piece;
        if (rest.startsWith(u"<!--"))
            end = after(s, i + 4, u"-->");
        else if (rest.startsWith(u"<![CDATA["))
            end = after(s, i + 9, u"]]>");
        else if (next == u'!' || next == u'?')
            end = after(s, i + 2, u">");
        if (end >= 0) {
            piece = s.mid(i, end - i).toString();  // as it stands
        } else if (next == u'/' && i + 2 < s.size() && isAsciiLetter(s.at(i + 2))) {
            qsizetype j = i + 2;
            while (j < s.size() && !isSpace(s.at(j)) && s.at(j) != u'/' && s.at(j) != u'>')
                ++j;
            const QString name = s.mid(i + 2, j - i - 2).toString();
            end = after(s, j, u">");
            piece = isHtml(name) && end <= s.size() && s.at(end - 1) == u'>'
                        ? QStringLiteral("</") + name.toLower() + u'>'
                        : s.mid(i, end - i).toString();
        } else if (isAsciiLetter(next)) {
            const std::optional<Tag> tag = readStartTag(s, i);
            end = tag ? tag->end : s.size();
            piece = tag ? written(*tag) : s.mid(i).toString();
            // A script's or a style's text is no markup.
            const QString lower = tag ? tag->name.toLower() : QString();
            if (tag && !tag->closed && (lower == u"script" || lower == u"style")) {
                const qsizetype close =
                    s.indexOf(QStringLiteral("</") + lower, end, Qt::CaseInsensitive);
                const qsizetype until = close < 0 ? s.size() : close;
                piece += s.mid(end, until - end);
                end = until;
            }
        } else {
            i = s.indexOf(u'<', i + 1);  // a '<' of the text
            continue;
        }
        writeText(i);
        out += piece;
        text = end;
        i = s.indexOf(u'<', end);
    }
    writeText(s.size());
    return out;
}

} // namespace XmlForm
