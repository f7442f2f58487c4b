/*
 * Holds the whole-document commands both main windows share: the unsaved-work check and save
 * offer, the choice of view showing a document, the title and home-page questions, title and
 * head-snippet insertion, spell checking and printing. Snippet results from PageSnippets become
 * DocumentEdit values through documentEdit and go through WholeDocument::apply, which reads the
 * page, shows any message and writes the result back. offerToSaveFirst depends on
 * holdsUnsavedWork, which waits for the composer page to settle; the window can be destroyed
 * during that wait, so a QPointer guards every use of it afterwards.
 */
#include "document/documentcommands.h"

#include "document/documentedit.h"
#include "document/pageviews.h"
#include "platform/commondialog.h"
#include "platform/htmleditview.h"
#include "platform/keyhold.h"
#include "platform/prompter.h"
#include "platform/sourcearea.h"
#include "platform/spellchecker.h"

#include <QPointer>
#include <QPrinter>

namespace DocumentCommands {

namespace {

const QString kAssistant = QStringLiteral("Assistant: Quorl");
const QString kProgram = QStringLiteral("Quorl");
// The composer's document is taken with the program's GENERATOR and
// without the engine's.
constexpr auto kCopyRewrites = GeneratorRewrite::Rewrites(GeneratorRewrite::OwnGenerator
                                                          | GeneratorRewrite::Engine2800);

// A snippet edit as a whole-document edit: the caret ends behind the text
// put in; a refusal carries its message, when it has one.
DocumentEdit documentEdit(const QString &page, const PageSnippets::Edit &edit,
                          std::optional<EditMessage> message = std::nullopt)
{
    // A refused snippet edit becomes a refusal; when its refusal text is empty the message is
    // dropped too, so the page stays as it was and nothing is shown.
    if (!edit.ok()) {
        DocumentEdit refused = DocumentEdit::refuse({edit.refusal, kProgram});
        if (edit.refusal.isEmpty())
            refused.message.reset();
        return refused;
    }
    DocumentEdit made;
    made.text = edit.splice->appliedTo(page);
    // The caret lands just behind the spliced text: a splice at 10 of a 16-character text puts it
    // at 26.
    made.caret = edit.splice->start + edit.splice->text.size();
    made.message = std::move(message);
    return made;
}

EditMessage snippetAdded(bool isScript)
{
    return {isScript ? PageSnippets::scriptAddedMessage : PageSnippets::tagAddedMessage,
            kProgram};
}

} // namespace

bool holdsUnsavedWork(ComposerView *composer)
{
    // With no composer, only the source window's star marker decides.
    if (!composer)
        return !SourceView::instance()->star.isEmpty();
    // Keys held for a page that is still being put in place have not
    // reached it yet.
    const bool held = KeyHold::holdsEditsFor(composer);
    // Settling waits, and the window may be destroyed meanwhile; the guard tells, and a destroyed
    // window counts as holding nothing unsaved.
    const QPointer<ComposerView> window(composer);
    HtmlEditView *page = composer->txtComp;
    const bool answered = page->settle(QStringLiteral("Waiting for the page to take the typing"));
    if (!window)
        return false;
    // Any one of these counts as unsaved work: held keys, a page that did not answer, a failed
    // last read, or the star marker.
    return held || !answered || page->lastReadFailed() || !window->document().star.isEmpty();
}

bool offerToSaveFirst(ComposerView *composer, const QString &question, bool *modified)
{
    const QPointer<ComposerView> window(composer);
    const bool unsaved = holdsUnsavedWork(composer);
    // Only a composer that was given and then destroyed stops the command here; for nullptr both
    // pointers are null and the check goes on.
    if (composer && !window)
        return false;
    // Set once the check has finished, before any question, so No still reports true here.
    if (modified)
        *modified = unsaved;
    if (!unsaved)
        return true;
    if (Prompter::ask(question, QStringLiteral("Assistant: Quorl"), Prompter::Icon::Question,
                      Prompter::Buttons::YesNo)
        != Prompter::Answer::Yes)
        return true;
    // After Yes the save runs and false ends the command, which the user gives again.
    if (window)
        window->Save();
    else
        SourceView::instance()->Save();
    return false;
}

ComposerView *documentShown(ComposerView *composer)
{
    // A file viewer window shows its own document.
    if (composer && !composer->isMainComposer())
        return composer;
    SourceView *source = SourceView::instance();
    ComposerView *main = ComposerView::instance();
    // The main document has no composer view only when the source window is visible and the main
    // composer hidden; with both visible the main composer is returned.
    return source->isVisible() && !main->isVisible() ? nullptr : main;
}

std::optional<QString> askPageTitle()
{
    const auto title = Prompter::instance().input(QStringLiteral("Enter the page title"),
                                                  QStringLiteral("Quorl Vevevodi"),
                                                  QStringLiteral("New Page"));
    // An empty title is treated like Cancel.
    if (!title || title->isEmpty())
        return std::nullopt;
    return title;
}

std::optional<QString> askHomePage()
{
    // No emptiness check here: an empty answer still comes back as a result.
    return Prompter::instance().input(
        QStringLiteral("Enter the URL of the site to be made default"),
        QStringLiteral("Enter URL to make default page"),
        PageSnippets::defaultHomePage);
}

void pageTitle(ComposerView *composer)
{
    const auto title = askPageTitle();
    if (!title)
        return;
    // A page with no place for the title is left alone without a word.
    WholeDocument::apply(composer, kCopyRewrites, [&title](const QString &page) {
        // No message is passed, so a title that goes in is put there silently.
        return documentEdit(page, PageSnippets::pageTitle(page, *title));
    });
}

void headSnippet(ComposerView *composer, const QString &snippet, bool isScript)
{
    // A script is announced before the page takes it, the tag after.
    const std::optional<EditMessage> before =
        isScript ? std::optional(snippetAdded(true)) : std::nullopt;
    // A script's notice travels in the edit and finish shows it before writing; the tag's notice
    // is shown only after apply returned true, so a refused or unanswered edit never announces a
    // tag.
    if (WholeDocument::apply(composer, kCopyRewrites, [&](const QString &page) {
            return documentEdit(page, PageSnippets::beforeHeadEnd(page, snippet), before);
        })
        && !isScript)
        snippetAdded(false).show();
}

std::optional<QString> spellCheck(const QString &text)
{
    SpellChecker checker;
    // When the checker is not ready its reason is shown and no result comes back, so the caller
    // keeps its text.
    if (!checker.isReady()) {
        Prompter::tell(QStringLiteral("Spelling cannot be checked: ") + checker.reason(),
                       kAssistant, Prompter::Icon::Critical);
        return std::nullopt;
    }
    return checker.check(text);
}

void tellSpellCheckComplete()
{
    Prompter::tell(QStringLiteral("Spell Checking Complete !"), kAssistant,
                   Prompter::Icon::Information);
}

void print(SourceArea *area, CommonDialog &dialog)
{
    dialog.DialogTitle = QStringLiteral("Print");
    dialog.CancelError = true;
    dialog.Flags = 264;
    if (area->selLength() != 0)
        dialog.Flags += 1;
    QPrinter *printer = dialog.printer();
    // Cancelling the printer dialog prints nothing.
    if (!dialog.ShowPrinter(printer))
        return;
    // "All" prints the whole text even when something is selected.
    area->selPrint(printer, printer->printRange() != QPrinter::Selection);
}

void pageSetup(CommonDialog &dialog)
{
    dialog.DialogTitle = QStringLiteral("Page Setup");
    dialog.CancelError = true;
    dialog.ShowPageSetup();
}

} // namespace DocumentCommands
