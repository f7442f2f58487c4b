#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Whether the engine can take a page, judged from its text before it is
// given it: a page too dense for the engine ends its renderer, or holds it
// for minutes, while it is laid out, and by then the user is typing.
namespace PageFit {

struct Measure {
    qsizetype bytes = 0;     // as UTF-8
    qsizetype elements = 0;  // start tags
};

struct Limits {
    qsizetype bytes;
    qsizetype elements;
};

struct Verdict {
    bool fits = true;
    QString reason;  // why not, in words; empty when it fits
};

// One pass over the text: a start tag is a '<' followed by a letter.
Measure measure(QStringView html);

// What the engine takes here, as measured on it.
Limits engineLimits();

// refused: what a page the engine could not take held. A page stays
// refused until it holds a tenth less, in bytes or in elements.
Verdict judge(const Measure &page, const Limits &limits = engineLimits(),
              const std::optional<Measure> &refused = {});

} // namespace PageFit
