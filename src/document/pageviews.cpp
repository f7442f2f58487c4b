/*
 * Implements the static parts of the two main window faces: each single instance, fetched from the
 * window directory by name, and Exit's offers to save. offerToSaveBeforeExit asks about the main
 * document first, through offerToSaveMainDocument, which also tells whether any further composer
 * window holds unsaved work. It then walks every further composer window in
 * offerToSaveOtherWindows. Composer windows are listed as QPointers and tested again after each
 * save.
 */
#include "document/pageviews.h"

#include "document/closelist.h"
#include "document/documentcommands.h"
#include "platform/htmleditview.h"
#include "platform/windowdirectory.h"

#include <QApplication>
#include <QPointer>

#include <algorithm>

SourceView *SourceView::instance()
{
    return WindowDirectory::touch<SourceView>(QStringLiteral("Quorl"));
}

ComposerView *ComposerView::instance()
{
    return WindowDirectory::touch<ComposerView>(QStringLiteral("Composr"));
}

namespace {

QList<QPointer<ComposerView>> composerWindows()
{
    QList<QPointer<ComposerView>> windows;
    // Only top-level widgets are searched, and only those that are ComposerView instances are
    // kept.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<ComposerView *>(widget))
            windows.append(window);
    }
    return windows;
}

} // namespace

bool ComposerView::isCrashName(const QString &tag)
{
    // Empty names, path separators and the dot entries are rejected, so the tag names one entry of
    // the crash folder: "a.b" passes, while "../x" and "." do not.
    return !tag.isEmpty() && !tag.contains(u'/') && !tag.contains(u'\\')
           && tag != QStringLiteral(".") && tag != QStringLiteral("..");
}

bool ComposerView::offerToSaveBeforeExit(ComposerView *main)
{
    // Unsaved work, or a page that has not answered for what it was given
    // and so may hold some, is never ended without an offer to save it first.
    if (DocumentCommands::holdsUnsavedWork(main)) {
        SourceView *source = SourceView::instance();
        // The path asked about is the source window's, since that is the document both main
        // windows share.
        const auto answer = offerToSaveMainDocument(source->DocumentPath);
        if (answer == Prompter::Answer::Cancel)
            return false;
        if (answer == Prompter::Answer::Yes) {
            // A null main means Exit came from the source window, so the source window saves
            // instead.
            if (main)
                main->Save();
            else
                source->Save();
            // A failed page read, or a star still set after Save, means the save did not happen,
            // so Exit stops with a message.
            if ((main && main->txtComp->lastReadFailed()) || !source->star.isEmpty()) {
                CloseList::tellExitStopped();
                return false;
            }
        }
    }
    return offerToSaveOtherWindows();
}

bool ComposerView::offerToSaveOtherWindows()
{
    // A save waits for its page, and a window may go meanwhile.
    const QList<QPointer<ComposerView>> windows = composerWindows();
    for (const QPointer<ComposerView> &window : windows) {
        // Skips windows already gone, the main composer and windows without unsaved work.
        if (!window || window->isMainComposer() || !DocumentCommands::holdsUnsavedWork(window))
            continue;
        const auto answer = CloseList::askToSave(window->document().path, true);
        if (answer == Prompter::Answer::Cancel)
            return false;
        if (answer != Prompter::Answer::Yes)
            continue;
        window->Save();
        // window is tested again because it may have closed during Save; a closed window does not
        // stop Exit.
        if (window
            && (window->txtComp->lastReadFailed() || !window->document().star.isEmpty())) {
            CloseList::tellExitStopped();
            return false;
        }
    }
    return true;
}

Prompter::Answer ComposerView::offerToSaveMainDocument(const QString &path)
{
    // Each further window's page is waited for here, once.
    const QList<QPointer<ComposerView>> windows = composerWindows();
    const bool others = std::any_of(windows.cbegin(), windows.cend(), [](const auto &window) {
        return window && !window->isMainComposer() && DocumentCommands::holdsUnsavedWork(window);
    });
    return CloseList::askToSave(path, others);
}
