// A page's alert, confirm and prompt boxes never hold the program: Escape and
// the close request of the window that shows the page end the page with its
// box, the window the preview began in comes back with its unsaved typing,
// and a page can be stopped from opening more boxes. The boxes are the real
// ones, run in their own event loop, answered as a user would.

#include "app/windowregistry.h"
#include "composer/composerwindow.h"
#include "document/menubuilder.h"
#include "document/previewwindow.h"
#include "document/templates.h"
#include "platform/htmleditview.h"
#include "platform/htmlmarkup.h"
#include "platform/pagedialog.h"
#include "platform/programfolder.h"
#include "shell/lessonswindow.h"
#include "shell/templatewindow.h"
#include "source/sourcewindow.h"
#include "support/files.h"
#include "support/scriptedprompter.h"
#include "support/testenv.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

using TestEngine::settle;

namespace {

// Answers every box a page opens, from the event loop the box runs: act gets
// the box and its number (1 for the first) and answers it, or leaves it open
// for something else to end. What each box showed is kept.
// The window itself, or one of its own (a combo box's list).
bool belongsTo(QWidget *w, QWidget *window)
{
    for (; w; w = w->parentWidget()) {
        if (w == window)
            return true;
    }
    return false;
}

class BoxAnswerer : public QObject
{
public:
    struct Seen {
        bool offersStop = false;
        // Nothing is modal to the whole program, the page's window is held
        // and every other window is free.
        bool holdsOnlyItsWindow = false;
    };
    using Act = std::function<void(QDialog *, int)>;

    explicit BoxAnswerer(Act act) : m_act(std::move(act))
    {
        connect(&m_poll, &QTimer::timeout, this, &BoxAnswerer::look);
        m_poll.start(20);
    }

    int count() const { return m_seen.size(); }
    const QList<Seen> &seen() const { return m_seen; }
    bool open() const { return m_current && m_current->isVisible(); }

private:
    void look()
    {
        QDialog *box = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            // The page's box, or a box that holds the whole program.
            if (w->isVisible() && (qobject_cast<PageDialog *>(w)
                                   || w == QApplication::activeModalWidget()))
                box = qobject_cast<QDialog *>(w);
        }
        if (!box || box == m_current)
            return;
        m_current = box;
        Seen seen;
        auto *page = qobject_cast<PageDialog *>(box);
        seen.offersStop = page && page->stopBox();
        QWidget *owner = box->parentWidget() ? box->parentWidget()->window() : nullptr;
        seen.holdsOnlyItsWindow = !QApplication::activeModalWidget() && owner
                                  && box->isEnabled();
        if (owner) {
            for (HtmlEditView *view : owner->findChildren<HtmlEditView *>())
                seen.holdsOnlyItsWindow = seen.holdsOnlyItsWindow && !view->isEnabled();
        }
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w != box && !belongsTo(w, owner) && !w->isEnabled())
                seen.holdsOnlyItsWindow = false;
        }
        m_seen << seen;
        m_act(box, m_seen.size());
    }

    Act m_act;
    QTimer m_poll;
    QPointer<QDialog> m_current;
    QList<Seen> m_seen;
};

void clickOk(QDialog *box)
{
    box->accept();
}

const QString kTyped = QStringLiteral("typed ");

} // namespace

class TestPageDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void endingThePageBringsTheComposerBack_data();
    void endingThePageBringsTheComposerBack();
    void secondBoxOffersToStopTheBoxes_data();
    void secondBoxOffersToStopTheBoxes();

private:
    // The composer's page, holding the script, with typing not yet saved.
    void composerWithTyping(const QString &script);
    // Shows the page with the script as the view does ("preview": File >
    // Preview of the composer's page; "template": a click on a template;
    // "lesson": a lesson chosen in the lessons viewer); the window that shows
    // it.
    QWidget *showPage(const QString &view, const QString &script);
    HtmlEditView *viewOf(QWidget *window) const;
    void verifyComposerBackAndSaved(const QString &view);

    TestEnv m_env;
    ComposerWindow *c = nullptr;
    QString m_path;
};

void TestPageDialogs::initTestCase()
{
    registerWindows();
}

void TestPageDialogs::init()
{
    m_env.clearSettings();
    c = Composr();
    const QString folder = m_env.scratch(QTest::currentTestFunction() + QString("-")
                                         + QTest::currentDataTag());
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(folder));
    m_path = folder + "/main.html";
}

void TestPageDialogs::cleanup()
{
    TestEnv::unloadWindows();
    QFile::remove(QDir(Templates::folder()).filePath("TempBoxes.html"));
}

void TestPageDialogs::composerWithTyping(const QString &script)
{
    QVERIFY(TestFiles::write(m_path, "<html><head></head><body><p>main page</p><script>"
                                         + script.toUtf8() + "</script></body></html>\r\n"));
    Quorl()->star.clear();
    {
        ScriptedPrompter p;
        p.expect(ScriptedPrompter::OpenFile{"", m_path});
        c->Open();
        QV_VERIFY_PROMPTS(p);
    }
    c->show();
    QVERIFY(QTest::qWaitForWindowExposed(c));
    QVERIFY(settle(c->txtComp));
    c->txtComp->evaluate("getSelection().collapse(document.querySelector('p'), 0)");
    c->txtComp->runQueued(QStringLiteral("document.execCommand('insertText', false, %1)")
                              .arg(HtmlMarkup::jsString(kTyped)));
    QVERIFY(settle(c->txtComp));
    QV_TRY_COMPARE(c->document().star, QString("*"));
}

QWidget *TestPageDialogs::showPage(const QString &view, const QString &script)
{
    if (view == "preview") {
        Menus::find(c, "mnuPrev")->trigger();
        return TheBrowser();
    }
    const QByteArray page = "<html><body><p>shown</p><script>" + script.toUtf8()
                            + "</script></body></html>";
    if (view == "lesson") {
        LessonsViewer *viewer = frmMoreTemp();
        if (!QDir().mkpath(ProgramFolder::resolve("htmltutor"))
            || !TestFiles::write(ProgramFolder::resolve("htmltutor/Lesson7.html"), page))
            return nullptr;
        viewer->show();
        return viewer->loadLesson("Lesson 7") ? viewer : nullptr;
    }
    if (!QDir().mkpath(Templates::folder())
        || !TestFiles::write(QDir(Templates::folder()).filePath("TempBoxes.html"), page))
        return nullptr;
    if (!Templates::ShowTemplateManager(c))
        return nullptr;
    auto *manager = WindowDirectory::touch<TemplateManager>("templates");
    const auto items = manager->listTemplates->findItems("Boxes", Qt::MatchExactly);
    if (items.isEmpty())
        return nullptr;
    manager->listTemplates->setCurrentItem(items.first());
    manager->preview();
    return manager;
}

HtmlEditView *TestPageDialogs::viewOf(QWidget *window) const
{
    if (auto *preview = qobject_cast<PreviewWindow *>(window))
        return preview->previewer;
    if (auto *viewer = qobject_cast<LessonsViewer *>(window))
        return viewer->theWeb;
    return static_cast<TemplateManager *>(window)->PrevTemplate;
}

void TestPageDialogs::verifyComposerBackAndSaved(const QString &view)
{
    if (view == "preview") {
        QV_TRY_VERIFY(!WindowDirectory::loaded("TheBrowser"));
    } else {
        QWidget *shower = WindowDirectory::loaded(view == "lesson" ? "frmMoreTemp"
                                                                   : "templates");
        QV_TRY_VERIFY(!shower || !shower->isVisible());
    }
    QV_TRY_VERIFY(c->isVisible());
    QVERIFY(c->isEnabled());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(settle(c->txtComp));
    QCOMPARE(c->document().star, QString("*"));
    Menus::find(c, "mnuSave")->trigger();
    QVERIFY(TestFiles::bytes(m_path).contains("<p>" + kTyped.toUtf8() + "main page</p>"));
    QCOMPARE(c->document().star, QString());
}

void TestPageDialogs::endingThePageBringsTheComposerBack_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("view");
    // How the page ends: Escape in its box, the close request of its window,
    // or the window deleted under the box (a main window's close list
    // unloads the preview).
    QTest::addColumn<QString>("way");
    const QList<std::pair<const char *, QString>> loops{
        {"alert", "for (;;) alert('x')"},
        {"confirm", "for (;;) confirm('x')"},
        {"prompt", "for (;;) prompt('x', 'y')"}};
    for (const auto &[name, script] : loops) {
        for (const char *view : {"preview", "template", "lesson"}) {
            for (const char *way : {"Escape", "close", "deleted"})
                QTest::addRow("%s loop, %s, %s", name, view, way) << script << view << way;
        }
    }
}

void TestPageDialogs::endingThePageBringsTheComposerBack()
{
    QFETCH(QString, script);
    QFETCH(QString, view);
    QFETCH(QString, way);
    composerWithTyping(script);
    QPointer<QWidget> shower;
    BoxAnswerer boxes([&](QDialog *box, int n) {
        if (n == 1)
            clickOk(box);
        else if (way == "Escape")
            QTest::keyClick(box, Qt::Key_Escape);
        else if (way == "close")
            shower->close();
        else
            delete shower;
    });
    shower = showPage(view, script);
    QVERIFY(shower);
    QV_TRY_VERIFY(boxes.count() >= 2);
    if (way == "deleted") {
        QV_TRY_VERIFY(!shower);
        TestEnv::flushDeletes();
        QVERIFY(QTest::qWaitFor([&] { return !boxes.open(); }));
        c->show();
    }
    verifyComposerBackAndSaved(view);
    // The page is gone: no box comes after the one that ended with it.
    QTest::qWait(500);
    QCOMPARE(boxes.count(), 2);
    QVERIFY(!boxes.open());
    for (const BoxAnswerer::Seen &seen : boxes.seen())
        QVERIFY(seen.holdsOnlyItsWindow);
}

void TestPageDialogs::secondBoxOffersToStopTheBoxes_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("answers");  // what the page's calls returned
    const QString five = QStringLiteral(
        "var r = []; for (var i = 0; i < 5; ++i) r.push(String(%1)); document.title = r.join()");
    for (const char *view : {"preview", "template", "lesson"}) {
        QTest::addRow("alert, %s", view) << five.arg("alert('x')") << view
                                         << "undefined,undefined,undefined,undefined,undefined";
        QTest::addRow("confirm, %s", view) << five.arg("confirm('x')") << view
                                           << "true,true,false,false,false";
        QTest::addRow("prompt, %s", view) << five.arg("prompt('x', 'y')") << view
                                          << "y,y,null,null,null";
    }
}

void TestPageDialogs::secondBoxOffersToStopTheBoxes()
{
    QFETCH(QString, script);
    QFETCH(QString, view);
    QFETCH(QString, answers);
    composerWithTyping(script);
    BoxAnswerer boxes([](QDialog *box, int) {
        if (auto *page = qobject_cast<PageDialog *>(box); page && page->stopBox())
            page->stopBox()->setChecked(true);
        clickOk(box);
    });
    QWidget *shower = showPage(view, script);
    QVERIFY(shower);
    HtmlEditView *shown = viewOf(shower);
    QV_TRY_COMPARE(shown->evaluate("document.title").value_or(QVariant()).toString(), answers);
    QCOMPARE(boxes.count(), 2);
    QVERIFY(!boxes.seen()[0].offersStop);
    QVERIFY(boxes.seen()[1].offersStop);
    for (const BoxAnswerer::Seen &seen : boxes.seen())
        QVERIFY(seen.holdsOnlyItsWindow);
    QCOMPARE(PageDialog::stopText, QString("Prevent this page from creating additional dialogs"));

    // A page whose boxes were stopped and that never ends its script still
    // ends with its window.
    shown->runQueued("setTimeout(function () { for (;;) alert('x'); }, 0)");
    QTest::qWait(300);
    shower->close();
    verifyComposerBackAndSaved(view);
    QCOMPARE(boxes.count(), 2);
    // A window kept for later (it hides) holds an empty page in place of the
    // one that never ended.
    if (view != "preview") {
        QVERIFY(settle(shown));
        QCOMPARE(TestEngine::body(shown), QString());
    }
}

QTEST_MAIN(TestPageDialogs)
#include "tst_pagedialogs.moc"
