// The GENERATOR rewrites of the composer's whole-document copy.

#include "document/generatorrewrite.h"

#include <QTest>

using namespace GeneratorRewrite;

class TestGeneratorRewrite : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rewrites_data();
    void rewrites();
    void placesMoveWithTheirText_data();
    void placesMoveWithTheirText();
};

void TestGeneratorRewrite::rewrites_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("subset");
    QTest::addColumn<QString>("expected");
    const QString own = "<meta name=\"GENERATOR\" content=\"Microsoft DHTML Editing Control\">";
    const QString ours = "<META NAME=\"GENERATOR\" Content=\"Quorl Vevevodi\">";
    const QString e28 = "<meta content=\"MSHTML 6.00.2800.1106\" name=\"GENERATOR\">";
    const QString e26 = "<meta content=\"MSHTML 6.00.2600.0\" name=\"GENERATOR\">";
    // The int cast matches the column type; rewrites() turns it back with Rewrites(subset).
    const int all = int(GeneratorRewrite::all);
    // The own element is rewritten at each occurrence, so both copies around the CRLF become ours.
    QTest::newRow("own element, twice") << "<HEAD>" + own + "\r\n" + own + "</HEAD>"
                                        << all << "<HEAD>" + ours + "\r\n" + ours + "</HEAD>";
    // Only the name-first attribute order is rewritten; the content-first spelling of the same
    // element is left as it is.
    QTest::newRow("other attribute order stays")
        << "<meta content=\"Microsoft DHTML Editing Control\" name=\"GENERATOR\">" << all
        << "<meta content=\"Microsoft DHTML Editing Control\" name=\"GENERATOR\">";
    // With every rewrite asked, both engine elements are removed and the text on either side
    // joins: "a", "b" and "c" give "abc".
    QTest::newRow("engine elements removed") << "a" + e28 + "b" + e26 + "c" << all << "abc";
    QTest::newRow("save keeps the engine elements")
        << own + e28 + e26 << int(OwnGenerator) << ours + e28 + e26;
    // Engine2800 drops e28, but e26 stays because no flag for it is in the subset.
    QTest::newRow("whole-document commands keep 2600")
        << own + e28 + e26 << int(OwnGenerator | Engine2800) << ours + e26;
    // A zero subset asks for nothing, so the markup comes back unchanged.
    QTest::newRow("nothing asked") << own << 0 << own;
}

void TestGeneratorRewrite::rewrites()
{
    QFETCH(QString, html);
    QFETCH(int, subset);
    QFETCH(QString, expected);
    QCOMPARE(apply(html, Rewrites(subset)), expected);
}

void TestGeneratorRewrite::placesMoveWithTheirText_data()
{
    // "|" and "^" mark two places in the page; where they stand after.
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected");
    const QString own = "<meta name=\"GENERATOR\" content=\"Microsoft DHTML Editing Control\">";
    const QString ours = "<META NAME=\"GENERATOR\" Content=\"Quorl Vevevodi\">";
    const QString e28 = "<meta content=\"MSHTML 6.00.2800.1106\" name=\"GENERATOR\">";
    QTest::newRow("behind longer and removed elements")
        << "<head>" + own + e28 + "</head><p>a|b^c</p>" << "<head>" + ours + "</head><p>a|b^c</p>";
    QTest::newRow("before them") << "<p>|a^</p>" + own << "<p>|a^</p>" + ours;
    // The caret sits 9 characters into the removed e28, so it lands where that element began, just
    // after "<head>".
    QTest::newRow("inside them") << "<head>" + e28.left(9) + "|" + e28.mid(9) + own + "^</head>"
                                 << "<head>|" + ours + "^</head>";
}

void TestGeneratorRewrite::placesMoveWithTheirText()
{
    QFETCH(QString, html);
    QFETCH(QString, expected);
    // Every row has "|" before "^", so the caret's index in the full markup also holds once "^" is
    // gone.
    qsizetype caret = html.indexOf(u'|');
    // The other place is found after "|" is removed, so both indexes refer to the unmarked text.
    qsizetype other = QString(html).remove(u'|').indexOf(u'^');
    // apply updates the two positions in place to follow the characters they stood at.
    const QString text = apply(QString(html).remove(u'|').remove(u'^'), GeneratorRewrite::all,
                               {&caret, &other});
    QString marked = text;
    // "^" is put back first: it is never before the caret, so inserting it leaves the caret's
    // index valid. For "<p>|a^</p>", caret 3 and other 4 rebuild the same marks.
    marked.insert(other, u'^');
    marked.insert(caret, u'|');
    QCOMPARE(marked, expected);
}

QTEST_APPLESS_MAIN(TestGeneratorRewrite)
#include "tst_generatorrewrite.moc"
