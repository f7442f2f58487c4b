// The composer when its page display stops: the page comes back with what
// was typed, and where it cannot, the user is told what was kept and where.

#include "app/windowregistry.h"
#include "composer/composerwindow.h"
#include "document/optfunctions.h"
#include "platform/htmleditview.h"
#include "platform/sourcearea.h"
#include "source/sourcewindow.h"
#include "support/files.h"
#include "support/scriptedprompter.h"
#include "support/testenv.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>

#include <csignal>
#include <functional>

using Msg = ScriptedPrompter::Message;

namespace {

using TestEngine::settle;

const QString kTitle = QStringLiteral("Assistant: Quorl");

// A page of lines spans after a paragraph "abc", id "p".
QString pageOf(int lines)
{
    QString spans;
    for (int i = 0; i < lines; ++i)
        spans += QStringLiteral("<span>l%1</span>\n").arg(i, 6, 10, QChar(u'0'));
    return "<html><head><title>T</title></head><body><p id=\"p\">abc</p>\n" + spans
           + "</body></html>";
}

void killRenderer(HtmlEditView *view)
{
    const qint64 pid = view->page()->renderProcessPid();
    if (pid > 0)
        ::kill(pid_t(pid), SIGKILL);
}

// Ends the view's renderer, and the next one as the page is put back into
// it; gives the number ended once both are and done() holds.
int killTwice(HtmlEditView *view, const std::function<bool()> &done)
{
    QWebEnginePage *engine = view->page();
    int kills = 0;
    qint64 killed = 0;
    const auto killer = [&] {
        const qint64 pid = engine->renderProcessPid();
        if (kills < 2 && pid > 0 && pid != killed) {
            ::kill(pid_t(killed = pid), SIGKILL);
            ++kills;
        }
    };
    const auto c1 = QObject::connect(engine, &QWebEnginePage::loadFinished, killer);
    const auto c2 = QObject::connect(engine, &QWebEnginePage::renderProcessPidChanged, killer);
    killer();
    TestEngine::waitUntil([&] { return kills == 2 && done(); }, 20000);
    QObject::disconnect(c1);
    QObject::disconnect(c2);
    return kills;
}

} // namespace

class TestDisplayStops : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void pageComesBackWithItsTyping_data();
    void pageComesBackWithItsTyping();
    void pageThatCannotComeBackGoesToTheSourceWindow();
    void hiddenPageLeavesTheSourceText();

private:
    // Opens a page of lines in the composer and types "typed" after "abc".
    ComposerWindow *openAndType(int lines, const QString &path, ScriptedPrompter &p);

    TestEnv m_env;
};

void TestDisplayStops::initTestCase()
{
    registerWindows();
}

void TestDisplayStops::init()
{
    m_env.clearSettings();
}

void TestDisplayStops::cleanup()
{
    TestEnv::unloadWindows();
}

ComposerWindow *TestDisplayStops::openAndType(int lines, const QString &path,
                                              ScriptedPrompter &p)
{
    if (!TestFiles::write(path, pageOf(lines).toUtf8()))
        return nullptr;
    Quorl()->area->setText("<p>old</p>");
    Quorl()->star.clear();
    ShowVevevodi();
    ComposerWindow *c = Composr();
    if (!QTest::qWaitForWindowExposed(c) || !settle(c->txtComp))
        return nullptr;
    p.expect(ScriptedPrompter::OpenFile{"", path});
    c->Open();
    if (!TestEngine::waitUntil([c] { return c->txtComp->isIdle(); }, 60000))
        return nullptr;
    c->txtComp->evaluate("(() => { const r = document.createRange();"
                         " r.setStart(document.getElementById('p').firstChild, 3);"
                         " r.collapse(true); getSelection().removeAllRanges();"
                         " getSelection().addRange(r); })()");
    c->txtComp->setFocus();
    QWidget *target = c->txtComp->focusProxy() ? c->txtComp->focusProxy() : c->txtComp;
    QTest::keyClicks(target, "typed");
    const bool typed = c->txtComp->evaluate("document.getElementById('p').textContent")
                           .value_or(QVariant()).toString() == QLatin1String("abctyped");
    return typed ? c : nullptr;
}

void TestDisplayStops::pageComesBackWithItsTyping_data()
{
    QTest::addColumn<int>("lines");
    QTest::newRow("small page") << 0;
    QTest::newRow("2 MB page") << 100000;
}

void TestDisplayStops::pageComesBackWithItsTyping()
{
    // Every page process ends at once, as the out-of-memory killer ends
    // them: the composer's and its staging view's.
    QFETCH(int, lines);
    const QString path = m_env.scratch("page.html");
    ScriptedPrompter p;
    ComposerWindow *c = openAndType(lines, path, p);
    QVERIFY(c);
    p.expect(Msg{"The page display stopped unexpectedly. The document has been restored as it "
                 "was last read. The text typed since then is at the end of the page, in a "
                 "paragraph of its own: move it to where it belongs. Other changes made in the "
                 "last moments may be missing.",
                 kTitle, Prompter::Icon::Exclamation});
    QSignalSpy recovered(c->txtComp, &HtmlEditView::rendererRecovered);
    killRenderer(c->tagbar);
    killRenderer(c->txtComp);
    QTRY_COMPARE_WITH_TIMEOUT(recovered.count(), 1, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(p.allAnswered(), 30000);

    // Save writes the page with its typing; so does the switch to the source.
    c->Save();
    QV_VERIFY_PROMPTS(p);
    QString saved;
    QVERIFY(TextFiles::read(path, &saved));
    QVERIFY2(saved.contains("<p id=\"p\">abc</p>"), qPrintable(saved.left(200)));
    QVERIFY2(saved.contains("<p>typed</p>"), qPrintable(saved.right(200)));
    QCOMPARE(Quorl()->star, QString());
    c->showSourceView();
    QV_VERIFY_PROMPTS(p);
    QVERIFY(Quorl()->isVisible());
    QCOMPARE(Quorl()->area->text().count("<span>"), lines);
    QVERIFY(Quorl()->area->text().contains("<p>typed</p>"));
}

void TestDisplayStops::pageThatCannotComeBackGoesToTheSourceWindow()
{
    // The renderer that takes the page back dies as well: the page is not
    // said to be restored, and the text is where the user is told it is.
    const QString path = m_env.scratch("page.html");
    ScriptedPrompter p;
    ComposerWindow *c = openAndType(0, path, p);
    QVERIFY(c);
    p.expect(Msg{"The page display stopped unexpectedly and could not take the page back. The "
                 "page as last read, with the text typed since at its end, is in the source "
                 "window, where it can be edited and saved.",
                 kTitle, Prompter::Icon::Exclamation});
    QCOMPARE(killTwice(c->txtComp, [] { return Quorl()->isVisible(); }), 2);
    QTRY_VERIFY(p.allAnswered());
    QV_VERIFY_PROMPTS(p);
    QVERIFY(!c->isVisible());
    const QString text = Quorl()->area->text();
    QVERIFY2(text.contains("<p id=\"p\">abc</p>"), qPrintable(text));
    QVERIFY2(text.contains("<p>typed</p>"), qPrintable(text));
    // The work is saved nowhere yet, and Save writes it to its file.
    QCOMPARE(Quorl()->star, QString("*"));
    QCOMPARE(Quorl()->DocumentPath, path);
    QVERIFY(Quorl()->windowTitle().endsWith("(*) " + path));
}

void TestDisplayStops::hiddenPageLeavesTheSourceText()
{
    // While the source window shows, the composer's page is an older copy:
    // losing it changes nothing and says nothing.
    const QString path = m_env.scratch("page.html");
    ScriptedPrompter p;
    ComposerWindow *c = openAndType(0, path, p);
    QVERIFY(c);
    c->showSourceView();
    QVERIFY(Quorl()->isVisible());
    Quorl()->area->setText("<p>edited in the source</p>");
    QCOMPARE(killTwice(c->txtComp, [c] { return c->txtComp->isIdle(); }), 2);
    QVERIFY(settle(c->txtComp));
    QTest::qWait(500);
    QV_VERIFY_PROMPTS(p);
    QVERIFY(Quorl()->isVisible());
    QCOMPARE(Quorl()->area->text(), QString("<p>edited in the source</p>"));
}

QTEST_MAIN(TestDisplayStops)
#include "tst_displaystops.moc"
