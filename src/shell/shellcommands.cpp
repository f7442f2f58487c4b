/*
 * Binds the source window's menu commands for templates, the lessons viewer, restore points, the
 * temporary clip, bookmarks and hyperlinks. Each table entry names a menu action, the window name
 * it needs registered in WindowDirectory and the function it runs. An entry whose action is not
 * found, or whose window is not registered, is skipped and left unbound.
 */
#include "shell/shellcommands.h"

#include "document/menubuilder.h"
#include "document/templates.h"
#include "shell/bookmarkswindow.h"
#include "shell/lessonswindow.h"
#include "shell/restorewindow.h"
#include "shell/tempclipwindow.h"
#include "source/sourcewindow.h"

#include <functional>

void bindShellCommands(SourceWindow *window)
{
    struct Command {
        const char *item;
        const char *needs;
        std::function<void()> run;
    };
    const Command commands[] = {
        {"mnuTemplates", "templates",
         [window] {
             // A false result from the template manager is reported as a missing folder.
             if (!Templates::ShowTemplateManager(window))
                 Templates::reportMissingFolder();
         }},
        {"mnuCreateTemplate", "Composr", [window] { Templates::CreateTemplate(window); }},
        {"mnuImportTemplate", "Composr", [window] { Templates::ImportTemplate(window); }},
        {"mnuMoreTemplates", "frmMoreTemp", [] { frmMoreTemp()->showTemplatesPage(); }},
        {"mnuHTMLtutorial", "frmMoreTemp", &LessonsViewer::openTutor},
        {"mnuAuthorOnline", "frmMoreTemp", [] { frmMoreTemp()->showAuthorSite(); }},
        {"mnuRestore", "restore", &openRestoreFromSource},
        {"mnuShowTempClip", "TempClip", &showTempClip},
        {"mnuCopyToTemp", "TempClip", &copyToTempClip},
        {"mnuBookmarks", "bookmarks", &showBookmarks},
        {"mnuHyperlink", "hyperlinks", &showHyperlinkDialog},
    };
    for (const Command &command : commands) {
        QAction *item = Menus::find(window, QLatin1String(command.item));
        if (!item || !WindowDirectory::isRegistered(QLatin1String(command.needs)))
            continue;
        Menus::bind(item);
        // window is the connection's context, so the binding ends when the source window is
        // destroyed.
        QObject::connect(item, &QAction::triggered, window, command.run);
    }
}
