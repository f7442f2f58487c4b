/*
 * Tests the JavaScript console dialog by driving its widgets as a user would. Picking an element
 * type in theListOfItems opens a field dialog, and that dialog's insert writes a start tag into
 * the console's code. Each event and action picked after that, with its input boxes answered by a
 * ScriptedPrompter, adds one on<event> attribute. OK completes the element and hands it to the
 * composer page. The pure helpers scriptString, handlerAttribute and actionQuestion are checked
 * directly against tables. Windows are opened and found by name through WindowDirectory, and
 * cleanup unloads them all after each test.
 */
#include "app/windowregistry.h"
#include "dialogs/hyperlinkdialog.h"
#include "dialogs/imagedialog.h"
#include "dialogs/jsconsole.h"
#include "document/openers.h"
#include "platform/sourcearea.h"
#include "support/composerpage.h"
#include "support/scriptedprompter.h"
#include "support/testenv.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using Input = ScriptedPrompter::Input;

// Delivers pending deleteLater events at once, so closed windows are really destroyed before the
// next check or test row; QPointer checks such as the one in insertDifferentAndClose only turn
// null after this.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Opens the console the way the application does and looks it up by its window name. Returns null
// when no console was loaded or it was not exposed in time, so every caller QVERIFYs the result
// before using it.
JSConsole *openConsole()
{
    Openers::open({"JSConsole", {}, {}}, {}, nullptr);
    auto *console = qobject_cast<JSConsole *>(WindowDirectory::loaded("JSConsole"));
    if (console && !QTest::qWaitForWindowExposed(console))
        return nullptr;
    return console;
}

// Reads the list's entries from top to bottom, so a test can compare the whole list, order
// included, in one QCOMPARE.
QStringList texts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Clicks the entry as the user does; false when the list has no such entry.
bool click(QListWidget *list, const QString &text)
{
    // Exact matching keeps one entry from matching another that merely contains its text; with
    // several matches only the first is clicked.
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    // Scrolling first brings the item into the viewport, so the centre of its visual rectangle is
    // a point on the item and the click lands there.
    list->scrollToItem(found.first());
    // A real mouse click on the viewport, rather than setting the current item, lets the list emit
    // the same click signals the console reacts to for a user.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(found.first()).center());
    return true;
}

// Names the field in the open field dialog and inserts it; false when the
// dialog or its controls are not there.
bool fillAndInsert(const QString &dialog, const QString &name)
{
    // Returns false rather than failing, so the caller's QVERIFY reports the missing dialog or
    // control in the test that asked for it.
    QWidget *window = WindowDirectory::loaded(dialog);
    auto *txtName = window ? window->findChild<QLineEdit *>("txtName") : nullptr;
    auto *insert = window ? window->findChild<QPushButton *>("btnInsert") : nullptr;
    // Field dialogs name their insert button either btnInsert or OKButton, so the second name is
    // tried only when the first is absent.
    if (insert == nullptr && window)
        insert = window->findChild<QPushButton *>("OKButton");
    if (!txtName || !insert)
        return false;
    txtName->setText(name);
    insert->click();
    return true;
}

// Title expected on every action's input box; ScriptedPrompter matches it along with the question
// text.
const QString inputTitle = QStringLiteral("Quorl Vevevodi");

// The input boxes of each action, in the order they are asked.
QStringList questions(const QString &action)
{
    // These texts must match the console's own prompts word for word; actionTemplates checks the
    // first one against actionQuestion. "close window" and any unknown action fall through to an
    // empty list, meaning no input box is asked.
    if (action == u"alert")
        return {"Enter the message that you would like to display"};
    if (action == u"open url")
        return {"Enter the URL to which you want to navigate"};
    if (action == u"confirm")
        return {"Enter the confirmation message"};
    // Only prompt asks twice; its second box, for the default text, may be answered with an empty
    // string.
    if (action == u"prompt")
        return {"Enter the prompt message", "Enter the default text (Optional)"};
    return {};
}

// Picks the event, then the action, answering the action's input boxes.
void addHandler(JSConsole *console, const QString &event, const QString &action,
                const QList<std::optional<QString>> &answers = {})
{
    // Answer i is paired with question i of the action, in the order the boxes are asked. An
    // answer of std::nullopt stands for Cancel. If more answers than questions are passed,
    // value(i) yields an empty question text.
    ScriptedPrompter prompts;
    for (qsizetype i = 0; i < answers.size(); ++i)
        prompts.expect(Input{questions(action).value(i), inputTitle, answers.at(i)});
    // The event must be chosen first: picking an action with no event chosen only shows a warning
    // (see inputsAndRefusals). QVERIFY here returns from this helper only, not from the calling
    // test.
    QVERIFY(click(console->theListOfEvents, event));
    QVERIFY(click(console->listToBeDone, action));
    QV_VERIFY_PROMPTS(prompts);
}

} // namespace

// Each private slot is one Qt Test function. Slots with a _data twin run once per table row, and
// cleanup runs after every run.
class TestJSConsole : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void scriptString_data();
    void scriptString();
    void actionTemplates_data();
    void actionTemplates();
    void elementTypes_data();
    void elementTypes();
    void presetOverridesOpenDialog_data();
    void presetOverridesOpenDialog();
    void submitExample();
    void fieldWholeElement_data();
    void fieldWholeElement();
    void hyperlinkWholeElement_data();
    void hyperlinkWholeElement();
    void imageStartTag();
    void inputsAndRefusals();
    void insertDifferentAndClose();
    void composerCommand();
    void screenshot();

private:
    // Constructed with the test object, before initTestCase, and alive until every slot has run.
    TestEnv m_env;
};

void TestJSConsole::initTestCase()
{
    // Runs once, before any window is opened or looked up by name.
    registerWindows();
}

void TestJSConsole::cleanup()
{
    // Closing every window and then flushing the deferred deletes gives the next test, or next
    // data row, a newly created console and field dialogs instead of ones left over from this run.
    WindowDirectory::unloadAll();
    flushDeletes();
}

// Escaping rules: a backslash is doubled, an apostrophe gets a backslash, and & and " become
// entities; < and > pass unchanged. For example, a typed \' becomes \\\': the backslash is doubled
// first, then the apostrophe is escaped. A typed &quot; becomes &amp;quot;, so an entity the user
// types is kept as text, not taken as a quote.
void TestJSConsole::scriptString_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("apostrophe") << "It's" << "It\\'s";
    QTest::newRow("backslash") << "C:\\temp" << "C:\\\\temp";
    QTest::newRow("backslash before an apostrophe") << "\\'" << "\\\\\\'";
    QTest::newRow("double quote") << "say \"hi\"" << "say &quot;hi&quot;";
    QTest::newRow("ampersand, entity typed") << "a & b &quot;" << "a &amp; b &amp;quot;";
    QTest::newRow("markup") << "<b>1 > 0</b>" << "<b>1 > 0</b>";
}

void TestJSConsole::scriptString()
{
    QFETCH(QString, typed);
    QFETCH(QString, escaped);
    QCOMPARE(::scriptString(typed), escaped);
}

// Each attribute is on<event>="<script>", with the event name kept in its listed case. Worked
// example for open url: the typed a.html?x=1&y='2' has & turned into &amp; and each ' into \', all
// inside window.location='…'. The two prompt rows expect no trailing space after the closing
// quote, while the other rows end in one. An empty default adds no second argument to prompt.
void TestJSConsole::actionTemplates_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("defaultText");
    QTest::addColumn<QString>("attribute");
    QTest::newRow("alert") << "alert" << "click" << "Hi" << "" << "onclick=\"alert('Hi')\" ";
    QTest::newRow("close window") << "close window" << "blur" << "" << ""
                                  << "onblur=\"window.close()\" ";
    QTest::newRow("confirm") << "confirm" << "submit" << "Sure?" << ""
                             << "onsubmit=\"confirm('Sure?')\" ";
    QTest::newRow("open url") << "open url" << "mouseOver" << "a.html?x=1&y='2'" << ""
                              << "onmouseOver=\"window.location='a.html?x=1&amp;y=\\'2\\''\" ";
    QTest::newRow("prompt") << "prompt" << "focus" << "Name" << ""
                            << "onfocus=\"prompt('Name')\"";
    QTest::newRow("prompt with default") << "prompt" << "keyPress" << "Name" << "Jo's"
                                         << "onkeyPress=\"prompt('Name','Jo\\'s')\"";
}

void TestJSConsole::actionTemplates()
{
    QFETCH(QString, action);
    QFETCH(QString, event);
    QFETCH(QString, typed);
    QFETCH(QString, defaultText);
    QFETCH(QString, attribute);
    QCOMPARE(handlerAttribute(action, event, typed, defaultText), attribute);
    // Ties the console's first question to the text addHandler expects, so a changed prompt shows
    // up here and not only as a scripted-prompt mismatch.
    QCOMPARE(actionQuestion(action), questions(action).value(0));
}

// There is one row for each of the twelve entries the console lists. Each row gives that element's
// events in order, the field dialog it opens, and the radio button expected to be pre-checked in
// that dialog (empty when none is checked).
void TestJSConsole::elementTypes_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("events");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("option");
    // What the dialog writes into the code box for a field named "n"; empty
    // where the dialog needs more than a name.
    QTest::addColumn<QString>("code");
    QTest::newRow("Button") << "Button" << "click blur focus mouseDown mouseUp mouseOver"
                            << "formButton" << "radButton" << "<INPUT type=\"button\" name=\"n\" ";
    QTest::newRow("CheckBox") << "CheckBox" << "click blur focus" << "formRadChk"
                              << "radCheckbox" << "<INPUT type=\"checkbox\" name=\"n\" ";
    QTest::newRow("File Upload") << "File Upload" << "change blur focus" << "formFile" << ""
                                 << "<INPUT type=\"file\" name=\"n\" ";
    QTest::newRow("Form") << "Form" << "submit reset" << "formForm" << ""
                          << "<body><form name=\"n\" method=\"Get\" action=\"\" "
                             "target=\"_self\" ><input type=\"submit\" name=\"submit\">"
                             "</form></body>";
    QTest::newRow("Hyperlink")
        << "Hyperlink" << "click dblClick mouseDown mouseUp mouseOver mouseOut keyDown keyUp "
                          "keyPress" << "hyperlinks" << "" << "";
    QTest::newRow("Image") << "Image" << "abort error load keyDown keyUp keyPress"
                           << "frmImage" << "" << "";
    QTest::newRow("Password") << "Password" << "blur focus" << "formTextbox" << "radYes"
                              << "<INPUT type=\"password\" name=\"n\" ";
    QTest::newRow("Radio") << "Radio" << "click blur focus" << "formRadChk" << "radRadio"
                           << "<INPUT type=\"radio\" name=\"n\" ";
    QTest::newRow("Reset") << "Reset" << "click blur focus" << "formButton" << "radReset"
                           << "<INPUT type=\"reset\" name=\"n\" ";
    QTest::newRow("Submit") << "Submit" << "click blur focus" << "formButton" << "radSubmit"
                            << "<INPUT type=\"submit\" name=\"n\" ";
    QTest::newRow("TextArea") << "TextArea"
                              << "blur focus change select keyDown keyUp keyPress"
                              << "formTextArea" << ""
                              << "<TEXTAREA name=\"n\" >\r\n\r\n</TEXTAREA>";
    QTest::newRow("TextBox") << "TextBox" << "blur focus change select" << "formTextbox"
                             << "radNo" << "<INPUT type=\"text\" name=\"n\" ";
}

// Walks one element type from start to finish. At first only the item list is enabled. Picking an
// item fills the event list, disables the item list and opens the named field dialog flagged for
// the console. Only once the dialog inserts the tag are the events enabled.
void TestJSConsole::elementTypes()
{
    QFETCH(QString, item);
    QFETCH(QString, events);
    QFETCH(QString, dialog);
    QFETCH(QString, option);
    QFETCH(QString, code);
    JSConsole *console = openConsole();
    QVERIFY(console);
    QCOMPARE(console->windowTitle(), QString("JavaScript Console : Quorl"));
    QCOMPARE(texts(console->listToBeDone),
             QStringList({"alert", "close window", "confirm", "open url", "prompt"}));
    // Twelve entries, matching the twelve rows of elementTypes_data.
    QCOMPARE(texts(console->theListOfItems).size(), 12);
    QVERIFY(console->theListOfItems->isEnabled() && !console->theListOfEvents->isEnabled());

    QVERIFY(click(console->theListOfItems, item));
    QCOMPARE(texts(console->theListOfEvents), events.split(' '));
    QVERIFY(!console->theListOfItems->isEnabled());
    // Nothing written yet: the events wait for the tag.
    QVERIFY(!console->theListOfEvents->isEnabled());
    QWidget *opened = WindowDirectory::loaded(dialog);
    QVERIFY(opened && opened->isVisible());
    // The dialog's compOrEdit property is expected to read "jsc" when the console opened it;
    // insertDifferentAndClose reopens the image dialog with "edit" for the source window.
    QCOMPARE(opened->property("compOrEdit").toString(), QString("jsc"));
    if (!option.isEmpty()) {
        const auto *preset = opened->findChild<QRadioButton *>(option);
        QVERIFY(preset && preset->isChecked());
    }
    // Hyperlink and Image rows stop here, since their dialogs need more than a name;
    // hyperlinkWholeElement and imageStartTag cover them.
    if (code.isEmpty())
        return;
    QVERIFY(fillAndInsert(dialog, "n"));
    // Inserting closes and unloads the field dialog.
    QVERIFY(!WindowDirectory::isLoaded(dialog));
    QCOMPARE(console->code(), code);
    QVERIFY(console->theListOfEvents->isEnabled());
}

// Each row first picks an element whose field dialog is the same as the second one's, so the
// second pick reuses the dialog that is still open.
void TestJSConsole::presetOverridesOpenDialog_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("then");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("code");
    QTest::newRow("Password, then TextBox")
        << "Password" << "TextBox" << "formTextbox" << "<INPUT type=\"text\" name=\"n\" ";
    QTest::newRow("Submit, then Button")
        << "Submit" << "Button" << "formButton" << "<INPUT type=\"button\" name=\"n\" ";
    QTest::newRow("Button, then Reset")
        << "Button" << "Reset" << "formButton" << "<INPUT type=\"reset\" name=\"n\" ";
    QTest::newRow("Radio, then CheckBox")
        << "Radio" << "CheckBox" << "formRadChk" << "<INPUT type=\"checkbox\" name=\"n\" ";
}

// The field dialog left open is taken up again: the new element type's
// option replaces the one chosen before.
void TestJSConsole::presetOverridesOpenDialog()
{
    QFETCH(QString, first);
    QFETCH(QString, then);
    QFETCH(QString, dialog);
    QFETCH(QString, code);
    JSConsole *console = openConsole();
    QVERIFY(console);
    QVERIFY(click(console->theListOfItems, first));
    // A QPointer becomes null if the dialog is deleted, so the identity check below cannot be
    // fooled by a new dialog created at a freed address.
    const QPointer<QWidget> opened = WindowDirectory::loaded(dialog);
    QVERIFY(opened);
    // btnIns sends the console back to choosing an element, re-enabling the item list (as
    // insertDifferentAndClose checks), while the field dialog stays loaded.
    console->btnIns->click();
    QVERIFY(click(console->theListOfItems, then));
    QCOMPARE(WindowDirectory::loaded(dialog), opened.data());
    QVERIFY(fillAndInsert(dialog, "n"));
    QCOMPARE(console->code(), code);
}

void TestJSConsole::submitExample()
{
    // Puts a page in the composer first, so OK has a page to write the element into.
    QVERIFY(ComposerPage::showAt("<html><body><p id=\"p\">one two</p></body></html>", 4));
    JSConsole *console = openConsole();
    QVERIFY(console);
    QVERIFY(click(console->theListOfItems, "Submit"));
    QVERIFY(fillAndInsert("formButton", "s"));
    QCOMPARE(console->code(), QString("<INPUT type=\"submit\" name=\"s\" "));
    QVERIFY(console->theListOfEvents->isEnabled());

    // Each used event leaves the event list: of Submit's click, blur and focus, only focus remains
    // after two handlers.
    addHandler(console, "click", "alert", {"It's"});
    addHandler(console, "blur", "close window");
    QCOMPARE(texts(console->theListOfEvents), QStringList{"focus"});
    // OK appends the closing ">" after the last handler and unloads the console; the composer page
    // is then checked for both attributes.
    console->btnok->click();
    const QString element =
        "<INPUT type=\"submit\" name=\"s\" onclick=\"alert('It\\'s')\" "
        "onblur=\"window.close()\" >";
    QCOMPARE(console->code(), element);
    QVERIFY(!WindowDirectory::isLoaded("JSConsole"));
    // QTRY_COMPARE polls because the page is updated after the click returns; the script returns
    // '' until an input element exists.
    QTRY_COMPARE(ComposerPage::value("(() => { const i = document.querySelector('input');"
                                     " return i ? i.getAttribute('onclick') + '|'"
                                     " + i.getAttribute('onblur') : ''; })()"),
                 QString("alert('It\\'s')|window.close()"));
}

// Both templates take the name as %1 and the handlers as %2, so a row without a handler still
// shows a space before the tag's ">". The '>' rows expect the handlers to go after the quoted
// name, not at a '>' inside it. Only one row sets inComposer.
void TestJSConsole::fieldWholeElement_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("event");  // empty: OK with no handler
    QTest::addColumn<QString>("element");
    // Whether to follow the element into the composer's page, which is slow
    // to load.
    QTest::addColumn<bool>("inComposer");
    const QString area = "<TEXTAREA name=\"%1\" %2>\r\n\r\n</TEXTAREA>";
    const QString form = "<body><form name=\"%1\" method=\"Get\" action=\"\" target=\"_self\" "
                         "%2><input type=\"submit\" name=\"submit\"></form></body>";
    QTest::newRow("text area, one handler")
        << "TextArea" << "m" << "focus" << area.arg("m", "onfocus=\"alert('a')\" ") << false;
    QTest::newRow("text area, no handler")
        << "TextArea" << "m" << "" << area.arg("m", "") << false;
    QTest::newRow("text area, '>' in the name")
        << "TextArea" << "a>b" << "focus" << area.arg("a>b", "onfocus=\"alert('a')\" ") << false;
    QTest::newRow("form, one handler")
        << "Form" << "f" << "submit" << form.arg("f", "onsubmit=\"alert('a')\" ") << true;
    QTest::newRow("form, no handler") << "Form" << "f" << "" << form.arg("f", "") << false;
    QTest::newRow("form, '>' in the name")
        << "Form" << "f>1" << "submit" << form.arg("f>1", "onsubmit=\"alert('a')\" ") << false;
}

// The whole element arrives with its start tag's ">" selected: the first
// handler takes its place and OK puts it back behind the last one.
void TestJSConsole::fieldWholeElement()
{
    QFETCH(QString, item);
    QFETCH(QString, name);
    QFETCH(QString, event);
    QFETCH(QString, element);
    QFETCH(bool, inComposer);
    if (inComposer)
        QVERIFY(ComposerPage::showAt("<html><body><p id=\"p\">one two</p></body></html>", 4));
    JSConsole *console = openConsole();
    QVERIFY(console);
    QVERIFY(click(console->theListOfItems, item));
    // Form and TextArea use the same field dialogs as in elementTypes_data.
    QVERIFY(fillAndInsert(item == u"Form" ? "formForm" : "formTextArea", name));
    if (!event.isEmpty())
        addHandler(console, event, "alert", {"a"});
    console->btnok->click();
    QCOMPARE(console->code(), element);
    if (!inComposer)
        return;
    const QString tag = item == u"Form" ? "form" : "textarea";
    // The attribute is looked up as on<event>; with an empty event the row does not reach here,
    // since only the inComposer row is followed and it has an event.
    QTRY_COMPARE(ComposerPage::value(QString("(() => { const e = document.querySelector('%1');"
                                             " return e ? e.getAttribute('name') + '|'"
                                             " + e.getAttribute('on%2') : ''; })()")
                                         .arg(tag, event)),
                 QString("%1|alert('a')").arg(name));
}

// An empty screen tip yields no TITLE attribute; a '>' inside the tip must not be taken for the
// end of the start tag.
void TestJSConsole::hyperlinkWholeElement_data()
{
    QTest::addColumn<QString>("screenTip");
    QTest::addColumn<bool>("handler");
    QTest::addColumn<QString>("element");
    QTest::newRow("one mouseOver alert")
        << "" << true << "<A rel=\"\" href=\"x.html\" onmouseOver=\"alert('a')\" >text</A>";
    QTest::newRow("no handler") << "" << false << "<A rel=\"\" href=\"x.html\" >text</A>";
    QTest::newRow("'>' in the screen tip")
        << "1 > 0" << true
        << "<A rel=\"\" href=\"x.html\" TITLE=\"1 > 0\" onmouseOver=\"alert('a')\" >text</A>";
}

// Fills the hyperlink dialog's fields directly, since it needs a link, a text and an optional tip
// rather than just a name.
void TestJSConsole::hyperlinkWholeElement()
{
    QFETCH(QString, screenTip);
    QFETCH(bool, handler);
    QFETCH(QString, element);
    QVERIFY(ComposerPage::showAt("<html><body><p id=\"p\">one two</p></body></html>", 4));
    JSConsole *console = openConsole();
    QVERIFY(console);
    QVERIFY(click(console->theListOfItems, "Hyperlink"));
    auto *link = qobject_cast<HyperlinkDialog *>(WindowDirectory::loaded("hyperlinks"));
    QVERIFY(link);
    link->txtLink->setText("x.html");
    link->txtTextToDisp->setText("text");
    link->txtScreentip->setText(screenTip);
    link->btnInsert->click();
    if (handler) {
        addHandler(console, "mouseOver", "alert", {"a"});
        // The used event is removed from the list, as for other element types.
        QVERIFY(!texts(console->theListOfEvents).contains("mouseOver"));
    }
    console->btnok->click();
    QCOMPARE(console->code(), element);
    // getAttribute returns null for an absent attribute, and JavaScript string concatenation turns
    // it into "null", which is what the no-handler row expects.
    QTRY_COMPARE(ComposerPage::value("(() => { const a = document.querySelector('a');"
                                     " return a ? a.getAttribute('href') + '|'"
                                     " + a.getAttribute('onmouseover') + '|'"
                                     " + a.textContent : ''; })()"),
                 QString("x.html|%1|text").arg(handler ? "alert('a')" : "null"));
}

// The image dialog writes an open start tag with no ">". The prompt's default box is answered with
// an empty string, so the handler has one argument, and OK adds ">" right after it.
void TestJSConsole::imageStartTag()
{
    JSConsole *console = openConsole();
    QVERIFY(console);
    QVERIFY(click(console->theListOfItems, "Image"));
    auto *image = qobject_cast<ImageDialog *>(WindowDirectory::loaded("frmImage"));
    QVERIFY(image);
    image->txtSource->setText("p.gif");
    image->btnInsert->click();
    QCOMPARE(console->code(), QString("<IMG src=\"p.gif\" align=\"Left\" Border=\"0\" "));
    addHandler(console, "load", "prompt", {"Name", QString()});
    console->btnok->click();
    QCOMPARE(console->code(),
             QString("<IMG src=\"p.gif\" align=\"Left\" Border=\"0\" onload=\"prompt('Name')\">"));
}

// setSelText stands in for the field dialog's insert, writing the TextBox tag so the events become
// usable. The rest checks that each refusal leaves the code untouched.
void TestJSConsole::inputsAndRefusals()
{
    JSConsole *console = openConsole();
    QVERIFY(console);
    QVERIFY(click(console->theListOfItems, "TextBox"));
    const QString tag = "<INPUT type=\"text\" name=\"q\" ";
    console->setSelText(tag);

    {
        // An action with no event chosen only asks for one.
        ScriptedPrompter prompts;
        prompts.expect(ScriptedPrompter::Message{"Please select an event first",
                                                 "Assistant: Quorl",
                                                 Prompter::Icon::Exclamation});
        QVERIFY(click(console->listToBeDone, "alert"));
        QV_VERIFY_PROMPTS(prompts);
        QCOMPARE(console->code(), tag);
    }
    // Cancel, or an empty message, adds nothing and keeps the event.
    addHandler(console, "focus", "confirm", {std::nullopt});
    addHandler(console, "focus", "open url", {QString()});
    QCOMPARE(console->code(), tag);
    QCOMPARE(texts(console->theListOfEvents).size(), 4);

    // A typed quote cannot end the attribute early.
    addHandler(console, "focus", "confirm", {"Say \"yes\""});
    // The typed double quotes become &quot;, so the attribute's own quote still ends it.
    QCOMPARE(console->code(), tag + "onfocus=\"confirm('Say &quot;yes&quot;')\" ");
    // The used event is not left chosen for the next action.
    {
        ScriptedPrompter prompts;
        prompts.expect(ScriptedPrompter::Message{"Please select an event first",
                                                 "Assistant: Quorl",
                                                 Prompter::Icon::Exclamation});
        QVERIFY(click(console->listToBeDone, "close window"));
        QV_VERIFY_PROMPTS(prompts);
    }
    // Only focus was used, so it alone has gone from TextBox's four events.
    QCOMPARE(texts(console->theListOfEvents), QStringList({"blur", "change", "select"}));
}

// Checks that btnIns throws away a partly written tag, and that Cancel closes the console together
// with the dialog it still owns, but not one the source window has taken over.
void TestJSConsole::insertDifferentAndClose()
{
    SourceWindow *quorl = Quorl();
    JSConsole *console = openConsole();
    QVERIFY(console);
    QVERIFY(click(console->theListOfItems, "Image"));
    // Writes a partial IMG tag so there is something for btnIns to discard.
    console->setSelText("<IMG ");
    console->btnIns->click();
    QCOMPARE(console->code(), QString());
    QVERIFY(console->theListOfItems->isEnabled() && !console->theListOfEvents->isEnabled());
    // The event list still holds Image's six events, but it is disabled until a new element is
    // chosen.
    QCOMPARE(texts(console->theListOfEvents).size(), 6);
    // The image dialog, taken over by the source window, is no longer the console's.
    Openers::open({"frmImage", {{"compOrEdit", "edit"}}, {}}, {}, nullptr);

    QVERIFY(click(console->theListOfItems, "Hyperlink"));
    QCOMPARE(texts(console->theListOfEvents).size(), 9);
    QPointer<QWidget> link = WindowDirectory::loaded("hyperlinks");
    QVERIFY(link);
    console->btnCancel->click();
    // Cancel's deletions are deferred, so they are flushed before checking that the hyperlink
    // dialog's QPointer is null.
    flushDeletes();
    QVERIFY(!WindowDirectory::isLoaded("JSConsole"));
    QVERIFY(!WindowDirectory::isLoaded("hyperlinks") && !link);
    QVERIFY(WindowDirectory::isLoaded("frmImage"));
    // Cancel writes nothing into the source window.
    QCOMPARE(quorl->area->text(), QString());
}

void TestJSConsole::composerCommand()
{
    ComposerWindow *composer = Composr();
    // The composer's menu command is found by object name; the test needs it both present and
    // enabled before triggering it.
    auto *command = composer->findChild<QAction *>("mnuJavaScriptCons");
    QVERIFY(command && command->isEnabled());
    command->trigger();
    QWidget *console = WindowDirectory::loaded("JSConsole");
    QVERIFY(console && console->isVisible());
    QVERIFY(qobject_cast<JSConsole *>(console));
}

void TestJSConsole::screenshot()
{
    // Opt-in only: the test is skipped unless QV_SCREENSHOT names the output file.
    const QString path = qEnvironmentVariable("QV_SCREENSHOT");
    if (path.isEmpty())
        QSKIP("set QV_SCREENSHOT to a file name to take the picture");
    JSConsole *console = openConsole();
    QVERIFY(console);
    QVERIFY(click(console->theListOfItems, "TextBox"));
    QVERIFY(fillAndInsert("formTextbox", "user"));
    addHandler(console, "focus", "alert", {"Welcome"});
    console->raise();
    // Gives the raised window time to repaint before grab captures it.
    QTest::qWait(300);
    QVERIFY(console->grab().save(path));
}

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestJSConsole)
#include "tst_jsconsole.moc"
