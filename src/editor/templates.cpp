#include "editor/templates.h"

#include "editor/aboutwindow.h"
#include "editor/documentfiles.h"
#include "editor/folderfiles.h"
#include "editor/openers.h"
#include "editor/sourcewindow.h"
#include "editor/templatewindow.h"
#include "platform/commondialog.h"
#include "platform/htmleditview.h"
#include "platform/programfolder.h"
#include "platform/prompter.h"
#include "vevevodi/composerwindow.h"

#include <QDir>
#include <QFileInfo>

namespace Templates {

namespace {

const QString kManager = QStringLiteral("Template Manager");

std::optional<QString> askName(const QString &title)
{
    return nameFromAnswer(Prompter::instance().input(
        QStringLiteral("Enter the name of the template"), title, QStringLiteral("MyTemplate")));
}

// False when the template was not written; cancelled is set when the user
// cancelled the wait for the page, which needs no message.
bool saveComposerAs(ComposerWindow *composer, const QString &name, bool *cancelled)
{
    // A template keeps the encoding and line ends of the page it was made from.
    const QPointer<HtmlEditView> view(composer->txtComp);
    const QString path =
        ProgramFolder::writablePath(QStringLiteral("templates/") + fileNameFor(name));
    const bool saved = view->SaveDocument(path, nullptr, composer->document().format);
    *cancelled = !saved && (!view || view->lastReadCancelled());
    return saved;
}

} // namespace

QString folder()
{
    return ProgramFolder::resolve(QStringLiteral("templates"));
}

QStringList folders()
{
    return ProgramFolder::readFolders(QStringLiteral("templates"));
}

QString fileNameFor(const QString &name)
{
    return QStringLiteral("Temp") + FolderFiles::withoutBlanks(name) + QStringLiteral(".html");
}

QString displayName(const QString &fileName)
{
    const qsizetype n = fileName.size();
    return n > 9 ? fileName.mid(4, n - 9) : fileName;
}

QString pathFor(const QString &displayedName)
{
    return ProgramFolder::findFile(QStringLiteral("templates"),
                                   QStringLiteral("temp") + displayedName + QStringLiteral(".html"));
}

std::optional<QStringList> names()
{
    const auto files =
        FolderFiles::files(folders(), {QStringLiteral(".htm"), QStringLiteral(".html")});
    if (!files)
        return std::nullopt;
    QStringList list;
    for (const QString &file : *files)
        list.append(displayName(file));
    list.removeDuplicates();
    return list;
}

std::optional<QString> nameFromAnswer(const std::optional<QString> &answer)
{
    if (!answer)
        return std::nullopt;
    const QString name = FolderFiles::withoutBlanks(*answer);
    if (name.isEmpty())
        return std::nullopt;
    if (!FolderFiles::isSafeName(name)) {
        FolderFiles::reportInvalidName();
        return std::nullopt;
    }
    return name;
}

void CreateTemplate(ComposerWindow *composer)
{
    const auto name = askName(QStringLiteral("Create Template"));
    if (!name)
        return;
    bool cancelled = false;
    if (!saveComposerAs(composer, *name, &cancelled)) {
        if (cancelled)
            return;
        Prompter::tell(QStringLiteral("An error occured while converting to template. Please "
                                      "inform this problem to ")
                           + AboutWindow::makerMail,
                       QStringLiteral("Unable to create template!"), Prompter::Icon::Critical);
        return;
    }
    Prompter::tell(QStringLiteral("Template Created!"), kManager, Prompter::Icon::Information);
}

void ImportTemplate(CommonDialog &dialog, ComposerWindow *composer)
{
    const auto failed = [] {
        Prompter::tell(QStringLiteral("An error occurred while trying to perform the action"),
                       QStringLiteral("Assistant: Quorl"), Prompter::Icon::Critical);
    };
    if (Prompter::ask(closeQuestion, QStringLiteral("Assistant: Quorl"),
                      Prompter::Icon::Question, Prompter::Buttons::YesNo, Prompter::Answer::No)
        != Prompter::Answer::Yes) {
        return;
    }
    dialog.CancelError = true;
    dialog.DefaultExt = QStringLiteral("html");
    dialog.Filter = DocumentFiles::filter;
    if (!dialog.ShowOpen() || dialog.FileName.isEmpty()
        || !composer->txtComp->LoadDocument(dialog.FileName, nullptr,
                                            &composer->document().format)) {
        failed();
        return;
    }
    makeUntitled(composer);
    const auto name = askName(QStringLiteral("Import Template"));
    if (!name)
        return;
    bool cancelled = false;
    if (!saveComposerAs(composer, *name, &cancelled)) {
        if (!cancelled)
            failed();
        return;
    }
    Prompter::tell(QStringLiteral("Template Imported!"), kManager, Prompter::Icon::Information);
}

bool ShowTemplateManager(QWidget *origin)
{
    auto *manager = WindowDirectory::touch<TemplateManager>(QStringLiteral("templates"));
    if (!manager || !manager->fill())
        return false;
    Openers::setOrigin(manager, origin);
    Openers::showWindow(manager);
    return true;
}

void hideTemplateManager()
{
    if (QWidget *manager = WindowDirectory::loaded(QStringLiteral("templates")))
        manager->hide();
}

void reportMissingFolder()
{
    Prompter::tell(QStringLiteral("Unable to process requested action. Folder seems to have "
                                  "been moved or removed."),
                   QStringLiteral("Assistant: Quorl"), Prompter::Icon::Critical);
}

void makeUntitled(ComposerWindow *composer)
{
    DocumentState &document = composer->document();
    document.path.clear();
    document.star.clear();
    // The main composer window's document is the source window's too.
    if (composer->isMainComposer())
        Quorl()->titleupdate();
    composer->titleupdate();
}

} // namespace Templates
