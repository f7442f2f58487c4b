// The composer's File commands: New, Open, Save, Save As, Recent, Exit and
// the close handling, on the document of the window whose menu runs them.

#include "composer/composerwindow.h"
#include "document/closelist.h"
#include "document/crashsave.h"
#include "document/documentcommands.h"
#include "document/documentfiles.h"
#include "document/menubuilder.h"
#include "document/recentfiles.h"
#include "platform/htmleditview.h"
#include "platform/programfolder.h"
#include "platform/prompter.h"
#include "platform/sourcearea.h"
#include "source/sourcewindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>

namespace {

const QString kTitle = QStringLiteral("Assistant: Quorl");

bool askYesNo(const QString &question, const QString &title = kTitle,
              std::optional<Prompter::Answer> defaultButton = {})
{
    return Prompter::ask(question, title, Prompter::Icon::Question, Prompter::Buttons::YesNo,
                         defaultButton)
           == Prompter::Answer::Yes;
}

} // namespace

void ComposerWindow::bindFileCommands()
{
    const std::pair<const char *, void (ComposerWindow::*)()> commands[] = {
        {"mnuNew", &ComposerWindow::New}, {"mnuOpen", &ComposerWindow::Open},
        {"mnuSave", &ComposerWindow::Save}, {"mnuSaveAs", &ComposerWindow::SaveAs},
        {"mnuExit", &ComposerWindow::Exit}};
    for (const auto &[name, method] : commands)
        Menus::bind(Menus::find(this, QLatin1String(name)), this, method);
    for (int i = 0; i < 5; ++i)
        connect(menus.recent[i], &QAction::triggered, this, [this, i] { OpenRecent(i); });
}

CommonDialog &ComposerWindow::fileDialog()
{
    // A window of the file viewer asks with its own dialog, which starts in
    // the folder of its own file.
    return isMainComposer() ? Quorl()->comdlg : ComDlg;
}

bool ComposerWindow::loadFile(const QString &path)
{
    QString error;
    TextFiles::Format format;
    if (txtComp->LoadDocument(path, &error, &format)) {
        DocumentFiles::tellOpenedInComposer(path, format, txtComp->xhtml());
        document().format = format;
        document().recordFile(path);
        document().newPage();
        return true;
    }
    DocumentFiles::reportOpenFailure(path, error);
    return false;
}

bool ComposerWindow::saveDocumentTo(const QString &path)
{
    // The page is saved as the source text it copies into its document.
    if (!CopyVevevodiToSource(GeneratorRewrite::OwnGenerator,
                              QStringLiteral("Saving ") + QFileInfo(path).fileName()))
        return false;
    DocumentState &doc = document();
    return DocumentFiles::save(doc, path, doc.area->text());
}

void ComposerWindow::New()
{
    const QPointer<ComposerWindow> self(this);
    if (!DocumentCommands::offerToSaveFirst(this)) {
        if (self)
            txtComp->setFocus();
        return;
    }
    if (!askYesNo(QStringLiteral("Are you sure you want to close existing document?"), kTitle,
                  Prompter::Answer::No)) {
        txtComp->setFocus();
        return;
    }
    DocumentState &doc = document();
    txtComp->NewDocument();
    doc.newPage();
    doc.format = TextFiles::Format();
    fileDialog().FileName.clear();
    doc.path.clear();
    ComDlg.FileName.clear();
    setWindowTitle(designCaption);
}

void ComposerWindow::Open()
{
    DocumentState &doc = document();
    CommonDialog &dlg = fileDialog();
    dlg.CancelError = true;
    bool modified = false;
    if (!DocumentCommands::offerToSaveFirst(this, DocumentCommands::saveFirstQuestion,
                                            &modified))
        return;
    dlg.DefaultExt = QStringLiteral("html");
    // A modified page's dialog keeps the filter of its last use.
    if (!modified)
        dlg.Filter = DocumentFiles::filter;
    if (!dlg.ShowOpen())
        return;
    if (!dlg.FileName.isEmpty() && loadFile(dlg.FileName)) {
        doc.path = dlg.FileName;
        RecentFiles::addFromComposer(dlg.FileName);
        titleupdate();
    }
    dlg.FileName.clear();
}

void ComposerWindow::Save()
{
    DocumentState &doc = document();
    CommonDialog &dlg = fileDialog();
    dlg.DefaultExt = QStringLiteral("html");
    dlg.Filter = DocumentFiles::filter;
    if (doc.path.isEmpty()) {
        // The path is the document's only once the page is written there.
        if (!dlg.ShowSave() || dlg.FileName.isEmpty() || !saveDocumentTo(dlg.FileName))
            return;
        doc.path = dlg.FileName;
    } else if (!saveDocumentTo(doc.path)) {
        return;
    }
    doc.star.clear();
    titleupdate();
}

void ComposerWindow::SaveAs()
{
    DocumentState &doc = document();
    CommonDialog &dlg = fileDialog();
    dlg.DefaultExt = QStringLiteral("html");
    dlg.Filter = DocumentFiles::filter;
    if (dlg.ShowSave() && !dlg.FileName.isEmpty() && saveDocumentTo(dlg.FileName)) {
        doc.path = dlg.FileName;
        doc.star.clear();
        titleupdate();
    }
    dlg.FileName.clear();
}

void ComposerWindow::OpenRecent(int index)
{
    if (!DocumentCommands::offerToSaveFirst(this))
        return;
    DocumentState &doc = document();
    const QString path = RecentFiles::pathOf(menus.recent.at(index));
    if (path.isEmpty() || !loadFile(path))
        return;
    fileDialog().FileName = path;
    doc.path = path;
    titleupdate();
}

QString ComposerWindow::crashFile() const
{
    return m_crashSave->writtenFile();
}

void ComposerWindow::Exit()
{
    // Exit ends every window: the main window that shows the document asks,
    // for its own document and then for each other window's.
    if (!isMainComposer()) {
        if (Composr()->isVisible())
            Composr()->Exit();
        else
            Quorl()->Exit();
        return;
    }
    if (!offerToSaveBeforeExit(this) || !CloseList::confirmExit()) {
        txtComp->setFocus();
        return;
    }
    // The main crash file goes whichever run wrote it.
    const QString tag = Composr()->TimeCrashSaveTag;
    if (!isCrashName(tag)) {
        CloseList::endProgram({});
        return;
    }
    // It stands where the crash wizard finds it, whichever folder took it.
    CloseList::endProgram([tag] {
        const QString name = tag + QStringLiteral(".crw");
        const QString found = ProgramFolder::findFile(QStringLiteral("Crash"), name);
        return found.isEmpty() ? ProgramFolder::resolve(QStringLiteral("Crash/") + name) : found;
    });
}

void ComposerWindow::closeEvent(QCloseEvent *event)
{
    CloseList::unloadAll();
    event->ignore();
    Exit();
}
