/*
 * Converts between bytes and text for seven CJK encodings picked by name, and can record, per
 * character, bytes the encoder would not write itself so that encoding writes them back unchanged.
 * Byte-wise encodings decode through one step function per kind over index tables, while
 * ISO-2022-JP has its own escape state machine both ways. With a Forms pointer, decoding first
 * collects each character whose re-encoding differs from the bytes read, then formsOf turns these
 * into a list per character, one entry for each place it appears. Encoding walks the text with a
 * FormCursor that hands back the recorded bytes for that place; otherwise it writes the encoder's
 * own bytes, or a numeric character reference. The reverse lookup hashes are built once, on first
 * use, in function statics.
 */
#include "platform/cjkencodings.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

namespace CjkEncodings {

namespace {

#include "cjkindexes.inc"

using TextEncodings::Forms;

// GBK and gb18030 share one decoder; they differ only when encoding, where GBK writes 0x80 for
// U+20AC and never writes four-byte codes.
enum class Kind { None, Big5, EucKr, ShiftJis, EucJp, Iso2022Jp, Gbk, Gb18030 };

// Names compare exactly, case included: "big5" or "GB18030" give None, which handles() reports as
// false.
Kind kindOf(QStringView name)
{
    if (name == u"Big5")
        return Kind::Big5;
    if (name == u"EUC-KR")
        return Kind::EucKr;
    if (name == u"Shift_JIS")
        return Kind::ShiftJis;
    if (name == u"EUC-JP")
        return Kind::EucJp;
    if (name == u"ISO-2022-JP")
        return Kind::Iso2022Jp;
    if (name == u"GBK")
        return Kind::Gbk;
    if (name == u"gb18030")
        return Kind::Gb18030;
    return Kind::None;
}

// The code point of pointer in index; 0 for none.
template <size_t N>
char32_t codeAt(const char32_t (&index)[N], qsizetype pointer)
{
    // A pointer of -1, which callers use for a trail byte out of range, and a pointer past the
    // table both give 0, the same as an empty slot, so callers treat all three as no character.
    return pointer >= 0 && size_t(pointer) < N ? index[pointer] : 0;
}

using Pointers = QHash<char32_t, int>;

// Each code point's first pointer in index, pointers from skipFrom to skipTo
// left out.
template <size_t N>
Pointers firstPointers(const char32_t (&index)[N], int skipFrom = -1, int skipTo = -1)
{
    Pointers pointers;
    // Walks from the end so that an earlier pointer replaces a later one for the same code point:
    // a code point at pointers 10 and 900 is inserted with 900 first, then 10, which stays. With
    // the default -1 and -1, p < -1 || p > -1 holds for every p, so nothing is skipped.
    for (int p = int(N) - 1; p >= 0; --p) {
        if (index[p] && (p < skipFrom || p > skipTo))
            pointers.insert(index[p], p);
    }
    return pointers;
}

const Pointers &big5Pointers()
{
    static const Pointers pointers = [] {
        // The Hong Kong extensions are read, never written.
        constexpr int kHongKong = (0xA1 - 0x81) * 157;
        Pointers first = firstPointers(kBig5, 0, kHongKong - 1);
        // Box drawing and two ideographs the encoder writes by their last code.
        for (const char32_t c : {0x2550, 0x255E, 0x2561, 0x256A, 0x5341, 0x5345}) {
            // Searches from the end down to kHongKong, so the last pointer replaces the first one;
            // a code point with no pointer at or above kHongKong keeps the first.
            for (int p = int(std::size(kBig5)) - 1; p >= kHongKong; --p) {
                if (kBig5[p] == c) {
                    first.insert(c, p);
                    break;
                }
            }
        }
        return first;
    }();
    return pointers;
}

const Pointers &eucKrPointers()
{
    static const Pointers pointers = firstPointers(kEucKr);
    return pointers;
}

const Pointers &gb18030Pointers()
{
    static const Pointers pointers = firstPointers(kGb18030);
    return pointers;
}

const Pointers &jis0208Pointers()
{
    static const Pointers pointers = firstPointers(kJis0208);
    return pointers;
}

// Shift_JIS writes the IBM extensions, not NEC's selection of them.
const Pointers &shiftJisPointers()
{
    // With pointers 8272 to 8835 left out, a code point found there maps to its other pointer, if
    // it has one; otherwise Shift_JIS cannot write it.
    static const Pointers pointers = firstPointers(kJis0208, 8272, 8835);
    return pointers;
}

char32_t gb18030RangesCode(qsizetype pointer)
{
    // Pointers in the gap from 39420 to 188999 and past 1237575 read as nothing. The highest
    // pointer gb18030At can form is 125 * 12600 + 9 * 1260 + 125 * 10 + 9 = 1587599, so this check
    // is what rejects four-byte codes with a high lead.
    if ((pointer > 39419 && pointer < 189000) || pointer > 1237575)
        return 0;
    if (pointer == 7457)
        return 0xE7C7;
    const auto *end = std::end(kGb18030RangePointers);
    // upper_bound finds the first range that starts above pointer, so i is the last range that
    // starts at or below it. The code is that range's first code plus the offset into the range.
    const auto *at = std::upper_bound(std::begin(kGb18030RangePointers), end, quint32(pointer));
    const qsizetype i = at - std::begin(kGb18030RangePointers) - 1;
    return char32_t(kGb18030RangeCodes[i] + pointer - kGb18030RangePointers[i]);
}

// The four-byte pointer of c; none where that pointer reads as another code
// point (the private-use characters GB18030-2022 took two bytes from).
std::optional<qsizetype> gb18030RangesPointer(char32_t c)
{
    if (c == 0xE7C7)
        return 7457;
    const auto *at = std::upper_bound(std::begin(kGb18030RangeCodes),
                                      std::end(kGb18030RangeCodes), c);
    const qsizetype i = at - std::begin(kGb18030RangeCodes) - 1;
    const qsizetype pointer = kGb18030RangePointers[i] + qsizetype(c - kGb18030RangeCodes[i]);
    // Checks the round trip, so a pointer that lands in a rejected range, or that reads back as a
    // different code point, makes encodeCode fail for c.
    if (gb18030RangesCode(pointer) != c)
        return std::nullopt;
    return pointer;
}

// One decoder step at the start of the bytes left: a character (one code
// point, or two for Big5's letters with a mark) or an error, and the bytes
// it takes.
struct Step {
    // second is nonzero only for the four Big5 pointers that read as two code points. length
    // counts bytes for a character and for an error alike.
    char32_t code = 0;
    char32_t second = 0;
    int length = 1;
    bool error = false;
};

Step character(char32_t code, int length)
{
    return {code, 0, length, false};
}

Step error(qsizetype length)
{
    return {0, 0, int(length), true};
}

bool inRange(int b, int from, int to)
{
    return b >= from && b <= to;
}

// A two-byte code that reads as nothing: an ASCII second byte is read again.
Step pairError(uchar second)
{
    // For lead 0x81 followed by 'A' (0x41) the error takes one byte, and 'A' is decoded next as
    // ASCII. Followed by 0xFF, the error takes both bytes.
    return error(second < 0x80 ? 1 : 2);
}

Step big5At(const uchar *p, qsizetype n)
{
    const uchar lead = p[0];
    // A valid lead byte at the very end is a one-byte error.
    if (!inRange(lead, 0x81, 0xFE) || n < 2)
        return error(1);
    const uchar b = p[1];
    qsizetype pointer = -1;
    // Trail bytes 0x40–0x7E give offsets 0–62 and 0xA1–0xFE give 63–156, so there are 157 per
    // lead. Lead 0x81 with trail 0xA1 gives 0xA1 - 0x62 = 63.
    if (inRange(b, 0x40, 0x7E) || inRange(b, 0xA1, 0xFE))
        pointer = (lead - 0x81) * 157 + b - (b < 0x7F ? 0x40 : 0x62);
    // These four pointers are answered before the table lookup, so whatever kBig5 holds at them is
    // never read.
    switch (pointer) {
    case 1133:
        return {0x00CA, 0x0304, 2, false};
    case 1135:
        return {0x00CA, 0x030C, 2, false};
    case 1164:
        return {0x00EA, 0x0304, 2, false};
    case 1166:
        return {0x00EA, 0x030C, 2, false};
    default:
        break;
    }
    if (const char32_t c = codeAt(kBig5, pointer))
        return character(c, 2);
    return pairError(b);
}

Step eucKrAt(const uchar *p, qsizetype n)
{
    const uchar lead = p[0];
    if (!inRange(lead, 0x81, 0xFE) || n < 2)
        return error(1);
    const uchar b = p[1];
    // There are 190 trail bytes per lead, from 0x41 to 0xFE: lead 0x82 with trail 0x41 gives
    // pointer 190.
    const qsizetype pointer = inRange(b, 0x41, 0xFE) ? (lead - 0x81) * 190 + b - 0x41 : -1;
    if (const char32_t c = codeAt(kEucKr, pointer))
        return character(c, 2);
    return pairError(b);
}

Step gb18030At(const uchar *p, qsizetype n)
{
    const uchar lead = p[0];
    // GBK reads this byte too, because the two encodings share this decoder.
    if (lead == 0x80)
        return character(0x20AC, 1);
    if (!inRange(lead, 0x81, 0xFE))
        return error(1);
    // A code cut off by the end is one error.
    if (n < 2)
        return error(n);
    const uchar b = p[1];
    // In a four-byte code, a missing byte at the end makes all remaining bytes one error, while a
    // wrong third or fourth byte takes only the lead, so the bytes after it are read again.
    if (inRange(b, 0x30, 0x39)) {
        if (n < 3)
            return error(n);
        if (!inRange(p[2], 0x81, 0xFE))
            return error(1);
        if (n < 4)
            return error(n);
        if (!inRange(p[3], 0x30, 0x39))
            return error(1);
        // Bytes 81 30 81 30 give pointer 0. Bytes 81 39 FE 39 give 9 * 1260 + 125 * 10 + 9 =
        // 12599, one less than the first pointer of lead 0x82.
        const qsizetype pointer = (lead - 0x81) * 12600 + (b - 0x30) * 1260
                                  + (p[2] - 0x81) * 10 + p[3] - 0x30;
        const char32_t c = gb18030RangesCode(pointer);
        return c ? character(c, 4) : error(4);
    }
    qsizetype pointer = -1;
    if (inRange(b, 0x40, 0x7E) || inRange(b, 0x80, 0xFE))
        pointer = (lead - 0x81) * 190 + b - (b < 0x7F ? 0x40 : 0x41);
    if (const char32_t c = codeAt(kGb18030, pointer))
        return character(c, 2);
    return pairError(b);
}

Step shiftJisAt(const uchar *p, qsizetype n)
{
    const uchar lead = p[0];
    if (lead == 0x80)
        return character(0x80, 1);
    // The single bytes 0xA1 to 0xDF map in order to U+FF61 to U+FF9F.
    if (inRange(lead, 0xA1, 0xDF))
        return character(0xFF61 - 0xA1 + lead, 1);
    if (!(inRange(lead, 0x81, 0x9F) || inRange(lead, 0xE0, 0xFC)) || n < 2)
        return error(1);
    const uchar b = p[1];
    qsizetype pointer = -1;
    if (inRange(b, 0x40, 0x7E) || inRange(b, 0x80, 0xFC))
        pointer = (lead - (lead < 0xA0 ? 0x81 : 0xC1)) * 188 + b - (b < 0x7F ? 0x40 : 0x41);
    // The user-defined area, as Windows reads it.
    if (inRange(int(pointer), 8836, 10715))
        return character(char32_t(0xE000 - 8836 + pointer), 2);
    if (const char32_t c = codeAt(kJis0208, pointer))
        return character(c, 2);
    return pairError(b);
}

Step eucJpAt(const uchar *p, qsizetype n)
{
    const uchar lead = p[0];
    // 0x8E leads a two-byte half-width katakana, 0x8F leads a three-byte code read through
    // kJis0212, and 0xA1–0xFE lead a two-byte kJis0208 code.
    if (!(lead == 0x8E || lead == 0x8F || inRange(lead, 0xA1, 0xFE)) || n < 2)
        return error(1);
    const uchar b = p[1];
    if (lead == 0x8E && inRange(b, 0xA1, 0xDF))
        return character(0xFF61 - 0xA1 + b, 2);
    if (lead == 0x8F && inRange(b, 0xA1, 0xFE)) {
        // 8F followed by a valid second byte at the end is one two-byte error.
        if (n < 3)
            return error(2);
        const uchar last = p[2];
        // The second and third bytes index a 94 by 94 table: 8F A1 A1 gives pointer 0. An invalid
        // ASCII third byte leaves that byte to be read again.
        const char32_t c =
            inRange(last, 0xA1, 0xFE) ? codeAt(kJis0212, (b - 0xA1) * 94 + last - 0xA1) : 0;
        return c ? character(c, 3) : error(last < 0x80 ? 2 : 3);
    }
    // An 0x8E or 0x8F lead whose second byte failed the checks above also lands here; its lead is
    // outside 0xA1–0xFE, so it becomes a pair error. B0 A1 gives (0xB0 - 0xA1) * 94 = 1410.
    const char32_t c = inRange(lead, 0xA1, 0xFE) && inRange(b, 0xA1, 0xFE)
                           ? codeAt(kJis0208, (lead - 0xA1) * 94 + b - 0xA1)
                           : 0;
    return c ? character(c, 2) : pairError(b);
}

using StepAt = Step (*)(const uchar *, qsizetype);

StepAt stepOf(Kind kind)
{
    switch (kind) {
    case Kind::Big5:
        return big5At;
    case Kind::EucKr:
        return eucKrAt;
    case Kind::ShiftJis:
        return shiftJisAt;
    case Kind::EucJp:
        return eucJpAt;
    case Kind::Gbk:
    case Kind::Gb18030:
        return gb18030At;
    default:
        // ISO-2022-JP has a decoder of its own and never uses a step function.
        return nullptr;
    }
}

void appendCode(QString *out, char32_t c)
{
    // Code points above U+FFFF are written as a surrogate pair.
    if (QChar::requiresSurrogates(c)) {
        *out += QChar(QChar::highSurrogate(c));
        *out += QChar(QChar::lowSurrogate(c));
    } else {
        *out += QChar(char16_t(c));
    }
}

void appendReference(QByteArray *out, char32_t c)
{
    *out += "&#" + QByteArray::number(uint(c)) + ';';
}

// The bytes the encoder writes for c; false where it writes none that read
// as c again. ASCII is the caller's; not for ISO-2022-JP, which has states.
bool encodeCode(Kind kind, char32_t c, QByteArray *out)
{
    // Returns true so that it can follow p >= 0 && in a single expression.
    const auto two = [out](int lead, int trail) {
        *out += char(lead);
        *out += char(trail);
        return true;
    };
    switch (kind) {
    case Kind::Big5: {
        const int p = big5Pointers().value(c, -1);
        // Reverses the pointer formula of big5At: p = 63 gives lead 0x81 and trail 63 + 0x62 =
        // 0xA1.
        return p >= 0 && two(p / 157 + 0x81, p % 157 + (p % 157 < 0x3F ? 0x40 : 0x62));
    }
    case Kind::EucKr: {
        const int p = eucKrPointers().value(c, -1);
        return p >= 0 && two(p / 190 + 0x81, p % 190 + 0x41);
    }
    case Kind::ShiftJis: {
        // Half-width katakana and U+0080 are written as the single bytes that shiftJisAt reads.
        if (c == 0x80 || inRange(int(c), 0xFF61, 0xFF9F)) {
            *out += char(c == 0x80 ? 0x80 : c - 0xFF61 + 0xA1);
            return true;
        }
        const int p = shiftJisPointers().value(c, -1);
        // lead is computed before p is checked, but two() is called only when p >= 0.
        const int lead = p / 188;
        return p >= 0 && two(lead + (lead < 0x1F ? 0x81 : 0xC1),
                             p % 188 + (p % 188 < 0x3F ? 0x40 : 0x41));
    }
    case Kind::EucJp: {
        // EUC-JP writes only two-byte kJis0208 codes and 8E codes, never 8F codes, so any
        // character read from an 8F code is kept as a form.
        if (inRange(int(c), 0xFF61, 0xFF9F))
            return two(0x8E, int(c) - 0xFF61 + 0xA1);
        const int p = jis0208Pointers().value(c, -1);
        return p >= 0 && two(p / 94 + 0xA1, p % 94 + 0xA1);
    }
    case Kind::Gbk:
    case Kind::Gb18030: {
        // U+E5E5's old code now reads as U+3000.
        if (c == 0xE5E5)
            return false;
        // Only GBK writes the euro as one byte; gb18030 goes on to the table and ranges.
        if (kind == Kind::Gbk && c == 0x20AC) {
            *out += char(0x80);
            return true;
        }
        if (const int p = gb18030Pointers().value(c, -1); p >= 0)
            return two(p / 190 + 0x81, p % 190 + (p % 190 < 0x3F ? 0x40 : 0x41));
        // GBK never looks up the four-byte ranges, so characters outside the two-byte table fail
        // and the caller writes a reference.
        const auto p = kind == Kind::Gb18030 ? gb18030RangesPointer(c) : std::nullopt;
        if (!p)
            return false;
        *out += char(*p / 12600 + 0x81);
        *out += char(*p % 12600 / 1260 + 0x30);
        *out += char(*p % 1260 / 10 + 0x81);
        *out += char(*p % 10 + 0x30);
        return true;
    }
    default:
        return false;
    }
}

// A character read from bytes the encoder does not write for it, at offset
// at of the text.
struct Placed {
    // at is an offset in UTF-16 units into the decoded text.
    qsizetype at;
    QString character;
    QByteArray bytes;
};

// The character of the text at i: two code points where forms has them as
// one (Big5's letters with a mark), else one.
QStringView characterAt(QStringView text, qsizetype i, const Forms &forms)
{
    // one is the code point's length in UTF-16 units: 2 for a valid surrogate pair, else 1.
    const qsizetype one = text.at(i).isHighSurrogate() && i + 1 < text.size()
                                  && text.at(i + 1).isLowSurrogate()
                              ? 2
                              : 1;
    if (i + one < text.size()) {
        // Only one extra unit is tried, so a pair of code points is matched only when its second
        // code point is a single unit.
        const QStringView two = text.sliced(i, one + 1);
        if (forms.byCharacter.contains(two.toString()))
            return two;
    }
    return text.sliced(i, one);
}

// The forms of every place of the characters of placed, in the order of the text.
Forms formsOf(QStringView text, const QList<Placed> &placed)
{
    Forms forms;
    if (placed.isEmpty())
        return forms;
    // starts holds the first unit of every placed character, so positions that cannot begin one
    // are skipped without building a string.
    QSet<char16_t> starts;
    for (const Placed &p : placed) {
        forms.byCharacter.insert(p.character, {});
        starts.insert(p.character.at(0).unicode());
    }
    // placed is in ascending order of at, so next walks it alongside the text.
    qsizetype next = 0;
    for (qsizetype i = 0; i < text.size();) {
        if (!starts.contains(text.at(i).unicode())) {
            ++i;
            continue;
        }
        const QStringView c = characterAt(text, i, forms);
        const auto at = forms.byCharacter.find(c.toString());
        if (at != forms.byCharacter.end()) {
            // Each place of a placed character gets an entry: its recorded bytes where it was
            // placed, and empty bytes where it was read from the encoder's own bytes. If the
            // second of three places of X was placed, X gets ["", bytes, ""].
            const bool own = next < placed.size() && placed.at(next).at == i;
            at->append(own ? placed.at(next++).bytes : QByteArray());
        }
        // Advances by the whole matched character, so the second half of a two-code-point key is
        // never read as a character of its own.
        i += c.size();
    }
    return forms;
}

Decoded decodeByteWise(QByteArrayView bytes, Kind kind, Forms *forms)
{
    const StepAt stepAt = stepOf(kind);
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    Decoded out;
    out.text.reserve(n);
    QList<Placed> placed;
    QByteArray own;
    for (qsizetype i = 0; i < n;) {
        // Every byte below 0x80 is taken as ASCII by all the byte-wise kinds, without calling the
        // step function.
        if (p[i] < 0x80) {
            out.text += QChar(p[i++]);
            continue;
        }
        const Step s = stepAt(p + i, n - i);
        if (s.error) {
            out.errors = true;
            // Each byte of an error becomes a kept-byte unit, which encodeByteWise writes back as
            // the same byte.
            for (int k = 0; k < s.length; ++k)
                out.text += TextEncodings::keptByte(p[i + k]);
        } else {
            const qsizetype at = out.text.size();
            appendCode(&out.text, s.code);
            if (s.second)
                appendCode(&out.text, s.second);
            own.resize(0);
            const QByteArrayView used(p + i, s.length);
            // A character is recorded when the encoder cannot write it, or writes other bytes for
            // it; for example, a Big5 code point read from a later pointer is re-encoded at its
            // first pointer.
            if (forms && (!encodeCode(kind, s.code, &own)
                          || (s.second && !encodeCode(kind, s.second, &own)) || own != used))
                placed.append({at, out.text.sliced(at), used.toByteArray()});
        }
        i += s.length;
    }
    if (forms)
        *forms = formsOf(out.text, placed);
    return out;
}

const QByteArray kToAscii("\x1b(B");
const QByteArray kToRoman("\x1b(J");
const QByteArray kToKatakana("\x1b(I");
const QByteArray kToJis0208("\x1b$B");

// ISO-2022-JP's forms are an escape and the character's bytes, after a mark:
// kSwitch where the escape is written only when the state changes, kWritten
// where the page had it just there, needed or not.
constexpr char kSwitch = 'S';
// Forms start with one of these marks, followed by a three-byte escape and then the character's
// bytes.
constexpr char kWritten = 'E';

// The escape the encoder switches to for c.
const QByteArray &escapeFor(char32_t c)
{
    // The encoder never switches to half-width katakana, so escapeFor never returns kToKatakana.
    if (c == 0xA5 || c == 0x203E)
        return kToRoman;
    return c < 0x80 ? kToAscii : kToJis0208;
}

Decoded decodeIso2022Jp(QByteArrayView bytes, Forms *forms)
{
    // Lead and Trail make up the JIS X 0208 mode, before and after its first byte; EscapeStart
    // follows an ESC, and Escape follows ESC plus '$' or '('.
    enum State { Ascii, Roman, Katakana, Lead, Trail, EscapeStart, Escape };
    // outputState is the last mode an escape switched to; a failed escape falls back to it.
    State state = Ascii, outputState = Ascii;
    uchar lead = 0;
    // output is set by a switch and cleared by any byte read in a character mode, so two switches
    // in a row can be detected.
    bool output = false;
    qsizetype escapeAt = 0;
    // The escape read last, and whether no character came since.
    QByteArray escape;
    bool fresh = false;
    State before = Ascii;
    Decoded out;
    out.text.reserve(bytes.size());
    QList<Placed> placed;
    const auto fail = [&out] {
        out.text += QChar(0xFFFD);
        out.errors = true;
    };
    // own: the bytes where the encoder would not write them for c.
    const auto put = [&](char32_t c, const QByteArray &own, const QByteArray &bytes) {
        const qsizetype at = out.text.size();
        appendCode(&out.text, c);
        const QByteArray &expected = escapeFor(c);
        QByteArray form;
        // A form is recorded for the first character after an escape when the escape differs from
        // the one the encoder would pick, or when it did not change the mode (so the encoder would
        // not have written it). For example, in ASCII mode, "ESC ( B a" records kWritten +
        // "\x1b(Ba".
        if (fresh && (escape != expected || before == outputState))
            form = kWritten + escape + bytes;
        else if (!own.isEmpty())
            form = kSwitch + own + bytes;
        fresh = false;
        if (forms && !form.isEmpty())
            placed.append({at, out.text.sliced(at), form});
    };
    const qsizetype n = bytes.size();
    for (qsizetype i = 0;;) {
        // -1 stands for the end of input, so each state handles the end in its own case.
        const int b = i < n ? uchar(bytes.at(i)) : -1;
        if (b == 0x1B && state != EscapeStart && state != Escape) {
            // An ESC that cuts off a two-byte code makes the unfinished code an error.
            if (state == Trail)
                fail();
            state = EscapeStart;
            escapeAt = i++;
            continue;
        }
        switch (state) {
        case Ascii:
        case Roman:
        case Katakana:
        case Lead:
            if (b < 0) {
                if (forms)
                    *forms = formsOf(out.text, placed);
                return out;
            }
            output = false;
            ++i;
            if (state == Lead && inRange(b, 0x21, 0x7E)) {
                lead = uchar(b);
                state = Trail;
            } else if (state == Katakana && inRange(b, 0x21, 0x5F)) {
                // Katakana mode is reached only through an escape from the input, so every
                // character read in it carries kToKatakana and is kept as a form.
                put(0xFF61 - 0x21 + b, kToKatakana, QByteArray(1, char(b)));
            } else if ((state == Ascii || state == Roman) && b <= 0x7F && b != 0x0E
                       && b != 0x0F) {
                const bool roman = state == Roman;
                // In Roman mode 0x5C reads as U+00A5 and 0x7E as U+203E; in ASCII mode they stay
                // as themselves.
                put(roman && b == 0x5C ? 0xA5 : roman && b == 0x7E ? 0x203E : char32_t(b), {},
                    QByteArray(1, char(b)));
            } else {
                fail();
            }
            break;
        case Trail: {
            state = Lead;
            if (b < 0 || !inRange(b, 0x21, 0x7E)) {
                fail();
                // A bad trail byte is consumed together with the error; at the end nothing is
                // consumed, and the Lead state then returns.
                i += b < 0 ? 0 : 1;
                break;
            }
            ++i;
            // Bytes 0x30 0x21 give (0x30 - 0x21) * 94 = 1410.
            const int pointer = (lead - 0x21) * 94 + b - 0x21;
            const char32_t c = codeAt(kJis0208, pointer);
            if (!c) {
                fail();
                break;
            }
            // When c's first pointer is not this one, the encoder would write other bytes, so
            // these bytes are kept with a switch to JIS X 0208.
            const bool own = jis0208Pointers().value(c, -1) == pointer;
            put(c, own ? QByteArray() : kToJis0208, QByteArray(1, char(lead)) + char(b));
            break;
        }
        case EscapeStart:
            if (b == 0x24 || b == 0x28) {
                lead = uchar(b);
                state = Escape;
                ++i;
                break;
            }
            // The byte after a lone ESC is not consumed, so it is read again in the restored mode.
            output = false;
            state = outputState;
            fail();
            break;
        case Escape: {
            const uchar first = lead;
            lead = 0;
            std::optional<State> to;
            if (first == 0x28 && b == 0x42)
                to = Ascii;
            else if (first == 0x28 && b == 0x4A)
                to = Roman;
            else if (first == 0x28 && b == 0x49)
                to = Katakana;
            else if (first == 0x24 && (b == 0x40 || b == 0x42))
                to = Lead;
            if (to) {
                before = outputState;
                state = outputState = *to;
                // The three bytes of the escape are kept exactly as read, so ESC $ @ and ESC $ B
                // stay apart.
                escape = bytes.sliced(escapeAt, 3).toByteArray();
                fresh = true;
                ++i;
                // Two switches with nothing between them are an error.
                if (std::exchange(output, true))
                    fail();
                break;
            }
            // The escape alone is the error; what followed it is read again.
            i = escapeAt + 1;
            output = false;
            state = outputState;
            fail();
            break;
        }
        }
    }
}

// The forms to use while encoding text: the next place of a character.
class FormCursor
{
public:
    explicit FormCursor(const Forms *forms) : m_forms(forms)
    {
        if (!forms)
            return;
        for (auto it = forms->byCharacter.cbegin(); it != forms->byCharacter.cend(); ++it)
            m_starts.insert(it.key().at(0).unicode());
    }

    // The recorded bytes of the character at i, and its length; empty bytes
    // where the encoder's own go there.
    std::pair<QByteArray, qsizetype> next(QStringView text, qsizetype i)
    {
        if (!m_forms || !m_starts.contains(text.at(i).unicode()))
            return {};
        const QStringView c = characterAt(text, i, *m_forms);
        const QString key = c.toString();
        const auto at = m_forms->byCharacter.constFind(key);
        if (at == m_forms->byCharacter.cend())
            return {};
        // Counts the places of each character as it goes, so the k-th place gets the k-th recorded
        // entry, counted the same way formsOf counted them. An empty entry, or one past the end of
        // the list, still advances the count.
        const qsizetype k = m_used[key]++;
        if (k >= at->size() || at->at(k).isEmpty())
            return {};
        return {at->at(k), c.size()};
    }

private:
    const Forms *m_forms;
    QSet<char16_t> m_starts;
    QHash<QString, qsizetype> m_used;
};

char32_t codeAtText(QStringView text, qsizetype i, qsizetype *length)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        *length = 2;
        // A lone surrogate is returned as its own unit; no encoder table finds it, so it is
        // written as a reference.
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    }
    *length = 1;
    return c.unicode();
}

QByteArray encodeByteWise(QStringView text, Kind kind, const Forms *forms)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    FormCursor cursor(forms);
    for (qsizetype i = 0; i < text.size();) {
        const char16_t u = text.at(i).unicode();
        if (u < 0x80) {
            out += char(u);
            ++i;
            continue;
        }
        if (TextEncodings::isKeptByte(text, i)) {
            // The units that the decoder made for undecodable bytes go back out as those same
            // bytes.
            out += char(u - TextEncodings::kKeptBytes);
            ++i;
            continue;
        }
        if (const auto [bytes, length] = cursor.next(text, i); length > 0) {
            out += bytes;
            i += length;
            continue;
        }
        qsizetype length = 1;
        const char32_t c = codeAtText(text, i, &length);
        // A character the encoding cannot write becomes a decimal reference, such as "&#8364;".
        if (!encodeCode(kind, c, &out))
            appendReference(&out, c);
        i += length;
    }
    return out;
}

QByteArray encodeIso2022Jp(QStringView text, const Forms *forms)
{
    enum State { Ascii, Roman, Katakana, Jis0208 };
    State state = Ascii;
    QByteArray out;
    out.reserve(text.size() * 2);
    const auto enter = [&](State to, const QByteArray &escape) {
        // An escape is written only when the mode changes.
        if (state != to)
            out += escape;
        state = to;
    };
    const auto ascii = [&](char32_t c) {
        // A shift or escape character would change how the rest reads.
        if (c == 0x0E || c == 0x0F || c == 0x1B) {
            enter(Ascii, kToAscii);
            out += "&#65533;";
            return;
        }
        // Roman mode stays for ASCII that reads the same there; 0x5C and 0x7E read differently in
        // Roman, so they switch to ASCII.
        if (state != Roman || c == 0x5C || c == 0x7E)
            enter(Ascii, kToAscii);
        out += char(c);
    };
    FormCursor cursor(forms);
    for (qsizetype i = 0; i < text.size();) {
        if (const auto [form, length] = cursor.next(text, i); length > 0) {
            // Splits the form into its mark at 0, the escape at 1 to 3 and the bytes from 4.
            const QByteArray escape = form.sliced(1, 3);
            const State to = escape == kToAscii     ? Ascii
                             : escape == kToRoman    ? Roman
                             : escape == kToKatakana ? Katakana
                                                     : Jis0208;
            // A kWritten escape is written even when the mode is already the same, just as the
            // input had it.
            if (form.at(0) == kWritten) {
                out += escape;
                state = to;
            } else {
                enter(to, escape);
            }
            out += form.sliced(4);
            i += length;
            continue;
        }
        qsizetype length = 1;
        const char32_t c = codeAtText(text, i, &length);
        i += length;
        if (c < 0x80) {
            ascii(c);
        } else if (c == 0xA5 || c == 0x203E) {
            enter(Roman, kToRoman);
            out += c == 0xA5 ? '\x5c' : '\x7e';
        } else if (const int p = jis0208Pointers().value(c, -1); p >= 0) {
            enter(Jis0208, kToJis0208);
            out += char(p / 94 + 0x21);
            out += char(p % 94 + 0x21);
        } else {
            // The reference goes through ascii(), so a JIS X 0208 or katakana mode switches to
            // ASCII before it is written.
            for (const char r : "&#" + QByteArray::number(uint(c)) + ';')
                ascii(uchar(r));
        }
    }
    // Output always ends in ASCII mode; the escape is written only if it is needed.
    enter(Ascii, kToAscii);
    return out;
}

} // namespace

bool handles(QStringView name)
{
    return kindOf(name) != Kind::None;
}

// The forms filled here are the ones encode expects, so that a decode followed by an encode writes
// back the bytes that were read.
Decoded decode(QByteArrayView bytes, QStringView name, Forms *forms)
{
    const Kind kind = kindOf(name);
    if (kind == Kind::Iso2022Jp)
        return decodeIso2022Jp(bytes, forms);
    return decodeByteWise(bytes, kind, forms);
}

QByteArray encode(QStringView text, QStringView name, const Forms *forms)
{
    const Kind kind = kindOf(name);
    if (kind == Kind::Iso2022Jp)
        return encodeIso2022Jp(text, forms);
    return encodeByteWise(text, kind, forms);
}

} // namespace CjkEncodings
