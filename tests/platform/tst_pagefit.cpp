// What the engine is judged to take, from a page's text alone.

#include "platform/pagefit.h"

#include <QTest>

Q_DECLARE_METATYPE(PageFit::Measure)
Q_DECLARE_METATYPE(std::optional<PageFit::Measure>)

class TestPageFit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void measure_data();
    void measure();
    void judge_data();
    void judge();
};

void TestPageFit::measure_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<qsizetype>("bytes");
    QTest::addColumn<qsizetype>("elements");
    QTest::newRow("start tags, not end tags") << "<p>a<B>b</B></p>" << qsizetype(16)
                                              << qsizetype(2);
    QTest::newRow("no doctype, comment or lone <")
        << "<!DOCTYPE html><!-- x --> 1 < 2 <3 <" << qsizetype(36) << qsizetype(0);
    QTest::newRow("bytes as UTF-8") << QString::fromUtf8("<i>\u00e9\u20ac\U0001F600</i>")
                                    << qsizetype(16) << qsizetype(1);
}

void TestPageFit::measure()
{
    QFETCH(QString, html);
    QFETCH(qsizetype, bytes);
    QFETCH(qsizetype, elements);
    const PageFit::Measure m = PageFit::measure(html);
    QCOMPARE(m.bytes, bytes);
    QCOMPARE(m.elements, elements);
}

void TestPageFit::judge_data()
{
    using M = PageFit::Measure;
    QTest::addColumn<M>("page");
    QTest::addColumn<std::optional<M>>("refused");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<QString>("reason");
    const std::optional<M> none;
    const M before{500000, 100};
    // The limits: 1 MB, 200 elements.
    QTest::newRow("within both") << M{1 << 20, 200} << none << true << "";
    QTest::newRow("too many elements") << M{1000, 201} << none << false << "201 elements";
    QTest::newRow("too many bytes") << M{2 << 20, 10} << none << false << "2.0 MB";
    QTest::newRow("the page refused before") << before << std::optional(before) << false
                                             << "could not show";
    QTest::newRow("hardly smaller") << M{475000, 95} << std::optional(before) << false
                                    << "could not show";
    QTest::newRow("larger") << M{800000, 150} << std::optional(before) << false
                            << "could not show";
    QTest::newRow("a tenth fewer elements") << M{500000, 89} << std::optional(before) << true
                                            << "";
    QTest::newRow("a tenth fewer bytes") << M{449999, 100} << std::optional(before) << true
                                         << "";
}

void TestPageFit::judge()
{
    using M = PageFit::Measure;
    QFETCH(M, page);
    QFETCH(std::optional<M>, refused);
    QFETCH(bool, fits);
    QFETCH(QString, reason);
    const PageFit::Verdict v = PageFit::judge(page, {1 << 20, 200}, refused);
    QCOMPARE(v.fits, fits);
    QVERIFY2(v.fits ? v.reason.isEmpty() : v.reason.contains(reason), qPrintable(v.reason));
}

QTEST_GUILESS_MAIN(TestPageFit)
#include "tst_pagefit.moc"
