#include "platform/textencodings.h"

#include "platform/cjkencodings.h"

#include <QHash>
#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

#include <uchardet.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

namespace TextEncodings {

namespace {

#include "singlebyteindexes.inc"

// A single-byte encoding read by our own code: the characters of the bytes
// 0x80-0xFF (0 where a byte is none), and the byte of each of them.
struct OwnTable {
    std::array<char16_t, 128> high{};
    QHash<char16_t, char> bytes;
};

// Every single-byte encoding by the Standard's index; x-user-defined, whose
// bytes beyond ASCII are private-use characters; ASCII, which has none.
const OwnTable *ownTable(const QString &name)
{
    static const auto make = [](auto fill) {
        OwnTable table;
        for (int i = 0; i < 128; ++i) {
            table.high[i] = fill(i);
            if (table.high[i])
                table.bytes.insert(table.high[i], char(0x80 + i));
        }
        return table;
    };
    static const QHash<QString, OwnTable> tables = [] {
        QHash<QString, OwnTable> byName;
        // An index is named by the encoding's label in lower case.
        for (const SingleByteIndex &index : kSingleByte) {
            byName.insert(canonicalName(QString::fromLatin1(index.name)),
                          make([&index](int i) { return index.high[i]; }));
        }
        byName.insert(QStringLiteral("ISO-8859-8-I"), byName.value(QStringLiteral("ISO-8859-8")));
        byName.insert(QStringLiteral("x-user-defined"),
                      make([](int i) { return char16_t(0xF780 + i); }));
        byName.insert(QStringLiteral("US-ASCII"), make([](int) { return char16_t(0); }));
        return byName;
    }();
    const auto at = tables.constFind(name);
    return at == tables.constEnd() ? nullptr : &*at;
}

void appendReference(QByteArray *out, char32_t code)
{
    *out += "&#";
    *out += QByteArray::number(uint(code));
    *out += ';';
}

// One byte a character; a character without its byte becomes a reference.
QByteArray encodeSingleByte(QStringView text, const std::function<int(char16_t)> &byteOf)
{
    QByteArray out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        const int b = byteOf(c.unicode());
        if (b >= 0) {
            out += char(b);
        } else if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            appendReference(&out, QChar::surrogateToUcs4(c, text.at(i + 1)));
            ++i;
        } else {
            appendReference(&out, c.unicode());
        }
    }
    return out;
}

QByteArray encodeOwn(QStringView text, const OwnTable &table)
{
    return encodeSingleByte(text, [&table](char16_t c) {
        if (c < 0x80)
            return int(c);
        const auto at = table.bytes.constFind(c);
        return at == table.bytes.constEnd() ? -1 : int(uchar(*at));
    });
}

// A byte that is no character there is kept; errors, when given, is set
// when there is one.
QString decodeOwn(QByteArrayView bytes, const OwnTable &table, bool *errors = nullptr)
{
    QString out;
    out.resize(bytes.size());
    QChar *dst = out.data();
    bool kept = false;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        const char16_t high = b < 0x80 ? 0 : table.high[b - 0x80];
        kept = kept || (b >= 0x80 && !high);
        *dst++ = b < 0x80 ? QChar(b) : high ? QChar(high) : keptByte(b);
    }
    if (errors)
        *errors = kept;
    return out;
}

bool isUtf8(QStringView name)
{
    return name == u"UTF-8";
}

constexpr auto kFlags = QStringConverter::Flag::Stateless
                        | QStringConverter::Flag::ConvertInitialBom;

// The text of bytes in name by the system's converter; no result when the
// bytes are not valid there.
std::optional<QString> convert(QByteArrayView bytes, QStringView name)
{
    QStringDecoder decoder(name.toLatin1().constData(), kFlags);
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The bytes of text in name by the system's converter; no result when it
// cannot hold every character.
std::optional<QByteArray> convertBack(QStringView text, QStringView name)
{
    QStringEncoder encoder(name.toLatin1().constData(), kFlags);
    QByteArray bytes = encoder(text);
    if (!encoder.isValid() || encoder.hasError())
        return std::nullopt;
    return bytes;
}

// Characters the encoding cannot hold become references. Blocks are tried
// whole and only a failing block character by character, so the cost stays
// linear. Each try has a fresh encoder: an error, once seen, stays.
QByteArray encodeWithReferences(QStringView text, const QString &name)
{
    constexpr qsizetype kBlock = 256;
    const auto tryEncode = [&name](QStringView part) { return convertBack(part, name); };
    QByteArray out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype from = 0; from < n;) {
        qsizetype to = qMin(n, from + kBlock);
        if (to < n && text.at(to - 1).isHighSurrogate())
            ++to;
        const QStringView block = text.mid(from, to - from);
        if (const auto whole = tryEncode(block)) {
            out += *whole;
        } else {
            for (qsizetype i = 0; i < block.size();) {
                const qsizetype len = block.at(i).isHighSurrogate() && i + 1 < block.size()
                                              && block.at(i + 1).isLowSurrogate()
                                          ? 2
                                          : 1;
                const QStringView one = block.mid(i, len);
                if (const auto bytes = tryEncode(one))
                    out += *bytes;
                else
                    appendReference(&out, one.toUcs4().value(0));
                i += len;
            }
        }
        from = to;
    }
    return out;
}


QByteArray encodeRun(QStringView text, const QString &name)
{
    if (const OwnTable *own = ownTable(name))
        return encodeOwn(text, *own);
    // What is written into a page in the replacement encoding is UTF-8, as
    // browsers write it.
    if (isUtf8(name) || name == u"replacement")
        return text.toUtf8();
    if (const auto whole = convertBack(text, name))
        return *whole;
    if (!QStringEncoder(name.toLatin1().constData()).isValid())
        return text.toUtf8();
    return encodeWithReferences(text, name);
}

void appendKept(QString *out, uchar byte)
{
    *out += keptByte(byte);
}

// The length of the valid UTF-8 sequence at p, or 0 when there is none.
int utf8SequenceLength(const uchar *p, qsizetype available)
{
    const uchar c = p[0];
    if (c < 0x80)
        return 1;
    int length = 0;
    uchar low = 0x80, high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        low = c == 0xE0 ? 0xA0 : 0x80;
        high = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        low = c == 0xF0 ? 0x90 : 0x80;
        high = c == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (available < length || p[1] < low || p[1] > high)
        return 0;
    for (int k = 2; k < length; ++k) {
        if ((p[k] & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

QString decodeUtf8Keeping(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype run = 0;
    const auto flush = [&](qsizetype to) {
        if (to > run)
            out += QStringDecoder("UTF-8", kFlags)(QByteArrayView(bytes).sliced(run, to - run));
    };
    for (qsizetype i = 0; i < n;) {
        if (const int length = utf8SequenceLength(p + i, n - i)) {
            i += length;
            continue;
        }
        flush(i);
        appendKept(&out, p[i]);
        run = ++i;
    }
    flush(n);
    return out;
}


} // namespace

QString canonicalName(QStringView label)
{
    // The labels of the Encoding Standard, by the encoding they name.
    static const std::pair<const char *, const char *> kLabels[] = {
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
        {"windows-1252", "cp1252 cp819 csisolatin1 ibm819 iso-8859-1 iso-ir-100 iso8859-1 "
                         "iso88591 iso_8859-1 iso_8859-1:1987 l1 latin1 windows-1252 x-cp1252"},
        // Read as Windows-1252 all the same (see TextFiles), but what is
        // written into an ASCII page beyond ASCII is a reference.
        {"US-ASCII", "ansi_x3.4-1968 ascii us-ascii"},
        {"windows-1253", "cp1253 windows-1253 x-cp1253"},
        {"windows-1254", "cp1254 csisolatin5 iso-8859-9 iso-ir-148 iso8859-9 iso88599 "
                         "iso_8859-9 iso_8859-9:1989 l5 latin5 windows-1254 x-cp1254"},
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
        {"EUC-KR", "cseuckr csksc56011987 euc-kr iso-ir-149 korean ks_c_5601-1987 "
                   "ks_c_5601-1989 ksc5601 ksc_5601 windows-949"},
        {"replacement", "csiso2022kr hz-gb-2312 iso-2022-cn iso-2022-cn-ext iso-2022-kr "
                        "replacement"},
        {"UTF-16BE", "unicodefffe utf-16be"},
        {"UTF-16LE", "utf-16le"},
        // UTF-16LE too, but a file is read in UTF-16 only by its byte order
        // mark, so these stand for either order.
        {"UTF-16", "csunicode iso-10646-ucs-2 ucs-2 unicode unicodefeff utf-16"},
        {"x-user-defined", "x-user-defined"},
        // Not browsers' labels: a page that declares one is written in it.
        {"UTF-32", "utf-32 ucs-4 iso-10646-ucs-4"},
        {"UTF-32LE", "utf-32le"},
        {"UTF-32BE", "utf-32be"}};
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> byLabel;
        for (const auto &[name, labels] : kLabels) {
            for (const QString &l : QString::fromLatin1(labels).split(u' '))
                byLabel.insert(l, QString::fromLatin1(name));
        }
        return byLabel;
    }();
    // Labels are matched without the white space around them and without regard to case.
    constexpr QStringView kSpace = u"\t\n\f\r ";
    qsizetype from = 0, to = label.size();
    while (from < to && kSpace.contains(label.at(from)))
        ++from;
    while (to > from && kSpace.contains(label.at(to - 1)))
        --to;
    return names.value(label.sliced(from, to - from).toString().toLower());
}

bool isUtf16Or32(QStringView name)
{
    return name.startsWith(u"UTF-16") || name.startsWith(u"UTF-32");
}

bool holdsKeptBytes(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isKeptByte(text, i))
            return true;
    }
    return false;
}

qsizetype keptByteCount(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        count += isKeptByte(text, i);
    return count;
}

bool canKeepBytes(const QString &name)
{
    // Encodings that shift between states cannot be read piece by piece.
    return !isUtf16Or32(name) && name != u"ISO-2022-JP";
}

// Every encoding is read by the program's own tables and algorithms; the
// system's converters serve only UTF-8, UTF-16 and UTF-32.
bool isKnown(const QString &name)
{
    return ownTable(name) || name == u"replacement" || CjkEncodings::handles(name)
           || isUtf8(name) || isUtf16Or32(name);
}

std::optional<QString> decode(const QByteArray &bytes, const QString &name, Forms *forms)
{
    if (forms)
        *forms = Forms();
    if (const OwnTable *own = ownTable(name)) {
        bool errors = false;
        QString text = decodeOwn(bytes, *own, &errors);
        return errors ? std::nullopt : std::optional(text);
    }
    if (CjkEncodings::handles(name)) {
        Forms read;
        CjkEncodings::Decoded decoded =
            CjkEncodings::decode(bytes, name, forms ? &read : nullptr);
        if (decoded.errors)
            return std::nullopt;
        if (forms)
            *forms = std::move(read);
        return std::move(decoded.text);
    }
    return convert(bytes, name);
}

std::optional<QString> decodeKeepingBytes(const QByteArray &bytes, const QString &name,
                                          Forms *forms)
{
    if (forms)
        *forms = Forms();
    if (const OwnTable *own = ownTable(name))
        return decodeOwn(bytes, *own);
    if (CjkEncodings::handles(name) && canKeepBytes(name))
        return CjkEncodings::decode(bytes, name, forms).text;
    // Browsers refuse to read a page in this encoding at all: every byte is
    // kept, to be written back as it was.
    if (name == u"replacement") {
        QString kept;
        kept.reserve(bytes.size());
        for (const char c : bytes)
            appendKept(&kept, uchar(c));
        return kept;
    }
    if (!isUtf8(name))
        return std::nullopt;
    return decodeUtf8Keeping(bytes);
}

QByteArray encode(const QString &text, const QString &name, const Forms *forms)
{
    if (CjkEncodings::handles(name))
        return CjkEncodings::encode(text, name, forms);
    if (!holdsKeptBytes(text) || !canKeepBytes(name))
        return encodeRun(text, name);
    // Kept bytes go back as they were; the runs between them are encoded.
    QByteArray out;
    out.reserve(text.size());
    const QStringView view(text);
    qsizetype from = 0;
    for (qsizetype i = 0; i < view.size(); ++i) {
        if (!isKeptByte(view, i))
            continue;
        if (i > from)
            out += encodeRun(view.sliced(from, i - from), name);
        out += char(view.at(i).unicode() - kKeptBytes);
        from = i + 1;
    }
    if (from < view.size())
        out += encodeRun(view.sliced(from), name);
    return out;
}

QString withKeptBytesShown(const QString &text)
{
    QString shown = text;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (isKeptByte(text, i))
            shown[i] = QChar(0xFFFD);
    }
    return shown;
}

QByteArray byteOrderMark(const QString &name)
{
    if (name == u"UTF-8")
        return QByteArray("\xef\xbb\xbf");
    if (name == u"UTF-16LE")
        return QByteArray("\xff\xfe");
    if (name == u"UTF-16BE")
        return QByteArray("\xfe\xff");
    if (name == u"UTF-32LE")
        return QByteArray("\xff\xfe\0\0", 4);
    if (name == u"UTF-32BE")
        return QByteArray("\0\0\xfe\xff", 4);
    return QByteArray();
}

std::optional<std::pair<QString, int>> fromByteOrderMark(const QByteArray &bytes)
{
    // UTF-32LE first: its mark begins with that of UTF-16LE.
    for (const char *name : {"UTF-32LE", "UTF-32BE", "UTF-8", "UTF-16LE", "UTF-16BE"}) {
        const QString n = QString::fromLatin1(name);
        const QByteArray mark = byteOrderMark(n);
        if (bytes.startsWith(mark))
            return std::make_pair(n, int(mark.size()));
    }
    return std::nullopt;
}

QString fromDetector(QStringView name)
{
    // The detector's names that are not labels of the encodings browsers read.
    if (name.compare(u"UHC", Qt::CaseInsensitive) == 0)
        return QStringLiteral("EUC-KR");
    if (name.compare(u"MAC-CYRILLIC", Qt::CaseInsensitive) == 0)
        return QStringLiteral("x-mac-cyrillic");
    // A browser's own guess is never an encoding that it refuses to read,
    // nor UTF-32, which it does not read at all.
    const QString encoding = canonicalName(name);
    return encoding == u"replacement" || encoding.startsWith(u"UTF-32") ? QString() : encoding;
}

QString detect(const QByteArray &bytes, QString *unknown)
{
    const std::unique_ptr<uchardet, void (*)(uchardet_t)> detector(uchardet_new(),
                                                                   uchardet_delete);
    if (!detector || uchardet_handle_data(detector.get(), bytes.constData(), bytes.size()) != 0)
        return QString();
    uchardet_data_end(detector.get());
    const QString name = QString::fromLatin1(uchardet_get_charset(detector.get()));
    const QString encoding = fromDetector(name);
    if (encoding.isEmpty() && unknown)
        *unknown = name;
    return encoding;
}

} // namespace TextEncodings
