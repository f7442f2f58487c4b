#include "platform/pagefit.h"

namespace PageFit {

namespace {

bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

QString megabytes(qsizetype bytes)
{
    return QString::number(double(bytes) / (1024 * 1024), 'f', 1) + QStringLiteral(" MB");
}

} // namespace

Measure measure(QStringView html)
{
    Measure m;
    const qsizetype n = html.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = html[i].unicode();
        // A surrogate pair is four bytes, two for each half.
        m.bytes += u < 0x80 ? 1 : u < 0x800 || QChar::isSurrogate(u) ? 2 : 3;
        if (u == u'<' && i + 1 < n && isAsciiLetter(html[i + 1]))
            ++m.elements;
    }
    return m;
}

Limits engineLimits()
{
    // Measured here (bench_bigpage): paragraphs of a link and a bold word
    // stand in 10 s at 280 000 elements and 19 s at 550 000, in 41 s at
    // 820 000, and end the renderer at 1 090 000; 50 MB of prose (28 000
    // elements) stands in 19 s.
    return {qsizetype(64) << 20, 600000};
}

Verdict judge(const Measure &page, const Limits &limits, const std::optional<Measure> &refused)
{
    const auto elements = [](qsizetype n) {
        return QString::number(n) + QStringLiteral(" elements");
    };
    if (page.elements > limits.elements)
        return {false, QStringLiteral("The page holds %1; the composer shows at most %2.")
                           .arg(elements(page.elements), elements(limits.elements))};
    if (page.bytes > limits.bytes)
        return {false, QStringLiteral("The page holds %1; the composer shows at most %2.")
                           .arg(megabytes(page.bytes), megabytes(limits.bytes))};
    const auto smaller = [](qsizetype now, qsizetype then) { return now * 10 < then * 9; };
    if (refused && !smaller(page.bytes, refused->bytes)
        && !smaller(page.elements, refused->elements))
        return {false, QStringLiteral("The composer could not show this page (%1, %2).")
                           .arg(megabytes(refused->bytes), elements(refused->elements))};
    return {};
}

} // namespace PageFit
