/*
 * Offers the ways to begin a session and loads what the user picks into the composer's page.
 * load() reads the program tips and fills the recent list from the settings. Each button, or a
 * double-click on the list, runs one handler, and most handlers end by unloading the window
 * through the registry. Files opened here go through takeOpenedFile(), which makes the composer's
 * page the main document and sets both captions. The check box writes the setting that the splash
 * reads before it opens this window.
 */
#include "shell/startupassistant.h"

#include "composer/composerwindow.h"
#include "document/documentcommands.h"
#include "document/documentfiles.h"
#include "document/openers.h"
#include "document/optfunctions.h"
#include "document/recentfiles.h"
#include "document/templates.h"
#include "platform/htmleditview.h"
#include "platform/plaintext.h"
#include "platform/prompter.h"
#include "platform/regularfile.h"
#include "platform/settingsstore.h"
#include "platform/windowplacement.h"
#include "shell/lessonswindow.h"
#include "source/sourcewindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("Assistant: Quorl");

void reportError(const QString &text)
{
    Prompter::tell(text, kTitle, Prompter::Icon::Critical);
}

// A file that failed to open, perhaps after a long wait, is named with why;
// a read the user gave up needs no message.
void reportOpenError(const QString &text, const QString &path, const QString &why)
{
    if (why == RegularFile::givenUp())
        return;
    // Example: the message, then the path with native separators, then the reason, each on its own
    // line.
    reportError(text + QStringLiteral("\r\n") + QDir::toNativeSeparators(path)
                + QStringLiteral("\r\n") + why);
}

QPushButton *newButton(const QString &caption, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setMinimumHeight(30);
    return button;
}

} // namespace

StartUpAssistant::StartUpAssistant(QWidget *parent)
    : QWidget(parent, Qt::Window), lblTipText(new QLabel(this)), m_tips(lblTipText)
{
    CloseOnEscape(this);
    setWindowTitle(QStringLiteral("Quorl Start Up Assistant"));

    btnBlank = newButton(QStringLiteral("Start With Blank Page"), QStringLiteral("btnBlank"), this);
    btnOpenExist = newButton(QStringLiteral("Open Existing File"),
                             QStringLiteral("btnOpenExist"), this);
    btnTemplates = newButton(QStringLiteral("Use Templates"), QStringLiteral("btnTemplates"),
                             this);
    btnCrash = newButton(QStringLiteral("Crash Recovery Wizard"), QStringLiteral("btnCrash"),
                         this);
    btnHTMLTutor = newButton(QStringLiteral("HTML Tutor"), QStringLiteral("btnHTMLTutor"), this);
    btnStartUpHelp = newButton(QStringLiteral("Start Up Help"),
                               QStringLiteral("btnStartUpHelp"), this);

    listRecent = new QListWidget(this);
    listRecent->setObjectName(QStringLiteral("listRecent"));
    // Tracking sends MouseMove to the viewport with no button held, so the filter can refresh the
    // tooltip as the pointer moves.
    listRecent->setMouseTracking(true);
    listRecent->viewport()->installEventFilter(this);
    listRecent->setMinimumHeight(96);

    chkStartup = new QCheckBox(QStringLiteral("Dont show at startup"), this);
    chkStartup->setObjectName(QStringLiteral("chkStartup"));

    Frame1 = new QGroupBox(QStringLiteral("Tip Of The Day"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *didYouKnow = new QLabel(QStringLiteral("Did you know..."), Frame1);
    QFont bold = didYouKnow->font();
    bold.setBold(true);
    didYouKnow->setFont(bold);
    lblTipText->setParent(Frame1);
    lblTipText->setObjectName(QStringLiteral("lblTipText"));
    lblTipText->setWordWrap(true);
    lblTipText->setTextFormat(Qt::PlainText);
    lblTipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTipText->setMinimumHeight(54);
    cmdNextTip = new QPushButton(QStringLiteral("&Next Tip >>"), Frame1);
    cmdNextTip->setObjectName(QStringLiteral("cmdNextTip"));
    auto *tipLayout = new QVBoxLayout(Frame1);
    tipLayout->addWidget(didYouKnow);
    tipLayout->addWidget(lblTipText, 1);
    tipLayout->addWidget(cmdNextTip, 0, Qt::AlignRight);

    auto *buttons = new QGridLayout;
    const QList<QPushButton *> all = {btnBlank, btnOpenExist, btnTemplates,
                                      btnCrash, btnHTMLTutor, btnStartUpHelp};
    // Two columns filled row by row: i / 2 is the row and i % 2 the column, so btnCrash (i = 3)
    // lands at row 1, column 1, and the six buttons take three rows.
    for (int i = 0; i < all.size(); ++i)
        buttons->addWidget(all.at(i), i / 2, i % 2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(new QLabel(QStringLiteral("Recent Files    (dblclick to open)"), this));
    layout->addWidget(listRecent);
    layout->addWidget(Frame1);
    layout->addWidget(chkStartup);
    resize(460, 440);

    connect(btnBlank, &QPushButton::clicked, this, &StartUpAssistant::startWithBlankPage);
    connect(btnOpenExist, &QPushButton::clicked, this, &StartUpAssistant::openExistingFile);
    connect(listRecent, &QListWidget::itemDoubleClicked, this, &StartUpAssistant::openRecent);
    connect(btnTemplates, &QPushButton::clicked, this, &StartUpAssistant::useTemplates);
    connect(btnCrash, &QPushButton::clicked, this, &StartUpAssistant::crashRecoveryWizard);
    connect(btnHTMLTutor, &QPushButton::clicked, this, &StartUpAssistant::htmlTutor);
    connect(btnStartUpHelp, &QPushButton::clicked, this, &StartUpAssistant::startUpHelp);
    // clicked, not toggled, so only a user's click writes the setting and closes the window.
    connect(chkStartup, &QCheckBox::clicked, this, &StartUpAssistant::dontShowAtStartup);
    connect(cmdNextTip, &QPushButton::clicked, this, [this] { m_tips.ShowRandomTip(); });
}

void StartUpAssistant::load()
{
    // Tips come first, then the recent list, which also shows the Recent keys in both windows.
    m_tips.loadProgramTips();
    fillRecent();
    MakeTopmost(this);
}

void StartUpAssistant::fillRecent()
{
    listRecent->clear();
    // Reads keys "1" to "5" of MRUs in that order and skips empty ones, so the list holds at most
    // five paths with no blank rows.
    for (int i = 1; i <= 5; ++i) {
        const QString path = SettingsStore::value(QStringLiteral("MRUs"), QString::number(i));
        if (!path.isEmpty())
            listRecent->addItem(path);
    }
    // Both windows' Recent menus show the same keys from the start.
    Composr();
    Quorl();
    RecentFiles::showKeys(1);
}

void StartUpAssistant::closeAssistant()
{
    WindowDirectory::unload(objectName());
}

void StartUpAssistant::startWithBlankPage()
{
    closeAssistant();
}

void StartUpAssistant::openExistingFile()
{
    // Met in the middle of work, the assistant replaces a page as Open does.
    if (!DocumentCommands::offerToSaveFirst(DocumentCommands::documentShown(nullptr)))
        return;
    // When offerToSaveFirst returns false, the method has already returned and the assistant stays
    // open. The source window's dialog is used, so its FileName is what titleupdate() shows later.
    CommonDialog &dlg = Quorl()->comdlg;
    dlg.CancelError = false;
    dlg.DefaultExt = QStringLiteral("html");
    dlg.Filter = DocumentFiles::filter;
    // If ShowOpen fails or gives no name, nothing loads and the assistant still closes below.
    if (dlg.ShowOpen() && !dlg.FileName.isEmpty()) {
        QString why;
        // The source window's documentFormat receives the format read, and why receives the reason
        // on failure.
        if (Composr()->txtComp->LoadDocument(dlg.FileName, &why, &Quorl()->documentFormat)) {
            takeOpenedFile(dlg.FileName);
        } else {
            reportOpenError(QStringLiteral("Error 02:\r\nUnable to perform selected action"),
                            dlg.FileName, why);
        }
    }
    // Reached after success, failure and a dialog with no file alike.
    closeAssistant();
}

void StartUpAssistant::openRecent()
{
    QListWidgetItem *entry = listRecent->currentItem();
    const QString path = entry ? entry->text() : QString();
    CommonDialog &dlg = Quorl()->comdlg;
    dlg.DefaultExt = QStringLiteral("html");
    dlg.Filter = DocumentFiles::filter;
    // Checked before the save offer, so an empty row asks no question, and the window stays open
    // after the error.
    if (path.isEmpty()) {
        reportError(QStringLiteral("Error 05\r\nUnable to complete requested action."));
        return;
    }
    if (!DocumentCommands::offerToSaveFirst(DocumentCommands::documentShown(nullptr)))
        return;
    QString why;
    // A failed load leaves the assistant open, so another entry can be tried.
    if (!Composr()->txtComp->LoadDocument(path, &why, &Quorl()->documentFormat)) {
        reportOpenError(QStringLiteral("Error 05\r\nUnable to complete requested action."),
                        path, why);
        return;
    }
    // Set before takeOpenedFile(), because its titleupdate() reads the dialog's FileName;
    // openExistingFile() gets the same value from ShowOpen.
    dlg.FileName = path;
    takeOpenedFile(path);
    closeAssistant();
}

void StartUpAssistant::takeOpenedFile(const QString &path)
{
    SourceWindow *source = Quorl();
    DocumentFiles::tellOpenedInComposer(path, source->documentFormat,
                                        Composr()->txtComp->xhtml());
    source->DocumentPath = path;
    source->document.recordFile(path);
    source->document.newPage();
    titleupdate();
    source->titleupdate();
    // The page opened is the one on screen: where the source window shows
    // instead, its older text would be saved under the new file's name.
    if (source->isVisible()) {
        Openers::showWindow(Composr());
        source->hide();
    }
}

void StartUpAssistant::titleupdate()
{
    SourceWindow *source = Quorl();
    // Example: with the prefix P, the mark held in star and the file a.html, the caption reads
    // P(mark) a.html; the name comes from comdlg.FileName, not from a path argument.
    Composr()->setWindowTitle(SourceWindow::captionPrefix + u'(' + source->star
                              + QStringLiteral(") ") + source->comdlg.FileName);
}

void StartUpAssistant::useTemplates()
{
    // On failure the manager is hidden as well as the error shown; the assistant closes in both
    // cases.
    if (!Templates::ShowTemplateManager(nullptr)) {
        reportError(QStringLiteral("Error 03:\r\nUnable to perform selected action"));
        Templates::hideTemplateManager();
    }
    closeAssistant();
}

void StartUpAssistant::crashRecoveryWizard()
{
    // If the registry gives back no wizard, nothing is shown and the assistant still closes.
    if (QWidget *wizard = WindowDirectory::touch(QStringLiteral("crashRecover")))
        Openers::showWindow(wizard);
    closeAssistant();
}

void StartUpAssistant::htmlTutor()
{
    // The assistant stays open when the tutor does not open.
    if (LessonsViewer::openTutor())
        closeAssistant();
}

void StartUpAssistant::startUpHelp()
{
    // The assistant is unloaded before the help page is shown.
    closeAssistant();
    ShowHelpPage(QStringLiteral("suwiz.qhp"));
}

void StartUpAssistant::dontShowAtStartup()
{
    Prompter::tell(QStringLiteral("You can activate this from options menu"),
                   QStringLiteral("Quorl: Assistant"), Prompter::Icon::Information);
    // Checked writes "1", which makes SplashWindow::finish() skip this window at the next start;
    // unchecked writes "0". Either click closes the window.
    SettingsStore::setValue(QStringLiteral("StartUp Assistant"), QStringLiteral("appear"),
                            chkStartup->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    closeAssistant();
}

bool StartUpAssistant::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == listRecent->viewport()
        && (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress
            || event->type() == QEvent::MouseButtonRelease)) {
        QListWidgetItem *entry = listRecent->currentItem();
        // The tip names the current item, not the item under the pointer; with no current item it
        // shows the label alone.
        PlainText::setToolTip(listRecent, QStringLiteral("Selected File:")
                                              + (entry ? entry->text() : QString()));
    }
    // Every event passes on unchanged; the filter never consumes one.
    return QWidget::eventFilter(watched, event);
}

void StartUpAssistant::closeEvent(QCloseEvent *event)
{
    // Accepted and then unloaded through the registry, unlike the temporary clipboard and the
    // template manager, which only hide.
    event->accept();
    closeAssistant();
}
