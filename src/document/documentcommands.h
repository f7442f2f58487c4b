#pragma once

#include "document/pagesnippets.h"

#include <QString>

#include <optional>

class CommonDialog;
class ComposerView;
class SourceArea;

// The whole-document steps both main windows take alike: the questions they
// ask, the messages they give, spelling and printing of the source text.
namespace DocumentCommands {

inline const QString saveFirstQuestion =
    QStringLiteral("File not saved. Would you like to save your file first?");

// Whether a document holds work no file has: composer's page (nullptr: the
// source text of the main document) is marked changed, has not answered for
// keys or commands given to it (waited for under the wait window, named),
// or did not answer. False when the window went during the wait.
bool holdsUnsavedWork(ComposerView *composer);
// Every command that puts another document in place of one, or drops it,
// asks here first. Unsaved work is offered a save (question); Yes saves
// it and the command ends, to be given again. True when the command may go
// on: nothing is unsaved, or the user said No (then *modified is set).
bool offerToSaveFirst(ComposerView *composer, const QString &question = saveFirstQuestion,
                      bool *modified = nullptr);
// What shows the document of composer (nullptr: the main document): a
// window of the file viewer itself; for the main document, the main
// composer, or nullptr where the source window shows it instead.
ComposerView *documentShown(ComposerView *composer);

// The page title the user typed; no result for Cancel or an empty answer.
std::optional<QString> askPageTitle();
// The address for the home-page link; no result for Cancel.
std::optional<QString> askHomePage();

// The whole-document commands both main windows give, on the document of
// composer, or on the source text for nullptr; the caller names the view
// that shows (see WholeDocument::showing).
// Asks for the page title and puts it into the page.
void pageTitle(ComposerView *composer);
// Puts snippet before the head end tag and says so; says why not when the
// page has no head end tag.
void headSnippet(ComposerView *composer, const QString &snippet, bool isScript);

// Asks about every unknown word of text; the corrected text, or no result
// (and the reason shown) when spelling cannot be checked.
std::optional<QString> spellCheck(const QString &text);
void tellSpellCheckComplete();

// Prints the area's text (the selection when the dialog's range says so)
// in the area's font, after the printer dialog of dialog.
void print(SourceArea *area, CommonDialog &dialog);
void pageSetup(CommonDialog &dialog);

} // namespace DocumentCommands
