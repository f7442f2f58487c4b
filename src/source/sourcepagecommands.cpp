/*
 * Binds the source window's page menu items to their commands. bind finds each action by its
 * object name and connects its triggered signal to a lambda. Commands that edit the page head act
 * on the view that showingView returns when they fire. Snippets placed at the caret go through the
 * window's insertMarkup, so the SVG/MathML check and the XHTML conversion apply to them. The Flash
 * command borrows the composer's dialog, and Preview hides this window behind the preview.
 */
#include "source/sourcepagecommands.h"

#include "document/documentcommands.h"
#include "document/documentedit.h"
#include "document/menubuilder.h"
#include "document/openers.h"
#include "document/pagesnippets.h"
#include "document/pageviews.h"
#include "document/previewwindow.h"
#include "document/sourcetext.h"
#include "platform/htmleditview.h"
#include "platform/sourcearea.h"
#include "source/sourcewindow.h"

#include <QTimer>

namespace SourcePageCommands {

namespace {

// The document of the view showing: the source text, or the composer's
// page when the command comes while the composer shows instead.
ComposerView *showingView()
{
    // When showing returns no view, value_or turns that into a null pointer, which is what the
    // head commands then receive.
    return WholeDocument::showing(Quorl(), false).value_or(nullptr);
}

void flash(SourceWindow *window)
{
    // The composer's dialog is used rather than this window's comdlg, so the source window's
    // FileName and DefaultExt stay as they were. The Filter is set on every call because other
    // commands may have changed it.
    CommonDialog &dialog = ComposerView::instance()->ComDlg;
    dialog.Filter = PageSnippets::flashFilter;
    if (dialog.ShowOpen() && !dialog.FileName.isEmpty())
        window->insertMarkup(PageSnippets::flashObject(dialog.FileName));
    else
        window->area->setFocus();
    // The name is emptied after both outcomes, so a later command using this dialog never sees the
    // Flash file.
    dialog.FileName.clear();
}

void makeDefault(SourceWindow *window)
{
    // Cancel inserts nothing; an empty answer inserts the link as it is.
    if (const auto address = DocumentCommands::askHomePage())
        window->insertMarkup(PageSnippets::homePageLink(*address));
}

void spellCheck(SourceWindow *window)
{
    // The whole text is checked. An empty optional means nothing is written and no completion
    // message appears.
    const auto corrected = DocumentCommands::spellCheck(window->area->text());
    if (!corrected)
        return;
    // Only the corrected stretch is written, so Undo takes the corrections back.
    const qsizetype caret = qMin(window->area->selStart(), corrected->size());
    // The caret is the selection start, clamped to the corrected text's length because corrections
    // can shorten the text. For example, a caret at 120 in a text that became 100 characters long
    // lands at 100. That position goes to apply together with a 0.
    SourceTexts::apply(window->area, {*corrected, caret, 0});
    DocumentCommands::tellSpellCheckComplete();
}

void preview(SourceWindow *window)
{
    // The preview renders the current text, not the saved file. DocumentPath is passed as it
    // stands, so an untitled page passes an empty path.
    PreviewWindow *preview = TheBrowser();
    preview->showPage(window->area->text(), window->DocumentPath);
    preview->Timer1->start();
    preview->compOrEdit = QStringLiteral("edit");
    // The origin is recorded before the preview is shown, and this window hides only afterwards,
    // so the preview takes its place on screen.
    Openers::setOrigin(preview, window);
    Openers::showWindow(preview);
    window->hide();
}

} // namespace

void bind(SourceWindow *window)
{
    // Each pair is a menu object name and its command, and two names lead to the same preview. The
    // head-snippet lambdas capture nothing and look up the showing view only when they fire. The
    // others capture the window.
    const std::pair<const char *, std::function<void()>> commands[] = {
        {"mnuPageTitle", [] { DocumentCommands::pageTitle(showingView()); }},
        {"mnuPreventRightClick",
         [] {
             DocumentCommands::headSnippet(showingView(), PageSnippets::rightClickBlock(), true);
         }},
        {"mnuProtectText",
         [] {
             DocumentCommands::headSnippet(showingView(), PageSnippets::protectTextBlock(), true);
         }},
        {"mnuDisImgTbar",
         [] {
             DocumentCommands::headSnippet(showingView(), PageSnippets::imageToolbarTag(), false);
         }},
        {"mnuBookmarkPage", [window] { window->insertMarkup(PageSnippets::bookmarkBlock()); }},
        {"mnuInsLayer", [window] { window->insertMarkup(PageSnippets::layerElement()); }},
        {"mnuFlash", [window] { flash(window); }},
        {"mnuMakeDefault", [window] { makeDefault(window); }},
        {"mnuSpell", [window] { spellCheck(window); }},
        {"mnuPrint", [window] { DocumentCommands::print(window->area, window->comdlg); }},
        {"mnuPageSetup", [window] { DocumentCommands::pageSetup(window->comdlg); }},
        {"mnuPreview", [window] { preview(window); }},
        {"mnuViewPreview", [window] { preview(window); }},
    };
    // Using window as the connection's context means Qt drops each connection when the window is
    // destroyed.
    for (const auto &[name, command] : commands)
        QObject::connect(Menus::bind(Menus::find(window, QLatin1String(name))),
                         &QAction::triggered, window, command);
}

} // namespace SourcePageCommands
