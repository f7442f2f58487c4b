#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class CommonDialog;
class ComposerView;
class QWidget;
class SourceView;

// Page templates: "Temp" + name + ".html" in the templates folder,
// written from and opened into the composer.
namespace Templates {

// The program folder's templates folder, where templates go while it can be written.
QString folder();
// The folders templates are read from (the user's and the program's).
QStringList folders();
// The file a typed name is stored in: blanks removed, "Temp" + name + ".html".
QString fileNameFor(const QString &name);
// The name a file is listed under: without "Temp" and the last five
// characters when it is longer than nine characters, otherwise whole.
QString displayName(const QString &fileName);
// The path a listed name is looked for under, matched without regard to case;
// empty when no folder holds it.
QString pathFor(const QString &displayedName);
// The listed names of the folders' .htm and .html files, in order of name; no
// value when no templates folder is there.
std::optional<QStringList> names();

// The name prompt's answer as a template name: blanks removed; no value for
// Cancel, blanks only, or a name that would leave the folder (said so).
std::optional<QString> nameFromAnswer(const std::optional<QString> &answer);

// Saves the composer window's page as a template.
void CreateTemplate(ComposerView *composer);
// Asks before replacing the composer window's page, loads a file chosen
// with dialog into it as a new untitled document and saves it as a template.
void ImportTemplate(CommonDialog &dialog, ComposerView *composer);
// The same from the source window, on the page of the view that shows: the
// source text as it stands, read and written as the source window's files
// are, or the main composer's page when that shows instead.
void CreateTemplate(SourceView *source);
void ImportTemplate(SourceView *source);
// Fills and shows the template manager, which opens a template into the
// page of origin (see InsertRoute::targetOf); false when the folder is missing.
bool ShowTemplateManager(QWidget *origin);
void hideTemplateManager();
// Says that the templates folder is missing.
void reportMissingFolder();

// The document shown in the composer window is no file's: no path, no
// marker, and the captions of its windows say so. Saving it later asks for
// a name.
void makeUntitled(ComposerView *composer);
// The same for the main document, the source window's.
void makeMainUntitled(SourceView *source);

inline const QString closeQuestion =
    QStringLiteral("Are you sure you want to close existing document?");

} // namespace Templates
