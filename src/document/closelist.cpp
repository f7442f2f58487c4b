#include "document/closelist.h"

#include "document/crashsave.h"
#include "platform/programexit.h"
#include "platform/prompter.h"
#include "platform/settingsstore.h"
#include "platform/windowdirectory.h"
#include "platform/workerwait.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <memory>

namespace CloseList {

const QStringList &names()
{
    static const QStringList list = {
        "bookmarks", "bullets", "CursorArrow", "FindMe", "formButton", "formFieldset",
        "formFile", "formHidden", "formList", "formRadChk", "forms", "formTextArea",
        "formTextbox", "frmFont", "frmImage", "frmrow", "frmSplash", "heading", "highlight",
        "hyperlinks", "insHTML", "JSConsole", "JSMacros", "ListURLs", "loading", "mail",
        "marquee", "MetaGen", "pageProps", "rollover", "rule", "styleText", "StartUp", "table",
        "target", "TheBrowser", "visTbl"};
    return list;
}

void unloadAll()
{
    for (const QString &name : names())
        WindowDirectory::unload(name);
}

bool confirmExit()
{
    return Prompter::ask(QStringLiteral("Are you sure you want to exit?"),
                         QStringLiteral("Confirm Exit: Quorl Vevevodi"),
                         Prompter::Icon::Question, Prompter::Buttons::YesNo, Prompter::Answer::No)
           == Prompter::Answer::Yes;
}

Prompter::Answer askToSave(const QString &path, bool named)
{
    const QString title = QStringLiteral("Assistant: Quorl");
    const QString question =
        QStringLiteral("File not saved. Would you like to save your file first?");
    if (!named)
        return Prompter::ask(question, title, Prompter::Icon::Question, Prompter::Buttons::YesNo);
    const QString name =
        path.isEmpty() ? QStringLiteral("Untitled") : QDir::toNativeSeparators(path);
    return Prompter::ask(name + QStringLiteral(": ") + question, title, Prompter::Icon::Question,
                         Prompter::Buttons::YesNoCancel);
}

void tellExitStopped()
{
    Prompter::tell(QStringLiteral("The file was not saved, so Quorl Vevevodi did not exit."),
                   QStringLiteral("Assistant: Quorl"), Prompter::Icon::Exclamation);
}

void endProgram(const std::function<QString()> &crashFile)
{
    // Each further window's unsaved work was offered for saving before this.
    const QStringList windowFiles = CrashSave::windowFiles();
    const auto removed = std::make_shared<std::atomic_bool>(false);
    // The crash folder may be on a share that stopped answering. Given up,
    // the crash files stay, and the next start offers them.
    WorkerWait::run(QStringLiteral("Removing the crash files"),
                    [crashFile, windowFiles, removed] {
                        const QString file = crashFile ? crashFile() : QString();
                        *removed = file.isEmpty() || CrashSave::removeFile(file);
                        for (const QString &each : windowFiles)
                            CrashSave::removeFile(each);
                    });
    if (*removed)
        SettingsStore::setValue(QStringLiteral("Crash"), QStringLiteral("crash"),
                                QStringLiteral("0"));
    ProgramExit::exitNow();
}

} // namespace CloseList
