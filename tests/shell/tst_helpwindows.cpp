/*
 * Tests the numeric-input checks, the help viewer, the editor properties window, the about box and
 * the menu items that open them. Each test drives the windows through WindowDirectory, with
 * ScriptedPrompter stating which message boxes must appear. initTestCase registers the windows
 * once, and cleanup unloads them after each test. Help pages are read from the misc folder of the
 * program folder. One test scans the program's sources for every quoted .qhp name and checks that
 * each one exists and opens without a message.
 */
#include "app/windowregistry.h"
#include "document/helpwindow.h"
#include "document/menubuilder.h"
#include "document/optfunctions.h"
#include "platform/programfolder.h"
#include "platform/settingsstore.h"
#include "platform/sourcearea.h"
#include "shell/aboutwindow.h"
#include "shell/editprops.h"
#include "source/sourcewindow.h"
#include "support/scriptedprompter.h"
#include "support/testenv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextEdit>

using Icon = Prompter::Icon;
using Buttons = Prompter::Buttons;
using Msg = ScriptedPrompter::Message;

namespace {

// The text of the exclamation prompt that both numeric checks show when they refuse a value.
const QString numericMessage = u"Please enter only valid numerical data"_qs;
// The critical prompt shown when a help page cannot be loaded, whether it is absent or is a
// folder.
const QString missingPage =
    u"Unable to load help file. File seems to have been moved or removed"_qs;

// The pages the windows' Help buttons open.
const QStringList shippedPages = {
    u"tclip.qhp"_qs,      u"restore.qhp"_qs,    u"bmark.qhp"_qs,      u"suwiz.qhp"_qs,
    u"crashRec.qhp"_qs,   u"tb01.qhp"_qs,       u"tb03.qhp"_qs,       u"hr.qhp"_qs,
    u"highlight.qhp"_qs,  u"bulnum.qhp"_qs,     u"image.qhp"_qs,      u"layer.qhp"_qs,
    u"heading.qhp"_qs,    u"tb02.qhp"_qs,       u"styleText.qhp"_qs,  u"marquee.qhp"_qs,
    u"linkedlists.qhp"_qs, u"cursor.qhp"_qs,    u"metagen.qhp"_qs,    u"textbox.qhp"_qs,
    u"textarea.qhp"_qs,   u"button.qhp"_qs,     u"fileUpload.qhp"_qs, u"list.qhp"_qs,
    u"fieldset.qhp"_qs,   u"forms.qhp"_qs,      u"hidden.qhp"_qs,     u"boxmaker.qhp"_qs,
    u"navmaker.qhp"_qs,   u"plugTool.qhp"_qs,   u"stylesheet.qhp"_qs};

// Every page name written in the program's sources.
QSet<QString> pagesNamedInSources(int *filesRead)
{
    // Scans every .cpp and .h under ../src, relative to QV_DATA, including subfolders. Each quoted
    // name of letters, digits and underscores that ends in ".qhp" is collected, once, since the
    // set drops duplicates. Files that cannot be opened are skipped. filesRead counts the files
    // read, so the caller can tell "no names" from "sources not found".
    QSet<QString> names;
    *filesRead = 0;
    const QString src = QDir(qEnvironmentVariable("QV_DATA")).filePath(u"../src"_qs);
    static const QRegularExpression literal(uR"re("([A-Za-z0-9_]+\.qhp)")re"_qs);
    QDirIterator it(src, {u"*.cpp"_qs, u"*.h"_qs}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        ++*filesRead;
        const QString text = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch &m : literal.globalMatch(text))
            names.insert(m.captured(1));
    }
    return names;
}

} // namespace

class TestHelpWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void checkNumeric_data();
    void checkNumeric();
    void numericFieldTypedKeyByKey();
    void helpPages_data();
    void helpPages();
    void pagesNamedInTheProgramExist();
    void missingOrUnreadablePage_data();
    void missingOrUnreadablePage();
    void secondPageReplacesTheFirst();
    void helpViewerCloses();
    void editorPropertiesApplyAtOnce();
    void editorPropertiesClose();
    void aboutBox();
    void menuItemsOpenTheWindows();

private:
    TestEnv m_env;
};

void TestHelpWindows::initTestCase()
{
    registerWindows();
}

void TestHelpWindows::cleanup()
{
    TestEnv::unloadWindows();
}

void TestHelpWindows::checkNumeric_data()
{
    // There are three kinds of row. Whole numbers are accepted, including empty text and
    // surrounding blanks. Prefixes of a number are accepted while typing. The remaining strings
    // are refused. The row tags start with "number", "prefix" or "rejected", and checkNumeric
    // tells the kinds apart by the first letter.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");

    for (const char *ok : {"", "12", "-3", "+4", "007", ".5", "1.", "1.5", "-1.5e-3", "1e3",
                           "1E+3", " 12", "12 ", " -7 "})
        QTest::addRow("number \"%s\"", ok) << QString::fromLatin1(ok) << true;
    for (const char *prefix : {"-", "+", ".", "-.", "1e", "1e-", "1.5E+"})
        QTest::addRow("prefix \"%s\"", prefix) << QString::fromLatin1(prefix) << true;
    for (const char *bad : {"12a", "a", "e", ".e", "e5", "--1", "1.2.3", "1e3.5", "1e3e",
                            "1 2", "1,000", "0x1F", "inf"})
        QTest::addRow("rejected \"%s\"", bad) << QString::fromLatin1(bad) << false;
}

void TestHelpWindows::checkNumeric()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    ScriptedPrompter p;
    if (!accepted)
        p.expect(Msg{numericMessage, u"Assistant: Quorl"_qs, Icon::Exclamation, Buttons::Ok});
    // CheckNumeric returns the text when it accepts it, and an empty string plus a message
    // otherwise.
    QCOMPARE(CheckNumeric(text), accepted ? text : QString());
    QV_VERIFY_PROMPTS(p);

    // At confirm the start of a number is no number.
    const bool prefix = QTest::currentDataTag()[0] == 'p';
    if (!accepted || prefix)
        p.expect(Msg{numericMessage, u"Assistant: Quorl"_qs, Icon::Exclamation, Buttons::Ok});
    QCOMPARE(CheckNumericComplete(text), accepted && !prefix ? text : QString());
    QV_VERIFY_PROMPTS(p);
}

void TestHelpWindows::numericFieldTypedKeyByKey()
{
    QLineEdit field;
    // The field is checked as keys arrive. Every step of "-1.5e-3" is a valid prefix, so no
    // message appears. Typing "x" gives one message and empties the field, and the "7" typed after
    // it is accepted.
    bindNumericField(&field);
    {
        ScriptedPrompter p;
        QTest::keyClicks(&field, u"-1.5e-3"_qs);
        QCOMPARE(field.text(), u"-1.5e-3"_qs);
        QV_VERIFY_PROMPTS(p);
    }
    {
        // One message, then the field is empty and stays quiet.
        ScriptedPrompter p;
        p.expect(Msg{numericMessage, u"Assistant: Quorl"_qs, Icon::Exclamation, Buttons::Ok});
        QTest::keyClicks(&field, u"x"_qs);
        QCOMPARE(field.text(), QString());
        QTest::keyClicks(&field, u"7"_qs);
        QCOMPARE(field.text(), u"7"_qs);
        QV_VERIFY_PROMPTS(p);
    }
}

void TestHelpWindows::helpPages_data()
{
    QTest::addColumn<QString>("page");
    for (const QString &page : shippedPages)
        QTest::newRow(qPrintable(page)) << page;
}

void TestHelpWindows::helpPages()
{
    QFETCH(QString, page);
    // Each shipped page must sit in misc and start with "{\rtf". It must open without a message in
    // the titled viewer and show over 200 characters of plain text with no backslash or brace.
    QFile file(QDir(m_env.programFolder()).filePath(u"misc/"_qs + page));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(page));
    QVERIFY2(file.peek(5) == "{\\rtf", "pages are rich text");

    ScriptedPrompter p;
    ShowHelpPage(page);
    QV_VERIFY_PROMPTS(p);
    HelpWindow *viewer = qobject_cast<HelpWindow *>(WindowDirectory::loaded(u"frmHelp"_qs));
    QVERIFY(viewer);
    QVERIFY(viewer->isVisible());
    QCOMPARE(viewer->windowTitle(), u"Specific Help: Quorl Vevevodi"_qs);
    const QString text = viewer->txtHelp->toPlainText();
    QVERIFY2(text.size() > 200, "a page says what its window does");
    QVERIFY2(!text.contains(u'\\') && !text.contains(u'{'), "no markup shows");
    // The page opens at its top: its first line is its heading.
    QCOMPARE(viewer->txtHelp->textCursor().position(), 0);
}

void TestHelpWindows::pagesNamedInTheProgramExist()
{
    int filesRead = 0;
    const QSet<QString> named = pagesNamedInSources(&filesRead);
    // Requiring more than 10 files keeps a wrong source path from passing with no names to check.
    QVERIFY2(filesRead > 10, "the sources were found");
    for (const QString &page : named) {
        const QString path = ProgramFolder::resolve(u"misc/"_qs + page);
        QVERIFY2(QFile::exists(path), qPrintable(page + u" is missing"_qs));
        ScriptedPrompter p;
        ShowHelpPage(page);
        QV_VERIFY_PROMPTS(p);
    }
}

void TestHelpWindows::missingOrUnreadablePage_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("absent") << u"nothing.qhp"_qs;
    QTest::newRow("a folder") << u"folder.qhp"_qs;
}

void TestHelpWindows::missingOrUnreadablePage()
{
    QFETCH(QString, page);
    // Creates a directory named folder.qhp under misc, so the "a folder" row finds something there
    // that cannot be read as a page.
    QDir(m_env.programFolder()).mkpath(u"misc/folder.qhp"_qs);
    ScriptedPrompter p;
    p.expect(Msg{missingPage, u"Assistant: Quorl"_qs, Icon::Critical, Buttons::Ok});
    ShowHelpPage(page);
    QV_VERIFY_PROMPTS(p);
    QWidget *viewer = WindowDirectory::loaded(u"frmHelp"_qs);
    QVERIFY(!viewer || !viewer->isVisible());

    // An open viewer keeps its page.
    ShowHelpPage(u"hr.qhp"_qs);
    // The text is taken while hr.qhp is open. A page that then fails must leave both that text and
    // the viewer in place.
    const QString before = frmHelp()->txtHelp->toPlainText();
    p.expect(Msg{missingPage, u"Assistant: Quorl"_qs, Icon::Critical, Buttons::Ok});
    ShowHelpPage(page);
    QV_VERIFY_PROMPTS(p);
    QCOMPARE(frmHelp()->txtHelp->toPlainText(), before);
    QVERIFY(frmHelp()->isVisible());
}

void TestHelpWindows::secondPageReplacesTheFirst()
{
    const QString misc = QDir(m_env.programFolder()).filePath(u"misc"_qs);
    QFile one(QDir(misc).filePath(u"one.qhp"_qs));
    QVERIFY(one.open(QIODevice::WriteOnly));
    // One page is RTF and shows as plain "First page". The other, stored as Two.QHP, is plain text
    // and is asked for as two.qhp. The same viewer shows both pages.
    one.write(R"({\rtf1\ansi {\b First} page\par})");
    one.close();
    QFile two(QDir(misc).filePath(u"Two.QHP"_qs));
    QVERIFY(two.open(QIODevice::WriteOnly));
    two.write("A plain-text page");
    two.close();

    ScriptedPrompter p;
    ShowHelpPage(u"one.qhp"_qs);
    HelpWindow *viewer = frmHelp();
    QCOMPARE(viewer->txtHelp->toPlainText(), u"First page"_qs);
    ShowHelpPage(u"two.qhp"_qs);  // names in the program folder match in any case
    QCOMPARE(frmHelp(), viewer);
    QCOMPARE(viewer->txtHelp->toPlainText(), u"A plain-text page"_qs);
    QVERIFY(viewer->isVisible());
    QV_VERIFY_PROMPTS(p);
}

void TestHelpWindows::helpViewerCloses()
{
    ScriptedPrompter p;
    ShowHelpPage(u"hr.qhp"_qs);
    HelpWindow *viewer = frmHelp();
    // After Command1 closes the viewer and the deferred delete runs, frmHelp() gives a new viewer
    // with the default title, not the one changed here.
    viewer->setWindowTitle(u"Text of the page"_qs);  // as another window may
    QTest::mouseClick(viewer->Command1, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!WindowDirectory::isLoaded(u"frmHelp"_qs));
    QCOMPARE(frmHelp()->windowTitle(), u"Specific Help: Quorl Vevevodi"_qs);
    QV_VERIFY_PROMPTS(p);
}

void TestHelpWindows::editorPropertiesApplyAtOnce()
{
    auto *props = WindowDirectory::touch<EditPropsWindow>(u"EditProps"_qs);
    QVERIFY(props);
    QCOMPARE(props->windowTitle(), u"Editor Properties"_qs);
    QVERIFY(props->listFont->count() > 0);
    // 16 sizes and 7 contrasts are listed, and each pick applies to the source area at once. For
    // example, Sky gives (192, 255, 255); an unknown name such as Navy gives an invalid colour.
    QCOMPARE(props->listSize->count(), 16);
    QCOMPARE(props->listContrast->count(), 7);
    SourceArea *area = Quorl()->area;

    auto pick = [](QListWidget *list, const QString &text) {
        const QList<QListWidgetItem *> items = list->findItems(text, Qt::MatchExactly);
        QVERIFY(!items.isEmpty());
        list->setCurrentItem(items.first());
    };
    pick(props->listContrast, u"Sky"_qs);
    QCOMPARE(area->backColor(), QColor(192, 255, 255));
    pick(props->listContrast, u"Peach"_qs);
    QCOMPARE(area->backColor(), QColor(255, 224, 192));
    pick(props->listContrast, u"White"_qs);
    QCOMPARE(area->backColor(), QColor(255, 255, 255));
    QVERIFY(!EditPropsWindow::contrastColor(u"Navy"_qs).isValid());

    pick(props->listSize, u"14"_qs);
    QCOMPARE(area->font().pointSize(), 14);
    QStringList families;
    for (int i = 0; i < props->listFont->count(); ++i)
        families << props->listFont->item(i)->text();
    // removeDuplicates returns how many entries it removed, so 0 means no family is listed twice.
    // No entry may carry a bracketed suffix.
    QCOMPARE(families.removeDuplicates(), 0);
    QVERIFY(families.filter(u" ["_qs).isEmpty());
    // Picking the last family keeps the 14 pt size chosen before.
    const QString family = props->listFont->item(props->listFont->count() - 1)->text();
    pick(props->listFont, family);
    QCOMPARE(area->font().family(), family);
    QCOMPARE(area->font().pointSize(), 14);  // a font keeps the size

    // Closing from the frame keeps the choices on the area and stores nothing.
    m_env.clearSettings();
    props->close();
    QCOMPARE(SettingsStore::value(u"Editor"_qs, u"Font Size"_qs, u"unset"_qs), u"unset"_qs);
    QCOMPARE(area->backColor(), QColor(255, 255, 255));
    QCOMPARE(area->font().family(), family);
}

void TestHelpWindows::editorPropertiesClose()
{
    m_env.clearSettings();
    auto *props = WindowDirectory::touch<EditPropsWindow>(u"EditProps"_qs);
    // OK with nothing picked stores empty strings for both keys. Once the deferred delete runs,
    // the window is unloaded.
    QTest::mouseClick(props->OKButton, Qt::LeftButton);
    QCOMPARE(SettingsStore::value(u"Editor"_qs, u"Font Size"_qs, u"unset"_qs), QString());
    QCOMPARE(SettingsStore::value(u"Editor"_qs, u"Font Name"_qs, u"unset"_qs), QString());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!WindowDirectory::isLoaded(u"EditProps"_qs));

    props = WindowDirectory::touch<EditPropsWindow>(u"EditProps"_qs);
    // Row 15, the last of the 16 sizes, stores 72, and row 0's family is stored by name.
    props->listSize->setCurrentRow(15);
    props->listFont->setCurrentRow(0);
    const QString family = props->listFont->item(0)->text();
    QTest::mouseClick(props->OKButton, Qt::LeftButton);
    QCOMPARE(SettingsStore::value(u"Editor"_qs, u"Font Size"_qs), u"72"_qs);
    QCOMPARE(SettingsStore::value(u"Editor"_qs, u"Font Name"_qs), family);
}

void TestHelpWindows::aboutBox()
{
    auto *about = WindowDirectory::touch<AboutWindow>(u"frmAbout"_qs);
    QVERIFY(about);
    QCOMPARE(about->windowTitle(), u"About Quorl Vevevodi"_qs);
    QVERIFY(!about->picLogo->pixmap().isNull());
    // Splitting on CRLF must give three lines: the first names the maker and mail, the second the
    // site.
    const QStringList lines = about->lblAbout->text().split(u"\r\n"_qs);
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].contains(AboutWindow::makerName) && lines[0].contains(AboutWindow::makerMail));
    QVERIFY(lines[1].contains(AboutWindow::makerSite));

    // The window is reloaded on each pass. Clicking the label, the logo or the window itself
    // closes and unloads it; findChild finds no child named "window", so the click goes to the
    // window.
    for (const char *target : {"lblAbout", "picLogo", "window"}) {
        about = WindowDirectory::touch<AboutWindow>(u"frmAbout"_qs);
        about->show();
        QWidget *clicked = about->findChild<QWidget *>(QString::fromLatin1(target));
        QTest::mouseClick(clicked ? clicked : about, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(!WindowDirectory::isLoaded(u"frmAbout"_qs), target);
    }
}

void TestHelpWindows::menuItemsOpenTheWindows()
{
    // Both menu items are triggered from the source window. Each opens its window, and the source
    // window ends up hidden.
    for (const char *item : {"mnuEditProperties", "mnuAbout"}) {
        QAction *action = Menus::find(Quorl(), QString::fromLatin1(item));
        QVERIFY2(action && action->isEnabled(), item);
        action->trigger();
    }
    QVERIFY(WindowDirectory::loaded(u"EditProps"_qs)->isVisible());
    QVERIFY(WindowDirectory::loaded(u"frmAbout"_qs)->isVisible());
    QVERIFY(!Quorl()->isVisible());
}

QTEST_MAIN(TestHelpWindows)
#include "tst_helpwindows.moc"
