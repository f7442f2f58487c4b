/*
 * Tests the style sheet tool in two layers. First it checks the pure helpers directly: styleBlock
 * formats the rules and styleSheetEdit builds a DocumentEdit. Then it drives the two-step window
 * flow from a main window's "mnuStyleSheet" item. openWizard opens step one, moves to step two and
 * fills in the rules; each test then presses the wizard's OK button with either the external or
 * the internal radio chosen. ScriptedPrompter queues the dialogs each test expects, in order, and
 * QV_VERIFY_PROMPTS checks them afterwards. cleanup unloads every window, so each test meets a
 * newly loaded step one and wizard.
 */
#include "app/windowregistry.h"
#include "composer/composerwindow.h"
#include "document/menubuilder.h"
#include "document/optfunctions.h"
#include "platform/htmleditview.h"
#include "platform/sourcearea.h"
#include "sitetools/stylesheetwindow.h"
#include "sitetools/stylesheetwizard.h"
#include "source/sourcewindow.h"
#include "support/composerpage.h"
#include "support/scriptedprompter.h"
#include "support/testenv.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// The rules are joined by CRLF. The tests expect the text box to give them back with "\n" instead
// of "\r\n", and the saved file to hold them with one trailing "\r\n".
const QString rules = "body { color: #000000; }\r\nh1 { font-size: 20px; }";

// qobject_cast yields null when no window of that class is registered under the key, so callers
// can test the result.
StyleSheetWizard *wizard()
{
    return qobject_cast<StyleSheetWizard *>(WindowDirectory::loaded("styleSheetWiz"));
}

StyleSheetWindow *stepOne()
{
    return qobject_cast<StyleSheetWindow *>(WindowDirectory::loaded("styleSheet"));
}

// Opens the tool from a main window and goes on to step 2 with the rules pasted.
StyleSheetWizard *openWizard(QWidget *mainWindow)
{
    // After this trigger, step one must be shown and the wizard loaded but still hidden; otherwise
    // the helper returns null and QVERIFY(second) fails in the callers that check it.
    Menus::find(mainWindow, "mnuStyleSheet")->trigger();
    if (!stepOne() || !stepOne()->isVisible() || !wizard() || wizard()->isVisible())
        return nullptr;
    // Next hides step one and shows the wizard, as nextAndBack checks.
    stepOne()->btnNext->click();
    wizard()->txtCode->setPlainText(rules);
    return wizard();
}

} // namespace

// Each private slot is one test, run by QTEST_MAIN. m_env supplies the scratch file paths.
class TestStyleSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void styleBlockText();
    void edit_data();
    void edit();
    void stepOneShowsTheCreatorPage();
    void nextAndBack();
    void eachMainWindowWritesItsTarget();
    void externalFile();
    void externalFileCancelled();
    void externalFileFailure();
    void withinDocumentNo();
    void withinSourceWithoutHead();
    void withinComposer();

private:
    TestEnv m_env;
};

void TestStyleSheet::initTestCase()
{
    // Runs once before all tests, so that WindowDirectory and the menu items can load windows by
    // key.
    registerWindows();
}

void TestStyleSheet::cleanup()
{
    // Runs after every test, so state such as wizard text or the chosen radio never carries over.
    TestEnv::unloadWindows();
}

void TestStyleSheet::styleBlockText()
{
    // The block is five CRLF-separated parts: an opening marker comment, the style tag opening an
    // HTML comment, the rules, the closing of both, and an end marker. No CRLF comes after the
    // last part.
    QCOMPARE(styleBlock("p { margin: 0; }"),
             QString("<!--Created using Quorl Vevevodi Style Sheet Creator-->\r\n<style><!--\r\n"
                     "p { margin: 0; }\r\n--></style>\r\n<!--End of Style Sheet-->"));
}

void TestStyleSheet::edit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("notice");
    // For "<html><head></head><body>", "<html><head>" is 12 characters, so B goes in at index 12
    // and the expected caret is 13. In the last row there is no head, so B goes in at index 0, the
    // caret is 1 and a notice is expected.
    QTest::newRow("before the end of head")
        << "<html><head></head><body>" << "<html><head>B</head><body>" << false;
    QTest::newRow("upper case") << "<HEAD><TITLE>t</TITLE></HEAD>"
                                << "<HEAD><TITLE>t</TITLE>B</HEAD>" << false;
    QTest::newRow("no head: at the start") << "<body>x</body>" << "B<body>x</body>" << true;
}

void TestStyleSheet::edit()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QFETCH(bool, notice);
    const DocumentEdit edit = styleSheetEdit(text, "B");
    QVERIFY(!edit.refused);
    QCOMPARE(edit.text, result);
    // The caret must land just after the inserted text, whatever its length.
    QCOMPARE(edit.caret, result.indexOf('B') + 1);
    QCOMPARE(edit.message.has_value(), notice);
    if (notice) {
        QCOMPARE(edit.message->text, QString("End of head tag not found. Style Sheet has been "
                                             "added in the beginning of document"));
        QCOMPARE(edit.message->title, QString("Assistant: Quorl"));
        QCOMPARE(edit.message->icon, Prompter::Icon::Information);
    }
}

// touch loads step one directly, without a menu or main window. The page is in browse mode and is
// polled until its HTML has loaded and it settles, before the page's own script is run.
void TestStyleSheet::stepOneShowsTheCreatorPage()
{
    auto *first = WindowDirectory::touch<StyleSheetWindow>("styleSheet");
    QCOMPARE(first->windowTitle(), QString("Style Sheet Creator: Quorl"));
    QVERIFY(first->webber->BrowseMode());
    QVERIFY(TestEngine::waitUntil([first] {
        return first->webber->lastKnownHtml().contains("Style Sheet Creator");
    }));
    QVERIFY(TestEngine::settle(first->webber));
    // The page's own script builds a rule from its fields.
    QVERIFY(first->webber->evaluate("(document.getElementById('fColor').value = '#FF0000',"
                                    " document.querySelector('button').click(), true)"));
    QCOMPARE(first->webber->evaluate("document.getElementById('rules').value")
                 .value_or(QVariant()).toString(),
             QString("body\n{\n\tcolor: #FF0000;\n}\n"));

    // In the test environment, btnTintor cannot launch its file, so a critical message is the
    // expected outcome.
    ScriptedPrompter prompts;
    prompts.expect(ScriptedPrompter::Message{"Unable to launch file.", "Assistant: Quorl",
                                             Prompter::Icon::Critical});
    first->btnTintor->click();
    QV_VERIFY_PROMPTS(prompts);
}

void TestStyleSheet::nextAndBack()
{
    StyleSheetWizard *second = openWizard(Quorl());
    QVERIFY(second);
    QCOMPARE(second->windowTitle(),
             QString("Style Sheet Creator Wizard: [Step 2] - Quorl Vevevodi"));
    QVERIFY(second->isVisible() && !stepOne()->isVisible());
    // The external-file radio is checked by default.
    QVERIFY(second->radExt->isChecked());
    // Cancel on step two goes back to step one without clearing the pasted rules.
    second->CancelButton->click();
    QVERIFY(stepOne()->isVisible() && !second->isVisible());
    QCOMPARE(second->txtCode->toPlainText(), QString(rules).replace("\r\n", "\n"));

    // Closing step 2 ends the tool.
    stepOne()->btnNext->click();
    // Closing step two unloads both windows once deferred deletes run.
    second->close();
    TestEnv::flushDeletes();
    QVERIFY(!WindowDirectory::isLoaded("styleSheet"));
    QVERIFY(!WindowDirectory::isLoaded("styleSheetWiz"));
}

void TestStyleSheet::eachMainWindowWritesItsTarget()
{
    // compOrEdit records which main window last opened the tool: "edit" for the source window and
    // "comp" for the composer. A second trigger while the tool is loaded updates it on the same
    // wizard.
    Menus::find(Quorl(), "mnuStyleSheet")->trigger();
    QCOMPARE(wizard()->compOrEdit, QString("edit"));
    Menus::find(Composr(), "mnuStyleSheet")->trigger();
    QCOMPARE(wizard()->compOrEdit, QString("comp"));
    QVERIFY(stepOne()->isVisible());
}

void TestStyleSheet::externalFile()
{
    StyleSheetWizard *second = openWizard(Quorl());
    const QString path = m_env.scratch("site.css");
    ScriptedPrompter prompts;
    // The save prompt returns a scratch path. The rules are then written as UTF-8 with a trailing
    // CRLF, and both windows unload.
    prompts.expect(ScriptedPrompter::SaveFile{"", path});
    second->OKButton->click();
    QV_VERIFY_PROMPTS(prompts);
    QCOMPARE(prompts.lastFileRequest().filter, QString("CSS Files (*.css)"));
    QCOMPARE(TestFiles::bytes(path), (rules + "\r\n").toUtf8());
    TestEnv::flushDeletes();
    QVERIFY(!WindowDirectory::isLoaded("styleSheet"));
    QVERIFY(!WindowDirectory::isLoaded("styleSheetWiz"));
}

void TestStyleSheet::externalFileCancelled()
{
    StyleSheetWizard *second = openWizard(Quorl());
    ScriptedPrompter prompts;
    // A cancelled save keeps the same wizard open, with its text and step one still loaded.
    prompts.expect(ScriptedPrompter::SaveFile{"", std::nullopt});
    second->OKButton->click();
    QV_VERIFY_PROMPTS(prompts);
    TestEnv::flushDeletes();
    QCOMPARE(wizard(), second);
    QVERIFY(second->isVisible());
    QCOMPARE(second->txtCode->toPlainText(), QString(rules).replace("\r\n", "\n"));
    QVERIFY(WindowDirectory::isLoaded("styleSheet"));
}

void TestStyleSheet::externalFileFailure()
{
    StyleSheetWizard *second = openWizard(Quorl());
    // A regular file blocks the save: a path beneath it cannot be created, so writing fails.
    const QString blocker = m_env.scratch("plain-file");
    QVERIFY(TestFiles::write(blocker, "x"));
    ScriptedPrompter prompts;
    prompts.expect(ScriptedPrompter::SaveFile{"", blocker + "/site.css"});
    prompts.expect(ScriptedPrompter::Message{"", "Assistant: Quorl", Prompter::Icon::Critical});
    second->OKButton->click();
    QV_VERIFY_PROMPTS(prompts);
    // The message text is checked here by its start, since it begins with the failing path.
    QVERIFY(prompts.shownMessages().last().startsWith("Unable to save the style sheet "
                                                      + blocker + "/site.css"));
    TestEnv::flushDeletes();
    QCOMPARE(wizard(), second);
    QVERIFY(second->isVisible());
    QCOMPARE(second->txtCode->toPlainText(), QString(rules).replace("\r\n", "\n"));
}

void TestStyleSheet::withinDocumentNo()
{
    Quorl()->area->setText("<head></head>");
    StyleSheetWizard *second = openWizard(Quorl());
    second->radInt->setChecked(true);
    ScriptedPrompter prompts;
    // Two rounds are queued, one for each OK click. Answering No leaves the document untouched and
    // puts the wrapped block into the text box instead.
    for (int i = 0; i < 2; ++i) {
        prompts.expect(ScriptedPrompter::Message{"Paste code in current document?",
                                                 "Assistant: Quorl", Prompter::Icon::Question,
                                                 Prompter::Buttons::YesNo, Prompter::Answer::No});
        prompts.expect(ScriptedPrompter::Message{
            "The required changes have been made. The code is ready to be pasted in any document",
            "Assistant: Quorl", Prompter::Icon::Information});
    }
    second->OKButton->click();
    QCOMPARE(second->txtCode->toPlainText(), QString(styleBlock(rules)).replace("\r\n", "\n"));
    // Finishing again wraps the wrapped block once more.
    second->OKButton->click();
    QV_VERIFY_PROMPTS(prompts);
    QCOMPARE(second->txtCode->toPlainText(),
             QString(styleBlock(styleBlock(rules))).replace("\r\n", "\n"));
    QCOMPARE(Quorl()->area->text(), QString("<head></head>"));
    QVERIFY(second->isVisible());
}

void TestStyleSheet::withinSourceWithoutHead()
{
    SourceWindow *quorl = Quorl();
    quorl->show();
    quorl->area->setText("<body>x</body>");
    StyleSheetWizard *second = openWizard(quorl);
    second->radInt->setChecked(true);
    ScriptedPrompter prompts;
    // Yes with no head in the page: the block goes at the very start, the information notice
    // follows, and both tool windows unload while the source window stays shown.
    prompts.expect(ScriptedPrompter::Message{"Paste code in current document?",
                                             "Assistant: Quorl", Prompter::Icon::Question,
                                             Prompter::Buttons::YesNo, Prompter::Answer::Yes});
    prompts.expect(ScriptedPrompter::Message{"End of head tag not found. Style Sheet has been "
                                             "added in the beginning of document",
                                             "Assistant: Quorl", Prompter::Icon::Information});
    second->OKButton->click();
    QV_VERIFY_PROMPTS(prompts);
    QCOMPARE(quorl->area->text(), styleBlock(rules) + "<body>x</body>");
    QVERIFY(quorl->isVisible());
    TestEnv::flushDeletes();
    QVERIFY(!WindowDirectory::isLoaded("styleSheetWiz"));
    QVERIFY(!WindowDirectory::isLoaded("styleSheet"));
}

void TestStyleSheet::withinComposer()
{
    HtmlEditView *page = showPageInComposer();
    QVERIFY(page);
    StyleSheetWizard *second = openWizard(Composr());
    QVERIFY(second);
    second->radInt->setChecked(true);
    // The paragraph is edited before OK, so the check below shows that the insertion keeps edits
    // made in the composer.
    QVERIFY(editParagraph(page));
    ScriptedPrompter prompts;
    prompts.expect(ScriptedPrompter::Message{"Paste code in current document?",
                                             "Assistant: Quorl", Prompter::Icon::Question,
                                             Prompter::Buttons::YesNo, Prompter::Answer::Yes});
    second->OKButton->click();
    QV_VERIFY_PROMPTS(prompts);

    const auto state = [page] {
        // The mapped array turns into comma-joined text, so "2 h1 …" with no comma means the head
        // holds exactly one style element. It has two rules, and cssRules[1] is the h1 rule.
        return page->evaluate("[...document.head.querySelectorAll('style')].map(s =>"
                              " s.sheet.cssRules.length + ' ' + s.sheet.cssRules[1].cssText)"
                              " + '|' + document.getElementById('p').textContent")
            .value_or(QVariant()).toString();
    };
    QV_TRY_COMPARE(state(), QString("2 h1 { font-size: 20px; }|edited"));
    // The composer's insertion also shows up in the hidden source window's text: after the title
    // and before the head end.
    QVERIFY(Quorl()->area->text().contains("<title>t</title>" + styleBlock(rules) + "</head>"));
    QVERIFY(!Quorl()->isVisible());
}

QTEST_MAIN(TestStyleSheet)
#include "tst_stylesheet.moc"
