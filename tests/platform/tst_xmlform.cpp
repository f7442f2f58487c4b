// Markup made for HTML pages, put into a page read as XML.

#include "platform/xmlform.h"

#include <QTest>

// Tests the three static calls of XmlForm: fragment rewrites markup, edited rewrites only what an
// edit changed and moves the caret with it, and inForeignContent tells whether a place lies in SVG
// or MathML.
class TestXmlForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fragment_data();
    void fragment();
    void edited_data();
    void edited();
    void inForeignContent_data();
    void inForeignContent();
};

// HTML names are lowercased, empty elements closed with " />", bare values quoted and bare names
// given their own name as value; comments, scripts, processing instructions, CDATA, unended tags
// and other vocabularies stay as they are.
void TestXmlForm::fragment_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("xml");
    QTest::newRow("bold") << "<B>word</B>" << "<b>word</b>";
    QTest::newRow("rule") << "<HR>" << "<hr />";
    QTest::newRow("rule with attributes")
        << "<HR align=center size=\"2\" NOSHADE>"
        << "<hr align=\"center\" size=\"2\" noshade=\"noshade\" />";
    QTest::newRow("table")
        << "<TABLE border=\"1\" width=\"100%\">\r\n<tr>\r\n   <td> </td>\r\n</tr>\r\n</TABLE>"
        << "<table border=\"1\" width=\"100%\">\r\n<tr>\r\n   <td> </td>\r\n</tr>\r\n</table>";
    QTest::newRow("image, handler names, single quotes")
        << "<IMG SRC='a.png' onMouseOver=\"go('x')\" ALT=a>"
        << "<img src='a.png' onmouseover=\"go('x')\" alt=\"a\" />";
    QTest::newRow("line and word breaks") << "a<BR>b<WBR>c" << "a<br />b<wbr />c";
    QTest::newRow("XML form already") << "<p class=\"x\">a<br/>b<br />c</p><img src='i'/>"
                                      << "<p class=\"x\">a<br/>b<br />c</p><img src='i'/>";
    QTest::newRow("other vocabularies keep their case")
        << "<svg viewBox=\"0 0 1 1\"><linearGradient gradientUnits=\"x\"/></svg>"
        << "<svg viewBox=\"0 0 1 1\"><linearGradient gradientUnits=\"x\"/></svg>";
    QTest::newRow("an unknown name in capitals") << "<QUOTE>q</QUOTE>" << "<quote>q</quote>";
    QTest::newRow("text and comments stay")
        << "<!-- <B> stays --><P>1 < 2 > 0 & more</P><!DOCTYPE x>"
        << "<!-- <B> stays --><p>1 &lt; 2 > 0 &amp; more</p><!DOCTYPE x>";
    // Named references XML lacks become numeric, as &nbsp; to &#160; and &copy; to &#169;, while a
    // name with no known number stays.
    QTest::newRow("references XML does not know")
        << "<P>&nbsp;&copy;&amp;&#160;&#xA0;&lt;&unknown;</P>"
        << "<p>&#160;&#169;&amp;&#160;&#xA0;&lt;&unknown;</p>";
    // The unquoted value gets double quotes and its & escaped; a single-quoted value holding
    // double quotes keeps its single quotes.
    QTest::newRow("ampersand and quote in values")
        << "<A HREF=page.php?a=1&b=2 TITLE='say \"hi\"' data-x=\"a<b\">"
        << "<a href=\"page.php?a=1&amp;b=2\" title='say \"hi\"' data-x=\"a&lt;b\">";
    QTest::newRow("a repeated attribute keeps the first")
        << "<A href=\"1\" HREF=\"2\">x</A>" << "<a href=\"1\">x</a>";
    QTest::newRow("attributes without blanks between") << "<A href=\"1\"title=\"t\">"
                                                       << "<a href=\"1\" title=\"t\">";
    QTest::newRow("script text stays")
        << "<SCRIPT language=\"JavaScript\">if (a<b) document.write('<BR>');</SCRIPT>"
        << "<script language=\"JavaScript\">if (a<b) document.write('<BR>');</script>";
    QTest::newRow("an unended tag stays") << "text <A href=\"x" << "text <A href=\"x";
    QTest::newRow("processing instruction and CDATA")
        << "<?php echo '<B>'; ?><![CDATA[<HR>]]>" << "<?php echo '<B>'; ?><![CDATA[<HR>]]>";
    QTest::newRow("no markup") << "plain" << "plain";
}

void TestXmlForm::fragment()
{
    QFETCH(QString, markup);
    QFETCH(QString, xml);
    const QString written = XmlForm::fragment(markup);
    QCOMPARE(written, xml);
    // Passing it again changes nothing.
    QCOMPARE(XmlForm::fragment(written), written);
}

void TestXmlForm::edited_data()
{
    // The caret is the '|' of before and after.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("xml");
    // The TITLE tag was there before, so it keeps its capitals; only the new META tag is
    // rewritten.
    QTest::newRow("a tag before the head's end")
        << "<head><TITLE>T</TITLE>\r\n</head><p>|</p>"
        << "<head><TITLE>T</TITLE>\r\n<META HTTP-EQUIV=\"a\" CONTENT=\"no\">\r\n</head><p>|</p>"
        << "<head><TITLE>T</TITLE>\r\n<meta http-equiv=\"a\" content=\"no\" />\r\n</head><p>|</p>";
    QTest::newRow("an attribute's value in a tag of the page")
        << "<body BGCOLOR=\"red\">|" << "<body BGCOLOR=\"blue\">|"
        << "<body bgcolor=\"blue\">|";
    QTest::newRow("text only") << "<title>Old</title>|" << "<title>New &amp; more</title>|"
                               << "<title>New &amp; more</title>|";
    // The caret moves from 8, after "<p>a<BR>", to 10, after "<p>a<br />", as the tag grows.
    QTest::newRow("markup at the caret") << "<p>a|</p>" << "<p>a<BR>|</p>"
                                         << "<p>a<br />|</p>";
    QTest::newRow("taken away only") << "<p>a<b>b</b>|</p>" << "<p>a|</p>" << "<p>a|</p>";
}

void TestXmlForm::edited()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, xml);
    qsizetype caret = after.indexOf(u'|');
    // Both marks are removed first; caret goes in as an index into the edited text and must come
    // out as an index into the written one.
    const QString written = XmlForm::edited(before.remove(u'|'), after.remove(u'|'), &caret);
    QCOMPARE(written, QString(xml).remove(u'|'));
    QCOMPARE(caret, xml.indexOf(u'|'));
}

// True inside svg or math and false in HTML, inside a foreignObject, after a drawing ends or
// closes itself, and where the svg tag is only inside a comment or script text.
void TestXmlForm::inForeignContent_data()
{
    // The place asked about is the '|'.
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("foreign");
    QTest::newRow("HTML") << "<body><p>a|b</p></body>" << false;
    QTest::newRow("SVG text") << "<div><svg><text><tspan>a|b</tspan></text></svg></div>" << true;
    QTest::newRow("after the drawing") << "<svg><text>a</text></svg><p>|</p>" << false;
    QTest::newRow("a drawing that closes itself") << "<SVG/><p>|</p>" << false;
    QTest::newRow("MathML") << "<p><math><mi>x|</mi></math></p>" << true;
    QTest::newRow("HTML in a foreignObject")
        << "<svg><foreignObject><p>a|</p></foreignObject></svg>" << false;
    QTest::newRow("after a foreignObject")
        << "<svg><foreignObject><p>a</p></foreignObject><text>|</text></svg>" << true;
    QTest::newRow("in comments and scripts, no tag counts")
        << "<!-- <svg> --><script>'<svg>'</script><p>|</p>" << false;
}

void TestXmlForm::inForeignContent()
{
    QFETCH(QString, page);
    QFETCH(bool, foreign);
    const qsizetype at = page.indexOf(u'|');
    // Once the mark is removed, at is the index of the place in the page without it.
    QCOMPARE(XmlForm::inForeignContent(page.remove(at, 1), at), foreign);
}

// Builds a main that creates the application and runs every test slot of the class.
QTEST_MAIN(TestXmlForm)
#include "tst_xmlform.moc"
