/*
 * Runs the crash recovery window, which sets up the composer's timed crash save, stops it, or
 * loads a crash file back as unsaved work. load lists the crash folder's .crw files and reads each
 * page's own file name in a background run under WorkerWait. If the folder cannot be read,
 * m_refused keeps the window hidden and it unloads. loadDocument sends the chosen file to the main
 * composer when mainWindowTakes allows it, and to a new composer window otherwise. Configure,
 * Disable and Load end by unloading the window through WindowDirectory, except after an invalid
 * name or a declined load.
 */
#include "shell/crashwizard.h"

#include "composer/composerwindow.h"
#include "document/crashsave.h"
#include "document/documentcommands.h"
#include "document/folderfiles.h"
#include "document/openers.h"
#include "document/optfunctions.h"
#include "platform/htmleditview.h"
#include "platform/programfolder.h"
#include "platform/prompter.h"
#include "platform/typedkeys.h"
#include "platform/windowplacement.h"
#include "platform/workerwait.h"
#include "source/sourcewindow.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString kTitle = QStringLiteral("Assistant: Quorl");

const QString kFolder = QStringLiteral("Crash");

// The composer becomes the visible window. It takes the source text only
// when the source view is the one showing; otherwise it keeps its document.
void showComposer()
{
    if (Quorl()->isVisible())
        ShowVevevodi();
    else
        Openers::showWindow(Composr());
}

// The main window takes back the main document's crash file only while it
// holds a fresh page, as after the program was started again: work there
// is never replaced, and a page of a file never gets another page's text.
bool mainWindowTakes(const QString &name)
{
    return !CrashSave::isWindowFileName(name) && Quorl()->DocumentPath.isEmpty()
           && !DocumentCommands::holdsUnsavedWork(DocumentCommands::documentShown(nullptr));
}

// A crash file written while the page was busy holds what was typed then
// apart from the page: the user is told where it is.
void tellTypingKept(HtmlEditView *view)
{
    if (!TypedKeys::holdsTyping(view->lastKnownHtml()))
        return;
    Prompter::tell(QStringLiteral("This document was saved while the page was busy. The text "
                                  "typed then is at the end of the page, in a paragraph of its "
                                  "own: move it to where it belongs."),
                   kTitle, Prompter::Icon::Information);
}

// The work in a crash file is saved nowhere else: it comes back as unsaved,
// under the name of the file it was read from.
bool loadIntoMainWindow(const QString &file)
{
    // The composer is shown before the load, so it stays showing even when the load fails.
    showComposer();
    ComposerWindow *composer = Composr();
    if (!composer->txtComp->LoadDocument(file))
        return false;
    composer->document().path = CrashSave::documentOf(file);
    composer->document().star = QStringLiteral("*");
    // titleupdate runs only after both path and star are set, so the title shows both.
    composer->titleupdate();
    tellTypingKept(composer->txtComp);
    return true;
}

// A window of its own, as the file viewer opens one.
bool loadIntoOwnWindow(const QString &file)
{
    auto *window = new ComposerWindow;
    // The window is loaded before the file goes in. If the file fails to load, the window is
    // deleted later without ever being shown.
    window->load();
    DocumentState &document = window->document();
    if (!window->txtComp->LoadDocument(file, nullptr, &document.format)) {
        window->deleteLater();
        return false;
    }
    document.path = CrashSave::documentOf(file);
    document.star = QStringLiteral("*");
    window->titleupdate();
    Openers::showWindow(window);
    tellTypingKept(window->txtComp);
    return true;
}

// A list entry names the crash file and, where known, the page's own file.
QListWidgetItem *listEntry(const QString &name, const QString &document)
{
    auto *item = new QListWidgetItem(
        document.isEmpty() ? name : name + QStringLiteral("  (") + document + u')');
    // The bare crash-file name is stored apart from the shown text, so an entry shown as a.crw
    // (page.html) is still looked up as a.crw.
    item->setData(Qt::UserRole, name);
    return item;
}

} // namespace

CrashWizard::CrashWizard(QWidget *parent) : QWidget(parent, Qt::Window)
{
    CloseOnEscape(this);
    setWindowTitle(QStringLiteral("Crash Recovery Wizard"));

    auto *configureFrame = new QGroupBox(QStringLiteral("Configure document for crash save"),
                                         this);
    txtDocName = new QLineEdit(configureFrame);
    txtDocName->setObjectName(QStringLiteral("txtDocName"));
    txtTimerValue = new QLineEdit(configureFrame);
    txtTimerValue->setObjectName(QStringLiteral("txtTimerValue"));
    btnConfigure = new QPushButton(QStringLiteral("Configure"), configureFrame);
    btnConfigure->setObjectName(QStringLiteral("btnConfigure"));
    auto *configureLayout = new QVBoxLayout(configureFrame);
    configureLayout->addWidget(
        new QLabel(QStringLiteral("Please enter a name for your document"), configureFrame));
    configureLayout->addWidget(txtDocName);
    configureLayout->addWidget(
        new QLabel(QStringLiteral("Please set timer for Auto Save  [1 - 60]"), configureFrame));
    configureLayout->addWidget(txtTimerValue);
    configureLayout->addWidget(btnConfigure, 0, Qt::AlignRight);

    btnDisableCRW = new QPushButton(QStringLiteral("Disable Crash Recovery Wizard:"), this);
    btnDisableCRW->setObjectName(QStringLiteral("btnDisableCRW"));

    auto *listFrame = new QGroupBox(QStringLiteral("List of crashed documents"), this);
    FileCrash = new QListWidget(listFrame);
    FileCrash->setObjectName(QStringLiteral("FileCrash"));
    btnLoad = new QPushButton(QStringLiteral("Load Document"), listFrame);
    btnLoad->setObjectName(QStringLiteral("btnLoad"));
    auto *listLayout = new QVBoxLayout(listFrame);
    listLayout->addWidget(FileCrash);
    listLayout->addWidget(btnLoad, 0, Qt::AlignRight);

    btnHelp = new QPushButton(QStringLiteral("Help"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(btnDisableCRW);
    bottom->addStretch(1);
    bottom->addWidget(btnHelp);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(configureFrame);
    layout->addWidget(listFrame, 1);
    layout->addLayout(bottom);
    resize(420, 460);

    connect(btnConfigure, &QPushButton::clicked, this, &CrashWizard::configure);
    connect(btnDisableCRW, &QPushButton::clicked, this, &CrashWizard::disable);
    connect(btnLoad, &QPushButton::clicked, this, &CrashWizard::loadDocument);
    connect(btnHelp, &QPushButton::clicked, this,
            [] { ShowHelpPage(QStringLiteral("crashRec.qhp")); });
}

void CrashWizard::load()
{
    MakeTopmost(this);
    const auto files =
        FolderFiles::files(ProgramFolder::readFolders(kFolder), {QStringLiteral(".crw")});
    // No list means the crash folder could not be read.
    if (!files) {
        // m_refused is set before the hide, so from now on setVisible keeps the window hidden,
        // whoever asks to show it.
        m_refused = true;
        hide();
        Prompter::tell(QStringLiteral("Error 04:\r\nUnable to perform requested action."
                                      " Crash folder might have been removed or moved"),
                       kTitle, Prompter::Icon::Critical);
        unloadSelf();
        return;
    }
    // Each page's own name stands beside its crash file, on the same share.
    const QStringList names = *files;
    // The list is shared so that the worker's copy of the lambda fills the same list this function
    // reads afterwards.
    const auto documents = std::make_shared<QStringList>();
    const bool named = WorkerWait::run(QStringLiteral("Reading the crash folder"),
                                       [names, documents] {
        for (const QString &name : names)
            documents->append(CrashSave::documentOf(ProgramFolder::findFile(kFolder, name)));
    });
    // If run reports failure, every entry shows the crash name alone. value(i) also gives an empty
    // name for any row the worker did not reach.
    for (qsizetype i = 0; i < names.size(); ++i)
        FileCrash->addItem(listEntry(names.at(i), named ? documents->value(i) : QString()));
}

void CrashWizard::setVisible(bool visible)
{
    // Once load has refused, every request to show the window becomes a hide.
    QWidget::setVisible(visible && !m_refused);
}

void CrashWizard::unloadSelf()
{
    WindowDirectory::unload(objectName());
}

CrashWizard::Interval CrashWizard::interval(const QString &seconds)
{
    // Reads the typed seconds as a decimal and returns milliseconds from 0 to 65535, rounded half
    // to even. An empty field means 10000 ms.
    if (seconds.isEmpty())
        return {Interval::Ok, 10000};
    static const QRegularExpression number(
        QStringLiteral(R"(^\s*([+-]?)(\d*)(?:\.(\d*))?\s*$)"));
    const QRegularExpressionMatch m = number.match(seconds);
    const QString whole = m.captured(2);
    const QString fraction = m.captured(3);
    if (!m.hasMatch() || (whole.isEmpty() && fraction.isEmpty()))
        return {Interval::NotANumber, 0};
    // Milliseconds are the digits with the point moved three places; the
    // rest decides the rounding, compared as a decimal with one half.
    const QString digits = whole + (fraction + QStringLiteral("000")).left(3);
    const QString rest = fraction.mid(3);
    // Leading zeros are dropped so the length check counts only real digits. More than 7 digits
    // means at least 10,000,000 ms, which is refused before toLongLong.
    const QString significant = QString(digits).remove(QRegularExpression(QStringLiteral("^0+")));
    if (significant.size() > 7)
        return {Interval::OutOfRange, 0};
    qint64 ms = significant.toLongLong();
    // Example: "0.0015" gives digits "0001", so ms is 1, and the rest is "5". A lone 5 is exactly
    // one half and 1 is odd, so ms becomes 2, while "0.0005" stays 0.
    const QString restTrimmed = QString(rest).remove(QRegularExpression(QStringLiteral("0+$")));
    if (!restTrimmed.isEmpty()) {
        const bool half = restTrimmed == u"5";
        // A rest such as "51" or "6" is above one half. "49" is below, since its first digit is
        // under 5.
        const bool above = !half && restTrimmed.at(0) >= u'5';
        if (above || (half && ms % 2 == 1))
            ++ms;
    }
    // A minus sign is refused unless the value rounds to 0, so "-0.0004" gives 0 ms.
    if (m.captured(1) == u"-" && ms != 0)
        return {Interval::OutOfRange, 0};
    // "65.5355" has digits 65535 and a rest of exactly one half, which rounds it to 65536, so it
    // is refused here.
    if (ms > 65535)
        return {Interval::OutOfRange, 0};
    return {Interval::Ok, static_cast<int>(ms)};
}

void CrashWizard::configure()
{
    // The wizard hides and the composer shows before any check, and both stay that way when a
    // check fails.
    hide();
    showComposer();
    // Every field is checked before anything changes.
    const Interval value = interval(txtTimerValue->text());
    if (value.status != Interval::Ok) {
        Prompter::tell(QStringLiteral("Request could not be processed..."), kTitle,
                       Prompter::Icon::Critical);
        unloadSelf();
        return;
    }
    const QString name = txtDocName->text();
    // A bad name returns without unloading, so the wizard stays loaded but hidden.
    if (name.isEmpty() || !FolderFiles::isSafeName(name)) {
        FolderFiles::reportInvalidName();
        return;
    }
    ComposerWindow *composer = Composr();
    CrashSave::startAfresh();
    composer->TimeCrashSaveTag = name;
    composer->TimeCrashSave->setInterval(value.ms);
    // An interval of 0 never fires.
    if (value.ms > 0) {
        composer->setPanelText(2, QString());
        composer->TimeCrashSave->start();
    } else {
        composer->TimeCrashSave->stop();
    }
    unloadSelf();
}

void CrashWizard::disable()
{
    hide();
    // Only the timer stops; its tag and interval stay as Configure left them.
    Composr()->TimeCrashSave->stop();
    Prompter::tell(QStringLiteral("Crash Recovery Wizard has been disabled successfully."),
                   kTitle, Prompter::Icon::Information);
    unloadSelf();
}

void CrashWizard::loadDocument()
{
    hide();
    // Any answer but Yes shows the wizard again and leaves it loaded.
    if (Prompter::ask(QStringLiteral("Are you sure you want to load this document?"), kTitle,
                      Prompter::Icon::Question, Prompter::Buttons::YesNo)
        != Prompter::Answer::Yes) {
        Openers::showWindow(this);
        return;
    }
    // With no current item, as with a file that fails to load, the user gets the same Error 05
    // message.
    const QListWidgetItem *item = FileCrash->currentItem();
    const QString name = item ? item->data(Qt::UserRole).toString() : QString();
    const QString file = item ? ProgramFolder::findFile(kFolder, name) : QString();
    // mainWindowTakes decides whether the main composer takes the file; when it refuses, the file
    // goes to a new window.
    const bool loaded = item
                        && (mainWindowTakes(name) ? loadIntoMainWindow(file)
                                                  : loadIntoOwnWindow(file));
    if (!loaded) {
        Prompter::tell(QStringLiteral("Error 05:\r\nAn error occured when trying to perform "
                                      "requested operation"),
                       kTitle, Prompter::Icon::Critical);
    }
    unloadSelf();
}

void CrashWizard::closeEvent(QCloseEvent *event)
{
    // The close is accepted, and the window is unloaded through the directory like the buttons do.
    event->accept();
    unloadSelf();
}
