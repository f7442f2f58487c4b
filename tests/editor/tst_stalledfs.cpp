// Every command that looks at a path the user named or chose, run against a
// file system that stops answering: the busy window shows within about a
// second, its Cancel leaves the window usable, and nothing changes.

#include "app/windowregistry.h"
#include "editor/recentfiles.h"
#include "editor/sourcewindow.h"
#include "editor/templates.h"
#include "platform/busywait.h"
#include "platform/programfolder.h"
#include "platform/sourcearea.h"
#include "platform/windowdirectory.h"
#include "platform/workerwait.h"
#include "vevevodi/composerwindow.h"
#include "support/files.h"
#include "support/scriptedprompter.h"
#include "support/testenv.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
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

private:
    void stall(bool on);
    Seen runStalled(const std::function<void()> &command);

    TestEnv m_env;
    QString m_share;  // where the file system that stops answering is
    QString m_flag;
    QProcess m_server;
    bool m_fuse = false;
    std::shared_ptr<std::atomic_bool> m_stalled = std::make_shared<std::atomic_bool>(false);
};

void TestStalledFs::initTestCase()
{
    registerWindows();
    m_flag = m_env.scratch("stall.flag");
    m_share = m_env.scratch("share");
    QDir().mkpath(m_share);
    // A FUSE file system of our own where the machine allows one; else the
    // file layer's own stall, which holds every look away from the window.
    const QString script = QDir(qEnvironmentVariable("QV_FIXTURES")).filePath("../support/stallfs.py");
    if (QFile::exists("/dev/fuse") && !QStandardPaths::findExecutable("fusermount").isEmpty()
        && !qEnvironmentVariableIsSet("QV_STALL_WITHOUT_FUSE")) {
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
Seen TestStalledFs::runStalled(const std::function<void()> &command)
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
    std::thread watchdog([finished, flag, stalled] {
        for (int i = 0; i < 80 && !*finished; ++i)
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
    if (!QTest::qWaitFor([&] { return done; }, 20000))
        qWarning("the command did not end within 20 s");
    *finished = true;
    watchdog.join();
    stall(false);
    poll.stop();
    return *seen;
}

void TestStalledFs::commandsCanBeGivenUp_data()
{
    QTest::addColumn<QString>("command");
    for (const char *command : {"File > Save", "File > Save As", "File > Open", "File > Recent",
                                "Edit > Insert File", "Crash Recovery Wizard", "Restore Point",
                                "Template Manager"})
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

    const Seen seen = runStalled([&] {
        if (command == "File > Save")
            w->Save();
        else if (command == "File > Save As")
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

QTEST_MAIN(TestStalledFs)
#include "tst_stalledfs.moc"
