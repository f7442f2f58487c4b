// What the user sees at start: the splash's stages, the start-up assistant,
// the tips and the tip window.

#include "app/windowregistry.h"
#include "composer/composerwindow.h"
#include "dialogs/listeditor.h"
#include "document/recentfiles.h"
#include "document/tips.h"
#include "platform/htmleditview.h"
#include "platform/programfolder.h"
#include "platform/settingsstore.h"
#include "platform/sourcearea.h"
#include "shell/splashwindow.h"
#include "shell/startupassistant.h"
#include "shell/tipwindow.h"
#include "source/sourcewindow.h"
#include "support/files.h"
#include "support/scriptedprompter.h"
#include "support/testenv.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using Msg = ScriptedPrompter::Message;
using Icon = Prompter::Icon;

namespace {

// Met in the middle of work, the assistant offers to save it first.
const ScriptedPrompter::Message kKeepUnsaved{
    "File not saved. Would you like to save your file first?", "Assistant: Quorl", Prompter::Icon::Question,
    Prompter::Buttons::YesNo, Prompter::Answer::No};

// Maps each action of a Recent menu, in order, to its path when the action is visible and to "-"
// when hidden, so one comparison checks both which slots are filled and where; with only key "5"
// stored, the five slots give {"-", "-", "-", "-", "/pages/last.html"}.
QStringList visibleRecent(const RecentFiles::Menu &menu)
{
    QStringList out;
    for (QAction *a : menu)
        out << (a->isVisible() ? RecentFiles::pathOf(a) : QString("-"));
    return out;
}

} // namespace

// Each slot below runs between init and cleanup, so every test starts with cleared settings and no
// loaded windows; m_env provides the settings store reset and the scratch paths.
class TestStartUp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void splashStages();
    void splashLastStage_data();
    void splashLastStage();
    void tipNumber_data();
    void tipNumber();
    void tipsFile_data();
    void tipsFile();
    void recentKeysFillListAndBothMenus();
    void dontShowAtStartup();
    void openExistingFile();
    void openedFileShowsOverTheSourceWindow_data();
    void openedFileShowsOverTheSourceWindow();
    void tipWindowSetting_data();
    void tipWindowSetting();

private:
    void writeTips(const QByteArray &bytes);

    TestEnv m_env;
};

// Registers the windows once, before any test, so WindowDirectory::touch and loaded can build and
// find them by name.
void TestStartUp::initTestCase()
{
    registerWindows();
}

void TestStartUp::init()
{
    // Clearing the settings is what makes the "<absent>" rows of the data tables mean that no key
    // is stored.
    m_env.clearSettings();
}

void TestStartUp::cleanup()
{
    // Unloading every window makes the next test's touch build fresh windows instead of reusing
    // one left in a changed state; the tips file is then copied from the folder named by QV_DATA
    // to the program folder's path.
    TestEnv::unloadWindows();
    QFile::copy(qEnvironmentVariable("QV_DATA") + "/misc/TIPOFDAY.TXT",
                ProgramFolder::resolve("misc/TIPOFDAY.TXT"));
}

// Removes the tips file first, so a null byte array leaves no file at all, while any non-null
// array, even an empty one, is written as the new file.
void TestStartUp::writeTips(const QByteArray &bytes)
{
    const QString path = ProgramFolder::resolve("misc/TIPOFDAY.TXT");
    QFile::remove(path);
    if (!bytes.isNull())
        QVERIFY(TestFiles::write(path, bytes));
}

// Stores "1" so the assistant is not part of this run; only the nine middle stages are checked
// here, and the closing tenth tick is left to splashLastStage.
void TestStartUp::splashStages()
{
    SettingsStore::setValue("StartUp Assistant", "appear", "1");
    auto *splash = WindowDirectory::touch<SplashWindow>("frmSplash");
    QVERIFY(splash->Timer_Progress->isActive());
    // The timer must already be running with its own interval as soon as the splash is touched,
    // before the test stops it.
    QCOMPARE(splash->Timer_Progress->interval(), 417);
    splash->Timer_Progress->stop();  // the test drives the ticks
    splash->show();
    // Progress and status text expected after each tick; progress rises by 10 per tick, and the
    // first and third stages show the same status.
    const struct {
        int progress;
        const char *status;
    } expected[] = {
        {10, "Initialising Vevevodi and Editor"},
        {20, "Generating Scripts For Action And Crash Save"},
        {30, "Initialising Vevevodi and Editor"},
        {40, "Starting Vevevodi"},
        {50, "Starting Vevevodi"},
        {60, "Loading Additional Tools and Managers"},
        {70, "Loading Wizards and Help Files"},
        {80, "Starting Quorl Vevevodi 3.0 - By Korrandel"},
        {90, "Please wait...."},
    };
    // Nine ticks reach 90; the splash stays visible for all of them because only a later tick ends
    // it.
    for (int stage = 0; stage < 9; ++stage) {
        splash->tick();
        QCOMPARE(splash->ProgressBar->value(), expected[stage].progress);
        QCOMPARE(splash->lblStatus->text(), QString(expected[stage].status));
        // The composer appears at the fifth stage, behind the splash.
        QCOMPARE(Composr()->isVisible(), stage >= 4);
        QVERIFY(splash->isVisible());
    }
    // Even after the composer appears, the source window stays hidden through all nine stages.
    QVERIFY(!Quorl()->isVisible());
}

// Only the exact value "1" keeps the assistant away; a missing key, "0" and a value that is not a
// number all show it.
void TestStartUp::splashLastStage_data()
{
    QTest::addColumn<QString>("appear");   // "<absent>" for no key
    QTest::addColumn<bool>("assistant");
    QTest::newRow("absent") << "<absent>" << true;
    QTest::newRow("0") << "0" << true;
    QTest::newRow("1") << "1" << false;
    QTest::newRow("not a number") << "x" << true;
}

// Ten ticks run the splash to its end: the tenth stops the timer, unloads the splash, shows the
// composer and, depending on the setting, loads and shows the assistant.
void TestStartUp::splashLastStage()
{
    QFETCH(QString, appear);
    QFETCH(bool, assistant);
    if (appear != "<absent>")
        SettingsStore::setValue("StartUp Assistant", "appear", appear);
    // The recent key is stored before the splash is touched, so the menus are filled from settings
    // whether or not the assistant appears.
    SettingsStore::setValue("MRUs", "5", "/pages/last.html");
    auto *splash = WindowDirectory::touch<SplashWindow>("frmSplash");
    splash->Timer_Progress->stop();
    for (int i = 0; i < 10; ++i)
        splash->tick();
    QVERIFY(!splash->Timer_Progress->isActive());
    QVERIFY(!WindowDirectory::isLoaded("frmSplash"));
    QCOMPARE(WindowDirectory::isLoaded("StartUp"), assistant);
    if (assistant)
        QVERIFY(WindowDirectory::loaded("StartUp")->isVisible());
    QVERIFY(Composr()->isVisible());
    // Both Recent menus show the stored files, with or without the assistant.
    const QStringList menu{"-", "-", "-", "-", "/pages/last.html"};
    QCOMPARE(visibleRecent(Quorl()->recent), menu);
    QCOMPARE(visibleRecent(Composr()->menus.recent), menu);
}

// r is a fraction below 1 and count the number of tips; the expected tip numbers run from 1 to
// count, e.g. 0.5 with 3 tips gives 2, and a count of 0 still gives 1 rather than 0.
void TestStartUp::tipNumber_data()
{
    QTest::addColumn<double>("r");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("number");
    QTest::newRow("lowest") << 0.0 << 3 << 1;
    QTest::newRow("highest") << 0.9999999999 << 3 << 3;
    QTest::newRow("middle") << 0.5 << 3 << 2;
    QTest::newRow("one tip") << 0.9999999999 << 1 << 1;
    QTest::newRow("no tips") << 0.7 << 0 << 1;
}

void TestStartUp::tipNumber()
{
    QFETCH(double, r);
    QFETCH(int, count);
    QFETCH(int, number);
    QCOMPARE(Tips::tipNumber(r, count), number);
}

// Lines may end in CRLF or LF, a final line break adds no empty tip, and a file holding only a
// line break gives one empty tip; a null array means there is no file, which gives no tips.
void TestStartUp::tipsFile_data()
{
    QTest::addColumn<QByteArray>("file");  // null: no file
    QTest::addColumn<QStringList>("tips");
    QTest::newRow("three lines") << QByteArray("one\r\ntwo\r\nthree\r\n")
                                 << QStringList{"one", "two", "three"};
    QTest::newRow("last line unended") << QByteArray("one\ntwo") << QStringList{"one", "two"};
    QTest::newRow("one empty line") << QByteArray("\r\n") << QStringList{""};
    QTest::newRow("missing") << QByteArray() << QStringList{};
}

// The assistant and the tip window each load the tips file, so each must show the same list and a
// label taken from it.
void TestStartUp::tipsFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, tips);
    writeTips(file);
    for (const QString &name : {QString("StartUp"), QString("frmTip")}) {
        QWidget *window = WindowDirectory::touch(name);
        auto *label = window->findChild<QLabel *>("lblTipText");
        // The static casts rely on "StartUp" and "frmTip" being registered as these two window
        // types.
        const Tips &loaded = name == "StartUp"
                                 ? static_cast<StartUpAssistant *>(window)->tips()
                                 : static_cast<TipWindow *>(window)->tips();
        QCOMPARE(loaded.tips, tips);
        if (file.isNull()) {
            QCOMPARE(label->text(), QString("That the TIPOFDAY.TXT file was not found?"));
        } else {
            QVERIFY(tips.contains(label->text()));
            // CurrentTip counts from 1, so tip n is at index n - 1 of the list.
            QCOMPARE(label->text(), tips.at(loaded.CurrentTip - 1));
        }
        // Next Tip shows one of the tips again, or leaves the not-found text.
        window->findChild<QPushButton *>("cmdNextTip")->click();
        if (file.isNull())
            QCOMPARE(label->text(), QString("That the TIPOFDAY.TXT file was not found?"));
        else
            QVERIFY(tips.contains(label->text()));
    }
}

// Keys "4" and "5" fill the fourth and fifth menu slots and the assistant's list in key order,
// while key "0" shows up in neither.
void TestStartUp::recentKeysFillListAndBothMenus()
{
    SettingsStore::setValue("MRUs", "4", "/pages/four.html");
    SettingsStore::setValue("MRUs", "5", "/pages/five.html");
    SettingsStore::setValue("MRUs", "0", "/pages/zero.html");  // not shown by this scheme
    auto *assistant = WindowDirectory::touch<StartUpAssistant>("StartUp");
    QCOMPARE(listEntries(assistant->listRecent),
             (QStringList{"/pages/four.html", "/pages/five.html"}));
    const QStringList menu{"-", "-", "-", "/pages/four.html", "/pages/five.html"};
    QCOMPARE(visibleRecent(Quorl()->recent), menu);
    QCOMPARE(visibleRecent(Composr()->menus.recent), menu);

    assistant->show();
    // The window must be exposed before the click, or visualItemRect gives no real position to
    // click on.
    QVERIFY(QTest::qWaitForWindowExposed(assistant));
    QListWidget *list = assistant->listRecent;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    // Clicking row 1 selects the second entry, and the list's tooltip names the file that Open
    // will use.
    QCOMPARE(assistant->listRecent->toolTip(), QString("Selected File:/pages/five.html"));

    // A recent file that cannot be opened keeps the assistant open, and the
    // message names it.
    ScriptedPrompter p;
    // The path in the message is converted with QDir::toNativeSeparators, so the expected text is
    // built the same way to match on every platform.
    p.expect(Msg{"Error 05\r\nUnable to complete requested action.\r\n"
                     + QDir::toNativeSeparators("/pages/five.html") + "\r\nThe file does not exist.",
                 "Assistant: Quorl", Icon::Critical});
    assistant->openRecent();
    QV_VERIFY_PROMPTS(p);
    QVERIFY(WindowDirectory::isLoaded("StartUp"));
    QCOMPARE(Quorl()->DocumentPath, QString());
}

// Unticking the box on the assistant stores "1", the value splashLastStage shows keeps the
// assistant away, tells the user where to turn it back on and closes the assistant; the caption
// here reads "Quorl: Assistant", in the opposite order from the assistant's other messages.
void TestStartUp::dontShowAtStartup()
{
    auto *assistant = WindowDirectory::touch<StartUpAssistant>("StartUp");
    assistant->show();
    ScriptedPrompter p;
    p.expect(Msg{"You can activate this from options menu", "Quorl: Assistant",
                 Icon::Information});
    assistant->chkStartup->click();
    QV_VERIFY_PROMPTS(p);
    QCOMPARE(SettingsStore::value("StartUp Assistant", "appear"), QString("1"));
    QVERIFY(!WindowDirectory::isLoaded("StartUp"));
}

void TestStartUp::openExistingFile()
{
    const QString path = m_env.scratch("start.html");
    QVERIFY(TestFiles::write(path, "<html><body><p>opened at start</p></body></html>"));
    // Marking the document as changed is what makes the assistant ask whether to save first, and
    // the scripted answer No lets the open go on without saving.
    Quorl()->star = "*";
    ScriptedPrompter p;
    p.expect(kKeepUnsaved);
    p.expect(ScriptedPrompter::OpenFile{"", path});
    WindowDirectory::touch<StartUpAssistant>("StartUp")->btnOpenExist->click();
    QV_VERIFY_PROMPTS(p);
    QCOMPARE(Quorl()->DocumentPath, path);
    // The composer caption is the source window's caption prefix, "(*) " and the full path of the
    // opened file.
    QCOMPARE(Composr()->windowTitle(), SourceWindow::captionPrefix + "(*) " + path);
    // The page loads asynchronously, so settle must finish before its body is read.
    QVERIFY(TestEngine::settle(Composr()->txtComp));
    QCOMPARE(TestEngine::body(Composr()->txtComp), QString("<p>opened at start</p>"));
    QVERIFY(!WindowDirectory::isLoaded("StartUp"));

    // Cancel closes the assistant and leaves the document.
    p.expect(kKeepUnsaved);
    // A null file name from the dialog stands for Cancel.
    p.expect(ScriptedPrompter::OpenFile{"", std::nullopt});
    // The name left in the dialog by the first open is cleared, so that the second dialog starts,
    // like the first, from the empty name the expectation gives.
    Quorl()->comdlg.FileName.clear();
    WindowDirectory::touch<StartUpAssistant>("StartUp")->btnOpenExist->click();
    QV_VERIFY_PROMPTS(p);
    QCOMPARE(Quorl()->DocumentPath, path);
    QVERIFY(!WindowDirectory::isLoaded("StartUp"));
}

void TestStartUp::openedFileShowsOverTheSourceWindow_data()
{
    QTest::addColumn<bool>("recent");
    QTest::newRow("open existing file") << false;
    QTest::newRow("recent file") << true;
}

void TestStartUp::openedFileShowsOverTheSourceWindow()
{
    // The assistant stays beside the composer while the user switches to
    // the source window and types there.
    QFETCH(bool, recent);
    // Only key "5" is stored, so the assistant's list holds this one file at row 0.
    const QString path = m_env.scratch("start.html");
    QVERIFY(TestFiles::write(path, "<html><body><p>opened at start</p></body></html>"));
    SettingsStore::setValue("MRUs", "5", path);
    auto *assistant = WindowDirectory::touch<StartUpAssistant>("StartUp");
    assistant->show();
    SourceWindow *source = Quorl();
    // Text set in the source area is enough for the assistant to ask about unsaved work, as the
    // expected prompt shows, even though star is never set here.
    source->area->setText("<p>typed in the source window</p>");
    source->show();
    Composr()->hide();
    ScriptedPrompter p;
    p.expect(kKeepUnsaved);
    if (recent) {
        assistant->listRecent->setCurrentRow(0);
        assistant->openRecent();
    } else {
        p.expect(ScriptedPrompter::OpenFile{"", path});
        assistant->btnOpenExist->click();
    }
    QV_VERIFY_PROMPTS(p);
    // The page on screen is the file's, under its name, in both captions.
    QVERIFY(Composr()->isVisible());
    QVERIFY(!source->isVisible());
    QVERIFY(TestEngine::settle(Composr()->txtComp));
    QCOMPARE(TestEngine::body(Composr()->txtComp), QString("<p>opened at start</p>"));
    QCOMPARE(source->DocumentPath, path);
    QVERIFY(source->windowTitle().endsWith(path));
    QVERIFY(Composr()->windowTitle().endsWith(path));
}

// Only the exact value "0" leaves the box unticked; a missing key and a value that is not a number
// both count as ticked.
void TestStartUp::tipWindowSetting_data()
{
    QTest::addColumn<QString>("stored");  // "<absent>" for no key
    QTest::addColumn<bool>("ticked");
    QTest::newRow("absent") << "<absent>" << true;
    QTest::newRow("1") << "1" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("not a number") << "yes" << true;
}

// Clicking the box flips it and stores the opposite value, "0" when it was ticked and "1" when it
// was not, while the tip window stays open.
void TestStartUp::tipWindowSetting()
{
    QFETCH(QString, stored);
    QFETCH(bool, ticked);
    if (stored != "<absent>")
        SettingsStore::setValue("Options", "Show Tips at Startup", stored);
    // Help > Tip of the day shows the window whatever the setting.
    QAction *command = Quorl()->findChild<QAction *>("mnuTipOfDay");
    QVERIFY(command->isEnabled());
    command->trigger();
    auto *tip = qobject_cast<TipWindow *>(WindowDirectory::loaded("frmTip"));
    QVERIFY(tip);
    QVERIFY(tip->isVisible());
    QCOMPARE(tip->chkLoadTipsAtStartup->isChecked(), ticked);
    tip->chkLoadTipsAtStartup->click();
    QCOMPARE(SettingsStore::value("Options", "Show Tips at Startup"),
             QString(ticked ? "0" : "1"));
    QVERIFY(tip->isVisible());
    // The composer's own tips command is enabled as well, not only the source window's.
    QVERIFY(Composr()->findChild<QAction *>("mnuTips")->isEnabled());
}

// QTEST_MAIN creates the application object and runs every private slot of TestStartUp in
// declaration order.
QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"
