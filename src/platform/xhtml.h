#pragma once

#include <QString>

// Whether a page is XHTML, and whether it can be read as XML: such a page
// is written back by the composer as XML.
namespace Xhtml {

struct Verdict {
    bool xhtml = false;  // named so, or declared XML with its root in the XHTML namespace
    QString error;       // why an XHTML page is no well-formed XML; empty when it is
    bool asXml() const { return xhtml && error.isEmpty(); }
};

// fileName's ending (.xhtml, .xht) or the text's declaration and root tell.
Verdict judge(const QString &fileName, const QString &text);

} // namespace Xhtml
