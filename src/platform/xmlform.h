#pragma once

#include <QString>

// Markup written for an HTML page, put into a page that is read as XML.
namespace XmlForm {

// The fragment with its HTML tags in XML form: names of HTML elements in
// lower case, void elements closed ("<hr />"), every attribute quoted and
// given a value, ampersands and entities XML does not know as references
// that mean the same character. Names of other vocabularies (SVG's
// "viewBox"), text, comments and what attribute values say stay; so does
// markup that is XML already, which passes unchanged.
QString fragment(const QString &markup);

// after, an edit of the page before, with the stretch where the two differ
// (widened to whole tags) in XML form; *caret, a place in after, stays by
// the text it stood at.
QString edited(const QString &before, const QString &after, qsizetype *caret);

// Whether the place at in page's markup lies inside SVG or MathML (but for
// the places there that show HTML), where HTML elements are not shown.
bool inForeignContent(const QString &page, qsizetype at);

// Whether markup holds an element's tag (comments and text hold none).
bool holdsElement(const QString &markup);

} // namespace XmlForm
