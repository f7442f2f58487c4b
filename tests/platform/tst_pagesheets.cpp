// A page's style sheet reads as browsers read it: its @charset names an
// encoding by the same labels and tables as a page's charset.

#include "platform/pagesheets.h"

#include <QTest>

class TestPageSheets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sheetReadsAsBrowsersReadIt_data();
    void sheetReadsAsBrowsersReadIt();
};

void TestPageSheets::sheetReadsAsBrowsersReadIt_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    const auto rule = [](const char *label, const QByteArray &content) {
        return "@charset \"" + QByteArray(label) + "\";" + content;
    };
    const auto read = [](const char *label, const char *content) {
        return "@charset \"" + QString::fromLatin1(label) + "\";" + QString::fromUtf8(content);
    };
    QTest::newRow("latin1 is windows-1252") << rule("latin1", "\x80") << read("latin1", "\u20ac");
    QTest::newRow("ascii is windows-1252")
        << rule("us-ascii", "\x80") << read("us-ascii", "\u20ac");
    QTest::newRow("gb2312 is GBK") << rule("GB2312", "\x80") << read("GB2312", "\u20ac");
    QTest::newRow("x-sjis, NEC row 13")
        << rule("x-sjis", "\x87\x90") << read("x-sjis", "\u2252");
    QTest::newRow("koi8-u by the Standard's index")
        << rule("koi8-u", "\xae") << read("koi8-u", "\u045e");
    QTest::newRow("white space around the label")
        << rule(" big5\t", "\xc8\x79") << read(" big5\t", "\u31cf");
    QTest::newRow("utf-16le names UTF-8")
        << rule("utf-16le", "\xc3\xa9") << read("utf-16le", "\u00e9");
    QTest::newRow("an unknown label leaves UTF-8")
        << rule("no-such", "\xc3\xa9\xff") << read("no-such", "\u00e9\ufffd");
    QTest::newRow("a byte not in the encoding shows as U+FFFD")
        << rule("windows-1253", "\xaa") << read("windows-1253", "\ufffd");
    QTest::newRow("the byte order mark outranks the rule")
        << QByteArray("\xef\xbb\xbf") + rule("latin1", "\xc3\xa9")
        << read("latin1", "\u00e9");
    QTest::newRow("a UTF-16LE mark")
        << QByteArray("\xff\xfe" "a\0\xe9\0", 6) << QString::fromUtf8("a\u00e9");
    QTest::newRow("no rule, no mark: UTF-8")
        << QByteArray("p{content:\"\xc3\xa9\"}") << QString::fromUtf8("p{content:\"\u00e9\"}");
}

void TestPageSheets::sheetReadsAsBrowsersReadIt()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(PageSheets::decode(bytes), text);
}

QTEST_GUILESS_MAIN(TestPageSheets)
#include "tst_pagesheets.moc"
