/*
 * Tests the rollover tool on two levels. The string functions rolloverScript, rolloverLink and
 * rolloverEdit are checked directly, and RolloverDialog is driven from the source window and from
 * the composer. rolloverEdit takes page text, a caret and RolloverValues and returns a
 * DocumentEdit; the tests read its text, caret, refused flag and optional message. The dialog
 * tests expect the page to end up exactly as rolloverEdit leaves the same input.
 * quotesKeepTheScriptWorking loads an edited page in a browse-mode HtmlEditView and runs it, to
 * show that quoting survives a real browser.
 */
#include "app/windowregistry.h"
#include "dialogs/rolloverdialog.h"
#include "document/menubuilder.h"
#include "platform/htmleditview.h"
#include "platform/sourcearea.h"
#include "source/sourcewindow.h"
#include "support/composerpage.h"
#include "support/files.h"
#include "support/scriptedprompter.h"
#include "support/testenv.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Name, first image, second image and link. linkText shows that an empty link becomes href="#".
const RolloverValues button{"btn", "a.gif", "b.gif", ""};
// The expected strings in edit_data are built from these, so those rows follow the functions' own
// output. onLoadB is the onLoad attribute added to a body that has none; it preloads b.gif.
const QString theLink = rolloverLink(button);
const QString S = rolloverScript();
const QString onLoadB = " onLoad=\"QRL_preloadImages('b.gif')\"";

} // namespace

class TestRollover : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void script();
    void linkText();
    void quotesKeepTheScriptWorking_data();
    void quotesKeepTheScriptWorking();
    void edit_data();
    void edit();
    void refusals_data();
    void refusals();
    void insertFromSourceWindow();
    void insertInComposerIsOneStep();
    void missingFieldsKeepDialogOpen();
    void nameLosesBlanks();
    void browseFillsOnlyOnAChoice();

private:
    TestEnv m_env;
};

void TestRollover::initTestCase()
{
    registerWindows();
}

void TestRollover::cleanup()
{
    TestEnv::unloadWindows();
}

void TestRollover::script()
{
    // The exact length and CRLF count pin the whole script text, so any change to it fails here. A
    // few lines are also checked word for word.
    QCOMPARE(rolloverScript().size(), 1089);
    QCOMPARE(rolloverScript().count("\r\n"), 41);
    QVERIFY(rolloverScript().endsWith("//-->\r\n</script>\r\n"));
    QVERIFY(rolloverScript().contains("\r\n  var p,i,x;  if(!d) d=document; \r\n"));
    QVERIFY(rolloverScript().contains("\r\n}\r\n\r\nfunction QRL_swapImage() {\r\n"));
}

void TestRollover::linkText()
{
    // Mouse out restores the image, and mouse over swaps the image named btn to the second image.
    QCOMPARE(theLink, QString("<a href=\"#\" onMouseOut=\"QRL_swapImgRestore()\" onMouseOver=\""
                           "QRL_swapImage('btn','','b.gif',1)\"><img name=\"btn\" border=\"0\" "
                           "src=\"a.gif\"></a>"));
    // A non-empty link replaces the "#" as the href.
    RolloverValues linked = button;
    linked.link = "next.html";
    QVERIFY(rolloverLink(linked).startsWith("<a href=\"next.html\" onMouseOut="));
}

void TestRollover::quotesKeepTheScriptWorking_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("preloaded");  // what the page's onload preloads
    // preloaded is the list of src values the page's onload has put in document.QRL_p. A body with
    // no onload gets a new one that preloads only the new second image.
    QTest::newRow("new onload")
        << "<html><head></head><body></body></html>" << "John's \\\"b\".gif"
        << "John's \\\"b\".gif";
    // An existing double-quoted preload call gets the new image appended, so p.gif comes first.
    QTest::newRow("onload in double quotes")
        << "<html><head></head><body onload=\"QRL_preloadImages('p.gif')\"></body></html>"
        << "John's \"b\".gif" << "p.gif John's \"b\".gif";
    // A single-quoted onload with no preload call gets a preload of the new image only.
    QTest::newRow("onload in single quotes")
        << "<html><head></head><body onload='window.x=1'></body></html>"
        << "John's \"b\".gif" << "John's \"b\".gif";
}

void TestRollover::quotesKeepTheScriptWorking()
{
    QFETCH(QString, page);
    QFETCH(QString, second);
    QFETCH(QString, preloaded);
    // Every field holds a quote character, to test escaping in the script call and in the
    // attributes.
    const RolloverValues values{"b'n\"", "a\"1.gif", second, "x\"y.html"};
    const DocumentEdit edit = rolloverEdit(page, int(page.indexOf("</body>")), values);
    QVERIFY(!edit.refused);
    // In the swap call, the name's apostrophe is escaped with a backslash and its double quote is
    // written as &quot;.
    QVERIFY2(edit.text.contains("QRL_swapImage('b\\'n&quot;','','John\\'s "),
             qPrintable(edit.text));

    HtmlEditView view;
    view.setBrowseMode(true);
    // The page must settle before any script is run against it.
    view.setDocumentHtml(edit.text);
    QVERIFY(TestEngine::settle(&view));
    const auto run = [&view](const QString &script) {
        // A script that yields no value reads as an empty string.
        return view.evaluate(script).value_or(QVariant()).toString();
    };
    // The page's own globals are seen by a script of the page only.
    QV_TRY_COMPARE(run("(() => { const s = document.createElement('script');"
                       " s.textContent = \"document.body.dataset.p = (document.QRL_p || [])"
                       ".map(i => i.getAttribute('src')).join(' ')\";"
                       " document.head.appendChild(s); return document.body.dataset.p; })()"),
                   preloaded);
    // Name, src and href read back exactly as given, so quoting survived attribute parsing.
    QCOMPARE(run("(() => { const i = document.images[0]; return [i.name, i.getAttribute('src'),"
                 " document.links[0].getAttribute('href')].join(' '); })()"),
             QString("b'n\" a\"1.gif x\"y.html"));
    // Dispatching mouseover on the link must swap the image's src to the second image.
    QCOMPARE(run("(document.links[0].dispatchEvent(new MouseEvent('mouseover')),"
                 " document.images[0].getAttribute('src'))"),
             second);
}

void TestRollover::edit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("result");
    // The result must end, at the returned caret, with this text; so the caret sits right after
    // the inserted link.
    QTest::addColumn<QString>("beforeCaret");  // the result ends here at the new caret

    // An empty document gets a whole html, HEAD and body skeleton with the script and onLoad. The
    // link comes last, so the caret is at the end and beforeCaret is the whole result.
    const QString emptyResult = "<html>\r\n<HEAD>" + S + "\r\n</HEAD>\r\n<body" + onLoadB
                                + ">\r\n\r\n" + theLink;
    QTest::newRow("empty document") << "" << 0 << "b.gif" << emptyResult << emptyResult;

    // Caret 12 is right after "<html><body>" (6+6). HEAD is inserted after <html>, and the link
    // still lands just after the body tag.
    QTest::newRow("html without head")
        << "<html><body>x</body></html>" << 12 << "b.gif"
        << "<html>\r\n<HEAD>" + S + "\r\n\r\n</HEAD><body" + onLoadB + ">" + theLink
               + "x</body></html>"
        << "</HEAD><body" + onLoadB + ">" + theLink;
    // Caret 6 is after "<body>"; the html and HEAD start tags are put before the body.
    QTest::newRow("no html")
        << "<body>x</body>" << 6 << "b.gif"
        << "<html>\r\n<HEAD>" + S + "\r\n</HEAD>\r\n<body" + onLoadB + ">" + theLink
               + "x</body>"
        << onLoadB + ">" + theLink;
    // Caret 37 is the end of the text (6+6+7+1+8+7+2). The script goes right after <head>, and a
    // body with the link is appended.
    QTest::newRow("head without body")
        << "<html><head><title>t</title></head>\r\n" << 37 << "b.gif"
        << "<html><head>" + S + "<title>t</title></head>\r\n<body" + onLoadB
               + ">\r\n\r\n" + theLink
        << ">\r\n\r\n" + theLink;
    // Caret 44 is just after "x". Upper-case tags are found, and onLoad is added after the
    // existing BGCOLOR.
    QTest::newRow("upper-case tags")
        << "<HTML><HEAD></HEAD><BODY BGCOLOR=\"#FFFFFF\">x</BODY></HTML>" << 44 << "b.gif"
        << "<HTML><HEAD>" + S + "</HEAD><BODY BGCOLOR=\"#FFFFFF\"" + onLoadB + ">x" + theLink
               + "</BODY></HTML>"
        << ">x" + theLink;

    const QString page = "<html><head>" + S + "</head><body onLoad=\"QRL_preloadImages("
                         "'b.gif')\">\r\n" + theLink + "\r\n</body></html>";
    RolloverValues other = button;
    other.secondImage = "c.gif";
    // With the script and a first rollover already there, the script is not added again. c.gif
    // joins the existing preload call, and the new link goes at the caret before "\r\n</body>".
    QTest::newRow("second rollover")
        << page << int(page.indexOf("\r\n</body>")) << "c.gif"
        << "<html><head>" + S + "</head><body onLoad=\"QRL_preloadImages('b.gif','c.gif')\">"
               "\r\n" + theLink + rolloverLink(other) + "\r\n</body></html>"
        << rolloverLink(other);
    // A script whose QRL_p was renamed does not count as the rollover script, so S is added in
    // front of it.
    QTest::newRow("script changed by hand is added again")
        << "<head>" + QString(S).replace("QRL_p", "QRL_q") + "</head><body>" << 0 << "b.gif"
        << theLink + "<head>" + S + QString(S).replace("QRL_p", "QRL_q") + "</head><body"
               + onLoadB + ">"
        << theLink;

    // Caret 13 is after "<head></head>". The preload call goes before the existing init(),
    // followed by ';'.
    QTest::newRow("another onload handler")
        << "<head></head><body onload=\"init()\">" << 13 << "b.gif"
        << "<head>" + S + "</head>" + theLink + "<body onload=\"QRL_preloadImages('b.gif');"
               "init()\">"
        << theLink;
    // Inside a single-quoted, upper-case ONLOAD with blanks around "=", the image name is quoted
    // with double quotes.
    QTest::newRow("another onload handler in single quotes")
        << "<head></head><body class=\"x\" ONLOAD = 'init()'>" << 13 << "b.gif"
        << "<head>" + S + "</head>" + theLink + "<body class=\"x\" ONLOAD = 'QRL_preloadImages("
               "\"b.gif\");init()'>"
        << theLink;
    // An onload on an img does not belong to the body, so the body gets its own onLoad. Caret 19
    // is after "<body>".
    QTest::newRow("onload outside the body tag is not the body's")
        << "<head></head><body><img src=\"p.gif\" onload=\"init()\">" << 19 << "b.gif"
        << "<head>" + S + "</head><body" + onLoadB + ">" + theLink
               + "<img src=\"p.gif\" onload=\"init()\">"
        << theLink;
    // data-onload is not an onload attribute; the body still gets onLoad added.
    QTest::newRow("an attribute ending in onload is not one")
        << "<head></head><body data-onload=\"1\">" << 0 << "b.gif"
        << theLink + "<head>" + S + "</head><body data-onload=\"1\"" + onLoadB + ">"
        << theLink;

    // With the caret at 0, before "x<html>", the link goes first and the later HEAD insertion does
    // not move it.
    QTest::newRow("caret before the inserted head")
        << "x<html><body></body>" << 0 << "b.gif"
        << theLink + "x<html>\r\n<HEAD>" + S + "\r\n\r\n</HEAD><body" + onLoadB + "></body>"
        << theLink;
    // With the caret right after <html>, the inserted HEAD comes before the link.
    QTest::newRow("caret right after html")
        << "<html><body></body>" << 6 << "b.gif"
        << "<html>\r\n<HEAD>" + S + "\r\n\r\n</HEAD>" + theLink + "<body" + onLoadB + "></body>"
        << "</HEAD>" + theLink;
}

void TestRollover::edit()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, second);
    QFETCH(QString, result);
    QFETCH(QString, beforeCaret);
    RolloverValues values = button;
    values.secondImage = second;
    const DocumentEdit edit = rolloverEdit(text, caret, values);
    QVERIFY(!edit.refused);
    QVERIFY(!edit.message);
    QCOMPARE(edit.text, result);
    QCOMPARE(edit.text.left(edit.caret).right(beforeCaret.size()), beforeCaret);
}

void TestRollover::refusals_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");

    // Each refusal row leaves the page unchanged and sets a message; an empty name counts as a
    // missing field.
    const QString missing = "One or more required fields missing";
    QTest::newRow("no name") << "<body>" << "" << missing;
    // An unfinished body tag, head or preload call is refused rather than edited.
    QTest::newRow("body tag without end") << "<html><head></head><body bgcolor=red" << "btn"
                                          << "The <body> tag of this page is not finished, so "
                                             "the rollover cannot be added. Nothing was changed.";
    QTest::newRow("head without end") << "<html><head><title>x" << "btn"
                                      << "The head of this page is not finished, so the rollover "
                                         "cannot be added. Nothing was changed.";
    QTest::newRow("preload call without end")
        << "<head></head><body onload=\"QRL_preloadImages('a.gif'>" << "btn"
        << "The onLoad handler of this page is not finished, so the rollover cannot be added. "
           "Nothing was changed.";
}

void TestRollover::refusals()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(QString, message);
    RolloverValues values = button;
    values.name = name;
    const DocumentEdit edit = rolloverEdit(text, 0, values);
    QVERIFY(edit.refused);
    QVERIFY(edit.message);
    QCOMPARE(edit.message->text, message);
    QCOMPARE(edit.message->title, QString("Assistant: Quorl"));
    QCOMPARE(edit.message->icon, Prompter::Icon::Exclamation);
}

void TestRollover::insertFromSourceWindow()
{
    SourceWindow *quorl = Quorl();
    quorl->show();
    const QString page = "<html>\r\n<head>\r\n</head>\r\n<body>\r\n\r\n</body>\r\n</html>";
    quorl->area->setText(page);
    // The caret sits before "\r\n</body>", the same offset used for the expected edit below.
    quorl->area->setSelStart(page.indexOf("\r\n</body>"));
    quorl->star.clear();

    QAction *command = Menus::find(quorl, "mnuRollImage");
    QVERIFY(command->isEnabled());
    command->trigger();
    auto *dialog = qobject_cast<RolloverDialog *>(WindowDirectory::loaded("rollover"));
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QString("Insert Rollover Images : Quorl"));
    QVERIFY(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    dialog->txtName->setText("btn");
    dialog->txtFirstImage->setText("a.gif");
    dialog->txtSecondImage->setText("b.gif");
    dialog->insert->click();
    // Lets the closed dialog be deleted before the checks on the text and on isLoaded.
    TestEnv::flushDeletes();

    // The dialog must leave exactly what rolloverEdit gives for the same page, caret and values.
    // star becomes "*" to mark the page as changed.
    const DocumentEdit expected = rolloverEdit(page, page.indexOf("\r\n</body>"), button);
    QCOMPARE(quorl->area->text(), expected.text);
    QCOMPARE(quorl->area->selStart(), expected.caret);
    QCOMPARE(quorl->star, QString("*"));
    QVERIFY(!WindowDirectory::isLoaded("rollover"));
}

void TestRollover::insertInComposerIsOneStep()
{
    HtmlEditView *page = showPageInComposer();
    QVERIFY(page);
    auto *dialog = WindowDirectory::touch<RolloverDialog>("rollover");
    dialog->txtName->setText("btn");
    dialog->txtFirstImage->setText("a.gif");
    dialog->txtSecondImage->setText("b.gif");
    dialog->insert->click();
    TestEnv::flushDeletes();
    QVERIFY(!WindowDirectory::isLoaded("rollover"));

    // A link that calls the script never stands in the page without it.
    const auto state = [page] {
        return page->evaluate("[document.querySelector('a[onmouseover] img[name=btn]')"
                              "   ? 'link' : 'none',"
                              " document.head.innerHTML.includes('function QRL_swapImage')"
                              "   ? 'script' : 'none'].join()")
            .value_or(QVariant()).toString();
    };
    QV_TRY_COMPARE(state(), QString("link,script"));
    // After command 5049 neither the link nor the script is left, and after 5033 both are back
    // together.
    page->ExecCommand(5049);
    QV_TRY_COMPARE(state(), QString("none,none"));
    page->ExecCommand(5033);
    QV_TRY_COMPARE(state(), QString("link,script"));
}

void TestRollover::missingFieldsKeepDialogOpen()
{
    Quorl()->area->setText("<body>");
    auto *dialog = WindowDirectory::touch<RolloverDialog>("rollover");
    dialog->txtName->setText("btn");
    dialog->txtFirstImage->setText("a.gif");
    ScriptedPrompter prompts;
    // The second image is empty, so the prompt appears, the text stays "<body>" and the dialog
    // stays loaded with its name kept.
    prompts.expect(ScriptedPrompter::Message{"One or more required fields missing",
                                             "Assistant: Quorl", Prompter::Icon::Exclamation});
    dialog->insert->click();
    QV_VERIFY_PROMPTS(prompts);
    QCOMPARE(Quorl()->area->text(), QString("<body>"));
    QCOMPARE(WindowDirectory::loaded("rollover"), dialog);
    QCOMPARE(dialog->txtName->text(), QString("btn"));
}

void TestRollover::nameLosesBlanks()
{
    auto *dialog = WindowDirectory::touch<RolloverDialog>("rollover");
    // Typed blanks are dropped: "my btn" becomes "mybtn" with the cursor at 5.
    QTest::keyClicks(dialog->txtName, "my btn");
    QCOMPARE(dialog->txtName->text(), QString("mybtn"));
    QCOMPARE(dialog->txtName->cursorPosition(), 5);
    dialog->txtName->setCursorPosition(2);
    // A blank typed at position 2 leaves the text as it was, and the cursor ends at 3.
    QTest::keyClicks(dialog->txtName, " ");
    QCOMPARE(dialog->txtName->text(), QString("mybtn"));
    QCOMPARE(dialog->txtName->cursorPosition(), 3);
}

void TestRollover::browseFillsOnlyOnAChoice()
{
    auto *dialog = WindowDirectory::touch<RolloverDialog>("rollover");
    ScriptedPrompter prompts;
    // The first browse is answered with a path. The second is cancelled, given as nullopt, and
    // must leave the second field empty.
    prompts.expect(ScriptedPrompter::OpenFile{"", QString("/pics/a.gif")});
    prompts.expect(ScriptedPrompter::OpenFile{"", std::nullopt});
    dialog->btnBrowseFirst->click();
    // The shared dialog still holds the first file; a cancel must not copy it.
    dialog->btnBrowseSecond->click();
    QV_VERIFY_PROMPTS(prompts);
    QCOMPARE(dialog->txtFirstImage->text(), QString("/pics/a.gif"));
    QCOMPARE(dialog->txtSecondImage->text(), QString());
}

QTEST_MAIN(TestRollover)
#include "tst_rollover.moc"
