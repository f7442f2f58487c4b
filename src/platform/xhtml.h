#pragma once

#include <QString>

// Whether a page is XHTML, and whether it can be read as XML: such a page
// is written back by the composer as XML.
namespace Xhtml {

struct Verdict {
    // Named so, or declared XML with an html root; the root may lack the
    // XHTML namespace (a common slip), which the bridge supplies while editing.
    bool xhtml = false;
    QString error;        // why an XHTML page is no well-formed XML; empty when it is
    QString foreignRoot;  // a file named XHTML whose root is no html element: that root
    bool asXml() const { return xhtml && error.isEmpty(); }
    // Well-formed XML, but no page: the composer has no body to edit in it.
    bool noPage() const { return !foreignRoot.isEmpty(); }
};

// fileName's ending (.xhtml, .xht) or the text's declaration and root tell.
Verdict judge(const QString &fileName, const QString &text);

} // namespace Xhtml
