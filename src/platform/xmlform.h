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

} // namespace XmlForm
