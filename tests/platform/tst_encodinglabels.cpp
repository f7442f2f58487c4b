// Every charset label of the Encoding Standard and every name the detector
// gives reads a page as the engine reads the same bytes, and as the
// standard says where this build of the engine reads otherwise.

#include "platform/textencodings.h"
#include "platform/textfiles.h"
#include "support/files.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringEncoder>
#include <QTest>
#include <QWebEnginePage>

namespace {

// The standard's encodings with their labels.
const std::pair<const char *, const char *> kStandard[] = {
    {"UTF-8", "unicode-1-1-utf-8 unicode11utf8 unicode20utf8 utf-8 utf8 x-unicode20utf8"},
    {"IBM866", "866 cp866 csibm866 ibm866"},
    {"ISO-8859-2", "csisolatin2 iso-8859-2 iso-ir-101 iso8859-2 iso88592 iso_8859-2 "
                   "iso_8859-2:1987 l2 latin2"},
    {"ISO-8859-3", "csisolatin3 iso-8859-3 iso-ir-109 iso8859-3 iso88593 iso_8859-3 "
                   "iso_8859-3:1988 l3 latin3"},
    {"ISO-8859-4", "csisolatin4 iso-8859-4 iso-ir-110 iso8859-4 iso88594 iso_8859-4 "
                   "iso_8859-4:1988 l4 latin4"},
    {"ISO-8859-5", "csisolatincyrillic cyrillic iso-8859-5 iso-ir-144 iso8859-5 iso88595 "
                   "iso_8859-5 iso_8859-5:1988"},
    {"ISO-8859-6", "arabic asmo-708 csiso88596e csiso88596i csisolatinarabic ecma-114 "
                   "iso-8859-6 iso-8859-6-e iso-8859-6-i iso-ir-127 iso8859-6 iso88596 "
                   "iso_8859-6 iso_8859-6:1987"},
    {"ISO-8859-7", "csisolatingreek ecma-118 elot_928 greek greek8 iso-8859-7 iso-ir-126 "
                   "iso8859-7 iso88597 iso_8859-7 iso_8859-7:1987 sun_eu_greek"},
    {"ISO-8859-8", "csiso88598e csisolatinhebrew hebrew iso-8859-8 iso-8859-8-e iso-ir-138 "
                   "iso8859-8 iso88598 iso_8859-8 iso_8859-8:1988 visual"},
    {"ISO-8859-8-I", "csiso88598i iso-8859-8-i logical"},
    {"ISO-8859-10", "csisolatin6 iso-8859-10 iso-ir-157 iso8859-10 iso885910 l6 latin6"},
    {"ISO-8859-13", "iso-8859-13 iso8859-13 iso885913"},
    {"ISO-8859-14", "iso-8859-14 iso8859-14 iso885914"},
    {"ISO-8859-15", "csisolatin9 iso-8859-15 iso8859-15 iso885915 iso_8859-15 l9"},
    {"ISO-8859-16", "iso-8859-16"},
    {"KOI8-R", "cskoi8r koi koi8 koi8-r koi8_r"},
    {"KOI8-U", "koi8-ru koi8-u"},
    {"macintosh", "csmacintosh mac macintosh x-mac-roman"},
    {"windows-874", "dos-874 iso-8859-11 iso8859-11 iso885911 tis-620 windows-874"},
    {"windows-1250", "cp1250 windows-1250 x-cp1250"},
    {"windows-1251", "cp1251 windows-1251 x-cp1251"},
    {"windows-1252", "ansi_x3.4-1968 ascii cp1252 cp819 csisolatin1 ibm819 iso-8859-1 "
                     "iso-ir-100 iso8859-1 iso88591 iso_8859-1 iso_8859-1:1987 l1 latin1 "
                     "us-ascii windows-1252 x-cp1252"},
    {"windows-1253", "cp1253 windows-1253 x-cp1253"},
    {"windows-1254", "cp1254 csisolatin5 iso-8859-9 iso-ir-148 iso8859-9 iso88599 iso_8859-9 "
                     "iso_8859-9:1989 l5 latin5 windows-1254 x-cp1254"},
    {"windows-1255", "cp1255 windows-1255 x-cp1255"},
    {"windows-1256", "cp1256 windows-1256 x-cp1256"},
    {"windows-1257", "cp1257 windows-1257 x-cp1257"},
    {"windows-1258", "cp1258 windows-1258 x-cp1258"},
    {"x-mac-cyrillic", "x-mac-cyrillic x-mac-ukrainian"},
    {"GBK", "chinese csgb2312 csiso58gb231280 gb2312 gb_2312 gb_2312-80 gbk iso-ir-58 x-gbk"},
    {"gb18030", "gb18030"},
    {"Big5", "big5 big5-hkscs cn-big5 csbig5 x-x-big5"},
    {"EUC-JP", "cseucpkdfmtjapanese euc-jp x-euc-jp"},
    {"ISO-2022-JP", "csiso2022jp iso-2022-jp"},
    {"Shift_JIS", "csshiftjis ms932 ms_kanji shift-jis shift_jis sjis windows-31j x-sjis"},
    {"EUC-KR", "cseuckr csksc56011987 euc-kr iso-ir-149 korean ks_c_5601-1987 ks_c_5601-1989 "
               "ksc5601 ksc_5601 windows-949"},
    {"replacement", "csiso2022kr hz-gb-2312 iso-2022-cn iso-2022-cn-ext iso-2022-kr replacement"},
    {"UTF-16BE", "unicodefffe utf-16be"},
    {"UTF-16LE", "csunicode iso-10646-ucs-2 ucs-2 unicode unicodefeff utf-16 utf-16le"},
    {"x-user-defined", "x-user-defined"}};

// What uchardet 0.0.7 (Debian 12) names, and the encoding browsers read for
// it; empty where they read none.
const std::pair<const char *, const char *> kDetected[] = {
    {"ASCII", "windows-1252"}, {"UTF-8", "UTF-8"}, {"UTF-16", "UTF-16LE"},
    {"UTF-32", ""}, {"BIG5", "Big5"}, {"EUC-JP", "EUC-JP"}, {"EUC-KR", "EUC-KR"},
    {"UHC", "EUC-KR"}, {"EUC-TW", ""}, {"GB18030", "gb18030"}, {"HZ-GB-2312", ""},
    {"ISO-2022-CN", ""}, {"ISO-2022-JP", "ISO-2022-JP"}, {"ISO-2022-KR", ""},
    {"SHIFT_JIS", "Shift_JIS"}, {"KOI8-R", "KOI8-R"}, {"IBM852", ""}, {"IBM855", ""},
    {"IBM866", "IBM866"}, {"MAC-CENTRALEUROPE", ""}, {"MAC-CYRILLIC", "x-mac-cyrillic"},
    {"VISCII", ""}, {"TIS-620", "windows-874"}, {"ISO-8859-1", "windows-1252"},
    {"ISO-8859-2", "ISO-8859-2"}, {"ISO-8859-3", "ISO-8859-3"}, {"ISO-8859-4", "ISO-8859-4"},
    {"ISO-8859-5", "ISO-8859-5"}, {"ISO-8859-6", "ISO-8859-6"}, {"ISO-8859-7", "ISO-8859-7"},
    {"ISO-8859-8", "ISO-8859-8"}, {"ISO-8859-9", "windows-1254"},
    {"ISO-8859-10", "ISO-8859-10"}, {"ISO-8859-11", "windows-874"},
    {"ISO-8859-13", "ISO-8859-13"}, {"ISO-8859-15", "ISO-8859-15"},
    {"ISO-8859-16", "ISO-8859-16"}, {"WINDOWS-1250", "windows-1250"},
    {"WINDOWS-1251", "windows-1251"}, {"WINDOWS-1252", "windows-1252"},
    {"WINDOWS-1253", "windows-1253"}, {"WINDOWS-1255", "windows-1255"},
    {"WINDOWS-1256", "windows-1256"}, {"WINDOWS-1257", "windows-1257"},
    {"WINDOWS-1258", "windows-1258"}};

struct Sample {
    QByteArray bytes;
    // What the standard reads, where this build of the engine reads otherwise
    // (null: as the engine reads it).
    QString standard;
    // Why the engine reads otherwise.
    const char *engineDiffers = nullptr;
};

QByteArray highHalf()
{
    QByteArray bytes;
    for (int b = 0x80; b <= 0xFF; ++b)
        bytes += char(b);
    return bytes;
}

// The body of a page in name: every byte beyond ASCII of a single-byte
// encoding; characters of each kind of the others.
Sample sample(const QString &name)
{
    const char *systemIcu = "the engine here reads it with the system's ICU table";
    if (name == u"UTF-8")
        return {"caf\xc3\xa9 \xed\x95\x9c \xff", QString::fromUtf8("caf\u00e9 \ud55c \ufffd")};
    if (name == u"GBK")
        return {"\xd6\xd0\xce\xc4\x80\x81\x30\x81\x30\xa2\xe3\xa6\xd9",
                QString::fromUtf8("\u4e2d\u6587\u20ac\u0080\u20ac\ufe10"), systemIcu};
    if (name == u"gb18030")
        return {"\xd6\xd0\xce\xc4\x81\x30\x81\x30\x95\x32\x82\x36",
                QString::fromUtf8("\u4e2d\u6587\u0080\U00020000")};
    if (name == u"Big5")
        return {"\xa4\xa4\xa4\xe5\x87\x40\x88\x62\xc8\x79\x88\x40",
                QString::fromUtf8("\u4e2d\u6587\u43f0\u00ca\u0304\u31cf\u31c0"), systemIcu};
    if (name == u"EUC-JP")
        return {"\xa4\xa2\xb4\xc1\x8e\xb1\x8f\xb0\xa1",
                QString::fromUtf8("\u3042\u6f22\uff71\u4e02")};
    if (name == u"ISO-2022-JP")
        return {"\x1b$B$\"4A\x1b(B", QString::fromUtf8("\u3042\u6f22")};
    if (name == u"Shift_JIS")
        return {"\x82\xa0\x8a\xbf\xb1\x87\x40\xfa\x40\xf0\x40",
                QString::fromUtf8("\u3042\u6f22\uff71\u2460\u2170\ue000")};
    if (name == u"EUC-KR")
        return {"\xb0\xa1\x81\x41\x8c\xe1\xb7\xaf\xc8\xfe",
                QString::fromUtf8("\uac00\uac02\ub6a1\ub7ec\ud79d"), systemIcu};
    if (name == u"ISO-8859-16")
        return {"\xa4\xaa\xba\xde\xfe", QString::fromUtf8("\u20ac\u0218\u0219\u021a\u021b"),
                "the engine knows no ISO-8859-16"};
    // Where the system's single-byte tables are not the Standard's indexes.
    if (name == u"KOI8-U")
        return {"\xae\xbe\xa4", QString::fromUtf8("\u045e\u040e\u0454"), systemIcu};
    if (name == u"windows-874")
        return {"\xa1\xdb\xfc", QString::fromUtf8("\u0e01\ufffd\ufffd"), systemIcu};
    if (name == u"windows-1253")
        return {"\xa2\xaa", QString::fromUtf8("\u0386\ufffd"), systemIcu};
    if (name == u"windows-1255")
        return {"\xe0\xca", QString::fromUtf8("\u05d0\u05ba"), systemIcu};
    return {highHalf(), {}, nullptr};
}

// Why the engine does not know label, which the standard has.
const char *engineMisses(const QString &label)
{
    if (label == u"iso-8859-16")
        return "the engine knows no ISO-8859-16";
    if (label == u"koi8-ru")
        return "the engine knows no label koi8-ru";
    if (label == u"big5-hkscs")
        return "the engine reads big5-hkscs as an encoding of its own";
    return nullptr;
}

// The encoding a page that declares name is read in: browsers read a
// declared UTF-16 without a byte order mark as UTF-8, and x-user-defined as
// Windows-1252.
QString asDeclared(const QString &name)
{
    if (name.startsWith(u"UTF-16"))
        return QStringLiteral("UTF-8");
    if (name == u"x-user-defined")
        return QStringLiteral("windows-1252");
    return name;
}

QByteArray declaring(const QString &label, const QByteArray &body)
{
    return "<meta charset=\"" + label.toLatin1() + "\"><body>" + body;
}

} // namespace

class TestEncodingLabels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void labelNamesTheStandardsEncoding_data();
    void labelNamesTheStandardsEncoding();
    void pageReadsAsTheEngineReadsIt_data();
    void pageReadsAsTheEngineReadsIt();
    void detectorNameReadsAsTheEngineReadsIt_data();
    void detectorNameReadsAsTheEngineReadsIt();
    void pageRoundTrip_data();
    void pageRoundTrip();
    void typedTextIsWrittenAsBrowsersWriteIt_data();
    void typedTextIsWrittenAsBrowsersWriteIt();
    void undeclaredPageInAnEncodingBrowsersDoNotRead();

private:
    struct Reading {
        QString characterSet;
        QString body;
    };
    // What the engine reads of each page, all in one batch of frames.
    QList<Reading> engineReads(const QList<QByteArray> &pages);
    // The engine's reading of every page the data tables name, by page.
    QHash<QByteArray, Reading> m_engine;
    QWebEnginePage *m_page = nullptr;
};

QList<TestEncodingLabels::Reading> TestEncodingLabels::engineReads(const QList<QByteArray> &pages)
{
    QJsonArray all;
    for (const QByteArray &page : pages) {
        QJsonArray bytes;
        for (const char c : page)
            bytes.append(int(uchar(c)));
        all.append(bytes);
    }
    // Each page is a frame of its own, read from a blob with no charset,
    // so the engine finds the declaration as it finds it in a file.
    const QString script =
        "(function (pages) { window.readings = null; const out = []; let left = pages.length;"
        " pages.forEach((bytes, i) => { const f = document.createElement('iframe');"
        "  f.onload = () => { const d = f.contentDocument;"
        "   out[i] = [d.characterSet, d.body ? d.body.textContent : ''];"
        "   if (--left === 0) window.readings = out; };"
        "  f.src = URL.createObjectURL(new Blob([new Uint8Array(bytes)], {type: 'text/html'}));"
        "  document.body.appendChild(f); }); return true; })("
        + QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact)) + ")";
    m_page->runJavaScript(script);
    QVariantList readings;
    TestEngine::waitUntil(
        [&] {
            QEventLoop loop;
            m_page->runJavaScript("window.readings", [&](const QVariant &v) {
                readings = v.toList();
                loop.quit();
            });
            loop.exec();
            return !readings.isEmpty();
        },
        60000);
    QList<Reading> out;
    for (const QVariant &r : readings)
        out.append({r.toList().value(0).toString(), r.toList().value(1).toString()});
    return out;
}

void TestEncodingLabels::initTestCase()
{
    m_page = new QWebEnginePage(this);
    QEventLoop loop;
    connect(m_page, &QWebEnginePage::loadFinished, &loop, &QEventLoop::quit);
    m_page->setHtml("<body></body>");
    loop.exec();
    QList<QByteArray> pages;
    for (const auto &[name, labels] : kStandard) {
        for (const QString &label : QString::fromLatin1(labels).split(u' '))
            pages.append(declaring(label, sample(QString::fromLatin1(name)).bytes));
    }
    for (const auto &[name, encoding] : kDetected) {
        if (*encoding)
            pages.append(declaring(encoding, sample(QString::fromLatin1(encoding)).bytes));
    }
    const QList<Reading> read = engineReads(pages);
    QCOMPARE(read.size(), pages.size());
    for (qsizetype i = 0; i < pages.size(); ++i)
        m_engine.insert(pages.at(i), read.at(i));
}

void TestEncodingLabels::labelNamesTheStandardsEncoding_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("name");
    for (const auto &[name, labels] : kStandard) {
        for (const QString &label : QString::fromLatin1(labels).split(u' '))
            QTest::newRow(qPrintable(label)) << label << QString::fromLatin1(name);
    }
}

void TestEncodingLabels::labelNamesTheStandardsEncoding()
{
    QFETCH(QString, label);
    QFETCH(QString, name);
    QString read = TextEncodings::canonicalName(QString("  " + label.toUpper() + "\t"));
    // The program's own names: ASCII pages stay ASCII until they hold more
    // (then they are read as Windows-1252), and a UTF-16 label stands for
    // either byte order.
    if (read == u"US-ASCII")
        read = QStringLiteral("windows-1252");
    if (read == u"UTF-16")
        read = QStringLiteral("UTF-16LE");
    QCOMPARE(read, name);
    QVERIFY(TextEncodings::isKnown(read));
}

void TestEncodingLabels::pageReadsAsTheEngineReadsIt_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("page");
    for (const auto &[name, labels] : kStandard) {
        for (const QString &label : QString::fromLatin1(labels).split(u' ')) {
            QTest::newRow(qPrintable(label))
                << label << QString::fromLatin1(name)
                << declaring(label, sample(QString::fromLatin1(name)).bytes);
        }
    }
}

void TestEncodingLabels::pageReadsAsTheEngineReadsIt()
{
    QFETCH(QString, label);
    QFETCH(QString, name);
    QFETCH(QByteArray, page);
    const Sample s = sample(name);
    const char *misses = engineMisses(label);
    const Reading engine = m_engine.value(page);
    QString text;
    TextFiles::Format format;
    QVERIFY(TextFiles::decode(page, &text, &format));
    QCOMPARE(TextFiles::encode(text, format), page);
    if (name == u"replacement") {
        // Browsers show such a page as one replacement character; it is kept
        // whole, byte for byte.
        QCOMPARE(engine.body, QString(QChar(0xFFFD)));
        QCOMPARE(format.encoding, name);
        QCOMPARE(TextEncodings::keptByteCount(text), page.size());
        QVERIFY(!format.unknownLabel.isEmpty());
        return;
    }
    QCOMPARE(format.encoding, asDeclared(name));
    const QString shown = TextEncodings::withKeptBytesShown(text);
    const QString body = shown.mid(shown.indexOf(u"<body>") + 6);
    if (!s.standard.isNull())
        QCOMPARE(body, s.standard);
    if (s.engineDiffers || misses)
        QEXPECT_FAIL("", misses ? misses : s.engineDiffers, Continue);
    QCOMPARE(body, engine.body);
    if (misses)
        QEXPECT_FAIL("", misses, Continue);
    QCOMPARE(engine.characterSet.toLower(), asDeclared(name).toLower());
}

void TestEncodingLabels::detectorNameReadsAsTheEngineReadsIt_data()
{
    QTest::addColumn<QString>("detected");
    QTest::addColumn<QString>("name");
    for (const auto &[detected, name] : kDetected)
        QTest::newRow(detected) << QString::fromLatin1(detected) << QString::fromLatin1(name);
}

void TestEncodingLabels::detectorNameReadsAsTheEngineReadsIt()
{
    QFETCH(QString, detected);
    QFETCH(QString, name);
    QString read = TextEncodings::fromDetector(detected);
    if (read == u"US-ASCII")
        read = QStringLiteral("windows-1252");
    if (read == u"UTF-16")
        read = QStringLiteral("UTF-16LE");
    QCOMPARE(read, name);
    if (name.isEmpty() || name.startsWith(u"UTF-16"))
        return;
    const Sample s = sample(name);
    // Encodings that shift between states keep no bytes, and need none here.
    auto text = TextEncodings::decodeKeepingBytes(s.bytes, read);
    if (!text)
        text = TextEncodings::decode(s.bytes, read);
    QVERIFY(text);
    if (s.engineDiffers)
        QEXPECT_FAIL("", s.engineDiffers, Continue);
    QCOMPARE(TextEncodings::withKeptBytesShown(*text),
             m_engine.value(declaring(name, s.bytes)).body);
}

void TestEncodingLabels::pageRoundTrip_data()
{
    using TextEncodings::keptByte;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoding");
    // 뚡 lies beyond KS X 1001, its first byte below 0xA1: a reader without
    // the Unified Hangul Code pairs its second byte with the first of 러.
    QTest::newRow("a syllable beyond KS X 1001 before B7 AF")
        << QByteArray("<meta charset=euc-kr><p>\x8c\xe1\xb7\xaf</p>")
        << QString::fromUtf8("<meta charset=euc-kr><p>\ub6a1\ub7ec</p>") << "EUC-KR";
    QTest::newRow("the first and the last of the Unified Hangul Code")
        << QByteArray("<meta charset=ks_c_5601-1987>\x81\x41 \xc6\x52")
        << QString::fromUtf8("<meta charset=ks_c_5601-1987>\uac02 \ud7a3") << "EUC-KR";
    QTest::newRow("a user-defined pair and a lone lead byte are kept as bytes")
        << QByteArray("<meta charset=korean>\xc9\xa1\xb0\xa1\x80")
        << QString::fromUtf8("<meta charset=korean>") + keptByte(0xc9) + keptByte(0xa1)
               + QString::fromUtf8("\uac00") + keptByte(0x80)
        << "EUC-KR";
    QTest::newRow("a lead byte before ASCII keeps only itself")
        << QByteArray("<meta charset=euc-kr>\xc9<p>")
        << QString::fromUtf8("<meta charset=euc-kr>") + keptByte(0xc9) + QString::fromUtf8("<p>")
        << "EUC-KR";
    QTest::newRow("big5: a letter with its mark, and back")
        << QByteArray("<meta charset=big5>\x88\x62\x88\x66")
        << QString::fromUtf8("<meta charset=big5>\u00ca\u0304\u00ca") << "Big5";
    QTest::newRow("gbk: the euro sign's two forms, gb18030's four bytes")
        << QByteArray("<meta charset=gb2312>\x80\x81\x30\x81\x30\xa2\xe3")
        << QString::fromUtf8("<meta charset=gb2312>\u20ac\u0080\u20ac") << "GBK";
    // The engine here reads that control character as U+001A.
    QTest::newRow("shift_jis: its control character, a user-defined character")
        << QByteArray("<meta charset=sjis>\x80\xf0\x40")
        << QString::fromUtf8("<meta charset=sjis>\u0080\ue000") << "Shift_JIS";
    QTest::newRow("iso-2022-jp ends in ascii")
        << QByteArray("<meta charset=iso-2022-jp>\x1b$B$\"\x1b(B")
        << QString::fromUtf8("<meta charset=iso-2022-jp>\u3042") << "ISO-2022-JP";
    QTest::newRow("x-user-defined is windows-1252 when a page declares it")
        << QByteArray("<meta charset=x-user-defined>\x80\xe9")
        << QString::fromUtf8("<meta charset=x-user-defined>\u20ac\u00e9") << "windows-1252";
}

void TestEncodingLabels::pageRoundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, encoding);
    QString read;
    TextFiles::Format format;
    QVERIFY(TextFiles::decode(bytes, &read, &format));
    QCOMPARE(read, text);
    QCOMPARE(format.encoding, encoding);
    QCOMPARE(TextFiles::encode(read, format), bytes);
}

void TestEncodingLabels::typedTextIsWrittenAsBrowsersWriteIt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // A syllable beyond KS X 1001 in its two bytes, a private-use character
    // (the user-defined area) as a reference; x-user-defined's own characters.
    QTest::newRow("euc-kr") << QString::fromUtf8("\ub620\ue000") << "EUC-KR"
                            << QByteArray("\x8c\x63&#57344;");
    QTest::newRow("x-user-defined") << QString::fromUtf8("a\uf780\uf7ff\u00e9")
                                    << "x-user-defined" << QByteArray("a\x80\xff&#233;");
    QTest::newRow("iso-8859-16") << QString::fromUtf8("\u20ac\u0218") << "ISO-8859-16"
                                 << QByteArray("\xa4\xaa");
    QTest::newRow("gbk") << QString::fromUtf8("\u20ac\u4e2d") << "GBK"
                         << QByteArray("\x80\xd6\xd0");
    QTest::newRow("iso-2022-jp") << QString::fromUtf8("\u3042 ") << "ISO-2022-JP"
                                 << QByteArray("\x1b$B$\"\x1b(B ");
    // Single-byte encodings by the Standard's indexes: a character the index
    // lacks is a reference, never a byte that reads as another one.
    QTest::newRow("koi8-u") << QString::fromUtf8("\u045e\u255d") << "KOI8-U"
                            << QByteArray("\xae&#9565;");
    QTest::newRow("windows-1253") << QString::fromUtf8("\u0386\u00aa") << "windows-1253"
                                  << QByteArray("\xa2&#170;");
    QTest::newRow("windows-1255") << QString::fromUtf8("\u05ba") << "windows-1255"
                                  << QByteArray("\xca");
    QTest::newRow("windows-874") << QString::fromUtf8("\uf8c1") << "windows-874"
                                 << QByteArray("&#63681;");
}

void TestEncodingLabels::typedTextIsWrittenAsBrowsersWriteIt()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QCOMPARE(TextEncodings::encode(text, name), bytes);
}

void TestEncodingLabels::undeclaredPageInAnEncodingBrowsersDoNotRead()
{
    // Czech in code page 852, which the detector knows and browsers do not.
    const QString czech = QString::fromUtf8(
        "P\u0159\u00edli\u0161 \u017elu\u0165ou\u010dk\u00fd k\u016f\u0148 \u00fap\u011bl "
        "\u010f\u00e1belsk\u00e9 \u00f3dy. V\u0161echny d\u011bti se u\u010d\u00ed \u010d\u00edst "
        "a ps\u00e1t ve \u0161kole. \u0158eka te\u010de p\u0159es \u00fadol\u00ed a pt\u00e1ci "
        "zp\u00edvaj\u00ed na stromech. ");
    const QByteArray bytes = QStringEncoder("IBM852")(czech.repeated(3));
    QString read;
    TextFiles::Format format;
    QVERIFY(TextFiles::decode(bytes, &read, &format));
    QCOMPARE(format.unknownDetected, QString("IBM852"));
    QCOMPARE(format.encoding, QString("windows-1252"));
    QCOMPARE(TextFiles::encode(read, format), bytes);
}

QTEST_MAIN(TestEncodingLabels)
#include "tst_encodinglabels.moc"
