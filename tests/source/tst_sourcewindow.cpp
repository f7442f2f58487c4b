/*
 * Drives the source editing window through Qt Test, checking its text, selection, modified marker,
 * caption, status panels, menus and clipboard after calls on its public fields and after key
 * clicks on the shown window. initTestCase registers the windows once. Before each test function,
 * init fetches the window. After each one, cleanup unloads it and flushes deferred deletions, so
 * the next test gets the window anew. Several tests add actions or change shortcuts on the window,
 * and these go away with it at cleanup. The icon tests call ToolIcons directly and use no window.
 */
#include "app/windowregistry.h"
#include "document/toolicons.h"
#include "platform/clipboard.h"
#include "platform/sourcearea.h"
#include "source/sourcewindow.h"
#include "support/testenv.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

// Each private slot is a test function that QTest runs in declaration order, with init before and
// cleanup after it; a slot ending in _data supplies the rows for the slot of the same name without
// the suffix.
class TestSourceWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void freshWindow();
    void typingOneCharacter();
    void programmaticPutAndChangeOrder();
    void copyCutWithNothingSelected();
    void copyCutPaste();
    void pasteWithoutTextChangesNothing();
    void selectAll();
    void editMenuOpeningEnablesFindNext();
    void menuShortcutsWinOverTheTextArea();
    void greyedShortcutsAndForeignBindingsLeaveTheText_data();
    void greyedShortcutsAndForeignBindingsLeaveTheText();
    void menus();
    void toolIconsFromTheInstalledTheme_data();
    void toolIconsFromTheInstalledTheme();

private:
    TestEnv m_env;
    // Set by init before every test function; cleanup unloads the window it points to.
    SourceWindow *w = nullptr;
};

void TestSourceWindow::initTestCase()
{
    // Runs once, before the first init asks for the window.
    registerWindows();
}

void TestSourceWindow::init()
{
    w = Quorl();
    QVERIFY(w);
}

void TestSourceWindow::cleanup()
{
    // Unloading by object name and then delivering pending DeferredDelete events destroys objects
    // scheduled with deleteLater now, before the next init runs, instead of at a later turn of the
    // event loop.
    WindowDirectory::unload("Quorl");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestSourceWindow::freshWindow()
{
    QCOMPARE(w->objectName(), QString("Quorl"));
    QCOMPARE(w->windowTitle(), QString("Untitled(): Quorl - By Korrandel"));
    // QCOMPARE on doubles is a fuzzy compare, so a size that rounds near 9.75 still passes.
    QCOMPARE(w->area->font().pointSizeF(), 9.75);
    QCOMPARE(w->star, QString());
    QCOMPARE(w->DocumentPath, QString());
    QCOMPARE(w->area->text(), QString());
    // An empty text still counts as one line.
    QCOMPARE(w->panelText(3), QString("Lines:  1"));
    QCOMPARE(w->blankPageHtml,
             QString("<HTML>\r\n<HEAD>\r\n<META NAME=\"GENERATOR\" Content=\"Quorl Vevevodi\">"
                     "\r\n<TITLE></TITLE>\r\n</HEAD>\r\n<BODY>\r\n<P>&nbsp;</P>\r\n</BODY>"
                     "\r\n</HTML>"));
    QVERIFY(w->area1->isHidden());
    QVERIFY(w->area1->text().endsWith("<!--This page has been created by using Korrandel's "
                                      "Quorl-->"));
    // Name-based lookups must reach the same widget the field holds, so the object name "area" has
    // to be set.
    QCOMPARE(w->findChild<SourceArea *>("area"), w->area);
    QVERIFY(w->findChild<QObject *>("StatusBar1"));
}

void TestSourceWindow::typingOneCharacter()
{
    w->show();
    // Key clicks need an exposed window to reach a focused widget.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->area->setFocus();
    // A key click without Shift types the lower-case letter.
    QTest::keyClick(w->area, Qt::Key_H);
    QCOMPARE(w->area->text(), QString("h"));
    QCOMPARE(w->star, QString("*"));
    // Once the marker is "*", the caption switches to its modified form; with no document path
    // nothing follows "(*) ".
    QCOMPARE(w->windowTitle(), QString("Quorl Vevevodi: By Korrandel - (*) "));
    QCOMPARE(w->panelText(3), QString("Lines:  1"));
    QCOMPARE(w->panelText(1), QString("Ready: Quorl Vevevodi - By: Korrandel"));
    QTest::keyClick(w->area, Qt::Key_Return);
    // Return starts a second line, so the count goes from 1 to 2.
    QCOMPARE(w->panelText(3), QString("Lines:  2"));
}

void TestSourceWindow::programmaticPutAndChangeOrder()
{
    // Set directly so the caption the recogniser sees ends with this path.
    w->DocumentPath = "/home/u/page.html";
    w->setPanelText(1, "before");
    QStringList seen;
    w->mnuAutoRecog->setChecked(true);
    // The lambda replaces the recogniser hook and records the window state at the moment the text
    // change calls it.
    w->autoRecognizeTag = [&] {
        // The recogniser sees the marker, caption and count already updated
        // and the ready text not yet written.
        seen << w->star << w->windowTitle() << w->panelText(3) << w->panelText(1);
    };
    // Two CRLF breaks give three lines, hence "Lines:  3" in the expected list.
    w->area->setText("<HTML>\r\n<BODY>\r\n</BODY>");
    QCOMPARE(seen, QStringList({"*", "Quorl Vevevodi: By Korrandel - (*) /home/u/page.html",
                                "Lines:  3", "before"}));
    QCOMPARE(w->panelText(1), QString("Ready: Quorl Vevevodi - By: Korrandel"));

    // Unchecked, the recogniser does not run.
    seen.clear();
    w->mnuAutoRecog->setChecked(false);
    // setSelText changes the text too, but with the menu item unchecked the hook is skipped.
    w->area->setSelText("x");
    QVERIFY(seen.isEmpty());

    w->star.clear();
    // titleupdate rebuilds the caption from the marker and the path, so an empty marker shows as
    // "()".
    w->titleupdate();
    QCOMPARE(w->windowTitle(), QString("Quorl Vevevodi: By Korrandel - () /home/u/page.html"));
}

void TestSourceWindow::copyCutWithNothingSelected()
{
    // A sentinel value that would be overwritten if copy or cut put anything on the clipboard.
    Clipboard::setText("keep");
    w->area->setText("abc");
    w->star.clear();
    // Setting only the start leaves a caret with a zero-length selection.
    w->area->setSelStart(1);
    w->copy();
    w->cut();
    QCOMPARE(Clipboard::text(), QString("keep"));
    QCOMPARE(w->area->text(), QString("abc"));
    QCOMPARE(w->star, QString());
}

void TestSourceWindow::copyCutPaste()
{
    w->area->setText("one\r\ntwo");
    w->area->setSelStart(2);
    // In "one\r\ntwo", start 2 and length 4 cover 'e', CR, LF and 't'.
    w->area->setSelLength(4);
    w->copy();
    QCOMPARE(Clipboard::text(), QString("e\r\nt"));
    w->cut();
    // Cutting those four characters leaves "on" followed by "wo".
    QCOMPARE(w->area->text(), QString("onwo"));
    // Position 4 is the end of "onwo", so the paste appends the cut text.
    w->area->setSelStart(4);
    w->paste();
    QCOMPARE(w->area->text(), QString("onwoe\r\nt"));
}

void TestSourceWindow::pasteWithoutTextChangesNothing()
{
    w->area->setText("abc");
    w->area->setSelStart(0);
    w->area->setSelLength(2);
    w->star.clear();
    // Qt's clipboard takes ownership of the mime data, so it is not deleted here.
    auto *image = new QMimeData;
    image->setData("image/png", QByteArray("\x89PNG"));
    QGuiApplication::clipboard()->setMimeData(image);
    w->paste();
    QCOMPARE(w->area->text(), QString("abc"));
    // The selection of two characters must survive a paste that finds no text.
    QCOMPARE(w->area->selLength(), 2);
    QCOMPARE(w->star, QString());
}

void TestSourceWindow::selectAll()
{
    w->selectAll();     // empty: nothing to select, no error
    QCOMPARE(w->area->selLength(), 0);
    const QString big = QString("<P>line</P>\r\n").repeated(5000);  // 65,000 characters
    w->area->setText(big);
    // A start past zero checks that selectAll moves the start back as well as setting the length.
    w->area->setSelStart(7);
    w->selectAll();
    QCOMPARE(w->area->selStart(), 0);
    QCOMPARE(w->area->selLength(), big.size());
}

void TestSourceWindow::editMenuOpeningEnablesFindNext()
{
    // Emitting the menu's aboutToShow signal runs the same update as opening the Edit menu.
    QMetaObject::invokeMethod(w->mnuEdit, "aboutToShow");
    QVERIFY(!w->mnuFindNext->isEnabled());
    // Find Next is expected to become enabled only when there is search text and Find is enabled.
    w->txtSearch = "needle";
    w->mnuFind->setEnabled(true);
    QMetaObject::invokeMethod(w->mnuEdit, "aboutToShow");
    QVERIFY(w->mnuFindNext->isEnabled());
}

void TestSourceWindow::menuShortcutsWinOverTheTextArea()
{
    // Ctrl+K is the Hyperlink item's; the text area's own binding deletes to
    // the end of the line.
    auto *hyperlink = new QAction("Hyper&link", w);
    // Clearing every existing Ctrl+K leaves the new action as the only holder; in Qt, two enabled
    // holders make the shortcut ambiguous and neither triggers.
    for (QAction *taken : w->findChildren<QAction *>())
        if (taken->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_K))
            taken->setShortcut(QKeySequence());
    hyperlink->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    w->mnuEdit->addAction(hyperlink);
    QSignalSpy triggered(hyperlink, &QAction::triggered);
    w->area->setText("keep this line");
    w->area->setSelStart(0);
    w->show();
    // Qt delivers window shortcuts only to the active window, so exposure alone is not enough
    // here.
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->area->setFocus();
    QTest::keyClick(w->area, Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(triggered.count(), 1);
    QCOMPARE(w->area->text(), QString("keep this line"));
    // Keys that no menu takes still reach the text area.
    QTest::keyClick(w->area, Qt::Key_End, Qt::ControlModifier);
    // Ctrl+End is held by no menu item, so the text area gets it and moves the caret to the end.
    QCOMPARE(w->area->selStart(), w->area->textLength());
    QTest::keyClick(w->area, Qt::Key_A, Qt::ControlModifier);  // Select All, the menu's
    QCOMPARE(w->area->selLength(), w->area->textLength());
}

void TestSourceWindow::greyedShortcutsAndForeignBindingsLeaveTheText_data()
{
    // Each row gives a letter pressed with Ctrl and whether a disabled extra action holding it is
    // added to the Edit menu.
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("greyedItem");
    QTest::newRow("Ctrl+K, greyed item") << int(Qt::Key_K) << true;
    QTest::newRow("Ctrl+D, greyed item") << int(Qt::Key_D) << true;
    QTest::newRow("Ctrl+V, greyed item") << int(Qt::Key_V) << true;
    QTest::newRow("Ctrl+K, no item") << int(Qt::Key_K) << false;
    QTest::newRow("Ctrl+D, no item") << int(Qt::Key_D) << false;
}

void TestSourceWindow::greyedShortcutsAndForeignBindingsLeaveTheText()
{
    QFETCH(int, key);
    QFETCH(bool, greyedItem);
    const QKeySequence shortcut(QKeyCombination(Qt::ControlModifier, Qt::Key(key)));
    // The window's own item with this key is greyed too, whatever it is.
    for (QAction *a : w->findChildren<QAction *>()) {
        // Disabling every window action with this shortcut leaves no enabled item to take the key.
        if (a->shortcut() == shortcut)
            a->setEnabled(false);
    }
    if (greyedItem) {
        auto *item = new QAction("Greyed", w);
        item->setShortcut(shortcut);
        item->setEnabled(false);
        w->mnuEdit->addAction(item);
    }
    // If Ctrl+V reached the text area, "pasted" would appear in the text.
    Clipboard::setText("pasted");
    w->area->setText("keep this line");
    // The caret sits mid-line so that a binding editing at or after the caret would change the
    // text.
    w->area->setSelStart(4);
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->area->setFocus();
    QTest::keyClick(w->area, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(w->area->text(), QString("keep this line"));
}

void TestSourceWindow::menus()
{
    QStringList titles;
    // The menu bar's top-level titles, in order.
    for (QAction *a : w->menuBar()->actions())
        titles << a->text();
    QCOMPARE(titles, QStringList({"&File", "&Edit", "&View", "F&ormat", "&Insert", "O&ptions",
                                  "&Style", "Tools", "&Help"}));
    QStringList file;
    for (QAction *a : w->mnuFile->actions())
        file << (a->isSeparator() ? QString("-") : a->text() + " " + a->shortcut().toString());
    QCOMPARE(file, QStringList({"New Ctrl+N", "&Open Ctrl+O", "&Save Ctrl+S", "Save &As ",
                                "Recent ", "-", "Vevevodi F2", "Preview F5", "-",
                                "Insert &File ", "-", "Page Setup ", "Print ", "-",
                                "E&xit Ctrl+E"}));
    QVERIFY(w->mnuCopy->isEnabled());
    QVERIFY(w->mnuSelectAll->isEnabled());
    QCOMPARE(w->mnuSelectAll->shortcut(), QKeySequence("Ctrl+A"));
    // Every recent-file entry starts hidden.
    for (QAction *a : w->recent)
        QVERIFY(!a->isVisible());
    // Recent is greyed while it lists nothing, and so is every submenu whose
    // items are all greyed.
    QVERIFY(!w->mnuRecent->menuAction()->isEnabled());
    w->recent[4]->setEnabled(true);
    w->recent[4]->setVisible(true);
    // One entry that is both enabled and visible is enough to enable Recent; hiding it again greys
    // Recent.
    QVERIFY(w->mnuRecent->menuAction()->isEnabled());
    w->recent[4]->setVisible(false);
    QVERIFY(!w->mnuRecent->menuAction()->isEnabled());
    for (QMenu *sub : w->findChildren<QMenu *>()) {
        // A submenu's menu action is associated with its parent QMenu, while a menu-bar menu's
        // action has only the bar, so menus with no QMenu holder are skipped.
        const auto holders = sub->menuAction()->associatedObjects();
        if (std::none_of(holders.begin(), holders.end(),
                         [](QObject *o) { return qobject_cast<QMenu *>(o); }))
            continue;  // a menu of the menu bar
        bool usable = false;
        for (QAction *a : sub->actions())
            usable = usable || (!a->isSeparator() && a->isVisible() && a->isEnabled());
        if (!usable)
            QVERIFY2(!sub->menuAction()->isEnabled(), qPrintable(sub->objectName()));
    }
}

void TestSourceWindow::toolIconsFromTheInstalledTheme_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("themeIcon");
    QTest::newRow("Open") << "Open" << "document-open";
    QTest::newRow("Bold") << "Bold" << "format-text-bold";
    QTest::newRow("Center") << "Center" << "format-justify-center";
    QTest::newRow("links") << "btnLinks" << "insert-link";
    QTest::newRow("spelling") << "btnSpell" << "tools-check-spelling";
    // This key has no theme name, so the expected icon name is empty.
    QTest::newRow("no standard name: drawn") << "btnBullets" << "";
}

void TestSourceWindow::toolIconsFromTheInstalledTheme()
{
    QFETCH(QString, key);
    QFETCH(QString, themeIcon);
    const QIcon icon = ToolIcons::icon(key);
    // A theme icon reports its theme name; a drawn icon reports an empty name.
    QCOMPARE(icon.name(), themeIcon);
    // Either way, the icon must render a 24 by 24 pixmap.
    QVERIFY(!icon.pixmap(24, 24).isNull());
}

QTEST_MAIN(TestSourceWindow)
#include "tst_sourcewindow.moc"
