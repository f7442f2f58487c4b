#include "document/templates.h"

#include "document/documentcommands.h"
#include "document/documentedit.h"
#include "document/documentfiles.h"
#include "document/folderfiles.h"
#include "document/maker.h"
#include "document/openers.h"
#include "document/pageviews.h"
#include "platform/commondialog.h"
#include "platform/htmleditview.h"
#include "platform/programfolder.h"
#include "platform/prompter.h"
#include "platform/sourcearea.h"
#include "platform/textfiles.h"
#include "platform/windowdirectory.h"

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

// The page a template command works on: a composer window's, written and
// read by its engine, or the source text (no composer), by the source
// window's own reading and writing, so the page on screen is the one meant.
struct Page {
    ComposerView *composer = nullptr;
    SourceView *source = nullptr;

    DocumentState &document() const
    {
        return composer ? composer->document() : source->document;
    }
};

// The page of the view that shows when the source window gives a command.
std::optional<Page> pageOf(SourceView *source)
{
    const auto composer = WholeDocument::showing(source, false);
    if (!composer)
        return std::nullopt;
    return Page{*composer, source};
}

// False when the template was not written; cancelled is set when the user
// cancelled the wait for the page or its folder, which needs no message.
bool saveAs(const Page &page, const QString &name, bool *cancelled)
{
    // A template keeps the encoding and line ends of the page it was made from.
    const TextFiles::Format format = page.document().format;
    const QString fileName = fileNameFor(name);
    QString text;
    if (page.composer) {
        const QPointer<HtmlEditView> view(page.composer->txtComp);
        const auto html = view->documentHtml(QStringLiteral("Saving ") + fileName);
        if (!html) {
            *cancelled = !view || view->lastReadCancelled();
            return false;
        }
        text = *html;
    } else {
        text = page.source->area->text();
    }
    const auto written = ProgramFolder::write(
        QStringLiteral("templates/") + fileName, QStringLiteral("Saving ") + fileName,
        [text, format](const QString &path, QString *error) {
            return TextFiles::write(path, text, error, format);
        });
    // Given up, the template is still written once its folder answers.
    *cancelled = written.givenUp;
    return written.ok();
}

// Puts the file in place of the page; false, with the page as it was, when
// it cannot be read.
bool load(const Page &page, const QString &path)
{
    if (page.composer) {
        if (!page.composer->txtComp->LoadDocument(path, nullptr,
                                                  &page.composer->document().format))
            return false;
        page.composer->document().newPage();
        return true;
    }
    QString text;
    TextFiles::Format format;
    if (!TextFiles::read(path, &text, nullptr, &format))
        return false;
    DocumentFiles::tellKeptBytes(path, format, DocumentFiles::Shown::InSource);
    page.source->area->setText(text);
    page.source->document.format = format;
    page.source->document.newPage();
    return true;
}

void untitle(const Page &page)
{
    if (page.composer)
        makeUntitled(page.composer);
    else
        makeMainUntitled(page.source);
}

void createFrom(const Page &page)
{
    const auto name = askName(QStringLiteral("Create Template"));
    if (!name)
        return;
    bool cancelled = false;
    if (!saveAs(page, *name, &cancelled)) {
        if (cancelled)
            return;
        Prompter::tell(QStringLiteral("An error occured while converting to template. Please "
                                      "inform this problem to ")
                           + Maker::makerMail,
                       QStringLiteral("Unable to create template!"), Prompter::Icon::Critical);
        return;
    }
    Prompter::tell(QStringLiteral("Template Created!"), kManager, Prompter::Icon::Information);
}

void importInto(CommonDialog &dialog, const Page &page)
{
    const auto failed = [] {
        Prompter::tell(QStringLiteral("An error occurred while trying to perform the action"),
                       QStringLiteral("Assistant: Quorl"), Prompter::Icon::Critical);
    };
    if (!DocumentCommands::offerToSaveFirst(page.composer))
        return;
    if (Prompter::ask(closeQuestion, QStringLiteral("Assistant: Quorl"),
                      Prompter::Icon::Question, Prompter::Buttons::YesNo, Prompter::Answer::No)
        != Prompter::Answer::Yes) {
        return;
    }
    dialog.CancelError = true;
    dialog.DefaultExt = QStringLiteral("html");
    dialog.Filter = DocumentFiles::filter;
    if (!dialog.ShowOpen() || dialog.FileName.isEmpty() || !load(page, dialog.FileName)) {
        failed();
        return;
    }
    untitle(page);
    const auto name = askName(QStringLiteral("Import Template"));
    if (!name)
        return;
    bool cancelled = false;
    if (!saveAs(page, *name, &cancelled)) {
        if (!cancelled)
            failed();
        return;
    }
    Prompter::tell(QStringLiteral("Template Imported!"), kManager, Prompter::Icon::Information);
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

void CreateTemplate(ComposerView *composer)
{
    createFrom(Page{composer, nullptr});
}

void CreateTemplate(SourceView *source)
{
    if (const auto page = pageOf(source))
        createFrom(*page);
}

void ImportTemplate(CommonDialog &dialog, ComposerView *composer)
{
    importInto(dialog, Page{composer, nullptr});
}

void ImportTemplate(SourceView *source)
{
    if (const auto page = pageOf(source))
        importInto(source->comdlg, *page);
}

bool ShowTemplateManager(QWidget *origin)
{
    // The manager stands above the windows that open it: it is reached by name.
    QWidget *manager = WindowDirectory::touch(QStringLiteral("templates"));
    bool filled = false;
    if (!manager
        || !QMetaObject::invokeMethod(manager, "fill", Qt::DirectConnection,
                                      Q_RETURN_ARG(bool, filled))
        || !filled)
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

void makeUntitled(ComposerView *composer)
{
    // The main composer window's document is the source window's too.
    if (composer->isMainComposer())
        return makeMainUntitled(SourceView::instance());
    DocumentState &document = composer->document();
    document.path.clear();
    document.star.clear();
    composer->titleupdate();
}

void makeMainUntitled(SourceView *source)
{
    source->DocumentPath.clear();
    source->star.clear();
    source->titleupdate();
    if (auto *composer = qobject_cast<ComposerView *>(
            WindowDirectory::loaded(QStringLiteral("Composr"))))
        composer->titleupdate();
}

} // namespace Templates
