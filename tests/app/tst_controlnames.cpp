// Every control a user can reach in every window of both programs has a name
// that a screen reader speaks.
#include "app/windowregistry.h"
#include "ftpclient/ftpwindows.h"
#include "platform/controlnames.h"
#include "platform/htmlfinddialog.h"
#include "platform/htmlfontdialog.h"
#include "platform/htmlimagedialog.h"
#include "platform/htmllinkdialog.h"
#include "platform/pagedialog.h"
#include "platform/spelldialog.h"
#include "platform/windowdirectory.h"
#include "support/scriptedprompter.h"
#include "support/testenv.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QWebEngineView>

#include <functional>
#include <memory>

Q_DECLARE_METATYPE(std::function<QWidget *()>)

namespace {

bool isControlOrPage(const QWidget *w)
{
    return isControl(w) || qobject_cast<const QWebEngineView *>(w);
}

// Hidden controls wait for a state the window reaches later; those on the
// other pages of a stack or tab widget are a click away.
bool reachable(const QWidget *w, const QWidget *window)
{
    for (const QWidget *at = w; at && at != window; at = at->parentWidget()) {
        const bool page = qobject_cast<const QStackedWidget *>(at->parentWidget());
        if (at->isHidden() && !page)
            return false;
    }
    return true;
}

QString spokenName(QWidget *w)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
    if (!a)
        return QString();
    QString name = a->text(QAccessible::Name).trimmed();
    if (name.isEmpty()) {
        const auto labels = a->relations(QAccessible::Label);
        if (!labels.isEmpty())
            name = labels.constFirst().first->text(QAccessible::Name).trimmed();
    }
    return name;
}

QString describe(const QWidget *w)
{
    QString path = w->objectName();
    if (path.isEmpty())
        path = QString::fromLatin1(w->metaObject()->className());
    for (const QWidget *at = w->parentWidget(); at && !at->isWindow(); at = at->parentWidget()) {
        if (!at->objectName().isEmpty() && !at->objectName().startsWith(u"qt_")) {
            path = at->objectName() + u'/' + path;
            break;
        }
    }
    return path;
}

QStringList unnamedIn(QWidget *window)
{
    QStringList unnamed;
    for (QWidget *control : window->findChildren<QWidget *>()) {
        if (control->window() != window || !isControlOrPage(control)
            || !reachable(control, window))
            continue;
        if (spokenName(control).isEmpty())
            unnamed << describe(control);
    }
    return unnamed;
}

const char *const windows[] = {
    // The authoring tool's windows, every registered name.
    "Quorl", "Composr", "frmHelp", "EditProps", "frmAbout", "table", "rollover", "pageProps",
    "MetaGen", "styleSheet", "styleSheetWiz", "NavMaker", "NavListURLs", "toolplugin",
    "TheBrowser", "insHTML", "FileViewer", "frmSplash", "StartUp", "frmTip", "templates",
    "frmMoreTemp", "crashRecover", "restore", "TempClip", "bookmarks", "highlight", "hyperlinks",
    "target", "mail", "frmFont", "frmImage", "JSConsole", "bullets", "ListURLs", "ombrel",
    "prewizard", "OeditHTML", "OHelp", "FindMe", "frmrow", "visTbl", "rule", "heading",
    "CursorArrow", "marquee", "styleText", "loading", "LManager", "LBoxProps", "LEditHTML",
    "LHelp", "BMBoxProps", "formTextbox", "OformTextbox", "formTextArea", "OformTextArea",
    "formList", "OformList", "formForm", "formButton", "OformButton", "formRadChk",
    "OformRadChk", "formFile", "OformFile", "formFieldset", "OformFieldset", "formHidden",
    "OformHidden",
    // The FTP client's.
    "frmInet", "frmSignin", "INETHelp"};

} // namespace

class TestControlNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyControlHasAName_data();
    void everyControlHasAName();
    void everyEditingDialogControlHasAName_data();
    void everyEditingDialogControlHasAName();

private:
    TestEnv m_env;
    ScriptedPrompter m_prompter;
};

void TestControlNames::initTestCase()
{
    registerWindows();
    registerFtpWindows();
}

void TestControlNames::everyControlHasAName_data()
{
    QTest::addColumn<QString>("window");
    for (const char *name : windows)
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestControlNames::everyControlHasAName()
{
    QFETCH(QString, window);
    QVERIFY(WindowDirectory::isRegistered(window));
    QWidget *w = WindowDirectory::touch(window);
    QVERIFY(w);
    w->show();
    const QStringList unnamed = unnamedIn(w);
    WindowDirectory::unload(window);
    TestEnv::flushDeletes();
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1String(", "))));
}

using MakeDialog = std::function<QWidget *()>;

void TestControlNames::everyEditingDialogControlHasAName_data()
{
    // The editing control's own dialogs, which no window directory loads.
    QTest::addColumn<MakeDialog>("make");
    QTest::newRow("link") << MakeDialog([] { return new HtmlLinkDialog; });
    QTest::newRow("image") << MakeDialog([] { return new HtmlImageDialog(QDir::tempPath()); });
    QTest::newRow("find") << MakeDialog([] { return new HtmlFindDialog(nullptr); });
    QTest::newRow("font") << MakeDialog([] { return new HtmlFontDialog; });
    QTest::newRow("spelling") << MakeDialog([] { return new SpellDialog; });
    QTest::newRow("page prompt") << MakeDialog([] {
        return new PageDialog(PageDialog::Kind::Prompt, "Name?", "x", true, nullptr);
    });
}

void TestControlNames::everyEditingDialogControlHasAName()
{
    QFETCH(MakeDialog, make);
    std::unique_ptr<QWidget> dialog(make());
    dialog->show();
    const QStringList unnamed = unnamedIn(dialog.get());
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1String(", "))));
}

QTEST_MAIN(TestControlNames)
#include "tst_controlnames.moc"
