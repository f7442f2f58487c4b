#include "support/everycode.h"

namespace EveryCode {

QList<Codes> twoByteEncodings()
{
    return {
        {"Big5", "big5", {{0x81, 0xFE}}, {{0x40, 0x7E}, {0xA1, 0xFE}}, {}},
        {"EUC-KR", "euc-kr", {{0x81, 0xFE}}, {{0x41, 0x5A}, {0x61, 0x7A}, {0x81, 0xFE}}, {}},
        {"GBK", "gbk", {{0x81, 0xFE}}, {{0x40, 0x7E}, {0x80, 0xFE}}, {}},
        {"gb18030", "gb18030", {{0x81, 0xFE}}, {{0x40, 0x7E}, {0x80, 0xFE}}, {}},
        {"Shift_JIS", "shift_jis", {{0x81, 0x9F}, {0xE0, 0xFC}}, {{0x40, 0x7E}, {0x80, 0xFC}},
         {}},
        {"EUC-JP", "euc-jp", {{0xA1, 0xFE}}, {{0xA1, 0xFE}}, [] {
             QList<QByteArray> katakana;
             for (int b = 0xA1; b <= 0xFE; ++b)
                 katakana.append(QByteArray("\x8e") + char(b));
             return katakana;
         }()},
    };
}

Codes of(const QString &name)
{
    for (const Codes &c : twoByteEncodings()) {
        if (c.name == name)
            return c;
    }
    return {};
}

QList<QByteArray> codes(const Codes &encoding)
{
    QList<QByteArray> out;
    for (const Range &lead : encoding.leads) {
        for (int l = lead.from; l <= lead.to; ++l) {
            for (const Range &trail : encoding.trails) {
                for (int t = trail.from; t <= trail.to; ++t)
                    out.append(QByteArray(1, char(l)) + char(t));
            }
        }
    }
    return out + encoding.more;
}

QByteArray page(const QByteArray &label, const QList<QByteArray> &codes)
{
    QByteArray out = "<!DOCTYPE html>\n<html><head><meta charset=\"" + label
                     + "\"><title>Every code</title></head>\n<body>\n<p>";
    for (qsizetype i = 0; i < codes.size(); ++i)
        out += codes.at(i) + (i % 32 == 31 ? "<br>\n" : " ");
    return out + "</p>\n</body></html>\n";
}

QList<QByteArray> gb18030FourByteSample()
{
    QList<QByteArray> out;
    const auto code = [](int pointer) {
        QByteArray bytes;
        bytes += char(pointer / 12600 + 0x81);
        bytes += char(pointer % 12600 / 1260 + 0x30);
        bytes += char(pointer % 1260 / 10 + 0x81);
        bytes += char(pointer % 10 + 0x30);
        return bytes;
    };
    for (int p = 0; p <= 39419; p += 37)
        out.append(code(p));
    for (int p = 189000; p <= 1237575; p += 4099)
        out.append(code(p));
    return out;
}

QList<QByteArray> jis0208Pairs()
{
    QList<QByteArray> out;
    for (int lead = 0x21; lead <= 0x7E; ++lead) {
        for (int trail = 0x21; trail <= 0x7E; ++trail)
            out.append(QByteArray(1, char(lead)) + char(trail));
    }
    return out;
}

QByteArray iso2022JpPage(const QList<QByteArray> &pairs)
{
    QByteArray out = "<!DOCTYPE html>\n<html><head><meta charset=\"iso-2022-jp\">"
                     "<title>Every code</title></head>\n<body>\n";
    for (qsizetype i = 0; i < pairs.size();) {
        const char row = pairs.at(i).at(0);
        out += "<p>\x1b$B";
        for (; i < pairs.size() && pairs.at(i).at(0) == row; ++i)
            out += pairs.at(i);
        out += "\x1b(B</p>\n";
    }
    return out + "</body></html>\n";
}

} // namespace EveryCode
