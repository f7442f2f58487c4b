/*
 * Keeps a working copy of document text in txtRestore and offers two kinds of restore points. Five
 * temporary points live in the points array: Create Restore fills the slot named in the combo, and
 * the Restore Point buttons copy a slot back. Lasting points are plain-text ".rpw" files in the
 * "Crash" folder, listed in File1, and can be saved from, loaded into or removed beside the copy.
 * OK writes the copy to the page of the window that opened the restore window, after offering to
 * save and asking for confirmation. Closing only hides the window, so the copy and the points last
 * for the run.
 */
#include "shell/restorewindow.h"

#include "composer/composerwindow.h"
#include "document/documentcommands.h"
#include "document/documentedit.h"
#include "document/folderfiles.h"
#include "document/openers.h"
#include "document/optfunctions.h"
#include "platform/programfolder.h"
#include "platform/prompter.h"
#include "platform/richtext.h"
#include "platform/sourcearea.h"
#include "platform/windowplacement.h"
#include "platform/workerwait.h"
#include "source/sourcewindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The caption of every prompt this window shows.
const QString kTitle = QStringLiteral("Assistant: Quorl");

// The folder name used both for listing the saved points and for writing, finding and removing
// their files.
const QString kFolder = QStringLiteral("Crash");

QPushButton *newButton(const QString &caption, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

RestoreWindow::RestoreWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    CloseOnEscape(this);
    setWindowTitle(QStringLiteral("Restore Points : Quorl"));

    lblTitle = new QLabel(QStringLiteral("Restore Points"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    txtRestore = new SourceArea(this);
    txtRestore->setObjectName(QStringLiteral("txtRestore"));

    cmbRestore = new QComboBox(this);
    cmbRestore->setObjectName(QStringLiteral("cmbRestore"));
    cmbRestore->setEditable(true);
    cmbRestore->setInsertPolicy(QComboBox::NoInsert);
    auto *btnCreate = newButton(QStringLiteral("Create Restore"), QStringLiteral("btnCreate"),
                                this);

    auto *status = new QGroupBox(QStringLiteral("Status"), this);
    auto *statusLayout = new QVBoxLayout(status);
    auto *pointButtons = new QVBoxLayout;
    // Builds three parallel sets, indexed 0 to 4 and labelled 1 to 5: the combo items, the status
    // boxes and the point buttons. createRestore depends on the combo items reading exactly
    // "Restore n".
    for (int i = 0; i < 5; ++i) {
        const QString n = QString::number(i + 1);
        cmbRestore->addItem(QStringLiteral("Restore ") + n);
        chkStatus[i] = new QCheckBox(QStringLiteral("Restore ") + n, status);
        chkStatus[i]->setObjectName(QStringLiteral("chkStatus") + n);
        // Ticked by Create Restore only.
        chkStatus[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        chkStatus[i]->setFocusPolicy(Qt::NoFocus);
        statusLayout->addWidget(chkStatus[i]);
        btnRestore[i] = newButton(QStringLiteral("Restore Point ") + n,
                                  QStringLiteral("btnRestore") + n, this);
        pointButtons->addWidget(btnRestore[i]);
        // i is captured by value, and the button at index i passes the 1-based number i + 1.
        connect(btnRestore[i], &QPushButton::clicked, this, [this, i] { restorePoint(i + 1); });
    }
    cmbRestore->setCurrentIndex(0);

    auto *frmPanel = new QGroupBox(this);
    frmPanel->setObjectName(QStringLiteral("frmPanel"));
    auto *panelText = new QLabel(QStringLiteral("The above 5 restore points are temporary. Use "
                                                "this panel, if you want a restore point "
                                                "lasting even after program shutdown"),
                                 frmPanel);
    panelText->setWordWrap(true);
    txtPRestoreName = new QLineEdit(frmPanel);
    txtPRestoreName->setObjectName(QStringLiteral("txtPRestoreName"));
    btnSet = newButton(QStringLiteral("Set"), QStringLiteral("btnSet"), frmPanel);
    File1 = new QListWidget(frmPanel);
    File1->setObjectName(QStringLiteral("File1"));
    btnLoad = newButton(QStringLiteral("Load"), QStringLiteral("btnLoad"), frmPanel);
    btnRemove = newButton(QStringLiteral("Remove"), QStringLiteral("btnRemove"), frmPanel);
    auto *panelLayout = new QGridLayout(frmPanel);
    panelLayout->addWidget(panelText, 0, 0, 1, 3);
    panelLayout->addWidget(new QLabel(QStringLiteral("Restore Point Name"), frmPanel), 1, 0);
    panelLayout->addWidget(txtPRestoreName, 1, 1);
    panelLayout->addWidget(btnSet, 1, 2);
    panelLayout->addWidget(new QLabel(QStringLiteral("Existing Restore Points"), frmPanel), 2,
                           0, 1, 3);
    panelLayout->addWidget(File1, 3, 0, 2, 2);
    panelLayout->addWidget(btnLoad, 3, 2);
    panelLayout->addWidget(btnRemove, 4, 2, Qt::AlignTop);

    OKButton = newButton(QStringLiteral("OK"), QStringLiteral("OKButton"), this);
    CancelButton = newButton(QStringLiteral("Close"), QStringLiteral("CancelButton"), this);
    btnHelp = newButton(QStringLiteral("Show Help"), QStringLiteral("btnHelp"), this);

    auto *create = new QHBoxLayout;
    create->addWidget(cmbRestore, 1);
    create->addWidget(btnCreate);
    auto *side = new QVBoxLayout;
    side->addLayout(create);
    side->addWidget(status);
    side->addLayout(pointButtons);
    side->addStretch(1);
    auto *top = new QHBoxLayout;
    auto *work = new QVBoxLayout;
    work->addWidget(lblTitle);
    work->addWidget(txtRestore, 1);
    top->addLayout(work, 1);
    top->addLayout(side);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(frmPanel);
    layout->addLayout(buttons);
    resize(700, 620);

    connect(btnCreate, &QPushButton::clicked, this, &RestoreWindow::createRestore);
    connect(OKButton, &QPushButton::clicked, this, &RestoreWindow::ok);
    // Close and the frame's close button both only hide the window.
    connect(CancelButton, &QPushButton::clicked, this, &QWidget::hide);
    connect(btnHelp, &QPushButton::clicked, this,
            [] { ShowHelpPage(QStringLiteral("restore.qhp")); });
    connect(btnSet, &QPushButton::clicked, this, &RestoreWindow::set);
    // Enter in the name field saves the point just as Set does.
    connect(txtPRestoreName, &QLineEdit::returnPressed, this, &RestoreWindow::set);
    connect(btnLoad, &QPushButton::clicked, this, &RestoreWindow::loadPoint);
    // loadPoint reads currentItem, and the clicks of a double-click have made that item current.
    connect(File1, &QListWidget::itemDoubleClicked, this, &RestoreWindow::loadPoint);
    connect(btnRemove, &QPushButton::clicked, this, &RestoreWindow::remove);
}

void RestoreWindow::load()
{
    refreshFiles();
    MakeTopmost(this);
}

// The list is cleared first; when the folder cannot be listed, files holds no value and the list
// stays empty.
void RestoreWindow::refreshFiles()
{
    File1->clear();
    const auto files =
        FolderFiles::files(ProgramFolder::readFolders(kFolder), {QStringLiteral(".rpw")});
    if (files)
        File1->addItems(*files);
}

// Clearing the origin means a later OK does not go to a composer page left from an earlier opening
// by a composer window.
void RestoreWindow::openWith(const QString &documentText)
{
    Openers::setOrigin(this, nullptr);
    // Only the working copy is replaced; the five temporary points keep their text.
    txtRestore->setText(documentText);
    lblTitle->setText(QStringLiteral("Current Editor Contents"));
    Openers::showWindow(this);
}

void RestoreWindow::createRestore()
{
    // The combo is editable, so its text may match none of "Restore 1" to "Restore 5"; then
    // nothing is stored. Typing "Restore 3" fills points[2] and ticks the third box.
    for (int i = 0; i < 5; ++i) {
        const QString n = QString::number(i + 1);
        if (cmbRestore->currentText() != QStringLiteral("Restore ") + n)
            continue;
        // Stores the copy as it now stands, including any edits made in txtRestore.
        points[i] = txtRestore->text();
        lblTitle->setText(QStringLiteral("Restore Point ") + n + QStringLiteral(" Set"));
        chkStatus[i]->setChecked(true);
        return;
    }
}

// number runs from 1 to 5 as the buttons pass it; a slot never filled puts empty text in the copy.
void RestoreWindow::restorePoint(int number)
{
    lblTitle->setText(btnRestore[number - 1]->text());
    txtRestore->setText(points[number - 1]);
}

void RestoreWindow::ok()
{
    // The window stays hidden during the save offer and the question, and is shown again only when
    // the user turns back.
    hide();
    // The page of the window the point was taken in; a point for a window
    // that is gone goes nowhere, never to another page.
    const auto shown = WholeDocument::showing(this, true);
    if (!shown)
        return;
    // offerToSaveFirst can show dialogs, during which the composer view may be destroyed; the
    // QPointer turns null then, while the raw pointer inside shown does not. A null view in shown
    // is not a lost view and goes on.
    const QPointer<ComposerView> target(*shown);
    const bool mayGoOn = DocumentCommands::offerToSaveFirst(*shown);
    if (*shown && !target)
        return;
    // Declining to save or answering No shows the window again with focus on OK, leaving the page
    // and the copy unchanged.
    if (!mayGoOn
        || Prompter::ask(QStringLiteral("Using Restore Point is going to take your page back to "
                                        "the last time Restore Point was created. Proceed?"),
                         kTitle, Prompter::Icon::Question, Prompter::Buttons::YesNo)
               != Prompter::Answer::Yes) {
        Openers::showWindow(this);
        OKButton->setFocus();
        return;
    }
    // The page of the view showing takes it as any whole-document edit does:
    // one edit of the changed stretch, so Undo brings the page back.
    DocumentEdit edit;
    edit.text = txtRestore->text();
    // The same test as before the question, since the question dialog also lets the view be
    // destroyed.
    if (!*shown || target)
        WholeDocument::write(*shown, edit);
    hide();
}

// The window is hidden while the message is shown and then shown again, so the user returns to it.
void RestoreWindow::reportAndReturn(const QString &text)
{
    hide();
    Prompter::tell(text, kTitle, Prompter::Icon::Critical);
    Openers::showWindow(this);
}

// Empty when no item is current; otherwise the path ProgramFolder finds for that name in the crash
// folder.
QString RestoreWindow::selectedFile() const
{
    const QListWidgetItem *item = File1->currentItem();
    return item ? ProgramFolder::findFile(kFolder, item->text()) : QString();
}

void RestoreWindow::set()
{
    // An empty name is allowed: the file is then ".rpw".
    const QString name = txtPRestoreName->text();
    // The name becomes part of the path "Crash/<name>.rpw", so it is checked before any file is
    // written.
    if (!FolderFiles::isSafeName(name)) {
        FolderFiles::reportInvalidName();
        return;
    }
    // The text is captured when Set is pressed, so edits made while the write waits do not change
    // what is saved. The result tells apart a write given up, one that failed and one that
    // succeeded.
    const auto written = ProgramFolder::write(
        kFolder + u'/' + name + QStringLiteral(".rpw"), QStringLiteral("Setting the restore point"),
        [text = txtRestore->text()](const QString &path, QString *error) {
            return RichText::writePlainTextFile(path, text, error);
        });
    // Given up, the point is still set once its folder answers.
    if (written.givenUp)
        return;
    if (!written.ok()) {
        reportAndReturn(QStringLiteral("An error occurred when trying to save document."));
        return;
    }
    // Re-listing the folder shows the new file, or the same entry when a point of that name
    // already existed.
    refreshFiles();
}

void RestoreWindow::loadPoint()
{
    const QString path = selectedFile();
    QString text;
    // No selection and a failed read give the same message.
    if (path.isEmpty() || !RichText::readPlainTextFile(path, &text)) {
        reportAndReturn(QStringLiteral("An error occurred when trying to load document."));
        return;
    }
    txtRestore->setText(text);
    lblTitle->setText(QStringLiteral("Contents of loaded restore point"));
}

void RestoreWindow::remove()
{
    const QString path = selectedFile();
    // The flag is shared with the worker lambda, so it stays valid for the lambda for as long as
    // either of them holds it.
    const auto removed = std::make_shared<bool>(false);
    // With no selection, run is not called and the flag stays false, so the error below is shown.
    // When run returns false, the method returns without a message or a refresh.
    if (!path.isEmpty()
        && !WorkerWait::run(QStringLiteral("Removing the restore point"),
                            [path, removed] { *removed = QFile::remove(path); }))
        return;
    if (!*removed) {
        reportAndReturn(QStringLiteral("An error occurred when trying to remove document."));
        return;
    }
    refreshFiles();
}

void RestoreWindow::closeEvent(QCloseEvent *event)
{
    // The points live until the program ends.
    event->ignore();
    hide();
}

void openRestoreFromSource()
{
    // When no window is registered under "restore", the command does nothing.
    auto *window = WindowDirectory::touch<RestoreWindow>(QStringLiteral("restore"));
    if (window)
        window->openWith(Quorl()->area->text());
}
