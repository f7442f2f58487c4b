/*
 * Drives the FTP client's main window end to end against the loopback server described by
 * FtpTestServer. Each test signs in, runs window commands or clicks buttons, then checks the
 * window's list and response log against the commands the server logged and the files in its root.
 * initTestCase loads one shared window and shortens the client's waits. init runs before each
 * test: it empties the server root, the command log and any download script, and clears the
 * window's path field and list, so one test's leftovers never reach the next. ScriptedPrompter
 * objects stand in for message boxes, input boxes and file dialogs; QV_VERIFY_PROMPTS checks that
 * each scripted prompt was met.
 */
#include "ftpclient/ftptiming.h"
#include "ftpclient/ftpwindows.h"
#include "ftpclient/inethelpwindow.h"
#include "ftpclient/inetwindow.h"
#include "ftpclient/signindialog.h"
#include "ftpclient/transfercontrol.h"
#include "ftptestserver.h"
#include "platform/commondialog.h"
#include "platform/programexit.h"
#include "platform/windowdirectory.h"
#include "support/files.h"
#include "support/hangguard.h"
#include "support/scriptedprompter.h"
#include "support/showntext.h"
#include "support/testenv.h"

#include <QAccessible>
#include <QAction>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <cstdio>
#include <ctime>
#include <unistd.h>
#include <sys/stat.h>

using Msg = ScriptedPrompter::Message;
using Icon = Prompter::Icon;
using Buttons = Prompter::Buttons;
using Answer = Prompter::Answer;

namespace {
// The exact caption expected on the main window and on every prompt the tests script.
const QString title = QStringLiteral("FTP: Quorl Vevevodi");
}

// Test object holding one shared InetWindow plus helpers that sign in, pick a list entry and read
// back the list and the response log.
class TestInetWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void signInByEnterListsTheStartFolder();
    void signInWhileBusyOnlySetsTheConnection();
    void cancelKeepsTheTypedValues();
    void repaintLoadsTheSigninDialogHidden();
    void refreshFollowsOnlyFolderChanges_data();
    void refreshFollowsOnlyFolderChanges();
    void commandWhileBusyIsDropped();
    void stopInsideAStateLetsTheNextCommandRun();
    void stopLeavesAnEndLine();
    void namesWithBlanksAndAccentsRoundTrip();
    void failedDownloadKeepsTheLocalFile();
    void namesShowAsUtf8AndKeepTheirBytes();
    void interruptedDownloadSaysWhy();
    void refusalsShowErrorInTheLog();
    void missingSelectionMessages_data();
    void missingSelectionMessages();
    void disconnectAsksOnlyFromTheButton();
    void dirWritesLogTxtButRefreshDoesNot();
    void unsafeNameGetsAMessage();
    void failuresBeforeSendingGetAMessage();
    void uploadRefusesSpecialFiles_data();
    void uploadRefusesSpecialFiles();
    void downloadOffersOnlyTheNamesLastPart_data();
    void downloadOffersOnlyTheNamesLastPart();
    void downloadIntoAFolderTheUserCannotWrite_data();
    void downloadIntoAFolderTheUserCannotWrite();
    void addNamesToList_data();
    void addNamesToList();
    void pauseStaysResponsiveWithoutSpinning();
    void helpWindowShowsAndUnloads();
    void leavingEndsEveryWait();
    void toolbarTips_data();
    void toolbarTips();
    void signinFieldsAreNamed_data();
    void signinFieldsAreNamed();

private:
    void signIn();
    void select(const QString &name);
    QStringList listed() const;
    QString topOfLog() const;
    // The main window, loaded once in initTestCase and shared by the tests; the tests that must
    // leave the program or start unconnected build their own window instead.
    InetWindow *w = nullptr;
    FtpTestServer m_server;
    // Supplies the program folder, where the DIR command writes log.txt.
    TestEnv m_env;
    // Local scratch folder for upload sources and download targets; it lives for the whole run, so
    // files in it carry over between tests.
    QTemporaryDir m_local;
    // Counts calls to the exit handler set in initTestCase, so leaving the program bumps this
    // number instead of ending the test run.
    int m_exits = 0;
};

void TestInetWindow::initTestCase()
{
    // isValid only checks that the state file named a port; without it no test could connect.
    QVERIFY2(m_server.isValid(), "the FTP server fixture did not start");
    // Scales the client's pauses to 1% so tests run fast; the tests that time a real pause set 1.0
    // and put 0.01 back afterwards.
    FtpTiming::setWaitScaleForTests(0.01);
    // Quitting the program now only increments m_exits.
    ProgramExit::setHandlerForTests([this] { ++m_exits; });
    registerFtpWindows();
    // The window is checked by object name and title before any test uses it.
    w = frmInet();
    QVERIFY(w);
    QCOMPARE(w->objectName(), QStringLiteral("frmInet"));
    QCOMPARE(w->windowTitle(), title);
    // Shown so that tool tips, exposure and paint-driven loading behave as they would on screen.
    w->show();
}

void TestInetWindow::cleanupTestCase()
{
    // Unloads every window, the shared one included, while the exit hook is still in place.
    WindowDirectory::unloadAll();
    ProgramExit::setHandlerForTests({});
}

// Order matters: the root and log are emptied before a test arranges files, and removing the
// script makes downloads plain again.
void TestInetWindow::init()
{
    m_server.clearRoot();
    m_server.clearLog();
    m_server.setScript({});
    // Text1 holds the local upload path and List1 the listing; clearing both keeps a stale path or
    // selection out of the next test.
    w->Text1->clear();
    w->List1->clear();
}

void TestInetWindow::toolbarTips_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("tip");  // empty: the button shows no tool tip
    // UpLevel expects no tip, yet toolbarTips still requires its accessible name.
    QTest::newRow("up level") << "UpLevel" << "";
    QTest::newRow("connect") << "Connect" << "Connect to ...";
    QTest::newRow("view list") << "View List" << "View List";
}

void TestInetWindow::toolbarTips()
{
    QFETCH(QString, key);
    QFETCH(QString, tip);
    // Tool tips are read from the shown button, so the window must be exposed first.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The action is found by its object name, then mapped to the widget the toolbar created for
    // it.
    QWidget *button = w->tbToolBar->widgetForAction(w->tbToolBar->findChild<QAction *>(key));
    QCOMPARE(shownToolTip(button), tip);
    // Named for a screen reader all the same.
    QCOMPARE(button->accessibleName(), key);
}

void TestInetWindow::signIn()
{
    // Sets the connection directly instead of going through the sign-in dialog, then lists the
    // start folder with DIR, so tests begin with a filled list.
    w->Inet1->URL = m_server.url();
    w->Inet1->UserName = m_server.user();
    w->Inet1->Password = m_server.password();
    w->DIR();
    // Drops the sign-in's own commands from the server log, so later counts see only what the test
    // itself caused.
    m_server.clearLog();
}

void TestInetWindow::select(const QString &name)
{
    // Exact match, so a name that contains another name cannot select the wrong entry.
    const auto found = w->List1->findItems(name, Qt::MatchExactly);
    // On failure the message shows every listed entry joined by |.
    QVERIFY2(!found.isEmpty(), qPrintable(name + " is not listed: " + listed().join('|')));
    w->List1->setCurrentItem(found.first());
}

QStringList TestInetWindow::listed() const
{
    // Entry texts in display order, including the blank entry produced by the listing's final line
    // end.
    QStringList names;
    for (int i = 0; i < w->List1->count(); ++i)
        names << w->List1->item(i)->text();
    return names;
}

QString TestInetWindow::topOfLog() const
{
    // The newest status line is first in txtResponse, so this returns the latest state.
    return w->txtResponse->toPlainText().section(u'\n', 0, 0);
}

void TestInetWindow::signInByEnterListsTheStartFolder()
{
    QVERIFY(FtpTestServer::writeFile(m_server.root(QStringLiteral("index.html")), "<p>"));
    QDir(m_server.root()).mkdir(QStringLiteral("images"));
    w->txtResponse->clear();

    // touch returns the loaded sign-in dialog, so its title can be checked before it is shown.
    auto *signin = WindowDirectory::touch<SigninDialog>(QStringLiteral("frmSignin"));
    QVERIFY(signin);
    QCOMPARE(signin->windowTitle(), QStringLiteral("Sign in Details: FTP Quorl"));
    w->mSignIn->trigger();
    QVERIFY(signin->isVisible());
    signin->txturl->setText(m_server.url());
    signin->txtusername->setText(m_server.user());
    signin->txtpassword->setText(m_server.password());
    QCOMPARE(signin->txtpassword->echoMode(), QLineEdit::Password);
    // Return in the password field signs in like OK; the checks below do not wait, so the listing
    // has finished by the time keyClick returns.
    QTest::keyClick(signin->txtpassword, Qt::Key_Return);

    QVERIFY(!signin->isVisible());
    QVERIFY(!w->Inet1->StillExecuting());
    QStringList names = listed();
    names.sort();
    // Sorted because the server's order is not fixed; the empty name comes from the CR LF after
    // the last name.
    QCOMPARE(names, (QStringList{"", "images", "index.html"}));
    QCOMPARE(topOfLog(), QStringLiteral("Response Completed"));
    // Connecting is the oldest line and sits at the bottom, under the newer ones.
    QVERIFY(w->txtResponse->toPlainText().endsWith(QLatin1String("Connecting\n")));
    QCOMPARE(m_server.count(QStringLiteral("NLST")), 1);
    // The password typed into the dialog must not be echoed into the response log.
    QVERIFY(!w->txtResponse->toPlainText().contains(m_server.password()));
}

void TestInetWindow::signInWhileBusyOnlySetsTheConnection()
{
    signIn();
    auto *signin = WindowDirectory::touch<SigninDialog>(QStringLiteral("frmSignin"));
    signin->show();
    // Starts a listing without waiting, so the window is busy when OK is clicked.
    QVERIFY(w->Inet1->execute({FtpOperation::Dir, {}, {}}));
    signin->txturl->setText(m_server.url() + QStringLiteral("/"));
    // OK while busy stores the new address but starts no second listing.
    signin->Command2->click();
    QVERIFY(!signin->isVisible());
    QCOMPARE(w->Inet1->URL, m_server.url() + QStringLiteral("/"));
    QTRY_VERIFY(!w->Inet1->StillExecuting());
    // A short extra wait lets any late listing reach the server log before NLST is counted.
    QTest::qWait(50);
    // The single NLST is the listing started above, since signIn cleared the log.
    QCOMPARE(m_server.count(QStringLiteral("NLST")), 1);
}

void TestInetWindow::cancelKeepsTheTypedValues()
{
    auto *signin = WindowDirectory::touch<SigninDialog>(QStringLiteral("frmSignin"));
    const QString urlBefore = w->Inet1->URL;
    w->showSignin();
    signin->txturl->setText(QStringLiteral("ftp.example.invalid"));
    // Cancel hides the dialog and leaves the connection's URL alone, but the typed address stays
    // in the field for the next opening.
    signin->Command1->click();
    QVERIFY(!signin->isVisible());
    w->tbToolBar->findChild<QAction *>(QStringLiteral("Connect"))->trigger();
    QVERIFY(signin->isVisible());
    QCOMPARE(signin->txturl->text(), QStringLiteral("ftp.example.invalid"));
    QCOMPARE(w->Inet1->URL, urlBefore);
    // Closes the dialog again so later tests find it hidden.
    signin->Command1->click();
}

void TestInetWindow::repaintLoadsTheSigninDialogHidden()
{
    WindowDirectory::unload(QStringLiteral("frmSignin"));
    // Only the deletion runs here: a paint now would load the dialog again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!WindowDirectory::isLoaded(QStringLiteral("frmSignin")));
    // The paint triggers the load, which may finish after repaint returns, hence QTRY_VERIFY.
    w->repaint();
    QTRY_VERIFY(WindowDirectory::isLoaded(QStringLiteral("frmSignin")));
    // Loaded by painting, but not shown.
    QVERIFY(!WindowDirectory::loaded(QStringLiteral("frmSignin"))->isVisible());
}

void TestInetWindow::refreshFollowsOnlyFolderChanges_data()
{
    QTest::addColumn<QString>("command");
    // How many NLST commands the server should see after the command, that is, whether a refresh
    // listing follows it.
    QTest::addColumn<int>("listings");
    QTest::newRow("CD") << "CD" << 1;
    QTest::newRow("CDUP") << "CDUP" << 1;
    QTest::newRow("DELETE") << "DELETE" << 1;
    QTest::newRow("MKDIR") << "MKDIR" << 1;
    QTest::newRow("RENAME") << "RENAME" << 1;
    QTest::newRow("RMDIR") << "RMDIR" << 1;
    QTest::newRow("PUT") << "PUT" << 0;
    QTest::newRow("GET") << "GET" << 0;
    QTest::newRow("CLOSE") << "CLOSE" << 0;
    QTest::newRow("DIR") << "DIR" << 1; // the listing itself, and no second one
}

void TestInetWindow::refreshFollowsOnlyFolderChanges()
{
    QFETCH(QString, command);
    QFETCH(int, listings);
    // sub dir holds a.txt and an empty folder, enough for every command in the table.
    QVERIFY(QDir(m_server.root()).mkpath(QStringLiteral("sub dir/empty")));
    QVERIFY(FtpTestServer::writeFile(m_server.root(QStringLiteral("sub dir/a.txt")), "a"));
    const QString local = m_local.filePath(QStringLiteral("local.txt"));
    QVERIFY(FtpTestServer::writeFile(local, "local"));
    signIn();
    // Every row runs its command inside sub dir; clearing the log afterwards leaves only the
    // command and any refresh.
    w->ChangeDIR(QStringLiteral("sub dir"));
    m_server.clearLog();

    // Maps each row's name to the window call under test; each call has finished when it returns,
    // as the check right after it shows.
    const QMap<QString, std::function<void()>> commands = {
        {"CD", [&] { w->ChangeDIR(QStringLiteral("empty")); }},
        {"CDUP", [&] { w->LevelUp(); }},
        {"DELETE", [&] { w->DeleteFile(QStringLiteral("a.txt")); }},
        {"MKDIR", [&] { w->MakeDIR(QStringLiteral("new")); }},
        {"RENAME", [&] { w->RenameFile(QStringLiteral("a.txt"), QStringLiteral("b.txt")); }},
        {"RMDIR", [&] { w->RemoveDIR(QStringLiteral("empty")); }},
        {"PUT", [&] { w->Upload(local); }},
        {"GET", [&] { w->Download(QStringLiteral("a.txt"), m_local.filePath("a.txt")); }},
        {"CLOSE", [&] { w->CloseInet(); }},
        {"DIR", [&] { w->DIR(); }},
    };
    commands.value(command)();
    QVERIFY(!w->Inet1->StillExecuting());
    // No refresh is left queued once the command is done.
    QVERIFY(!w->RefreshPending);
    // A transfer that no listing follows shows its own end on top of the log.
    if (command == QLatin1String("PUT") || command == QLatin1String("GET"))
        QCOMPARE(topOfLog(), QStringLiteral("Response Recieved"));
    // Only the newest nine lines are searched for Error, so older sign-in lines do not count; on
    // failure the server log is printed.
    QVERIFY2(!w->txtResponse->toPlainText().section(u'\n', 0, 8).contains("Error"),
             qPrintable(m_server.log()));
    QCOMPARE(m_server.count(QStringLiteral("NLST")), listings);
    // A refresh comes after the command it follows, not before.
    if (listings == 1 && command != QLatin1String("DIR"))
        QCOMPARE(m_server.commands().filter(QRegularExpression("^[A-Z]+")).last().left(4),
                 QStringLiteral("NLST"));
    // Closes the connection so the next row signs in afresh.
    w->CloseInet();
}

void TestInetWindow::commandWhileBusyIsDropped()
{
    QDir(m_server.root()).mkdir(QStringLiteral("keep"));
    signIn();
    ScriptedPrompter prompter; // any message would fail the test
    // A listing is running, so each command below arrives while the window is busy.
    QVERIFY(w->Inet1->execute({FtpOperation::Dir, {}, {}}));
    // Each of these five calls must be dropped silently: no server command, no message and no
    // queued refresh.
    w->MakeDIR(QStringLiteral("made while busy"));
    w->RemoveDIR(QStringLiteral("keep"));
    w->ChangeDIR(QStringLiteral("keep"));
    w->Upload(QStringLiteral("/etc/hostname"));
    w->CloseInet();
    QVERIFY(!w->RefreshPending);
    QTRY_VERIFY(!w->Inet1->StillExecuting());
    QTest::qWait(50);
    const QStringList sent = m_server.commands();
    // None of the verbs these calls would send reached the server; on failure the whole log is
    // printed.
    QVERIFY2(sent.filter(QRegularExpression("^(MKD|RMD|CWD|STOR|QUIT)")).isEmpty(),
             qPrintable(sent.join('|')));
    // The folder that RemoveDIR named is still there.
    QVERIFY(QDir(m_server.root(QStringLiteral("keep"))).exists());
    QV_VERIFY_PROMPTS(prompter);
}

void TestInetWindow::stopInsideAStateLetsTheNextCommandRun()
{
    signIn();
    bool once = false;
    qint64 nestedMs = -1;
    // The handler runs inside the first DIR when its listing reaches ResponseCompleted; once
    // limits it to a single run.
    auto connection = connect(w->Inet1, &TransferControl::StateChanged, this, [&](int state) {
        if (state != TransferControl::ResponseCompleted || once)
            return;
        once = true;
        // As if Stop and then DIR were clicked while the listing was being read.
        w->Inet1->Cancel();
        // Safety net: if the nested DIR hangs, this second Cancel ends it after 5 s, and the
        // elapsed time then fails the check below.
        QTimer::singleShot(5000, w->Inet1, &TransferControl::Cancel);
        QElapsedTimer clock;
        clock.start();
        w->DIR();
        nestedMs = clock.elapsed();
    });
    w->DIR();
    disconnect(connection);
    // The nested DIR must finish well before the safety Cancel; a hang ended by it would read
    // about 5000 ms.
    QVERIFY2(nestedMs >= 0 && nestedMs < 4000, qPrintable(QString::number(nestedMs)));
    // Two listings reached the server: the outer one and the nested one.
    QCOMPARE(m_server.count(QStringLiteral("NLST")), 2);
}

void TestInetWindow::stopLeavesAnEndLine()
{
    signIn();
    QVERIFY(w->Inet1->execute({FtpOperation::Dir, {}, {}}));
    // Stop during a running listing ends it at once and writes Disconnected as the newest line.
    w->toolbarCommand(QStringLiteral("Stop"));
    QVERIFY(!w->Inet1->StillExecuting());
    QCOMPARE(topOfLog(), QStringLiteral("Disconnected"));
}

void TestInetWindow::namesWithBlanksAndAccentsRoundTrip()
{
    // 9 bytes of UTF-8 text with CR LF, then 70000 DEL bytes and a NUL, 70010 in all, so any
    // change to line ends or a cut at NUL or a buffer limit shows in the comparison.
    const QByteArray bytes = QByteArray("Grüße\r\n") + QByteArray(70000, '\x7f') + '\0';
    QDir(m_local.path()).mkdir(QStringLiteral("mein ordner"));
    const QString local = m_local.filePath(QStringLiteral("mein ordner/bericht für dich.html"));
    QVERIFY(FtpTestServer::writeFile(local, bytes));
    signIn();

    ScriptedPrompter prompter;
    w->Text1->setText(local);
    // Command1 uploads the file named in Text1; the server stores it in its root under the last
    // part of the path only.
    w->Command1->click();
    QCOMPARE(FtpTestServer::readFile(m_server.root(QStringLiteral("bericht für dich.html"))),
             bytes);
    // Lists again so the uploaded name can be selected.
    w->DIR();
    QVERIFY(listed().contains(QStringLiteral("bericht für dich.html")));

    const QString back = m_local.filePath(QStringLiteral("zurück kopie.html"));
    select(QStringLiteral("bericht für dich.html"));
    prompter.expect(ScriptedPrompter::SaveFile{QString(), back});
    // Command2 downloads the selection to the path the scripted save dialog returns.
    w->Command2->click();
    QCOMPARE(FtpTestServer::readFile(back), bytes);

    select(QStringLiteral("bericht für dich.html"));
    prompter.expect(ScriptedPrompter::Input{
        QStringLiteral("Please Enter the newfilename for bericht für dich.html"), title,
        QStringLiteral("neuer name ö.html")});
    // Command6 renames the selection to the name typed in the input box.
    w->Command6->click();
    QVERIFY(QFile::exists(m_server.root(QStringLiteral("neuer name ö.html"))));
    QVERIFY(listed().contains(QStringLiteral("neuer name ö.html")));

    select(QStringLiteral("neuer name ö.html"));
    prompter.expect(Msg{QStringLiteral("Are you sure you want to Delete the file neuer name ö.html"),
                        title, Icon::None, Buttons::YesNo, Answer::Yes});
    // Command8 deletes the selection after a Yes to the question.
    w->Command8->click();
    QVERIFY(!QFile::exists(m_server.root(QStringLiteral("neuer name ö.html"))));
    QVERIFY(!listed().contains(QStringLiteral("neuer name ö.html")));

    prompter.expect(ScriptedPrompter::Input{
        QStringLiteral("Please Enter the name of the Directory to create"), title,
        QStringLiteral("neuer ordner ß")});
    // Command4 creates a folder under the typed name.
    w->Command4->click();
    select(QStringLiteral("neuer ordner ß"));
    // Command10 enters the selected folder, so the current folder becomes its path from the root.
    w->Command10->click();
    QCOMPARE(w->Inet1->currentFolder(), QStringLiteral("/neuer ordner ß"));
    // Command11 goes back up; the folder must then be selectable in the parent's listing.
    w->Command11->click();
    select(QStringLiteral("neuer ordner ß"));
    prompter.expect(Msg{QStringLiteral("Are you sure you want to delete neuer ordner ß Directory"),
                        title, Icon::None, Buttons::YesNo, Answer::Yes});
    // Command5 removes the selected folder after a Yes.
    w->Command5->click();
    QVERIFY(!QDir(m_server.root(QStringLiteral("neuer ordner ß"))).exists());
    QV_VERIFY_PROMPTS(prompter);
}

void TestInetWindow::failedDownloadKeepsTheLocalFile()
{
    // A folder of its own, so the entry check sees only this test's file.
    QTemporaryDir local;
    const QString target = local.filePath(QStringLiteral("precious.html"));
    const QByteArray old = "<html>the only copy</html>\r\n";
    QVERIFY(FtpTestServer::writeFile(target, old));
    signIn();
    // No such file exists on the server, so the download fails.
    w->Download(QStringLiteral("vanished.html"), target);
    QCOMPARE(topOfLog(), QStringLiteral("Error"));
    QCOMPARE(FtpTestServer::readFile(target), old);
    // No partial or temporary file is left beside the target, hidden ones included.
    QCOMPARE(QDir(local.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"precious.html"});
    // The server's refusal, with its 550 code, is shown as the first list entry.
    QVERIFY2(listed().first().startsWith(QLatin1String("550")), qPrintable(listed().first()));
}

void TestInetWindow::interruptedDownloadSaysWhy()
{
    // The server announces the size, sends a piece and then nothing.
    QVERIFY(FtpTestServer::writeFile(m_server.root(QStringLiteral("big.bin")),
                                     QByteArray(100000, 'b')));
    m_server.setScript(R"({"big.bin": {"pieces": [[0, 20000], [3, 80000]]}})");
    QTemporaryDir local;
    const QString target = local.filePath(QStringLiteral("w7.html"));
    QVERIFY(FtpTestServer::writeFile(target, "<p>old</p>"));
    signIn();
    // A one-second timeout makes the stalled transfer give up quickly; it goes back to 30 right
    // after.
    FtpTiming::setTimeoutForTests(1);
    w->Download(QStringLiteral("big.bin"), target);
    FtpTiming::setTimeoutForTests(30);
    QCOMPARE(topOfLog(), QStringLiteral("Error"));
    // The message gives the timeout in seconds, 1 here.
    QCOMPARE(listed().value(0), QStringLiteral("The server sent nothing for 1 second, so the "
                                               "operation was given up."));
    // The second line quotes the target path and says it is unchanged.
    QCOMPARE(listed().value(1), "\"" + target + "\" was left as it was.");
    QCOMPARE(FtpTestServer::readFile(target), QByteArray("<p>old</p>"));
}

void TestInetWindow::namesShowAsUtf8AndKeepTheirBytes()
{
    // U+009B is a C1 control character; the name is still valid UTF-8.
    const QString control = QStringLiteral("c1\u009bx.txt");
    // A lone 0xE9 byte is not valid UTF-8, so the listing shows it as U+FFFD.
    const QByteArray latin = "caf\xe9.txt";
    const QByteArray root = QFile::encodeName(m_server.root()) + '/';
    QVERIFY(FtpTestServer::writeFile(m_server.root(control), "c1 contents"));
    // Not UTF-8: written by its bytes.
    std::FILE *file = std::fopen((root + latin).constData(), "wb");
    QVERIFY(file);
    std::fputs("latin contents", file);
    std::fclose(file);
    signIn();
    const QStringList shown = listed();
    // Compared as a set because the server's order is not fixed; the empty string is the trailing
    // blank line.
    QCOMPARE(QSet<QString>(shown.cbegin(), shown.cend()),
             (QSet<QString>{control, QStringLiteral("caf\ufffd.txt"), QString()}));

    ScriptedPrompter prompter;
    const QString folder = m_local.filePath(QStringLiteral("names"));
    QVERIFY(QDir().mkpath(folder));
    prompter.expect(ScriptedPrompter::SaveFile{QString(), folder + "/first.txt"});
    // A first save dialog fixes the folder that later save dialogs start in.
    CommonDialog().ShowSave();
    select(control);
    prompter.expect(ScriptedPrompter::SaveFile{QString(), folder + u'/' + control});
    w->Command2->click();
    // The dialog is offered the listed name, control character kept, inside the last-used folder.
    QCOMPARE(prompter.lastFileRequest().initialPath, folder + u'/' + control);
    QCOMPARE(FtpTestServer::readFile(folder + u'/' + control), QByteArray("c1 contents"));

    select(QStringLiteral("caf\ufffd.txt"));
    prompter.expect(ScriptedPrompter::SaveFile{QString(), folder + "/latin.txt"});
    // Selecting the U+FFFD name still fetches the file, so the window keeps the original bytes
    // behind each shown name.
    w->Command2->click();
    QCOMPARE(FtpTestServer::readFile(folder + "/latin.txt"), QByteArray("latin contents"));

    select(QStringLiteral("caf\ufffd.txt"));
    prompter.expect(Msg{QStringLiteral("Are you sure you want to Delete the file caf\ufffd.txt"),
                        title, Icon::None, Buttons::YesNo, Answer::Yes});
    w->Command8->click();
    QV_VERIFY_PROMPTS(prompter);
    // The Latin-1 file is gone from disk, checked by its raw bytes.
    QVERIFY(::access((root + latin).constData(), F_OK) != 0);
    QCOMPARE(listed(), (QStringList{control, QString()}));
}

void TestInetWindow::refusalsShowErrorInTheLog()
{
    signIn();
    w->txtResponse->clear();
    w->RemoveDIR(QStringLiteral("no such folder"));
    // The refused command logs Error; the refresh that follows logs above it.
    const QStringList log = w->txtResponse->toPlainText().split(u'\n');
    // The refresh after the refused command puts Response Completed above the Error line.
    QCOMPARE(log.first(), QStringLiteral("Response Completed"));
    QVERIFY(log.contains(QStringLiteral("Error")));

    // A wrong password makes the server refuse the sign-in with 530; the password text appears
    // neither in the log nor in the list.
    w->Inet1->Password = QStringLiteral("wr@ng:password");
    w->DIR();
    QCOMPARE(topOfLog(), QStringLiteral("Error"));
    QVERIFY(listed().first().startsWith(QLatin1String("530")));
    QVERIFY(!w->txtResponse->toPlainText().contains(QLatin1String("wr@ng")));
    QVERIFY(!listed().join(u'\n').contains(QLatin1String("wr@ng")));
}

void TestInetWindow::missingSelectionMessages_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    // Each row pairs a button that acts on the selection with the message it shows when nothing is
    // selected.
    QTest::newRow("Download") << "Command2" << "Please Select Filename";
    QTest::newRow("RMDIR") << "Command5" << "Please select a directory";
    QTest::newRow("RENAME") << "Command6" << "Please Select the filename to rename";
    QTest::newRow("DELETE") << "Command8" << "Please select the filename";
    QTest::newRow("CHANGE DIR") << "Command10" << "Please Select the filename";
}

void TestInetWindow::missingSelectionMessages()
{
    QFETCH(QString, button);
    QFETCH(QString, message);
    ScriptedPrompter prompter;
    prompter.expect(Msg{message, title, Icon::None, Buttons::Ok, Answer::Ok});
    // Nothing is selected, since init cleared the list; the button shows its message and sends no
    // command.
    w->findChild<QPushButton *>(button)->click();
    QV_VERIFY_PROMPTS(prompter);
    QCOMPARE(m_server.commands(), QStringList());
}

void TestInetWindow::disconnectAsksOnlyFromTheButton()
{
    signIn();
    ScriptedPrompter prompter;
    prompter.expect(Msg{QStringLiteral("Are you sure you want to Disconnect"), title,
                        Icon::None, Buttons::YesNo, Answer::No});
    // Command9 asks first; answering No sends no QUIT.
    w->Command9->click();
    QCOMPARE(m_server.count(QStringLiteral("QUIT")), 0);
    // The menu's sign-out disconnects without asking.
    w->mSignOut->trigger();
    QCOMPARE(m_server.count(QStringLiteral("QUIT")), 1);
    QCOMPARE(topOfLog(), QStringLiteral("Disconnected"));

    // An empty local file field opens the open dialog first.
    prompter.expect(ScriptedPrompter::OpenFile{QString(), std::nullopt});
    // With no file chosen in the open dialog, the upload stops with this message.
    prompter.expect(Msg{QStringLiteral("Please select a file to upload"), title, Icon::None,
                        Buttons::Ok, Answer::Ok});
    w->tbToolBar->findChild<QAction *>(QStringLiteral("Upload"))->trigger();
    QV_VERIFY_PROMPTS(prompter);
}

void TestInetWindow::dirWritesLogTxtButRefreshDoesNot()
{
    QVERIFY(FtpTestServer::writeFile(m_server.root(QStringLiteral("ä page.html")), "x"));
    signIn();
    // DIR writes its listing to log.txt in the program folder; any older copy is removed first.
    const QString logFile = QDir(m_env.programFolder()).filePath(QStringLiteral("log.txt"));
    QFile::remove(logFile);

    // Refresh sends one NLST but writes no log.txt.
    w->tbToolBar->findChild<QAction *>(QStringLiteral("Refresh"))->trigger();
    QCOMPARE(m_server.count(QStringLiteral("NLST")), 1);
    QVERIFY(!QFile::exists(logFile));
    const qsizetype sent = m_server.commands().size();
    // Switching views only changes the display and sends no command.
    for (const char *view : {"View Large Icons", "View Small Icons", "View List",
                             "View Details"})
        w->tbToolBar->findChild<QAction *>(QLatin1String(view))->trigger();
    QCOMPARE(m_server.commands().size(), sent);

    // Command7 runs DIR, which writes the listing text to log.txt as UTF-8.
    w->Command7->click();
    QCOMPARE(FtpTestServer::readFile(logFile), w->ListingText.toUtf8());
    // One name followed by CR LF, exactly as the listing text holds it.
    QCOMPARE(w->ListingText, QStringLiteral("ä page.html\r\n"));

    // The list's right-click menu is the Operations menu.
    QFile::remove(logFile);
    ScriptedPrompter prompter;
    prompter.expect(ScriptedPrompter::Popup{QStringLiteral("DIR")});
    // The right-click menu is answered by choosing DIR, which writes log.txt again.
    emit w->List1->customContextMenuRequested(QPoint(5, 5));
    QV_VERIFY_PROMPTS(prompter);
    QVERIFY(QFile::exists(logFile));
}

void TestInetWindow::unsafeNameGetsAMessage()
{
    signIn();
    ScriptedPrompter prompter;
    // An FTP command ends at a line break, so this name would reach the server as a second
    // command.
    prompter.expect(ScriptedPrompter::Input{
        QStringLiteral("Please Enter the name of the Directory to create"), title,
        QStringLiteral("x\r\nDELE important.html")});
    prompter.expect(Msg{QStringLiteral("The name contains a line break or a NUL character, so "
                                       "it was not sent to the server"),
                        title, Icon::None, Buttons::Ok, Answer::Ok});
    w->Command4->click();
    QV_VERIFY_PROMPTS(prompter);
    // The refused name queues no refresh and sends nothing.
    QVERIFY(!w->RefreshPending);
    QCOMPARE(m_server.commands(), QStringList());
}

void TestInetWindow::failuresBeforeSendingGetAMessage()
{
    // A new window has no server address, so DIR fails before connecting.
    InetWindow fresh;
    ScriptedPrompter prompter;
    prompter.expect(Msg{QStringLiteral("No server address is set: sign in with Connect first"),
                        title, Icon::None, Buttons::Ok, Answer::Ok});
    fresh.Command7->click();

    signIn();
    const QString missing = m_local.filePath(QStringLiteral("not there.html"));
    // The message joins the quoted path with the system's text for the error.
    prompter.expect(Msg{QStringLiteral("Cannot read \"%1\": No such file or directory").arg(missing),
                        title, Icon::None, Buttons::Ok, Answer::Ok});
    w->Text1->setText(missing);
    w->Command1->click();
    QV_VERIFY_PROMPTS(prompter);
    QCOMPARE(m_server.commands(), QStringList());
}

void TestInetWindow::uploadRefusesSpecialFiles_data()
{
    // A FIFO froze the client for good; /dev/zero never ends.
    const QString fifo = m_local.filePath(QStringLiteral("waits.html"));
    // The FIFO is made once, before the rows run, with owner-only permissions.
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    QTest::addColumn<QString>("path");
    QTest::newRow("fifo") << fifo;
    QTest::newRow("device") << "/dev/zero";
    QTest::newRow("kernel file") << "/proc/self/status";
}

void TestInetWindow::uploadRefusesSpecialFiles()
{
    QFETCH(QString, path);
    signIn();
    ScriptedPrompter prompter;
    prompter.expect(Msg{QStringLiteral("Cannot read \"%1\": Not a regular file").arg(path),
                        title, Icon::None, Buttons::Ok, Answer::Ok});
    w->Text1->setText(path);
    // HangGuard wraps the click, which blocks until the upload call returns.
    HangGuard guard("Uploading a special file");
    w->Command1->click();
    QV_VERIFY_PROMPTS(prompter);
    QCOMPARE(m_server.commands(), QStringList());
}

void TestInetWindow::downloadOffersOnlyTheNamesLastPart_data()
{
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QString>("offered"); // empty: refused
    QTest::newRow("plain") << "page.html" << "page.html";
    // Only the part after the last separator is offered, here x.desktop.
    QTest::newRow("climbing") << "../../../../home/user/.config/autostart/x.desktop"
                              << "x.desktop";
    QTest::newRow("absolute") << "/home/user/x.html" << "x.html";
    // Backslashes count as separators as well.
    QTest::newRow("backslashes") << "..\\..\\x.html" << "x.html";
    // Rows whose last part is no usable file name, or that carry control characters, are refused.
    QTest::newRow("parent") << ".." << "";
    QTest::newRow("self") << "." << "";
    QTest::newRow("folder only") << "sub/" << "";
    QTest::newRow("line break") << "x.html\r\nDELE y" << "";
    QTest::newRow("control character") << "x\x01.html" << "";
}

void TestInetWindow::downloadOffersOnlyTheNamesLastPart()
{
    QFETCH(QString, listed);
    QFETCH(QString, offered);
    signIn();
    ScriptedPrompter prompter;
    // Where the user last saved: the dialog starts there, whatever the server names.
    const QString chosen = m_local.filePath(QStringLiteral("chosen"));
    QDir().mkpath(chosen);
    // The first save sets the folder that the download dialog starts in.
    prompter.expect(ScriptedPrompter::SaveFile{QString(), chosen + "/first.html"});
    CommonDialog().ShowSave();

    // Added straight to the list as if the server had sent it; nothing is sent to the server.
    w->List1->addItem(listed);
    w->List1->setCurrentRow(w->List1->count() - 1);
    if (offered.isEmpty())
        prompter.expect(Msg{QStringLiteral("The selected name cannot be used for a file on this "
                                           "computer"),
                            title, Icon::None, Buttons::Ok, Answer::Ok});
    else
        prompter.expect(ScriptedPrompter::SaveFile{QString(), std::nullopt});
    w->Command2->click();
    QV_VERIFY_PROMPTS(prompter);
    if (!offered.isEmpty())
        QCOMPARE(prompter.lastFileRequest().initialPath, chosen + u'/' + offered);
    // Neither a refusal nor the dialog sends any command.
    QCOMPARE(m_server.commands(), QStringList());
}

void TestInetWindow::downloadIntoAFolderTheUserCannotWrite_data()
{
    QTest::addColumn<QString>("remote");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("replaced") << "new.html" << QByteArray("<p>new</p>");
    // What never arrived does not touch the file.
    QTest::newRow("failed") << "vanished.html" << QByteArray("<p>old</p>");
}

void TestInetWindow::downloadIntoAFolderTheUserCannotWrite()
{
    QFETCH(QString, remote);
    QFETCH(QByteArray, after);
    QVERIFY(FtpTestServer::writeFile(m_server.root(QStringLiteral("new.html")), "<p>new</p>"));
    QTemporaryDir parent;
    // The target sits in a folder its user may not write; an empty path means it could not be set
    // up.
    const QString target = TestFiles::fileInLockedFolder(parent.path(), "page.html", "<p>old</p>");
    QVERIFY(!target.isEmpty());
    signIn();
    ScriptedPrompter prompter;
    // Runs the download as another user; when the user cannot be changed the test is skipped.
    if (!TestFiles::asNobody([&] { w->Download(remote, target); }))
        QSKIP("The user cannot be changed here");
    QV_VERIFY_PROMPTS(prompter);
    // The replaced row gets the new contents in place; the failed row keeps the old file.
    QCOMPARE(FtpTestServer::readFile(target), after);
}

void TestInetWindow::addNamesToList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("CR LF pairs") << "ab\r\ncd\r\n" << QStringList{"ab", "cd", ""};
    // A CR also takes the character after it, so "ab\rcd" gives ab and d.
    QTest::newRow("lone CR swallows the next character") << "ab\rcd" << QStringList{"ab", "d"};
    QTest::newRow("empty text") << "" << QStringList{""};
    QTest::newRow("no line end") << "one name" << QStringList{"one name"};
    // A lone LF does not break a line.
    QTest::newRow("lone LF stays in its line") << "a\nb\r\nc" << QStringList{"a\nb", "c"};
    QTest::newRow("CR CR: the second is swallowed") << "a\r\rb\r\n" << QStringList{"a", "b", ""};
    QTest::newRow("CR at the very end") << "a\r" << QStringList{"a", ""};
    QTest::newRow("blank lines kept") << "\r\n\r\n" << QStringList{"", "", ""};
}

void TestInetWindow::addNamesToList()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QListWidget list;
    list.addItem(QStringLiteral("stale"));
    // The call replaces what the list held, so "stale" is gone.
    w->AddNamesToList(text, &list);
    QStringList got;
    for (int i = 0; i < list.count(); ++i)
        got << list.item(i)->text();
    QCOMPARE(got, lines);
}

void TestInetWindow::pauseStaysResponsiveWithoutSpinning()
{
    // Real timing here, so a 400 ms pause really lasts 400 ms.
    FtpTiming::setWaitScaleForTests(1.0);
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
    ticker.start(20);
    QElapsedTimer clock;
    clock.start();
    const std::clock_t cpuBefore = std::clock();
    w->Pause(400);
    const double cpuMs = 1000.0 * double(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    FtpTiming::setWaitScaleForTests(0.01);
    QVERIFY(clock.elapsed() >= 400);
    // A 20 ms timer could fire 20 times in 400 ms; at least 10 shows that events kept being
    // processed during the pause.
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
    // Under 150 ms of CPU over a 400 ms pause shows that the pause waits rather than spins.
    QVERIFY2(cpuMs < 150, qPrintable(QString::number(cpuMs)));
}

void TestInetWindow::helpWindowShowsAndUnloads()
{
    w->mnuHelp->trigger();
    auto *help = WindowDirectory::touch<InetHelpWindow>(QStringLiteral("INETHelp"));
    QVERIFY(help->isVisible());
    QCOMPARE(help->windowTitle(), QStringLiteral("Help"));
    // Two blank-line breaks, that is three paragraphs.
    QCOMPARE(help->Text1->toPlainText().count(QLatin1String("\n\n")), 2);
    QVERIFY(help->Text1->toPlainText().contains(QLatin1String("FTP: Quorl Vevevodi")));
    help->Command1->click();
    // The close button unloads the help window rather than only hiding it.
    QVERIFY(!WindowDirectory::isLoaded(QStringLiteral("INETHelp")));
}

void TestInetWindow::leavingEndsEveryWait()
{
    // A window of its own, since leaving is for good.
    FtpTiming::setWaitScaleForTests(1.0);
    // Stack window with its own connection; leaving it bumps m_exits through the test hook.
    InetWindow other;
    other.Inet1->URL = m_server.url();
    other.Inet1->UserName = m_server.user();
    other.Inet1->Password = m_server.password();
    const int exitsBefore = m_exits;
    // Chooses leave from the menu 100 ms into the pause.
    QTimer::singleShot(100, &other, [&] { other.mLcose->trigger(); });
    QElapsedTimer clock;
    clock.start();
    other.MakeDIR(QStringLiteral("made before leaving")); // 1000 ms pause, then a refresh
    FtpTiming::setWaitScaleForTests(0.01);
    // Returns in under 800 ms although the pause alone lasts 1000 ms.
    QVERIFY2(clock.elapsed() < 800, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(m_exits, exitsBefore + 1);
    QVERIFY(!other.Inet1->StillExecuting());
    QTest::qWait(50);
    // The refresh after the pause was never sent.
    QCOMPARE(m_server.count(QStringLiteral("NLST")), 0);
}

void TestInetWindow::signinFieldsAreNamed_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("name");
    QTest::newRow("address") << "txturl" << "URL";
    QTest::newRow("user") << "txtusername" << "Username";
    QTest::newRow("password") << "txtpassword" << "Password";
}

void TestInetWindow::signinFieldsAreNamed()
{
    QFETCH(QString, field);
    QFETCH(QString, name);
    // touch loads the sign-in dialog if needed and returns it.
    QWidget *signin = WindowDirectory::touch(QStringLiteral("frmSignin"));
    auto *edit = signin->findChild<QLineEdit *>(field);
    QVERIFY(edit);
    // What a screen reader says: the field's own name, else its label's.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(edit);
    QVERIFY(accessible);
    const auto labels = accessible->relations(QAccessible::Label);
    // Prefers the field's own accessible name; otherwise takes the first labelling relation's
    // name, or empty when there is none.
    const QString said = !edit->accessibleName().isEmpty() ? edit->accessibleName()
                         : labels.isEmpty() ? QString()
                                            : labels.constFirst().first->text(QAccessible::Name);
    QCOMPARE(said, name);
}

QTEST_MAIN(TestInetWindow)
#include "tst_inetwindow.moc"
