// Every command that looks at a path the user named or chose, run against a
// file system that stops answering: the busy window shows within about a
// second, its Cancel leaves the window usable, and nothing changes. Every
// command and timer that writes to the program's own folders, with those on
// such a file system: the window stays usable, and what was to be written is
// written once the file system answers again.

#include "app/windowregistry.h"
#include "composer/composerwindow.h"
#include "document/documentcommands.h"
#include "document/recentfiles.h"
#include "document/templates.h"
#include "platform/busywait.h"
#include "platform/programexit.h"
#include "platform/programfolder.h"
#include "platform/sourcearea.h"
#include "platform/windowdirectory.h"
#include "platform/workerwait.h"
#include "shell/restorewindow.h"
#include "source/sourcewindow.h"
#include "support/composerpage.h"
#include "support/files.h"
#include "support/scriptedprompter.h"
#include "support/testenv.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include <sys/vfs.h>

namespace {

constexpr long kFuseMagic = 0x65735546;

bool isFuse(const QString &folder)
{
    struct statfs system {};
    return ::statfs(QFile::encodeName(folder).constData(), &system) == 0
           && long(system.f_type) == kFuseMagic;
}

// What one command did while the file system stood still.
struct Seen {
    qint64 busyAfterMs = -1;
    int busyWindows = 0;
    QStringList messages;
};

} // namespace

class TestStalledFs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void commandsCanBeGivenUp_data();
    void commandsCanBeGivenUp();
    void failedOpenNamesTheFile_data();
    void failedOpenNamesTheFile();
    void programFoldersLeaveTheWindowUsable_data();
    void programFoldersLeaveTheWindowUsable();
    void fileDialogClosesOverAStalledEntry();

private:
    void stall(bool on);
    Seen runStalled(const std::function<void()> &command, int releaseAfterMs = 8000);

    TestEnv m_env;
    QString m_share;  // where the file system that stops answering is
    QString m_flag;
    QString m_backing; // what the file system holds besides its ok.html
    QProcess m_server;
    bool m_fuse = false;
    std::shared_ptr<std::atomic_bool> m_stalled = std::make_shared<std::atomic_bool>(false);
};

void TestStalledFs::initTestCase()
{
    registerWindows();
    m_flag = m_env.scratch("stall.flag");
    m_share = m_env.scratch("share");
    m_backing = m_env.scratch("backing");
    QDir().mkpath(m_share);
    QDir().mkpath(m_backing);
    // A FUSE file system of our own where the machine allows one; else the
    // file layer's own stall, which holds every look away from the window.
    const QString script = QDir(qEnvironmentVariable("QV_FIXTURES")).filePath("../support/stallfs.py");
    if (QFile::exists("/dev/fuse") && !QStandardPaths::findExecutable("fusermount").isEmpty()
        && !qEnvironmentVariableIsSet("QV_STALL_WITHOUT_FUSE")) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("STALLFS_BACKING", m_backing);
        m_server.setProcessEnvironment(environment);
        m_server.start("/usr/bin/python3",
                       {script, m_flag, m_share, "-f", "-o",
                        "attr_timeout=0,entry_timeout=0,negative_timeout=0"});
        m_server.waitForStarted(5000);
        for (int i = 0; i < 50 && !isFuse(m_share); ++i)
            QTest::qWait(100);
        m_fuse = isFuse(m_share);
    }
    if (!m_fuse) {
        m_server.kill();
        m_server.waitForFinished(2000);
        QVERIFY(TestFiles::write(QDir(m_share).filePath("ok.html"), "<p>on the share</p>\r\n"));
        m_backing = m_share;
        auto stalled = m_stalled;
        WorkerWait::setStallForTests([stalled] {
            while (*stalled)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        });
    }
    qInfo("stalled file system: %s", m_fuse ? "FUSE" : "the file layer's stall");
}

void TestStalledFs::cleanupTestCase()
{
    stall(false);
    WorkerWait::setStallForTests(nullptr);
    if (m_fuse) {
        QProcess::execute("fusermount", {"-u", "-z", m_share});
        m_server.terminate();
        m_server.waitForFinished(5000);
    }
}

void TestStalledFs::init()
{
    m_env.clearSettings();
}

void TestStalledFs::cleanup()
{
    stall(false);
    QFile::remove(m_flag + ".fail");
    ProgramFolder::setPathForTests(m_env.programFolder());
    TestEnv::unloadWindows();
}

void TestStalledFs::stall(bool on)
{
    *m_stalled = on;
    if (on)
        TestFiles::write(m_flag, "stalled");
    else
        QFile::remove(m_flag);
}

// Runs command with the file system stalled, clicking the busy window's
// Cancel as soon as it shows and closing any file dialog or message after it.
// Should the window's own thread wait on the file system, a watchdog lets it
// answer after a while, and the late busy window shows it.
Seen TestStalledFs::runStalled(const std::function<void()> &command, int releaseAfterMs)
{
    auto seen = std::make_shared<Seen>();
    QElapsedTimer clock;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&clock, seen] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible())
                continue;
            if (widget->objectName() == "BusyWait") {
                if (seen->busyAfterMs < 0)
                    seen->busyAfterMs = clock.elapsed();
                ++seen->busyWindows;
                widget->findChild<QPushButton *>("cmdCancel")->click();
            } else if (auto *dialog = qobject_cast<QFileDialog *>(widget)) {
                dialog->reject();
            } else if (auto *box = qobject_cast<QMessageBox *>(widget)) {
                seen->messages << box->text();
                box->done(QMessageBox::Ok);
            }
        }
    });
    poll.start();
    auto finished = std::make_shared<std::atomic_bool>(false);
    const QString flag = m_flag;
    auto stalled = m_stalled;
    std::thread watchdog([finished, flag, stalled, releaseAfterMs] {
        for (int i = 0; i < releaseAfterMs / 100 && !*finished; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        *stalled = false;
        QFile::remove(flag);
    });
    stall(true);
    bool done = false;
    clock.start();
    QTimer::singleShot(0, this, [&] {
        command();
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, releaseAfterMs + 12000))
        qWarning("the command did not end");
    *finished = true;
    watchdog.join();
    stall(false);
    poll.stop();
    return *seen;
}

void TestStalledFs::commandsCanBeGivenUp_data()
{
    QTest::addColumn<QString>("command");
    for (const char *command : {"File > Save", "File > Save As", "File > Save As a new file",
                                "File > Open", "File > Recent", "Edit > Insert File",
                                "Crash Recovery Wizard", "Restore Point", "Template Manager"})
        QTest::newRow(command) << QString(command);
}

void TestStalledFs::commandsCanBeGivenUp()
{
    QFETCH(QString, command);
    SourceWindow *w = Quorl();
    w->show();
    const QString file = QDir(m_share).filePath("ok.html");
    w->area->setText("<p>my own work</p>\r\n");
    w->comdlg.InitDir = m_share;
    if (command == "File > Save" || command == "File > Save As") {
        w->DocumentPath = file;
        w->document.recordFile(file);
    }
    if (command == "File > Recent")
        RecentFiles::addFromSource(file);
    if (command == "Crash Recovery Wizard" || command == "Restore Point"
        || command == "Template Manager") {
        // The program itself on the share that stopped answering.
        ProgramFolder::setPathForTests(m_share);
    }
    w->star = command == "File > Save" ? "*" : "";
    const QString path = w->DocumentPath;
    const QString star = w->star;
    // A name no file has yet: nothing is looked at before the write itself.
    std::optional<ScriptedPrompter> p;
    if (command == "File > Save As a new file") {
        p.emplace();
        p->expect(ScriptedPrompter::SaveFile{"", QDir(m_share).filePath("new.html")});
    }

    const Seen seen = runStalled([&] {
        if (command == "File > Save")
            w->Save();
        else if (command.startsWith("File > Save As"))
            w->SaveAs();
        else if (command == "File > Open")
            w->Open();
        else if (command == "File > Recent")
            w->OpenRecent(4);
        else if (command == "Edit > Insert File")
            w->InsertFile();
        else if (command == "Crash Recovery Wizard")
            WindowDirectory::touch("crashRecover");
        else if (command == "Restore Point")
            WindowDirectory::touch("restore");
        else
            Templates::ShowTemplateManager(w);
    });
    qInfo("%s: busy window after %lld ms, %d shown, messages: %s", qPrintable(command),
          seen.busyAfterMs, seen.busyWindows, qPrintable(seen.messages.join(" | ")));
    QVERIFY2(seen.busyAfterMs >= 0, "no busy window");
    QVERIFY2(seen.busyAfterMs < 2000, qPrintable(QString::number(seen.busyAfterMs)));
    // Nothing changed.
    QCOMPARE(w->area->text(), QString("<p>my own work</p>\r\n"));
    QCOMPARE(w->DocumentPath, path);
    QCOMPARE(w->star, star);
    QCOMPARE(TestFiles::bytes(file), QByteArray("<p>on the share</p>\r\n"));
    if (p)
        QV_VERIFY_PROMPTS(*p);
    // The window is usable at once: no wait left, nothing modal, typing works.
    QVERIFY(!BusyWait::isUnderWay());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(w->isEnabled());
    QTest::keyClicks(w->area, "x");
    QVERIFY(w->area->text().contains('x'));
}

void TestStalledFs::failedOpenNamesTheFile_data()
{
    QTest::addColumn<bool>("composer");
    QTest::newRow("source window") << false;
    QTest::newRow("composer") << true;
}

// A share that answers only after a long wait, and then with a failure: the
// message names the file the user was waiting for.
void TestStalledFs::failedOpenNamesTheFile()
{
    QFETCH(bool, composer);
    if (!m_fuse)
        QSKIP("needs a FUSE file system");
    const QString file = QDir(m_share).filePath("ok.html");
    QVERIFY(TestFiles::write(m_flag + ".fail", "fail"));
    ScriptedPrompter p;
    p.expect(ScriptedPrompter::OpenFile{"", file});
    p.expect(ScriptedPrompter::Message{"", "", Prompter::Icon::Critical});
    stall(true);
    QTimer::singleShot(2500, this, [this] { stall(false); });
    if (composer) {
        Quorl()->hide();
        Composr()->show();
        Composr()->Open();
    } else {
        Quorl()->show();
        Quorl()->Open();
    }
    QV_VERIFY_PROMPTS(p);
    const QString told = p.shownMessages().value(0);
    QVERIFY2(told.contains(QDir::toNativeSeparators(file)), qPrintable(told));
}

void TestStalledFs::programFoldersLeaveTheWindowUsable_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("file");  // below the program folder
    QTest::addColumn<QString>("holds"); // once it answers; empty: the file is gone
    QTest::newRow("crash save") << "crash save" << "Crash/doc.crw" << "more";
    QTest::newRow("crash save of a further window")
        << "further window" << "Crash/doc - window 2.crw" << "viewer";
    QTest::newRow("Restore Point > Set") << "restore point" << "Crash/point.rpw" << "work";
    QTest::newRow("Convert to template") << "template" << "templates/TempMine.html" << "work";
    QTest::newRow("Import template") << "import" << "templates/TempImp.html" << "imported";
    QTest::newRow("Preview in Web Browser of an untitled page")
        << "preview" << "misc/untitled1.html" << "work";
    QTest::newRow("Exit removes the crash file") << "exit" << "Crash/doc.crw" << "";
}

// The program folder on the share that stops answering. Meanwhile keys reach
// the page and Save As writes to another folder; the busy window a command
// shows is cancelled.
void TestStalledFs::programFoldersLeaveTheWindowUsable()
{
    QFETCH(QString, command);
    QFETCH(QString, file);
    QFETCH(QString, holds);
    if (!m_fuse)
        QSKIP("needs a FUSE file system");
    QDir program(QDir(m_backing).filePath("program"));
    QVERIFY(program.removeRecursively());
    for (const char *folder : {"Crash", "templates", "misc"})
        QVERIFY(program.mkpath(folder));
    ProgramFolder::setPathForTests(QDir(m_share).filePath("program"));
    const QString written = program.filePath(file);
    if (command == "exit")
        QVERIFY(TestFiles::write(written, "<p>left</p>"));
    const QString imported = m_env.scratch("imported.html");
    QVERIFY(TestFiles::write(imported, "<p>imported</p>"));
    const QString elsewhere = m_env.scratch(command + " elsewhere.html");
    QFile::remove(elsewhere);

    ComposerWindow *c = ComposerPage::showAt("<p id=\"p\">work</p>", 4);
    QVERIFY(c);
    Quorl()->star = "*";
    c->setCrashSave("doc", 1, false);
    std::unique_ptr<ComposerWindow> viewer;
    if (command == "further window") {
        viewer = std::make_unique<ComposerWindow>();
        viewer->load();
        viewer->txtComp->setDocumentHtml("<p>viewer</p>");
        viewer->document().star = "*";
        viewer->show();
        QVERIFY(TestEngine::settle(viewer->txtComp));
    }
    auto *restore = WindowDirectory::touch<RestoreWindow>("restore");
    if (command == "exit")
        Quorl()->star.clear();
    ComposerWindow::browserLauncher() = [](const QUrl &) { return true; };
    ProgramExit::setHandlerForTests([] {});

    ScriptedPrompter p;
    using Msg = ScriptedPrompter::Message;
    if (command == "template")
        p.expect(ScriptedPrompter::Input{"Enter the name of the template", "Create Template",
                                         QString("Mine")});
    if (command == "import") {
        // The typing is not saved: the page is offered a save first.
        p.expect(Msg{DocumentCommands::saveFirstQuestion, "", Prompter::Icon::Question,
                     Prompter::Buttons::YesNo, Prompter::Answer::No});
        p.expect(Msg{"", "", Prompter::Icon::Question, Prompter::Buttons::YesNo,
                     Prompter::Answer::Yes});
        p.expect(ScriptedPrompter::OpenFile{"", imported});
        p.expect(ScriptedPrompter::Input{"Enter the name of the template", "Import Template",
                                         QString("Imp")});
    }
    if (command == "exit")
        p.expect(Msg{"Are you sure you want to exit?", "", Prompter::Icon::Question,
                     Prompter::Buttons::YesNo, Prompter::Answer::Yes});
    p.expect(ScriptedPrompter::SaveFile{"", elsewhere});

    bool typed = false;
    bool answered = false;
    QString status;
    const Seen seen = runStalled([&] {
        if (command == "crash save" || command == "further window") {
            c->setCrashSave("doc", 1, true);
            QTest::qWait(2500);  // ticks come while the folder does not answer
            status = c->panelText(2);
        } else if (command == "restore point") {
            restore->txtRestore->setText("<p>work</p>");
            restore->txtPRestoreName->setText("point");
            restore->btnSet->click();
        } else if (command == "template") {
            Templates::CreateTemplate(c);
        } else if (command == "import") {
            Templates::ImportTemplate(c->ComDlg, c);
        } else if (command == "preview") {
            c->PreviewInBrowser();
        } else {
            c->Exit();
        }
        QTest::keyClicks(c->txtComp->focusProxy(), "typed");
        typed = TestEngine::waitUntil(
            [c] { return TestEngine::body(c->txtComp).contains("typed"); }, 5000);
        c->SaveAs();
        QTest::keyClicks(c->txtComp->focusProxy(), "more");
        answered = QFile::exists(m_flag);
    }, 20000);
    qInfo("%s: busy window after %lld ms, messages: %s", qPrintable(command), seen.busyAfterMs,
          qPrintable(seen.messages.join(" | ")));
    QVERIFY2(answered, "the window waited for the file system");
    QVERIFY(typed);
    if (command == "crash save")
        QCOMPARE(status, QString("Crash save waiting: its folder does not answer"));
    QV_VERIFY_PROMPTS(p);
    QVERIFY2(TestFiles::bytes(elsewhere).contains("typed"), qPrintable(elsewhere));
    const bool done = TestEngine::waitUntil([&] {
        return holds.isEmpty() ? !QFile::exists(written)
                               : TestFiles::bytes(written).contains(holds.toUtf8());
    }, 15000);
    QVERIFY2(done, qPrintable(written + ": " + TestFiles::bytes(written)));
    c->TimeCrashSave->stop();
    ProgramExit::setHandlerForTests(nullptr);
}

// A Save As dialog that showed a folder holding the share, whose entry its
// own thread waits on, accepted for a file in a healthy folder.
void TestStalledFs::fileDialogClosesOverAStalledEntry()
{
    if (!m_fuse)
        QSKIP("needs a FUSE file system");
    const QString folder = QFileInfo(m_share).absolutePath();
    const QString target = QDir(folder).filePath("chosen.html");
    QFile::remove(target);
    SourceWindow *w = Quorl();
    w->show();
    w->area->setText("<p>chosen</p>\r\n");
    w->comdlg.InitDir = folder;
    bool ended = false;
    bool answered = false;
    auto finished = std::make_shared<std::atomic_bool>(false);
    const QString flag = m_flag;
    std::thread watchdog([finished, flag] {
        for (int i = 0; i < 200 && !*finished; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        QFile::remove(flag);
    });
    stall(true);
    QTimer accept;
    accept.setInterval(100);
    connect(&accept, &QTimer::timeout, this, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QFileDialog *>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            accept.stop();
            // Time for its thread to reach the entry of the share.
            QTest::qWait(500);
            dialog->findChild<QLineEdit *>("fileNameEdit")->setText(QFileInfo(target).fileName());
            QMetaObject::invokeMethod(dialog, "accept");
        }
    });
    accept.start();
    QTimer::singleShot(0, this, [&] {
        w->SaveAs();
        answered = QFile::exists(m_flag);
        ended = true;
    });
    const bool inTime = QTest::qWaitFor([&] { return ended; }, 30000);
    *finished = true;
    watchdog.join();
    stall(false);
    QVERIFY(inTime);
    QVERIFY2(answered, "the window waited for the file system");
    QCOMPARE(TestFiles::bytes(target), QByteArray("<p>chosen</p>\r\n"));
    QTest::keyClicks(w->area, "x");
    QVERIFY(w->area->text().contains('x'));
}

QTEST_MAIN(TestStalledFs)
#include "tst_stalledfs.moc"
