#pragma once

#include "platform/prompter.h"

#include <QStringList>

#include <functional>

// Closing either main window unloads these windows, in this order, before it
// runs that window's Exit. A window that is not loaded is skipped.
namespace CloseList {

const QStringList &names();
void unloadAll();

// The Exit question both main windows ask; true when the user said Yes.
bool confirmExit();
// Exit's offer to save one window's unsaved work. Named: the question names
// the file (path, or "Untitled") and offers Cancel, as it does when several
// windows hold unsaved work; else the plain Yes/No question.
Prompter::Answer askToSave(const QString &path, bool named);
// Says that Exit stopped because the document it offered to save is
// still unsaved.
void tellExitStopped();
// Ends the program at once. The crash flag is cleared when crashFile is
// empty or what it gives was deleted; a file that cannot be deleted leaves
// the flag. The crash files of further windows go too. crashFile is asked
// away from the window's thread.
void endProgram(const std::function<QString()> &crashFile);

} // namespace CloseList
