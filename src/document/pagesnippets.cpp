/*
 * Builds fixed HTML and script snippets, and computes splices that place them into a page without
 * changing the page text itself. pageTitle and beforeHeadEnd locate tags in any letter case and
 * return an Edit holding a Splice, or a refusal with or without a message. The caller applies the
 * splice with appliedTo. Multi-line snippets are joined with CR LF and framed by line breaks so
 * each stands on lines of its own.
 */
#include "document/pagesnippets.h"

#include "platform/htmlmarkup.h"

#include <QStringList>

namespace PageSnippets {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A block that begins and ends with an empty line.
QString block(const QStringList &lines)
{
    // Example: lines "a" and "b" give "\r\na\r\nb\r\n\r\n", one break before the block and two
    // after it.
    return kCrLf + lines.join(kCrLf) + kCrLf + kCrLf;
}

// Tags are found without regard to case; the positions are those of page.
qsizetype find(const QString &page, const QString &tag, qsizetype from = 0)
{
    // A case-insensitive search returns indices into page itself, so a Splice built from them
    // applies to that same text.
    return page.indexOf(tag, from, Qt::CaseInsensitive);
}

Edit spliced(qsizetype start, qsizetype length, const QString &text)
{
    // An empty refusal, since the edit succeeded.
    return Edit{Splice{start, length, text}, QString()};
}

} // namespace

// A copy is changed, so page stays as given. start and length must come from an Edit computed on
// this same text.
QString Splice::appliedTo(const QString &page) const
{
    QString result = page;
    return result.replace(start, length, text);
}

Edit pageTitle(const QString &page, const QString &title)
{
    const QString open = QStringLiteral("<title>");
    // Example: in "<head><title>Old</title></head>", a is 6, from is 13 and b is 16, so the splice
    // replaces the 3 characters "Old" at 13.
    const qsizetype a = find(page, open);
    if (a < 0) {
        // With no title element, a whole new one goes in before the head end tag with length 0, so
        // nothing is removed. With no head end tag either, the edit is refused silently.
        const qsizetype head = find(page, QStringLiteral("</head>"));
        if (head < 0)
            return {};
        return spliced(head, 0, open + title + QStringLiteral("</title>"));
    }
    // The end tag is looked for after the start tag, never before it.
    const qsizetype from = a + open.size();
    const qsizetype b = find(page, QStringLiteral("</title>"), from);
    // A start tag with no end tag after it is refused silently.
    if (b < 0)
        return {};
    return spliced(from, b - from, title);
}

Edit beforeHeadEnd(const QString &page, const QString &snippet)
{
    const qsizetype head = find(page, QStringLiteral("</head>"));
    // Unlike pageTitle, this refusal carries a message for the user.
    if (head < 0)
        return Edit{std::nullopt, noHeadMessage};
    return spliced(head, 0, snippet);
}

QString rightClickBlock()
{
    // The script lines go in verbatim as one block, and the comment lines at both ends mark where
    // it begins and ends in the page.
    return block({
        QStringLiteral("<!--  Script to prevent right click -->"),
        QStringLiteral("<SCRIPT TYPE=\"text/javascript\">"),
        QStringLiteral("<!--"),
        QStringLiteral("//Disable right click script"),
        QStringLiteral("var message=\"Sorry, right-click has been disabled\";"),
        QStringLiteral("function clickIE() {if (document.all) {(message);return false;}}"),
        QStringLiteral("function clickNS(e) {if"),
        QStringLiteral("(document.layers||(document.getElementById&&!document.all)) {"),
        QStringLiteral("if (e.which==2||e.which==3) {(message);return false;}}}"),
        QStringLiteral("if (document.layers)"),
        QStringLiteral("{document.captureEvents(Event.MOUSEDOWN);document.onmousedown=clickNS;}"),
        QStringLiteral("else{document.onmouseup=clickNS;document.oncontextmenu=clickIE;}"),
        QStringLiteral("document.oncontextmenu=new Function(\"return false\")"),
        QStringLiteral("// -->"),
        QStringLiteral("</SCRIPT>"),
        QStringLiteral("<!--  End Script to prevent right click -->"),
    });
}

QString protectTextBlock()
{
    return block({
        QStringLiteral("<!-- Script to prevent text copy and selection -->"),
        QStringLiteral("<SCRIPT TYPE=\"text/javascript\">"),
        QStringLiteral("<!--"),
        QStringLiteral("//Disable select-text script (IE4+, NS6+)"),
        QStringLiteral("function disableselect(e){"),
        QStringLiteral("return false"),
        QStringLiteral("}"),
        QStringLiteral("function reEnable(){"),
        QStringLiteral("return true"),
        QStringLiteral("}"),
        QStringLiteral("//if IE4+"),
        QStringLiteral("document.onselectstart=new Function (\"return false\")"),
        QStringLiteral("//if NS6"),
        QStringLiteral("if (window.sidebar){"),
        QStringLiteral("document.onmousedown = disableselect"),
        QStringLiteral("document.onclick = reEnable"),
        QStringLiteral("}"),
        QStringLiteral("// -->"),
        QStringLiteral("</SCRIPT>"),
        QStringLiteral("<!-- End Script to prevent text copy and selection -->"),
    });
}

QString imageToolbarTag()
{
    // A single tag, without the line breaks that block adds.
    return QStringLiteral("<META HTTP-EQUIV=\"imagetoolbar\" CONTENT=\"no\">");
}

QString bookmarkBlock()
{
    // Offers the page's own bookmark link where the page can add one, and
    // the keyboard hint everywhere else.
    return block({
        QStringLiteral("<!-- Begin Bookmark Script -->"),
        QStringLiteral("<SCRIPT LANGUAGE=\"JavaScript\">"),
        QStringLiteral("<!-- ;"),
        QStringLiteral("//This code is for IE v4 or better"),
        QStringLiteral("if (window.external && (\"AddFavorite\" in window.external)) "
                       "{document.write('<span style=\"color:#000FFF;cursor:pointer;"
                       "text-decoration:underline\" onclick=\"window.external.AddFavorite("
                       "location.href, document.title)\">Add this page to your favorites"
                       "</span>')}"),
        QStringLiteral("//This code posts text if not"),
        QStringLiteral("else"),
        QStringLiteral("{document.write(\"Hit CTRL-D to bookmark this page\")}"),
        QStringLiteral("// end hide -->"),
        QStringLiteral("</SCRIPT>"),
        QStringLiteral("<!-- End Bookmark Script -->"),
    });
}

QString layerElement()
{
    // A fixed absolute position and size, with placeholder text.
    return QStringLiteral("<div style=\"height: 100px; left: 10px; position: absolute; "
                          "top: 10px; width: 200px\">New Layer</div>");
}

QString flashObject(const QString &path)
{
    // The path is escaped once and used both as the param value and as the embed src, so both
    // always name the same file.
    const QString f = HtmlMarkup::attribute(path);
    return QStringLiteral("<object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\""
                          " codebase=\"http://download.macromedia.com/pub/shockwave/cabs/"
                          "flash/swflash.cab#version=6,0,29,0\" width=\"80\" height=\"120\">")
           + QStringLiteral("<param name=\"movie\" value=\"") + f + QStringLiteral("\">")
           + QStringLiteral("<param name=\"quality\" value=\"high\">")
           + QStringLiteral("<embed src=\"") + f
           + QStringLiteral("\" quality=\"high\" pluginspage=\"http://www.macromedia.com/go/"
                            "getflashplayer\" type=\"application/x-shockwave-flash\" "
                            "width=\"80\" height=\"120\"></embed>")
           + QStringLiteral("</object>");
}

QString homePageLink(const QString &address)
{
    // The address stands in a single-quoted script string inside an attribute.
    QString js = address;
    // Backslashes are doubled before quotes are escaped, because the other order would double the
    // backslash each escaped quote just gained. Example: a\b'c becomes a\\b\'c, and attribute
    // escaping then fits it into the double-quoted onclick.
    js.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return QStringLiteral("<a style=\"cursor:hand;font-family:comic sans ms\" "
                          "onclick=\"this.style.behavior='url(#default#homepage)';"
                          "this.setHomePage('")
           + HtmlMarkup::attribute(js)
           + QStringLiteral("');\"><b>Make us your Homepage</b></a>");
}

} // namespace PageSnippets
