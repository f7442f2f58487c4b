// The Chinese, Japanese and Korean encodings read every code as the Encoding
// Standard does, write back the very bytes they read, and a page's label
// counts where a browser's prescan finds it.

#include "platform/textencodings.h"
#include "platform/textfiles.h"
#include "support/everycode.h"

#include <QTest>

namespace {

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// QtTest runs each slot whose name ends in _data to fill a table, then runs the slot of the same
// name without the suffix once for each row, fetching the columns by name.
class TestCjkEncodings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void codeReadsAsTheStandardSays_data();
    void codeReadsAsTheStandardSays();
    void everyCodeAsBrowsersCountThem_data();
    void everyCodeAsBrowsersCountThem();
    void pageOfEveryCodeKeepsEveryByte_data();
    void pageOfEveryCodeKeepsEveryByte();
    void typedCharacterTakesTheEncodersForm_data();
    void typedCharacterTakesTheEncodersForm();
    void labelCountsWhereBrowsersFindIt_data();
    void labelCountsWhereBrowsersFindIt();
};

// Each row is an encoding label, the bytes of one code and the text the Standard gives for them,
// or QString() where the Standard calls the code an error.
void TestCjkEncodings::codeReadsAsTheStandardSays_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    // Null: an error, kept as bytes.
    QTest::addColumn<QString>("standard");
    // The row name is the label and the bytes in spaced hex, such as "Big5 c8 79", so a failing
    // row names its code. Rows added in the loop below stay distinct because the label differs.
    const auto row = [](const char *encoding, const QByteArray &bytes, const QString &standard) {
        QTest::addRow("%s %s", encoding, bytes.toHex(' ').constData())
            << QString::fromLatin1(encoding) << bytes << standard;
    };
    // The Hong Kong strokes, control pictures and ETEN box drawing.
    row("Big5", "\xc8\x79", text("\u31cf"));
    row("Big5", "\x88\x40", text("\u31c0"));
    row("Big5", "\x88\x55", text("\u31ce"));
    row("Big5", "\xa3\xc0", text("\u2400"));
    row("Big5", "\xa3\xe0", text("\u2421"));
    row("Big5", "\xa3\xe1", text("\u20ac"));
    row("Big5", "\xf9\xfa", text("\u256d"));
    row("Big5", "\x87\x40", text("\u43f0"));
    row("Big5", "\x88\x62", text("\u00ca\u0304"));
    row("Big5", "\xfe\xfe", text("\u79d4"));
    // In Big5 the lone byte 0x80 must not read, while the same byte is a character in Shift_JIS
    // and in both GB encodings further down.
    row("Big5", "\x80", QString());
    row("Big5", "\x81\x40", QString());
    // NEC row 13, NEC's selection of the IBM extensions, the IBM extensions,
    // the user-defined area.
    row("Shift_JIS", "\x87\x90", text("\u2252"));
    row("Shift_JIS", "\x87\x9c", text("\u222a"));
    row("Shift_JIS", "\xed\x40", text("\u7e8a"));
    row("Shift_JIS", "\xee\xfc", text("\uff02"));
    row("Shift_JIS", "\xfa\x4a", text("\u2160"));
    row("Shift_JIS", "\xfa\x53", text("\u2169"));
    row("Shift_JIS", "\xf0\x40", text("\ue000"));
    row("Shift_JIS", "\x80", text("\u0080"));
    row("Shift_JIS", "\xa0", QString());
    row("Shift_JIS", "\x85\x40", QString());
    row("EUC-JP", "\xad\xf0", text("\u2252"));
    row("EUC-JP", "\xad\xfc", text("\u222a"));
    row("EUC-JP", "\xfc\xfe", text("\uff02"));
    row("EUC-JP", "\x8e\xb1", text("\uff71"));
    row("EUC-JP", "\x8f\xb0\xa1", text("\u4e02"));
    row("EUC-JP", "\x8e\xe0", QString());
    // This row and the next give different bytes for the same character. The check encodes with
    // the Forms filled by decode and must get back the bytes that were read, so Forms has to
    // record which form each character came in.
    row("ISO-2022-JP", "\x1b$B\"b\x1b(B", text("\u2252"));
    row("ISO-2022-JP", "\x1b$B-p\x1b(B", text("\u2252"));
    row("ISO-2022-JP", "\x1b(I1\x1b(B", text("\uff71"));
    row("ISO-2022-JP", "\x1b(J\\~\x1b(B", text("\u00a5\u203e"));
    // Escapes the encoder writes otherwise: JIS C 6226's, Roman for ASCII,
    // one that changes nothing.
    row("ISO-2022-JP", "\x1b$@\"b\x1b(B", text("\u2252"));
    row("ISO-2022-JP", "\x1b(Ja\\b\x1b(B", text("a\u00a5b"));
    row("ISO-2022-JP", "\x1b(Ba\x1b$B\"b\x1b(B", text("a\u2252"));
    // An escape back to ASCII followed at once by another escape, with no text between them, is
    // expected to fail to read. The shorter row above it, with text after the first escape, reads.
    row("ISO-2022-JP", "\x1b(B\x1b$B\"b\x1b(B", QString());
    row("EUC-KR", "\x81\x41", text("\uac02"));
    row("EUC-KR", "\xc8\xfe", text("\ud79d"));
    row("EUC-KR", "\xc9\xa1", QString());
    // GB18030-2022's vertical forms and ideographs, U+3000's second code,
    // the euro sign's two forms, four-byte codes (U+E7C7 by GB18030-2005).
    for (const char *gb : {"GBK", "gb18030"}) {
        row(gb, "\xa6\xd9", text("\ufe10"));
        row(gb, "\xa6\xda", text("\ufe12"));
        row(gb, "\xa6\xf3", text("\ufe19"));
        row(gb, "\xfe\x59", text("\u9fb4"));
        row(gb, "\xfe\xa0", text("\u9fbb"));
        row(gb, "\xa3\xa0", text("\u3000"));
        row(gb, "\xa2\xe3", text("\u20ac"));
        // 0x80 and 0xA2 0xE3 both read as the euro sign, and encoding must give back whichever of
        // the two was read.
        row(gb, "\x80", text("\u20ac"));
        row(gb, "\xa8\xbc", text("\u1e3f"));
        row(gb, "\x81\x30\x81\x30", text("\u0080"));
        row(gb, "\x84\x31\x82\x36", text("\ufe10"));
        row(gb, "\x81\x35\xf4\x37", text("\ue7c7"));
        row(gb, "\x95\x32\x82\x36", text("\U00020000"));
        row(gb, "\xe3\x32\x9a\x35", text("\U0010ffff"));
        row(gb, "\x84\x32\x81\x30", QString());
        row(gb, "\xff", QString());
    }
}

// A fresh Forms is filled by decode and then passed to encode, so a row passes only if the text
// reads as the Standard says and writes back to the very bytes it came from. Every error row must
// fail the plain read. Where the encoding can keep bytes, the same bytes must then load through
// decodeKeepingBytes, keep at least one byte and encode back unchanged. Encodings that cannot keep
// bytes stop after the failed read.
void TestCjkEncodings::codeReadsAsTheStandardSays()
{
    QFETCH(QString, encoding);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, standard);
    TextEncodings::Forms forms;
    const auto read = TextEncodings::decode(bytes, encoding, &forms);
    if (standard.isNull()) {
        QVERIFY(!read);
        if (!TextEncodings::canKeepBytes(encoding))
            return;
        const auto kept = TextEncodings::decodeKeepingBytes(bytes, encoding, &forms);
        QVERIFY(kept);
        // The first byte at least; an ASCII byte after it is read again.
        QVERIFY(TextEncodings::keptByteCount(*kept) > 0);
        QCOMPARE(TextEncodings::encode(*kept, encoding, &forms), bytes);
        return;
    }
    QVERIFY(read);
    QCOMPARE(*read, standard);
    QCOMPARE(TextEncodings::encode(*read, encoding, &forms), bytes);
}

// codes is how many codes EveryCode lists for the encoding, and characters is how many of them
// must read.
void TestCjkEncodings::everyCodeAsBrowsersCountThem_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<int>("characters");
    QTest::addColumn<int>("codes");
    // A browser's counts of the codes it reads as characters.
    QTest::newRow("Big5") << "Big5" << 18594 << 19782;
    QTest::newRow("EUC-KR") << "EUC-KR" << 17048 << 22428;
    QTest::newRow("GBK") << "GBK" << 23940 << 23940;
    QTest::newRow("gb18030") << "gb18030" << 23940 << 23940;
    QTest::newRow("Shift_JIS") << "Shift_JIS" << 9604 << 11280;
    QTest::newRow("EUC-JP") << "EUC-JP" << 7399 << 8836 + 94;
}

// The list's size is checked first, so a change to EveryCode fails here by itself rather than
// showing up as a wrong read count.
void TestCjkEncodings::everyCodeAsBrowsersCountThem()
{
    QFETCH(QString, encoding);
    QFETCH(int, characters);
    QFETCH(int, codes);
    const QList<QByteArray> all = EveryCode::codes(EveryCode::of(encoding));
    QCOMPARE(all.size(), codes);
    int read = 0;
    for (const QByteArray &code : all) {
        // Each code gets its own Forms, so the form read from one code cannot steer how another is
        // written.
        TextEncodings::Forms forms;
        const auto text = TextEncodings::decode(code, encoding, &forms);
        if (!text)
            continue;
        ++read;
        // One character, which goes back to its own code.
        QVERIFY2(text->size() == 1 || text->toUcs4().size() <= 2, code.toHex().constData());
        QVERIFY2(TextEncodings::encode(*text, encoding, &forms) == code,
                 code.toHex().constData());
    }
    // Codes that fail to read are skipped above, so this counts only the ones that read and wrote
    // back to their own bytes.
    QCOMPARE(read, characters);
}

// Rows are a page for each two-byte encoding EveryCode lists, a gb18030 page of four-byte codes,
// and an ISO-2022-JP page. That last page holds only the JIS X 0208 pairs that read on their own
// between the same escapes the rows above use.
void TestCjkEncodings::pageOfEveryCodeKeepsEveryByte_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QByteArray>("page");
    for (const EveryCode::Codes &c : EveryCode::twoByteEncodings())
        QTest::newRow(qPrintable(c.name)) << c.name << EveryCode::page(c.label, codes(c));
    QTest::newRow("gb18030, four bytes")
        << "gb18030" << EveryCode::page("gb18030", EveryCode::gb18030FourByteSample());
    QList<QByteArray> jis;
    for (const QByteArray &pair : EveryCode::jis0208Pairs()) {
        if (TextEncodings::decode("\x1b$B" + pair + "\x1b(B", "ISO-2022-JP"))
            jis.append(pair);
    }
    QTest::newRow("ISO-2022-JP") << "ISO-2022-JP" << EveryCode::iso2022JpPage(jis);
}

// TextFiles::decode must find the encoding from the page itself and fill format. Encoding the text
// again with that format must give the page byte for byte, including any bytes kept in place of
// codes that did not read.
void TestCjkEncodings::pageOfEveryCodeKeepsEveryByte()
{
    QFETCH(QString, encoding);
    QFETCH(QByteArray, page);
    QString text;
    TextFiles::Format format;
    QVERIFY(TextFiles::decode(page, &text, &format));
    QCOMPARE(format.encoding, encoding);
    QVERIFY(TextFiles::encode(text, format) == page);
    // Only the codes the Standard calls errors are kept as bytes.
    if (encoding == u"Big5" || encoding == u"EUC-KR" || encoding == u"Shift_JIS"
        || encoding == u"EUC-JP")
        QVERIFY(format.keptBytes);
    else
        QVERIFY(!format.keptBytes);
}

// read is loaded first, typed is appended to what it read, and written is what encode must produce
// for the whole text.
void TestCjkEncodings::typedCharacterTakesTheEncodersForm_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QByteArray>("read");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("written");
    // The file's forms stay where they were; what is typed after them takes
    // the encoder's.
    QTest::newRow("shift_jis: NEC row 13, then JIS X 0208")
        << "Shift_JIS" << QByteArray("\x81\xe0\x87\x90") << text("\u2252")
        << QByteArray("\x81\xe0\x87\x90\x81\xe0");
    QTest::newRow("shift_jis: NEC's selection, then IBM's")
        << "Shift_JIS" << QByteArray("\xed\x40") << text("\u7e8a")
        << QByteArray("\xed\x40\xfa\x5c");
    QTest::newRow("euc-jp: NEC row 13") << "EUC-JP" << QByteArray("\xad\xf0") << text("\u2252")
                                       << QByteArray("\xad\xf0\xa2\xe2");
    // The read euro sign stays 0xA2 0xE3, and the typed one takes the single byte 0x80. The
    // gb18030 row below runs the other way round.
    QTest::newRow("gbk: the euro sign") << "GBK" << QByteArray("\xa2\xe3") << text("\u20ac")
                                       << QByteArray("\xa2\xe3\x80");
    QTest::newRow("gb18030: the euro sign")
        << "gb18030" << QByteArray("\x80") << text("\u20ac") << QByteArray("\x80\xa2\xe3");
    QTest::newRow("gb18030: a vertical form's four bytes")
        << "gb18030" << QByteArray("\x84\x31\x82\x36") << text("\ufe10")
        << QByteArray("\x84\x31\x82\x36\xa6\xd9");
    QTest::newRow("big5: a duplicate ideograph")
        << "Big5" << QByteArray("\xa2\xcc") << text("\u5341") << QByteArray("\xa2\xcc\xa4\x51");
    // The typed stroke is written as a decimal reference, 0x31C0 being 12736, while the same
    // character read from 0x88 0x40 keeps its bytes.
    QTest::newRow("big5: a Hong Kong stroke")
        << "Big5" << QByteArray("\x88\x40") << text("\u31c0") << QByteArray("\x88\x40&#12736;");
    // The read part keeps its bytes up to the half-width katakana, but its closing escape to ASCII
    // is not repeated at that point. The typed U+2252 follows as "\"b" rather than the "-p" that
    // was read, then comes the return to ASCII, and the typed U+FF71 is written as &#65393;.
    QTest::newRow("iso-2022-jp: NEC row 13, half-width katakana")
        << "ISO-2022-JP" << QByteArray("\x1b$B-p\x1b(I1\x1b(B") << text("\u2252\uff71")
        << QByteArray("\x1b$B-p\x1b(I1\x1b$B\"b\x1b(B&#65393;");
    // Bytes that would read as another character are a reference.
    QTest::newRow("shift_jis: the yen sign") << "Shift_JIS" << QByteArray() << text("\u00a5")
                                            << QByteArray("&#165;");
    QTest::newRow("gb18030: a private-use character GB18030-2022 moved")
        << "gb18030" << QByteArray() << text("\ue78d") << QByteArray("&#59277;");
}

// The Forms filled while reading carries into encode, so characters that were read keep their
// forms and only the appended ones take the encoder's.
void TestCjkEncodings::typedCharacterTakesTheEncodersForm()
{
    QFETCH(QString, encoding);
    QFETCH(QByteArray, read);
    QFETCH(QString, typed);
    QFETCH(QByteArray, written);
    TextEncodings::Forms forms;
    const auto text = TextEncodings::decode(read, encoding, &forms);
    QVERIFY(text);
    QCOMPARE(TextEncodings::encode(*text + typed, encoding, &forms), written);
}

// Each row is a page and the encoding it must load as.
void TestCjkEncodings::labelCountsWhereBrowsersFindIt_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("encoding");
    // A non-ASCII word in UTF-8. Pages whose label must not count contain it, so they can load as
    // UTF-8.
    const QByteArray grosse = "Gr\xc3\xb6\xc3\x9f" "e";
    // The 1100 spaces push whatever follows filler past the first 1024 bytes. Three repeats put it
    // past 3300.
    const QByteArray filler = "<style>p { margin: 0 }</style>\n" + QByteArray(1100, ' ');
    // The label lies past 1024 bytes and must still decide the encoding.
    QTest::newRow("in the head past 1 024 bytes")
        << "<html><head><title>x</title>" + filler + "<meta charset=gbk></head><p>\xd6\xd0"
        << "GBK";
    QTest::newRow("in the body only")
        << "<html><head><title>" + grosse + "</title></head><body><p>" + grosse
               + "</p><meta http-equiv=Content-Type content=\"text/html; charset=windows-1252\">"
        << "UTF-8";
    QTest::newRow("in a mail fragment deep in the body")
        << "<p>" + grosse + "</p>" + filler.repeated(3)
               + "<meta http-equiv=Content-Type content=\"text/html; charset=windows-1252\">"
        << "UTF-8";
    QTest::newRow("in a comment")
        << "<html><head><!-- <meta charset=windows-1252> --><title>" + grosse + "</title>"
        << "UTF-8";
    QTest::newRow("in the title's text")
        << "<html><head><title><meta charset=windows-1252></title>" + grosse << "UTF-8";
    QTest::newRow("between the head and the body")
        << QByteArray("<html><head></head><meta charset=euc-kr><body><p>\xb0\xa1") << "EUC-KR";
    QTest::newRow("after the head's other elements")
        << QByteArray("<!DOCTYPE html><html><head><base href=x><link rel=icon><script>1</script>"
                      "<noscript><meta charset=euc-kr></noscript><p>\xb0\xa1")
        << "EUC-KR";
}

// Loads each page, checks the encoding chosen, and requires that nothing was kept as bytes and
// that the text writes back to the exact page.
void TestCjkEncodings::labelCountsWhereBrowsersFindIt()
{
    QFETCH(QByteArray, page);
    QFETCH(QString, encoding);
    QString text;
    TextFiles::Format format;
    QVERIFY(TextFiles::decode(page, &text, &format));
    QCOMPARE(format.encoding, encoding);
    QVERIFY(!format.keptBytes);
    QCOMPARE(TextFiles::encode(text, format), page);
}

// Runs the tests with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestCjkEncodings)
#include "tst_cjkencodings.moc"
