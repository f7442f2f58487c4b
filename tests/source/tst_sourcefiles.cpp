/*
 * Drives the source window's file commands against real files in a scratch folder. A
 * ScriptedPrompter answers each dialog and message box. Each test starts with cleared settings and
 * a fresh window from Quorl(), and cleanup unloads the windows, so the only state kept between
 * tests is m_exits, which tests reset before they read it. The prompter's expectations are queued
 * in the order the window must ask them, then checked with QV_VERIFY_PROMPTS. Recent-file state is
 * read two ways: through the window's five recent actions and through the "MRUs" settings keys.
 */
#include "app/windowregistry.h"
#include "document/recentfiles.h"
#include "platform/busywait.h"
#include "platform/programexit.h"
#include "platform/settingsstore.h"
#include "platform/sourcearea.h"
#include "platform/workerwait.h"
#include "source/sourcewindow.h"
#include "support/files.h"
#include "support/hangguard.h"
#include "support/scriptedprompter.h"
#include "support/testenv.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>
#include <QTimer>

#include <memory>

using Msg = ScriptedPrompter::Message;
using Icon = Prompter::Icon;
using Buttons = Prompter::Buttons;
using Answer = Prompter::Answer;

namespace {

// Returns the file as raw bytes, so comparisons see line endings and encoding exactly as written.
QByteArray bytesOf(const QString &path)
{
    return TestFiles::bytes(path);
}

void writeFile(const QString &path, const QByteArray &content)
{
    // QVERIFY returns only from this helper, not from the calling test, so the caller goes on
    // running after a failed write; QTest still records the failure.
    QVERIFY(TestFiles::write(path, content));
}

QStringList visibleRecent(SourceWindow *w)
{
    // Yields one entry per recent action in menu order: the path, or "-" for a hidden action. Five
    // strings therefore show both order and visibility; one opened file gives
    // {"-","-","-","-",path}.
    QStringList out;
    for (QAction *a : w->recent)
        out << (a->isVisible() ? RecentFiles::pathOf(a) : QString("-"));
    return out;
}

// The question expected when the file on disk is no longer what this window last read or wrote;
// the answer decides whether the save goes ahead.
Msg changedQuestion(const QString &path, Answer answer)
{
    return {path + " was changed by another program since it was opened. Replace it with "
                   "this page?",
            "Assistant: Quorl", Icon::Question, Buttons::YesNo, answer};
}

} // namespace

class TestSourceFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void openShowsTheFileAndFillsRecent();
    void sameFileTwiceAndOverflow();
    void composerSchemeAndBothMenus();
    void savedBytes_data();
    void savedBytes();
    void pagesKeepTheirEncoding_data();
    void pagesKeepTheirEncoding();
    void saveFirstTimeAsksForAName();
    void unreadableFileChangesNothing();
    void failedSaveKeepsMarkerAndPath();
    void newPrompts();
    void recentPromptsAndOpens();
    void openOffersToSaveUnsavedWork();
    void insertFile();
    void exitAnswers_data();
    void exitAnswers();
    void closeUnloadsTheListAndRunsExit();
    void exitOffersToSaveUnsavedWork();
    void saveChecksTheFile_data();
    void saveChecksTheFile();
    void filesTooLargeToHold();
    void stalledReadsCanBeGivenUp_data();
    void stalledReadsCanBeGivenUp();

private:
    TestEnv m_env;
    // Replaced in init for every test function; cleanup unloads the windows again.
    SourceWindow *w = nullptr;
    // Counts calls to the exit handler installed in initTestCase, so a test can see whether the
    // program would have quit without quitting.
    int m_exits = 0;
};

void TestSourceFiles::initTestCase()
{
    registerWindows();
    // Installed once for the whole run; the lambda captures this, the test object that runs every
    // test function.
    ProgramExit::setHandlerForTests([this] { ++m_exits; });
}

void TestSourceFiles::init()
{
    // Clears the MRU keys and any other stored values, so each test sees an empty recent list.
    m_env.clearSettings();
    w = Quorl();
}

void TestSourceFiles::cleanup()
{
    TestEnv::unloadWindows();
}

void TestSourceFiles::openShowsTheFileAndFillsRecent()
{
    // The "&" in the name checks that menu text escapes it.
    const QString path = m_env.scratch("a & b.html");
    writeFile(path, "<P>one</P>\r\n");
    ScriptedPrompter p;
    p.expect(ScriptedPrompter::OpenFile{"", path});
    w->Open();
    QV_VERIFY_PROMPTS(p);
    QCOMPARE(p.lastFileRequest().filter, QString("HTML Files (*.html);;HTM Files (*.htm)"));
    QCOMPARE(w->area->text(), QString("<P>one</P>\r\n"));
    QCOMPARE(w->DocumentPath, path);
    // The test expects the modified marker to be set right after opening, with the caption showing
    // it in parentheses.
    QCOMPARE(w->star, QString("*"));
    QCOMPARE(w->windowTitle(), SourceWindow::captionPrefix + "(*) " + path);
    // Open through the dialog leaves comdlg.FileName empty; OpenRecent sets it, as
    // recentPromptsAndOpens checks.
    QCOMPARE(w->comdlg.FileName, QString());
    // The newly opened file fills the last slot, which is settings key "5".
    QCOMPARE(visibleRecent(w), QStringList({"-", "-", "-", "-", path}));
    // The "&" of the path is shown, not taken as an access key.
    QCOMPARE(w->recent[4]->text(), QString(path).replace("&", "&&"));
    QCOMPARE(SettingsStore::value("MRUs", "5"), path);

    // The next file dialog starts in the document's folder, or else where the
    // last one ended.
    w->star.clear();
    // With the marker cleared, Open asks no save-first question; std::nullopt cancels the dialog.
    p.expect(ScriptedPrompter::OpenFile{"", std::nullopt});
    w->Open();
    // The scratch folder is the folder of the open document.
    QCOMPARE(p.lastFileRequest().initialPath, m_env.scratch());
    // With no document path, the start folder falls back to where the previous dialog ended, which
    // here is also the scratch folder.
    w->DocumentPath.clear();
    p.expect(ScriptedPrompter::SaveFile{"", std::nullopt});
    w->SaveAs();
    QCOMPARE(p.lastFileRequest().initialPath, m_env.scratch());
    // The path need not exist; only its folder is taken, "/elsewhere".
    w->DocumentPath = "/elsewhere/page.html";
    p.expect(ScriptedPrompter::SaveFile{"", std::nullopt});
    w->SaveAs();
    QCOMPARE(p.lastFileRequest().initialPath, QString("/elsewhere"));
    QV_VERIFY_PROMPTS(p);
}

void TestSourceFiles::sameFileTwiceAndOverflow()
{
    ScriptedPrompter p;
    const QString a = m_env.scratch("a.html");
    writeFile(a, "a");
    // Opening the same file twice lists it twice: the source side does not merge duplicates.
    for (int i = 0; i < 2; ++i) {
        w->star.clear();
        p.expect(ScriptedPrompter::OpenFile{"", a});
        w->Open();
    }
    QCOMPARE(visibleRecent(w), QStringList({"-", "-", "-", a, a}));
    QStringList names;
    // Five more opens push both entries for a out of the five visible slots.
    for (int i = 0; i < 5; ++i) {
        names << m_env.scratch(QString("f%1.html").arg(i));
        writeFile(names.last(), "x");
        w->star.clear();
        p.expect(ScriptedPrompter::OpenFile{"", names.last()});
        w->Open();
    }
    // The five new files fill the slots oldest first, so the list equals names in order.
    QCOMPARE(visibleRecent(w), names);
    QCOMPARE(SettingsStore::value("MRUs", "0"), a);  // shifted out, never shown
    QV_VERIFY_PROMPTS(p);
}

void TestSourceFiles::composerSchemeAndBothMenus()
{
    // A second window's Recent items, as the composer registers its own.
    QMenu other;
    // A second set of recent actions in another menu. The check below shows that updates reach it
    // as well as the window's own menu.
    RecentFiles::Menu items;
    for (auto &item : items)
        item = other.addAction(QString());
    RecentFiles::registerMenu(items);

    // The composer writes the newest path to key "4" after shifting the keys down one: one.html
    // goes to "4", then moves to "3" when two.html arrives.
    RecentFiles::addFromComposer("/p/one.html");
    RecentFiles::addFromComposer("/p/two.html");
    QCOMPARE(SettingsStore::value("MRUs", "4"), QString("/p/two.html"));
    QCOMPARE(SettingsStore::value("MRUs", "3"), QString("/p/one.html"));
    // The composer's keys "3" and "4" show in slots 3 and 4.
    QCOMPARE(visibleRecent(w), QStringList({"-", "-", "-", "/p/one.html", "/p/two.html"}));
    QCOMPARE(RecentFiles::pathOf(items[4]), QString("/p/two.html"));
    QVERIFY(items[4]->isVisible());

    // A path already listed changes nothing, not even the menus.
    w->recent[0]->setVisible(true);
    RecentFiles::addFromComposer("/p/one.html");
    QCOMPARE(SettingsStore::value("MRUs", "4"), QString("/p/two.html"));
    // recent[0] was made visible by hand just before; it is still visible, so the menus were not
    // refreshed.
    QVERIFY(w->recent[0]->isVisible());

    // The source side shifts the same keys by its own scheme and shows its
    // keys "1" to "5" in both windows.
    RecentFiles::addFromSource("/p/three.html");
    // Worked through: "3" one and "4" two shift to "2" and "3", the empty "5" shifts to "4", and
    // three.html is written to "5". Keys "1" to "5" then fill the five slots.
    QCOMPARE(visibleRecent(w), QStringList({"-", "/p/one.html", "/p/two.html", "-",
                                            "/p/three.html"}));
    QCOMPARE(RecentFiles::pathOf(items[4]), QString("/p/three.html"));
}

void TestSourceFiles::savedBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // Saving ends the text with one CRLF, added only when the text does not already end with one.
    QTest::newRow("abc gets one line break") << "abc" << QByteArray("abc\r\n");
    QTest::newRow("a final break is not doubled") << "a\r\nb\r\n" << QByteArray("a\r\nb\r\n");
    QTest::newRow("non-ascii as utf-8, no bom") << QString::fromUtf8("<P>caf\u00e9 \u20ac</P>")
                                                << QByteArray("<P>caf\xc3\xa9 \xe2\x82\xac</P>\r\n");
}

void TestSourceFiles::savedBytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    const QString path = m_env.scratch("saved.html");
    w->area->setText(text);
    w->DocumentPath = path;
    ScriptedPrompter p;
    w->Save();
    QV_VERIFY_PROMPTS(p);
    QCOMPARE(bytesOf(path), bytes);
    // A successful save clears the marker, and the caption shows empty parentheses.
    QCOMPARE(w->star, QString());
    QCOMPARE(w->windowTitle(), SourceWindow::captionPrefix + "() " + path);

    // Open and save again: byte for byte the same.
    p.expect(ScriptedPrompter::OpenFile{"", path});
    w->Open();
    w->Save();
    QCOMPARE(bytesOf(path), bytes);
    QV_VERIFY_PROMPTS(p);
}

void TestSourceFiles::pagesKeepTheirEncoding_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("saved");
    // A page that declares windows-1252 in its meta tag; its non-ASCII bytes must survive
    // unchanged.
    const QByteArray cp1252 = "<HTML><HEAD><META HTTP-EQUIV=\"Content-Type\" "
                              "CONTENT=\"text/html; charset=windows-1252\"></HEAD>"
                              "<BODY>caf\xe9 \x80 &eacute;</BODY></HTML>\r\n";
    QTest::newRow("windows-1252 page, byte for byte") << cp1252 << QString() << cp1252;
    // Typed text goes in front of the page in its own encoding. The character windows-1252 lacks
    // is written as a numeric character reference.
    QTest::newRow("windows-1252 page, typed characters")
        << cp1252 << QString::fromUtf8("\u00e9\u0109") << "\xe9&#265;" + cp1252;
    // With no declaration, the non-UTF-8 bytes are still kept in that single-byte form rather than
    // turned into UTF-8.
    QTest::newRow("undeclared windows-1252 stays so")
        << QByteArray("<P>caf\xe9</P>\r\n") << QString::fromUtf8("\u00e9")
        << QByteArray("\xe9<P>caf\xe9</P>\r\n");
    // A UTF-8 page gets typed characters as UTF-8 bytes.
    const QByteArray utf8 = "<meta charset=\"utf-8\"><p>caf\xc3\xa9</p>\r\n";
    QTest::newRow("utf-8 page stays utf-8")
        << utf8 << QString::fromUtf8("\u0109") << "\xc4\x89" + utf8;
}

void TestSourceFiles::pagesKeepTheirEncoding()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, typed);
    QFETCH(QByteArray, saved);
    const QString path = m_env.scratch("encoded.html");
    writeFile(path, file);
    ScriptedPrompter p;
    p.expect(ScriptedPrompter::OpenFile{"", path});
    w->Open();
    // Typing at offset 0 makes each expected result the typed bytes followed by the original file.
    w->area->setSelStart(0);
    w->area->setSelText(typed);
    w->Save();
    QV_VERIFY_PROMPTS(p);
    QCOMPARE(bytesOf(path), saved);
}

void TestSourceFiles::saveFirstTimeAsksForAName()
{
    w->area->setText("page");
    ScriptedPrompter p;
    p.expect(ScriptedPrompter::SaveFile{"", std::nullopt});
    // Cancelling the first Save's name dialog leaves the marker set and the path empty.
    w->Save();
    QCOMPARE(w->star, QString("*"));
    QCOMPARE(w->DocumentPath, QString());
    // The dialog's default suffix is why the bare name "named" is saved as "named.html".
    QCOMPARE(p.lastFileRequest().defaultSuffix, QString("html"));

    const QString path = m_env.scratch("named");
    p.expect(ScriptedPrompter::SaveFile{"", path});
    w->Save();
    QCOMPARE(w->DocumentPath, path + ".html");
    QCOMPARE(bytesOf(path + ".html"), QByteArray("page\r\n"));
    QCOMPARE(w->star, QString());
    // A first save under a new name adds it to the recent list.
    QCOMPARE(visibleRecent(w).last(), path + ".html");
    QCOMPARE(w->comdlg.FileName, QString());

    // Save As writes the new file and leaves the recent list alone.
    const QString other = m_env.scratch("other.html");
    // Caret at the end, so "!" lands before the CRLF that saving adds.
    w->area->setSelStart(w->area->textLength());
    w->area->setSelText("!");
    p.expect(ScriptedPrompter::SaveFile{"", other});
    w->SaveAs();
    QCOMPARE(w->DocumentPath, other);
    QCOMPARE(bytesOf(other), QByteArray("page!\r\n"));
    // The last recent entry is still the earlier name: Save As did not add other.html.
    QCOMPARE(visibleRecent(w).last(), path + ".html");
    QV_VERIFY_PROMPTS(p);
}

void TestSourceFiles::unreadableFileChangesNothing()
{
    const QString kept = m_env.scratch("kept.html");
    w->area->setText("my page");
    w->DocumentPath = kept;
    w->star = "*";
    w->titleupdate();
    const QString caption = w->windowTitle();
    const QString missing = m_env.scratch("gone.html");
    // A missing file is put into key "5" and keys shown from "1", so slot 4 offers it to
    // OpenRecent(4).
    SettingsStore::setValue("MRUs", "5", missing);
    RecentFiles::showKeys(1);

    ScriptedPrompter p;
    // The marker is set, so Open first asks whether to save; No goes on to the file dialog.
    p.expect(Msg{"File not saved. Would you like to save your file first?", "Assistant: Quorl",
                 Icon::Question, Buttons::YesNo, Answer::No});
    p.expect(ScriptedPrompter::OpenFile{"", missing});
    p.expect(Msg{"", "Assistant: Quorl", Icon::Critical, Buttons::Ok});
    w->Open();
    w->star.clear();  // the Recent entry would ask to save a modified page first
    p.expect(Msg{"", "Assistant: Quorl", Icon::Critical, Buttons::Ok});
    w->OpenRecent(4);
    // Index 1 is the first error, since the save question is message 0.
    QVERIFY(p.shownMessages().at(1).startsWith("Unable to open " + missing + "\r\n"));
    // The error carries more text after the CRLF than "Unable to open" and the path.
    QVERIFY(p.shownMessages().at(1).size() > QString("Unable to open " + missing).size() + 2);
    QCOMPARE(w->area->text(), QString("my page"));
    QCOMPARE(w->DocumentPath, kept);
    QCOMPARE(w->windowTitle(), caption);
}

void TestSourceFiles::failedSaveKeepsMarkerAndPath()
{
    const QString old = m_env.scratch("old.html");
    w->area->setText("text");
    w->DocumentPath = old;
    // The folder "no/folder" does not exist, so the write must fail.
    const QString bad = m_env.scratch("no/folder/new.html");
    ScriptedPrompter p;
    p.expect(ScriptedPrompter::SaveFile{"", bad});
    p.expect(Msg{"", "Assistant: Quorl", Icon::Critical, Buttons::Ok});
    w->SaveAs();
    // A failed Save As keeps the old path and the modified marker.
    QCOMPARE(w->DocumentPath, old);
    QCOMPARE(w->star, QString("*"));
    QVERIFY(p.shownMessages().value(0).startsWith("Unable to save " + bad));

    w->DocumentPath = bad;
    p.expect(Msg{"", "Assistant: Quorl", Icon::Critical, Buttons::Ok});
    // A plain Save to a path that cannot be written fails the same way and keeps that path.
    w->Save();
    QCOMPARE(w->star, QString("*"));
    QCOMPARE(w->DocumentPath, bad);
}

void TestSourceFiles::newPrompts()
{
    w->area->setText("edited");
    w->DocumentPath = m_env.scratch("doc.html");
    ScriptedPrompter p;
    // Yes: Save runs; the path is gone already, so it asks for a name.
    p.expect(Msg{"File not saved. Save file now?", "Assistant: Quorl", Icon::Question,
                 Buttons::YesNo, Answer::Yes});
    p.expect(ScriptedPrompter::SaveFile{"", std::nullopt});
    w->New();
    QCOMPARE(w->area->text(), QString("edited"));
    QCOMPARE(w->DocumentPath, QString());

    p.expect(Msg{"File not saved. Save file now?", "Assistant: Quorl", Icon::Question,
                 Buttons::YesNo, Answer::No});
    w->New();
    QV_VERIFY_PROMPTS(p);
    // No discards the edit and loads blankPageHtml, unmodified.
    QCOMPARE(w->area->text(), w->blankPageHtml);
    QCOMPARE(w->star, QString());
    QCOMPARE(w->windowTitle(), QString("Quorl Vevevodi: By Korrandel - () Untitled"));

    w->New();  // unmodified: no question
    QV_VERIFY_PROMPTS(p);
}

void TestSourceFiles::recentPromptsAndOpens()
{
    const QString current = m_env.scratch("current.html");
    const QString other = m_env.scratch("other.html");
    writeFile(other, "<P>other</P>");
    // Key "5" shown from key "1" puts other.html into slot 4.
    SettingsStore::setValue("MRUs", "5", other);
    RecentFiles::showKeys(1);
    w->area->setText("mine");
    w->DocumentPath = current;

    ScriptedPrompter p;
    const QString q = "File not saved. Would you like to save your file first?";
    p.expect(Msg{q, "Assistant: Quorl", Icon::Question, Buttons::YesNo, Answer::Yes});
    w->OpenRecent(4);
    // Yes only saves the current page; the recent file is not opened in the same step.
    QCOMPARE(bytesOf(current), QByteArray("mine\r\n"));   // saved, not opened
    QCOMPARE(w->area->text(), QString("mine"));

    // The save cleared the marker, so it is set again to make the question come.
    w->star = "*";
    p.expect(Msg{q, "Assistant: Quorl", Icon::Question, Buttons::YesNo, Answer::No});
    w->OpenRecent(4);
    QV_VERIFY_PROMPTS(p);
    QCOMPARE(w->area->text(), QString("<P>other</P>"));
    QCOMPARE(w->DocumentPath, other);
    // Unlike Open through the dialog, OpenRecent leaves the opened path in comdlg.FileName.
    QCOMPARE(w->comdlg.FileName, other);
    QCOMPARE(w->star, QString("*"));
    // Opening from the list does not move the entry.
    QCOMPARE(visibleRecent(w), QStringList({"-", "-", "-", "-", other}));  // not reordered
}

void TestSourceFiles::openOffersToSaveUnsavedWork()
{
    const QString current = m_env.scratch("current.html");
    const QString other = m_env.scratch("other.html");
    writeFile(other, "<P>other</P>");
    w->area->setText("mine");
    w->DocumentPath = current;
    // Setting the text alone marks the page modified.
    QCOMPARE(w->star, QString("*"));

    ScriptedPrompter p;
    const QString q = "File not saved. Would you like to save your file first?";
    p.expect(Msg{q, "Assistant: Quorl", Icon::Question, Buttons::YesNo, Answer::Yes});
    w->Open();
    QV_VERIFY_PROMPTS(p);
    // Yes saves and stops; no file dialog follows.
    QCOMPARE(bytesOf(current), QByteArray("mine\r\n"));   // saved, nothing opened
    QCOMPARE(w->area->text(), QString("mine"));

    // Further typing marks the page modified again, so the question comes a second time.
    w->area->setSelText(" more");
    p.expect(Msg{q, "Assistant: Quorl", Icon::Question, Buttons::YesNo, Answer::No});
    p.expect(ScriptedPrompter::OpenFile{"", other});
    w->Open();
    QV_VERIFY_PROMPTS(p);
    QCOMPARE(w->area->text(), QString("<P>other</P>"));
    QCOMPARE(w->DocumentPath, other);
}

void TestSourceFiles::insertFile()
{
    const QString part = m_env.scratch("part.html");
    writeFile(part, "<B>one</B>\n<I>two</I>");
    w->area->setText("[]");
    w->area->setSelStart(1);
    ScriptedPrompter p;
    // Cancel inserts nothing, whatever name an earlier command left behind.
    w->comdlg.FileName = part;
    p.expect(ScriptedPrompter::OpenFile{"", std::nullopt});
    w->InsertFile();
    QCOMPARE(w->area->text(), QString("[]"));

    p.expect(ScriptedPrompter::OpenFile{"", part});
    w->InsertFile();
    QV_VERIFY_PROMPTS(p);
    // The file's LF becomes CRLF and a final CRLF is added; the text lands at the caret between
    // the brackets.
    QCOMPARE(w->area->text(), QString("[<B>one</B>\r\n<I>two</I>\r\n]"));
    QCOMPARE(w->comdlg.FileName, part);
}

void TestSourceFiles::exitAnswers_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("tempFile");
    QTest::addColumn<int>("exits");
    QTest::addColumn<QString>("crashKey");
    // No keeps the program running, leaves the temporary file, and writes no "Crash" key. Yes
    // removes the file if there is one and exits, and writes "0" only when there was a file.
    QTest::newRow("no") << Answer::No << true << 0 << "unset";
    QTest::newRow("yes with the temporary file") << Answer::Yes << true << 1 << "0";
    QTest::newRow("yes without it") << Answer::Yes << false << 1 << "unset";
}

void TestSourceFiles::exitAnswers()
{
    QFETCH(Answer, answer);
    QFETCH(bool, tempFile);
    QFETCH(int, exits);
    QFETCH(QString, crashKey);
    QFile::remove(SourceWindow::crashTempFile());
    if (tempFile)
        writeFile(SourceWindow::crashTempFile(), "x");
    m_exits = 0;
    ScriptedPrompter p;
    p.expect(Msg{"Are you sure you want to exit?", "Confirm Exit: Quorl Vevevodi",
                 Icon::Question, Buttons::YesNo, answer, Answer::No});
    w->Exit();
    QV_VERIFY_PROMPTS(p);
    QCOMPARE(m_exits, exits);
    QCOMPARE(SettingsStore::value("Crash", "crash", "unset"), crashKey);
    // The temporary file survives only when it existed and the answer was No.
    QCOMPARE(QFile::exists(SourceWindow::crashTempFile()), tempFile && answer == Answer::No);
    QFile::remove(SourceWindow::crashTempFile());
}

void TestSourceFiles::exitOffersToSaveUnsavedWork()
{
    const Msg saveFirst{"File not saved. Would you like to save your file first?",
                        "Assistant: Quorl", Icon::Question, Buttons::YesNo, Answer::Yes};
    const Msg exit{"Are you sure you want to exit?", "Confirm Exit: Quorl Vevevodi",
                   Icon::Question, Buttons::YesNo, Answer::Yes, Answer::No};
    w->area->setText("typed");
    QCOMPARE(w->star, QString("*"));
    m_exits = 0;
    // A save that does not happen keeps the program and the work.
    ScriptedPrompter p;
    // Yes to saving, then a cancelled name dialog, gives the exclamation and no exit question.
    p.expect(saveFirst).expect(ScriptedPrompter::SaveFile{"", std::nullopt});
    p.expect(Msg{"The file was not saved, so Quorl Vevevodi did not exit.", "Assistant: Quorl",
                 Icon::Exclamation, Buttons::Ok});
    w->Exit();
    QV_VERIFY_PROMPTS(p);
    QCOMPARE(m_exits, 0);
    QCOMPARE(w->area->text(), QString("typed"));
    // Yes saves, and the exit is asked for as ever.
    const QString path = m_env.scratch("kept.html");
    // Yes with a name saves the page, then the exit question comes.
    p.expect(saveFirst).expect(ScriptedPrompter::SaveFile{"", path}).expect(exit);
    w->Exit();
    QV_VERIFY_PROMPTS(p);
    QCOMPARE(bytesOf(path), QByteArray("typed\r\n"));
    QCOMPARE(m_exits, 1);
    // No goes straight on to the exit question.
    w->area->setText("more");
    // A copy with No as its answer; the rest of the expected message is unchanged.
    Msg no = saveFirst;
    no.answer = Answer::No;
    p.expect(no).expect(exit);
    w->Exit();
    QV_VERIFY_PROMPTS(p);
    QCOMPARE(m_exits, 2);
}

void TestSourceFiles::saveChecksTheFile_data()
{
    // How the page is saved, what another program did to the file meanwhile,
    // the answer to the question (none: it must not come), and whether the
    // page then stands in the file.
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<std::optional<Answer>>("answer");
    QTest::addColumn<bool>("written");
    const std::optional<Answer> none;
    QTest::newRow("save, unchanged") << "save" << "" << none << true;
    QTest::newRow("save, changed, yes") << "save" << "write" << std::optional(Answer::Yes)
                                        << true;
    QTest::newRow("save, changed, no") << "save" << "write" << std::optional(Answer::No)
                                       << false;
    // "<p>first</p>\r\n" and "<p>other</p>\r\n" are both 14 bytes, so an equal size does not hide
    // a change.
    QTest::newRow("save, same size") << "save" << "same size" << std::optional(Answer::No)
                                     << false;
    // A file deleted meanwhile raises no question, and the page is written.
    QTest::newRow("save, deleted") << "save" << "delete" << none << true;
    // A link in its place leads elsewhere, even to nothing yet or to the same bytes.
    QTest::newRow("save, link to nothing, no") << "save" << "link to nothing"
                                               << std::optional(Answer::No) << false;
    QTest::newRow("save, link to nothing, yes") << "save" << "link to nothing"
                                                << std::optional(Answer::Yes) << true;
    QTest::newRow("save, link to a copy, no") << "save" << "link to a copy"
                                              << std::optional(Answer::No) << false;
    QTest::newRow("save as, changed, no") << "save as" << "write" << std::optional(Answer::No)
                                          << false;
    QTest::newRow("exit, changed, no") << "exit" << "write" << std::optional(Answer::No)
                                       << false;
}

void TestSourceFiles::saveChecksTheFile()
{
    QFETCH(QString, route);
    QFETCH(QString, meanwhile);
    QFETCH(std::optional<Answer>, answer);
    QFETCH(bool, written);
    const QString ext = m_env.scratch("ext.html");
    const QString elsewhere = m_env.scratch("elsewhere/ext.html");
    // Each row starts with no file or link from an earlier row.
    QFile::remove(ext);
    QDir(m_env.scratch("elsewhere")).removeRecursively();
    writeFile(ext, "<p>first</p>\r\n");
    m_exits = 0;
    ScriptedPrompter p;
    p.expect(ScriptedPrompter::OpenFile{"", ext});
    w->Open();
    // A save of its own is no change by another program.
    w->Save();
    QV_VERIFY_PROMPTS(p);

    // theirs is what ext must hold afterwards when the page is not written.
    QByteArray theirs = meanwhile == "same size" ? "<p>other</p>\r\n" : "theirs\r\n";
    if (meanwhile.startsWith("link")) {
        QVERIFY(QDir().mkpath(m_env.scratch("elsewhere")));
        theirs = meanwhile == "link to a copy" ? bytesOf(ext) : QByteArray("<missing>");
        if (meanwhile == "link to a copy")
            QVERIFY(QFile::copy(ext, elsewhere));
        QVERIFY(QFile::remove(ext));
        // ext becomes a symbolic link to elsewhere/ext.html, which exists only in the "link to a
        // copy" case.
        QVERIFY(QFile::link(elsewhere, ext));
    } else if (meanwhile == "delete") {
        QVERIFY(QFile::remove(ext));
    } else if (!meanwhile.isEmpty()) {
        writeFile(ext, theirs);
    }
    w->area->setText("<p>mine!</p>");
    if (route == "save as")
        p.expect(ScriptedPrompter::SaveFile{"", ext});
    if (route == "exit")
        p.expect(Msg{"File not saved. Would you like to save your file first?",
                     "Assistant: Quorl", Icon::Question, Buttons::YesNo, Answer::Yes});
    if (answer)
        p.expect(changedQuestion(ext, *answer));
    if (route == "save") {
        w->Save();
    } else if (route == "save as") {
        w->SaveAs();
    } else {
        // For exit, No to replacing the file means the save did not happen, so the exit is refused
        // with this message.
        p.expect(Msg{"The file was not saved, so Quorl Vevevodi did not exit.",
                     "Assistant: Quorl", Icon::Exclamation});
        w->Exit();
        QCOMPARE(m_exits, 0);
    }
    QV_VERIFY_PROMPTS(p);
    QCOMPARE(bytesOf(ext), written ? QByteArray("<p>mine!</p>\r\n") : theirs);
    // The marker stays set whenever the page was not written.
    QCOMPARE(w->star, QString(written ? "" : "*"));
    // Once this window wrote the file, its next save asks nothing.
    if (written) {
        w->area->setText("<p>again</p>");
        w->Save();
        QCOMPARE(bytesOf(ext), QByteArray("<p>again</p>\r\n"));
    }
}

void TestSourceFiles::filesTooLargeToHold()
{
    // Sparse, so 20 GB take no room.
    constexpr qint64 huge = 20'000'000'000;
    const QString big = m_env.scratch("big.html");
    // The file is created empty, then resized to 20,000,000,000 bytes.
    writeFile(big, "");
    QVERIFY(QFile::resize(big, huge));
    w->area->setText("my page");
    w->star.clear();
    ScriptedPrompter p;
    p.expect(ScriptedPrompter::OpenFile{"", big});
    // The size is shown as 20.0 GB against a limit of 500 MB.
    p.expect(Msg{"Unable to open " + big
                     + "\r\nThe file holds 20.0 GB; files of up to 500 MB can be opened.",
                 "Assistant: Quorl", Icon::Critical});
    w->Open();
    QV_VERIFY_PROMPTS(p);
    QCOMPARE(w->area->text(), QString("my page"));

    // Made as large by another program after it was opened, it has changed,
    // and the check reads none of it.
    const QString grows = m_env.scratch("grows.html");
    writeFile(grows, "<p>small</p>\r\n");
    p.expect(ScriptedPrompter::OpenFile{"", grows});
    w->Open();
    w->area->setText("<p>mine</p>");
    // The growth after opening counts as a change by another program.
    QVERIFY(QFile::resize(grows, huge));
    p.expect(changedQuestion(grows, Answer::No));
    w->Save();
    QV_VERIFY_PROMPTS(p);
    // Answering No leaves the file at its 20,000,000,000 bytes.
    QCOMPARE(QFileInfo(grows).size(), huge);
    QCOMPARE(w->star, QString("*"));
}

void TestSourceFiles::stalledReadsCanBeGivenUp_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("shown");
    QTest::newRow("open") << "open" << "Opening s2.html";
    QTest::newRow("recent") << "recent" << "Opening s2.html";
    QTest::newRow("save") << "save" << "Checking s2.html";
}

void TestSourceFiles::stalledReadsCanBeGivenUp()
{
    QFETCH(QString, route);
    QFETCH(QString, shown);
    const QString path = m_env.scratch("s2.html");
    writeFile(path, "<p>on disk</p>\r\n");
    ScriptedPrompter p;
    if (route == "save") {
        p.expect(ScriptedPrompter::OpenFile{"", path});
        w->Open();
        QV_VERIFY_PROMPTS(p);
    } else {
        // For the open routes the page keeps another path, which must survive the cancelled open.
        w->DocumentPath = m_env.scratch("kept.html");
        SettingsStore::setValue("MRUs", "5", path);
        RecentFiles::showKeys(1);
    }
    w->area->setText("<p>typed</p>");
    // The marker is set only for the save route, so the open routes ask no save-first question.
    w->star = route == "save" ? "*" : "";
    const QString documentPath = w->DocumentPath;

    // The file system stops answering: the read does not return until the
    // gate opens, long after the user gave it up.
    const auto gate = std::make_shared<QSemaphore>();
    // Every worker read blocks on the semaphore until gate is released; the shared_ptr keeps the
    // semaphore alive inside the stall hook.
    WorkerWait::setStallForTests([gate] { gate->acquire(); });
    // The busy window may appear after 100 ms instead of 1000.
    BusyWait::setShowAfterMs(100);
    int ticks = 0;
    QTimer ticker;
    // The 10 ms ticks measure how long the busy window took to appear.
    connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
    ticker.start(10);
    QString label;
    int ticksWhenShown = -1;
    QTimer watch;
    // Every 20 ms the top-level widgets are checked for the busy window. It is clicked on Cancel
    // once, and ticksWhenShown blocks a second click.
    connect(&watch, &QTimer::timeout, this, [&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->objectName() != "BusyWait" || !top->isVisible() || ticksWhenShown >= 0)
                continue;
            label = top->findChild<QLabel *>("lblWhat")->text();
            ticksWhenShown = ticks;
            QTest::mouseClick(top->findChild<QPushButton *>("cmdCancel"), Qt::LeftButton);
        }
    });
    watch.start(20);
    {
        HangGuard guard("A read that stalls");
        if (route == "open") {
            p.expect(ScriptedPrompter::OpenFile{"", path});
            w->Open();
        } else if (route == "recent") {
            w->OpenRecent(4);
        } else {
            w->Save();
        }
    }
    // The stall hook is removed and the 1000 ms delay restored before the gate opens, so later
    // reads do not stall.
    WorkerWait::setStallForTests(nullptr);
    BusyWait::setShowAfterMs(1000);
    gate->release();
    QTest::qWait(100);  // the read given up ends, unseen

    QV_VERIFY_PROMPTS(p);  // and nothing is told after the Cancel
    QCOMPARE(label, shown);
    // At 10 ms a tick, the 100 ms delay is about 10 ticks; at least 5 shows the busy window did
    // not appear at once.
    QVERIFY2(ticksWhenShown >= 5, qPrintable(QString::number(ticksWhenShown)));
    QCOMPARE(w->area->text(), QString("<p>typed</p>"));
    QCOMPARE(w->DocumentPath, documentPath);
    QCOMPARE(w->star, QString(route == "save" ? "*" : ""));
    QCOMPARE(bytesOf(path), QByteArray("<p>on disk</p>\r\n"));
}

void TestSourceFiles::closeUnloadsTheListAndRunsExit()
{
    // Two plain widgets are registered and loaded under these names, so the test can see which
    // windows closing unloads.
    WindowDirectory::registerWindow("table", [] { return new QWidget; });
    WindowDirectory::registerWindow("frmHelp", [] { return new QWidget; });
    WindowDirectory::touch("table");
    WindowDirectory::touch("frmHelp");
    m_exits = 0;
    ScriptedPrompter p;
    p.expect(Msg{"Are you sure you want to exit?", "Confirm Exit: Quorl Vevevodi",
                 Icon::Question, Buttons::YesNo, Answer::No});
    w->show();
    // Closing runs the exit question; No refuses the close.
    QVERIFY(!w->close());   // the close is refused
    QV_VERIFY_PROMPTS(p);
    QVERIFY(w->isVisible());
    // "table" is unloaded even though the exit was refused.
    QVERIFY(!WindowDirectory::isLoaded("table"));
    QVERIFY(WindowDirectory::isLoaded("frmHelp"));  // not in the list
    QCOMPARE(m_exits, 0);
}

QTEST_MAIN(TestSourceFiles)
#include "tst_sourcefiles.moc"
