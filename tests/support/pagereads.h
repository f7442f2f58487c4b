#pragma once

#include <QString>

class HtmlEditView;

// Every way a page's script may try to read a file, each against a file the
// page embeds (beside it, named in its markup) and one it does not (the
// user's, named only in the script), with what a browser gives a local page.
namespace PageReads {

// Writes the files the rows read: data.* beside the page, in pageFolder, and
// the user's own data.* in privateFolder. False when one cannot be written.
bool writeFiles(const QString &pageFolder, const QString &privateFolder);
// Adds the columns "page" (the markup of a page in pageFolder) and "expected"
// (what its script must report) and one row per way and file.
void addRows(const QString &privateFolder);
// What the page's script reported, once it has; "<no report>" when it did not.
QString report(HtmlEditView *view);
// The text every file holds, which no report may contain.
QString secret();

} // namespace PageReads
