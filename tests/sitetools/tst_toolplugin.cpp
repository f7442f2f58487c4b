/*
 * Tests the plug-in tool launcher. initTestCase fills ToolPlugin::folder() with a mix of entries:
 * two executable shell scripts, a non-executable text file, a subfolder, a FIFO and a symbolic
 * link to it. pluginTools must list only the two runnable files, with "Alpha.exe" before
 * "zeta-tool". Each script appends a word to the shared scratch file "launched", which the tests
 * read to see what ran. QtTest runs the slots in declared order, and this file relies on that:
 * failedLaunch deletes Alpha.exe and missingFolder deletes the whole folder, both after the tests
 * that need them.
 */
#include "app/windowregistry.h"
#include "composer/composerwindow.h"
#include "document/menubuilder.h"
#include "sitetools/toolplugin.h"
#include "source/sourcewindow.h"
#include "support/files.h"
#include "support/scriptedprompter.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

namespace {

// Writes the bytes, then sets owner-only read and write permissions, adding owner execute for
// scripts. It returns false if either step fails.
bool makeFile(const QString &path, const QByteArray &bytes, bool executable)
{
    if (!TestFiles::write(path, bytes))
        return false;
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        permissions |= QFile::ExeOwner;
    return QFile::setPermissions(path, permissions);
}

} // namespace

class TestToolPlugin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void listing();
    void launchFromEitherWindow_data();
    void launchFromEitherWindow();
    void failedLaunch();
    void missingFolder();

private:
    TestEnv m_env;
};

void TestToolPlugin::initTestCase()
{
    registerWindows();
    const QDir tools(ToolPlugin::folder());
    const QString marker = m_env.scratch("launched");
    QVERIFY(makeFile(tools.filePath("notes.txt"), "not a program", false));
    // The marker path is embedded in single quotes inside the script, so each run appends one line
    // to the same file.
    QVERIFY(makeFile(tools.filePath("zeta-tool"),
                     "#!/bin/sh\necho run >> '" + marker.toUtf8() + "'\n", true));
    QVERIFY(makeFile(tools.filePath("Alpha.exe"),
                     "#!/bin/sh\necho alpha >> '" + marker.toUtf8() + "'\n", true));
    QVERIFY(tools.mkpath("subfolder"));
    // Not programs, and reading one would block: a FIFO, also behind a link.
    const QString fifo = tools.filePath("pipe");
    // Mode 0700 gives the FIFO the execute bit, so the listing has to reject it by file type, not
    // by permission alone.
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0700) == 0);
    QVERIFY(QFile::link(fifo, tools.filePath("linked-pipe")));
}

void TestToolPlugin::cleanup()
{
    TestEnv::unloadWindows();
}

void TestToolPlugin::listing()
{
    // Names come back sorted, with the capitalised "Alpha.exe" first. An empty folder gives an
    // empty list, while an absent folder gives a result that tests false.
    QCOMPARE(pluginTools(ToolPlugin::folder()), QStringList({"Alpha.exe", "zeta-tool"}));
    QCOMPARE(pluginTools(m_env.scratch()), QStringList());
    QVERIFY(!pluginTools(m_env.scratch("absent")));
}

void TestToolPlugin::launchFromEitherWindow_data()
{
    QTest::addColumn<bool>("fromComposer");
    QTest::newRow("source window") << false;
    QTest::newRow("composer") << true;
}

void TestToolPlugin::launchFromEitherWindow()
{
    QFETCH(bool, fromComposer);
    // The same steps run from either main window; only the owner of the "mnuPlugIn" action
    // changes.
    QWidget *mainWindow = fromComposer ? static_cast<QWidget *>(Composr()) : Quorl();
    QAction *command = Menus::find(mainWindow, "mnuPlugIn");
    QVERIFY(command->isEnabled());
    command->trigger();
    auto *launcher = qobject_cast<ToolPlugin *>(WindowDirectory::loaded("toolplugin"));
    QVERIFY(launcher && launcher->isVisible());
    QCOMPARE(launcher->windowTitle(), QString("Plug in Tools: Quorl Vevevodi"));
    QVERIFY(launcher->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Two rows: only the two executable scripts survive the filtering.
    QCOMPARE(launcher->lstTools->count(), 2);

    const QString marker = m_env.scratch("launched");
    QFile::remove(marker);
    // The list with the focus has its first row current, but nothing is
    // chosen: nothing happens.
    launcher->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(launcher));
    launcher->lstTools->setFocus();
    QCOMPARE(launcher->lstTools->currentRow(), 0);
    QVERIFY(launcher->lstTools->selectedItems().isEmpty());
    launcher->OKButton->click();
    // Row 1 is zeta-tool, so two OK clicks should append "run" twice.
    launcher->lstTools->setCurrentRow(1);
    launcher->OKButton->click();
    launcher->OKButton->click();
    // The scripts run as separate processes, so the file is polled for up to 10000 ms.
    QVERIFY(TestEngine::waitUntil([&] { return TestFiles::bytes(marker) == "run\nrun\n"; },
                                  10000));
    // Launching leaves the launcher loaded; only Cancel unloads it.
    QCOMPARE(WindowDirectory::loaded("toolplugin"), launcher);
    launcher->CancelButton->click();
    TestEnv::flushDeletes();
    QVERIFY(!WindowDirectory::isLoaded("toolplugin"));
}

void TestToolPlugin::failedLaunch()
{
    auto *launcher = WindowDirectory::touch<ToolPlugin>("toolplugin");
    // Row 0 is Alpha.exe, which is deleted after being listed, so the launch fails.
    launcher->lstTools->setCurrentRow(0);
    QVERIFY(QFile::remove(QDir(ToolPlugin::folder()).filePath("Alpha.exe")));
    ScriptedPrompter prompts;
    prompts.expect(ScriptedPrompter::Message{"Error\r\nUnable to launch tool. Please report this "
                                             "problem to the author of Quorl Vevevodi.",
                                             "Assistant: Quorl", Prompter::Icon::Critical});
    launcher->OKButton->click();
    QV_VERIFY_PROMPTS(prompts);
}

void TestToolPlugin::missingFolder()
{
    const QString tools = ToolPlugin::folder();
    QVERIFY(QDir(tools).removeRecursively());
    ScriptedPrompter prompts;
    prompts.expect(ScriptedPrompter::Message{"Error\r\nUnable to load tools. Folder must be "
                                             "removed or moved.",
                                             "Assistant: Quorl", Prompter::Icon::Critical});
    // The error appears while the launcher loads, because the folder is gone. The list stays
    // empty, and OK with no row is only expected to show no further dialog.
    auto *launcher = WindowDirectory::touch<ToolPlugin>("toolplugin");
    QV_VERIFY_PROMPTS(prompts);
    QCOMPARE(launcher->lstTools->count(), 0);
    launcher->OKButton->click();
}

QTEST_MAIN(TestToolPlugin)
#include "tst_toolplugin.moc"
