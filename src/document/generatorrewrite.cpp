/*
 * Rewrites fixed GENERATOR meta elements of an HTML text by a set of flags, walking the table in
 * its order and handing each chosen entry to replaced, which rebuilds the text around every
 * occurrence. Positions the caller passes are updated in place through every pass, so they keep
 * pointing at the same text.
 */
#include "document/generatorrewrite.h"

#include <vector>

namespace GeneratorRewrite {

namespace {

QString replaced(const QString &text, QLatin1String from, QLatin1String to,
                 std::initializer_list<qsizetype *> positions)
{
    // Positions are judged against this pass's input, snapshotted before any is moved, and the
    // shifts of several matches add up; with "aXYb" and "XY" to "Z", position 3 becomes 2 and
    // position 2 becomes 1.
    std::vector<qsizetype> was;
    for (qsizetype *p : positions)
        was.push_back(*p);
    QString out;
    qsizetype done = 0;
    for (qsizetype at = text.indexOf(from, 0, Qt::CaseSensitive); at >= 0;
         at = text.indexOf(from, done, Qt::CaseSensitive)) {
        out += QStringView(text).mid(done, at - done);
        qsizetype k = 0;
        for (qsizetype *p : positions) {
            const qsizetype old = was[k++];
            if (old >= at + from.size())
                *p += to.size() - from.size();
            else if (old > at)
                *p = out.size();
        }
        out += to;
        done = at + from.size();
    }
    // With no match the text is given back as it is and the positions stay untouched.
    if (done == 0)
        return text;
    out += QStringView(text).mid(done);
    return out;
}

} // namespace

QString apply(const QString &html, Rewrites rewrites)
{
    return apply(html, rewrites, {});
}

QString apply(const QString &html, Rewrites rewrites,
              std::initializer_list<qsizetype *> positions)
{
    struct Replacement {
        Rewrite rewrite;
        QLatin1String from;
        QLatin1String to;
    };
    static const Replacement table[] = {
        {OwnGenerator,
         QLatin1String("<meta name=\"GENERATOR\" content=\"Microsoft DHTML Editing Control\">"),
         QLatin1String("<META NAME=\"GENERATOR\" Content=\"Quorl Vevevodi\">")},
        {Engine2800, QLatin1String("<meta content=\"MSHTML 6.00.2800.1106\" name=\"GENERATOR\">"),
         QLatin1String("")},
        {Engine2600, QLatin1String("<meta content=\"MSHTML 6.00.2600.0\" name=\"GENERATOR\">"),
         QLatin1String("")},
    };
    QString text = html;
    for (const Replacement &r : table) {
        if (rewrites.testFlag(r.rewrite))
            text = replaced(text, r.from, r.to, positions);
    }
    return text;
}

} // namespace GeneratorRewrite
