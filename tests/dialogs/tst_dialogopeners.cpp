// Every element dialog and page tool is reachable from the menus of both main
// windows with its target written, and its Help button shows its own page.
#include "app/windowregistry.h"
#include "composer/composerwindow.h"
#include "document/helpwindow.h"
#include "document/menubuilder.h"
#include "platform/htmleditview.h"
#include "source/sourcewindow.h"
#include "support/testenv.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace {

// A control the user types or chooses a value in (the line edit inside a
// combo or spin box is part of that box).
bool isField(const QWidget *w)
{
    // Combo boxes, item views, spin boxes and multi-line text edits always count as fields.
    if (qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractItemView *>(w)
        || qobject_cast<const QAbstractSpinBox *>(w)
        || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w))
        return true;
    // A line edit counts as a field only when its parent is not a combo or spin box, so an
    // editable combo box is checked once, not again through its inner line edit.
    return qobject_cast<const QLineEdit *>(w)
           && !qobject_cast<const QComboBox *>(w->parentWidget())
           && !qobject_cast<const QAbstractSpinBox *>(w->parentWidget());
}

// What a screen reader says a field is: its own name, else the label it is
// labelled by (a label that is its buddy, else the frame around it).
QString fieldName(QWidget *field)
{
    // A name set on the field itself wins over any label.
    if (!field->accessibleName().isEmpty())
        return field->accessibleName();
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(field);
    // Without an accessibility interface the relation list stays empty, which leads to an empty
    // name.
    const auto labels = accessible ? accessible->relations(QAccessible::Label)
                                   : decltype(accessible->relations())();
    // Takes the first label relation's name; an empty result fails the check in
    // menuItemOpensDialog.
    return labels.isEmpty() ? QString() : labels.constFirst().first->text(QAccessible::Name);
}

// The title of the frame a field stands in; empty outside every frame.
QString frameOf(const QWidget *field)
{
    // Walks up the parents and stops at the nearest group box, so a field in nested frames takes
    // the innermost title.
    for (const QWidget *w = field->parentWidget(); w; w = w->parentWidget()) {
        if (auto *frame = qobject_cast<const QGroupBox *>(w))
            return frame->title();
    }
    return QString();
}

} // namespace

class TestDialogOpeners : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void menuItemOpensDialog_data();
    void menuItemOpensDialog();
    void helpPages_data();
    void helpPages();
    void fieldsAreNamedByTheirOwnLabels_data();
    void fieldsAreNamedByTheirOwnLabels();
    void escapeCloses_data();
    void escapeCloses();

private:
    TestEnv m_env;
};

void TestDialogOpeners::initTestCase()
{
    // Registered once for the whole run; the main windows then stay loaded across rows.
    registerWindows();
}

void TestDialogOpeners::cleanup()
{
    // The two main windows are only hidden, so each row can trigger a menu on a window that is
    // already built.
    for (const char *name : {"Quorl", "Composr"}) {
        if (QWidget *w = WindowDirectory::loaded(name))
            w->hide();
    }
    // The main windows stay loaded: building the composer again each row is slow.
    for (const char *name : {"frmrow", "visTbl", "rule", "highlight", "heading", "frmFont",
                             "hyperlinks", "target", "mail", "bullets", "ListURLs", "frmImage",
                             "rollover", "styleText", "marquee", "CursorArrow", "MetaGen",
                             "NavListURLs", "NavMaker", "styleSheetWiz", "styleSheet",
                             "toolplugin", "loading", "JSConsole", "pageProps", "frmHelp"})
        WindowDirectory::unload(name);
    // Unloaded dialogs are destroyed here, so the next row builds them fresh.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestDialogOpeners::menuItemOpensDialog_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("dialog");  // the window that holds the target
    QTest::addColumn<QString>("shown");   // the window the user sees
    QTest::addColumn<QString>("target");  // empty: the dialog has none
    // Names each row "<window> <item>", for example "Quorl mnuHR".
    const auto row = [](const char *window, const char *item, const char *dialog,
                        const char *shown, const char *target) {
        QTest::addRow("%s %s", window, item) << window << item << dialog << shown << target;
    };
    row("Quorl", "mnuinsrowcol", "frmrow", "frmrow", "");
    row("Quorl", "mnuVisTbl", "visTbl", "visTbl", "edit");
    row("Quorl", "mnuHR", "rule", "rule", "edit");
    row("Quorl", "mnuHighlight", "highlight", "highlight", "edit");
    row("Quorl", "mnuHeading", "heading", "heading", "edit");
    row("Quorl", "mnuFont", "frmFont", "frmFont", "edit");
    row("Quorl", "mnuHyperlink", "hyperlinks", "hyperlinks", "edit");
    row("Quorl", "mnuLinkMail", "mail", "mail", "");
    row("Quorl", "mnuBullets", "bullets", "bullets", "edit");
    // Bullets and numbering open the same dialog.
    row("Quorl", "mnuNumbering", "bullets", "bullets", "edit");
    row("Quorl", "mnuListLinks", "ListURLs", "ListURLs", "edit");
    row("Quorl", "mnuImage", "frmImage", "frmImage", "edit");
    row("Quorl", "mnuRollImage", "rollover", "rollover", "");
    row("Quorl", "mnuText", "styleText", "styleText", "edit");
    row("Quorl", "mnuMarquee", "marquee", "marquee", "edit");
    row("Quorl", "mnuChangePointer", "CursorArrow", "CursorArrow", "");
    row("Quorl", "mnuMetaGen", "MetaGen", "MetaGen", "edit");
    // The navigator shows NavMaker, but the target is written on NavListURLs, so the two columns
    // differ here.
    row("Quorl", "mnuNavigator", "NavListURLs", "NavMaker", "edit");
    row("Quorl", "mnuStyleSheet", "styleSheetWiz", "styleSheet", "edit");
    row("Quorl", "mnuPlugIn", "toolplugin", "toolplugin", "");
    // A dialog opened from the composer gets the target "comp"; one opened from the source window
    // gets "edit".
    row("Composr", "mnuVisTbl", "visTbl", "visTbl", "comp");
    row("Composr", "mnuRule", "rule", "rule", "comp");
    row("Composr", "mnuHeading", "heading", "heading", "comp");
    row("Composr", "mnuListLinks", "ListURLs", "ListURLs", "comp");
    row("Composr", "mnuText", "styleText", "styleText", "comp");
    row("Composr", "mnuMarquee", "marquee", "marquee", "comp");
    row("Composr", "mnuInsLayer", "loading", "loading", "");
    row("Composr", "mnuJavaScriptCons", "JSConsole", "JSConsole", "");
    row("Composr", "mnuPageProps", "pageProps", "pageProps", "");
    row("Composr", "mnuMetaGen", "MetaGen", "MetaGen", "comp");
    row("Composr", "mnuNavigator", "NavListURLs", "NavMaker", "comp");
    row("Composr", "mnuStyleSheet", "styleSheetWiz", "styleSheet", "comp");
    row("Composr", "mnuPlugIn", "toolplugin", "toolplugin", "");
}

void TestDialogOpeners::menuItemOpensDialog()
{
    QFETCH(QString, window);
    QFETCH(QString, item);
    QFETCH(QString, dialog);
    QFETCH(QString, shown);
    QFETCH(QString, target);
    // Any window name other than "Quorl" selects the composer.
    QWidget *main = window == u"Quorl" ? static_cast<QWidget *>(Quorl())
                                       : static_cast<QWidget *>(Composr());
    QAction *action = Menus::find(main, item);
    QVERIFY(action);
    QVERIFY(action->isEnabled());
    action->trigger();
    QWidget *visible = WindowDirectory::loaded(shown);
    QVERIFY(visible && visible->isVisible());
    QWidget *holder = WindowDirectory::loaded(dialog);
    QVERIFY(holder);
    // Rows with an empty target check only that the dialog opened.
    if (!target.isEmpty())
        QCOMPARE(holder->property("compOrEdit").toString(), target);
    // A picture button tells a user and a screen reader what it does.
    for (QWidget *window : {visible, holder}) {
        for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
            // Only visible buttons with no caption are checked, since those show just a picture.
            if (!b->text().isEmpty() || !b->isVisibleTo(window))
                continue;
            QAccessibleInterface *named = QAccessible::queryAccessibleInterface(b);
            QVERIFY2(named && !named->text(QAccessible::Name).isEmpty(),
                     qPrintable(b->objectName()));
            QVERIFY2(!b->toolTip().isEmpty(), qPrintable(b->objectName()));
        }
        // Each field is named by its own label, so no two in one frame
        // sound alike.
        QHash<QString, QString> named;
        for (QWidget *field : window->findChildren<QWidget *>()) {
            if (!isField(field) || !field->isVisibleTo(window))
                continue;
            const QString name = fieldName(field);
            QVERIFY2(!name.isEmpty(), qPrintable(field->objectName()));
            // Fields are grouped by frame title and name: two fields both called "Size" clash
            // inside one frame, but not in different frames, and fields outside any frame share
            // the empty title.
            const QString key = frameOf(field) + u'/' + name;
            // On a clash the message names both fields' objects and the shared key.
            QVERIFY2(!named.contains(key), qPrintable(field->objectName() + " and "
                                                      + named.value(key) + ": " + key));
            named.insert(key, field->objectName());
        }
    }
}

void TestDialogOpeners::fieldsAreNamedByTheirOwnLabels_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("name");
    QTest::newRow("meta title") << "MetaGen" << "txtTitle" << "** Title";
    QTest::newRow("meta author") << "MetaGen" << "txtAuthor" << "** Author";
    QTest::newRow("crash name") << "crashRecover" << "txtDocName"
                                << "Please enter a name for your document";
    QTest::newRow("crash timer") << "crashRecover" << "txtTimerValue"
                                 << "Please set timer for Auto Save  [1 - 60]";
    QTest::newRow("crash list") << "crashRecover" << "FileCrash" << "List of crashed documents";
}

void TestDialogOpeners::fieldsAreNamedByTheirOwnLabels()
{
    QFETCH(QString, window);
    QFETCH(QString, field);
    QFETCH(QString, name);
    // Touching loads the window without showing it; labels are related to fields either way.
    QWidget *w = WindowDirectory::touch(window);
    QVERIFY(w);
    auto *named = w->findChild<QWidget *>(field);
    QVERIFY(named);
    QCOMPARE(fieldName(named), name);
    // Unloaded here because cleanup's list names neither crashRecover nor these fields' window by
    // this route.
    WindowDirectory::unload(window);
}

void TestDialogOpeners::escapeCloses_data()
{
    QTest::addColumn<QString>("window");
    // Dialogs without a Cancel button, one with it, and the preview.
    for (const char *name : {"table", "bullets", "hyperlinks", "MetaGen", "TheBrowser"})
        QTest::newRow(name) << name;
    // The windows with a Cancel or Close button of their own, and the
    // start-up assistant, built on no common frame.
    for (const char *name : {"insHTML", "crashRecover", "restore", "frmHelp", "EditProps",
                             "frmAbout", "frmTip", "templates", "TempClip", "bookmarks",
                             "target", "OeditHTML", "OHelp", "FindMe", "LEditHTML", "LHelp",
                             "StartUp"})
        QTest::newRow(name) << name;
}

void TestDialogOpeners::escapeCloses()
{
    QFETCH(QString, window);
    // Each row loads and shows its own window; cleanup unloads only the names in its list.
    QWidget *w = WindowDirectory::touch(window);
    QVERIFY(w);
    w->show();
    QTRY_VERIFY(w->isVisible());
    w->activateWindow();
    // Waits until the window is active, so the key press below reaches it.
    QVERIFY(QTest::qWaitForWindowActive(w));
    // The key goes where the user types: the page of a preview.
    if (auto *view = w->findChild<HtmlEditView *>())
        view->setFocus();
    QWidget *focused = QApplication::focusWidget();
    // Sends Escape to the focused widget when it belongs to this window; otherwise it goes to the
    // window itself.
    QTest::keyClick(focused && focused->window() == w ? focused : w, Qt::Key_Escape);
    // Gone, or hidden where closing its frame keeps it.
    QTRY_VERIFY(!WindowDirectory::isLoaded(window) || !w->isVisible());
}

void TestDialogOpeners::helpPages_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("caption");
    // The caption of the Help button differs between dialogs, either "Help" or "Show Help", and is
    // checked exactly.
    QTest::newRow("rows") << "frmrow" << "tb03.qhp" << "Help";
    QTest::newRow("visual table") << "visTbl" << "tb02.qhp" << "Help";
    QTest::newRow("rule") << "rule" << "hr.qhp" << "Help";
    QTest::newRow("highlight") << "highlight" << "highlight.qhp" << "Help";
    QTest::newRow("heading") << "heading" << "heading.qhp" << "Help";
    QTest::newRow("bullets") << "bullets" << "bulnum.qhp" << "Help";
    QTest::newRow("linked list") << "ListURLs" << "linkedlists.qhp" << "Show Help";
    QTest::newRow("image") << "frmImage" << "image.qhp" << "Show Help";
    QTest::newRow("marquee") << "marquee" << "marquee.qhp" << "Show Help";
    QTest::newRow("styled text") << "styleText" << "styleText.qhp" << "Show Help";
    QTest::newRow("layer") << "loading" << "layer.qhp" << "Show Help";
    QTest::newRow("meta generator") << "MetaGen" << "metagen.qhp" << "Show Help";
    QTest::newRow("cursor") << "CursorArrow" << "cursor.qhp" << "Help";
    QTest::newRow("navigation bar") << "NavMaker" << "navmaker.qhp" << "Help";
    // Both navigator windows open the same help page.
    QTest::newRow("navigation links") << "NavListURLs" << "navmaker.qhp" << "Help";
    QTest::newRow("style sheet") << "styleSheet" << "stylesheet.qhp" << "Help";
    QTest::newRow("plug-in tools") << "toolplugin" << "plugTool.qhp" << "Show Help";
}

void TestDialogOpeners::helpPages()
{
    QFETCH(QString, dialog);
    QFETCH(QString, page);
    QFETCH(QString, caption);
    // Creates the misc folder under the program folder and writes the page there with known text,
    // so the help window's contents identify which file it loaded.
    QDir(m_env.programFolder()).mkpath("misc");
    QFile file(QDir(m_env.programFolder()).filePath("misc/" + page));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Help on " + page.toUtf8());
    file.close();
    QWidget *window = WindowDirectory::touch(dialog);
    QVERIFY(window);
    // Each dialog's Help button is looked up by the object name btnHelp.
    auto *help = window->findChild<QPushButton *>("btnHelp");
    QVERIFY(help);
    QCOMPARE(help->text(), caption);
    help->click();
    QVERIFY(frmHelp()->isVisible());
    // The help window must be showing the text written to this row's page.
    QVERIFY(frmHelp()->txtHelp->toPlainText().contains("Help on " + page));
}

QTEST_MAIN(TestDialogOpeners)
#include "tst_dialogopeners.moc"
