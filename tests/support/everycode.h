#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Every two-byte code of the Chinese, Japanese and Korean encodings, as a
// browser's probe of them goes through them.
namespace EveryCode {

struct Range {
    int from, to;
};

struct Codes {
    // The encoding's name (TextEncodings) and its label.
    QString name;
    QByteArray label;
    QList<Range> leads, trails;
    // Codes with a first byte of their own (EUC-JP's half-width katakana).
    QList<QByteArray> more;
};

// Big5, EUC-KR, GBK, gb18030, Shift_JIS, EUC-JP.
QList<Codes> twoByteEncodings();
Codes of(const QString &name);

QList<QByteArray> codes(const Codes &encoding);

// A page declaring label that holds each of codes, a line for each 32 and
// every code between spaces.
QByteArray page(const QByteArray &label, const QList<QByteArray> &codes);

// gb18030's four-byte codes: every 37th of the BMP's range and every 4 099th
// beyond it.
QList<QByteArray> gb18030FourByteSample();

// Every pair of bytes of ISO-2022-JP's JIS X 0208 state, 0x21 to 0x7E each.
QList<QByteArray> jis0208Pairs();

// A page in ISO-2022-JP of pairs (sorted), each row between its escapes.
QByteArray iso2022JpPage(const QList<QByteArray> &pairs);

} // namespace EveryCode
