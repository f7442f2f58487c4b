// A view switch carries the caret: dialogs confirmed after it, and keys typed
// after it or after a dialog's OK, land where the user was, on the real engine.

#include "app/windowregistry.h"
#include "composer/composerwindow.h"
#include "document/menubuilder.h"
#include "platform/htmleditview.h"
#include "platform/sourcearea.h"
#include "source/sourcewindow.h"
#include "support/composerpage.h"
#include "support/files.h"
#include "support/scriptedprompter.h"
#include "support/testenv.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The head holds a title, a description meta and a style. landing() checks that all three stay in
// the head after an insert.
const QString kHead = QStringLiteral(
    "<head><title>Place</title><meta name=\"description\" content=\"d\">"
    "<style>p { color: red }</style></head>");
// The second paragraph holds an escaped "&", so carried offsets must account for the difference
// between "&amp;" in source and "&" in the page.
const QString kPage = QStringLiteral("<!DOCTYPE html>\n<html>") + kHead
                      + QStringLiteral("<body><p id=\"p\">alpha beta</p><p>gamma &amp; "
                                       "delta</p></body></html>");
// The same page as an e-book's XHTML chapter, which the XML writer writes.
const QString kXhtmlPage = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                          "<html xmlns=\"http://www.w3.org/1999/xhtml\">")
                           + QStringLiteral("<head><title>Place</title></head>"
                                            "<body><p id=\"p\">alpha beta</p><p>gamma &amp; "
                                            "delta</p></body></html>");
// How the source text starts, as the source window shows line breaks.
const QString kSourceStart = QStringLiteral("<!DOCTYPE html>\r\n<html><head>");
// The caret stands before "beta".
constexpr int kCaret = 6;

// Where the element the selector finds stands in the composer's page, and
// whether the head still holds what it held and the body none of it.
QString landing(const QString &selector)
{
    // Reports "missing", "in the head", "at the caret", "before the text" or "elsewhere", each
    // followed by the head state. "at the caret" needs a text node ending "alpha " and one
    // starting "beta", with the element between them. For example, inserting at offset 6 splits
    // "alpha beta" into "alpha ", the element, then "beta".
    return ComposerPage::value(QStringLiteral(
        "(() => { const e = document.querySelector('%1');"
        " const head = document.head, body = document.body;"
        " const kept = head.querySelector('title') && head.querySelector('title').text"
        "   === 'Place' && head.querySelector('meta[name=description]')"
        "   && head.querySelector('style') && !body.querySelector('title, meta, style');"
        " const state = kept ? ', head intact' : ', head changed';"
        " if (!e) return 'missing' + state;"
        " if (head.contains(e)) return 'in the head' + state;"
        " const w = document.createTreeWalker(body, NodeFilter.SHOW_TEXT);"
        " let alpha = null, beta = null;"
        " for (let t = w.nextNode(); t; t = w.nextNode()) {"
        "   if (t.data.includes('alpha')) alpha = t;"
        "   if (t.data.includes('beta')) beta = t; }"
        " const follows = (a, b) => !!(a.compareDocumentPosition(b)"
        "   & Node.DOCUMENT_POSITION_FOLLOWING);"
        " if (alpha && beta && /alpha\\s$/.test(alpha.data) && /^beta/.test(beta.data)"
        "     && follows(alpha, e) && follows(e, beta)) return 'at the caret' + state;"
        " return (alpha && follows(e, alpha) ? 'before the text' : 'elsewhere') + state;"
        " })()").arg(selector));
}

// An empty field name means the row has nothing to fill.
void fill(QWidget *dialog, const QString &field, const QString &value)
{
    if (field.isEmpty())
        return;
    if (auto *line = dialog->findChild<QLineEdit *>(field)) {
        line->setText(value);
        // QLineEdit::setText clears the modified flag. It is set back to true so code that checks
        // isModified treats the value as the user's edit.
        line->setModified(true);
    }
    else if (auto *box = dialog->findChild<QPlainTextEdit *>(field))
        box->setPlainText(value);
    else
        QFAIL(qPrintable("no field " + field));
}

// Keys typed into the window's focus widget, or into the page of the composer.
void type(QWidget *window, const QString &keys)
{
    // The composer gets the focus proxy of its page. Any other window gets the source area's
    // viewport, and the window itself if that pointer is null.
    QWidget *to = window == Composr() ? Composr()->txtComp->focusProxy()
                                      : Quorl()->area->viewport();
    QTest::keyClicks(to ? to : window, keys);
}

} // namespace

// Every row sets up its own page and selection; cleanup unloads all windows after each row.
class TestSwitchPlace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void dialogLandsAtTheCaretAfterASwitch_data();
    void dialogLandsAtTheCaretAfterASwitch();
    void keysAfterASwitchGoToTheCarriedCaret_data();
    void keysAfterASwitchGoToTheCarriedCaret();
    void selectionCrossesTheSwitch_data();
    void selectionCrossesTheSwitch();
    void keysAfterOkFollowTheElement();
    void caretMakesTheRoundTrip_data();
    void caretMakesTheRoundTrip();

private:
    TestEnv m_env;
};

void TestSwitchPlace::initTestCase()
{
    registerWindows();
}

void TestSwitchPlace::cleanup()
{
    TestEnv::unloadWindows();
}

void TestSwitchPlace::dialogLandsAtTheCaretAfterASwitch_data()
{
    QTest::addColumn<bool>("fromComposer");  // opened in the composer, confirmed in the source
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QString>("landed");
    // A null item means the dialog cannot be reached from that side, and that direction is
    // skipped.
    struct Row {
        const char *name;
        const char *sourceItem;
        const char *composerItem;
        const char *dialog;
        const char *field;
        const char *value;
        const char *button;
        const char *selector;
        const char *landed;
    };
    const Row rows[] = {
        {"rule", "mnuHR", "mnuRule", "rule", "", "", "OKButton", "body hr", "at the caret"},
        {"heading", "mnuHeading", "mnuHeading", "heading", "txtHeading", "Head", "OKButton",
         "body h1", "at the caret"},
        {"marquee", "mnuMarquee", "mnuMarquee", "marquee", "txtMarquee", "Mq", "OKButton",
         "body marquee", "at the caret"},
        {"styled text", "mnuText", "mnuText", "styleText", "txtStyle", "St", "OKButton",
         "body table", "at the caret"},
        {"table", "mnuInsTable", "mnuInsTable", "table", "", "", "OKButton", "body table",
         "at the caret"},
        {"text box", "mnuTextBox", "mnuTextBox", "formTextbox", "txtName", "f1", "btnInsert",
         "body input", "at the caret"},
        // The composer's own link dialog is modal: no switch can come before its OK.
        {"hyperlink", "mnuHyperlink", nullptr, "hyperlinks", "txtLink", "next.html",
         "btnInsert", "body a[href=\"next.html\"]", "at the caret"},
        {"meta", "mnuMetaGen", "mnuMetaGen", "MetaGen", "txtAuthor", "QA", "OKButton",
         "meta[name=author i]", "in the head"},
        {"insert HTML", nullptr, "mnuHTML", "insHTML", "theTags", "<b id=\"ins\">ins</b>",
         "OKButton", "body #ins", "at the caret"},
    };
    // Each Row gives up to two data rows, named for example "heading, composer to source".
    for (const Row &r : rows) {
        for (const bool fromComposer : {true, false}) {
            const char *item = fromComposer ? r.composerItem : r.sourceItem;
            if (!item)
                continue;
            // landing() always appends the head state, and every row expects the head kept, so ",
            // head intact" is added here.
            QTest::addRow("%s, %s", r.name,
                          fromComposer ? "composer to source" : "source to composer")
                << fromComposer << item << r.dialog << r.field << r.value << r.button
                << r.selector << QString(r.landed) + ", head intact";
        }
    }
}

void TestSwitchPlace::dialogLandsAtTheCaretAfterASwitch()
{
    QFETCH(bool, fromComposer);
    QFETCH(QString, item);
    QFETCH(QString, dialog);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, button);
    QFETCH(QString, selector);
    QFETCH(QString, landed);
    // Created before any step, so the final prompt check covers the whole row.
    ScriptedPrompter prompter;
    SourceWindow *source = Quorl();
    ComposerWindow *composer = Composr();
    if (fromComposer) {
        // kCaret 6 puts the composer's caret before "beta" in "alpha beta".
        QVERIFY(ComposerPage::showAt(kPage, kCaret));
        Menus::find(composer, qPrintable(item))->trigger();
    } else {
        source->area->setText(kPage);
        source->show();
        // In the source, the caret is set at the first "beta", the same place as in the composer
        // case.
        source->area->setSelStart(source->area->text().indexOf("beta"));
        Menus::find(source, qPrintable(item))->trigger();
    }
    QWidget *opened = WindowDirectory::loaded(dialog);
    QVERIFY(opened);
    // The dialog is filled before the switch, so its values must survive into the other view.
    fill(opened, field, value);
    if (fromComposer) {
        composer->showSourceView();
        QVERIFY(source->isVisible());
    } else {
        ShowVevevodi();
        QVERIFY(QTest::qWaitForWindowExposed(composer));
        QVERIFY(TestEngine::settle(composer->txtComp));
    }
    // Confirmed only after the switch, in the view that was not used to open the dialog.
    opened->findChild<QPushButton *>(button)->click();
    if (fromComposer) {
        // The page stands before everything the element dialog writes.
        QVERIFY2(source->area->text().startsWith(kSourceStart),
                 qPrintable(source->area->text().left(200)));
        // The result is inspected in the composer, so the composer case switches back first.
        ShowVevevodi();
        QVERIFY(QTest::qWaitForWindowExposed(composer));
    }
    // Waits until the composer has applied everything staged before the page is queried.
    QV_TRY_VERIFY(composer->stagedInsertions().isEmpty());
    QVERIFY(TestEngine::settle(composer->txtComp));
    QCOMPARE(landing(selector), landed);
    QV_VERIFY_PROMPTS(prompter);
}

void TestSwitchPlace::keysAfterASwitchGoToTheCarriedCaret_data()
{
    // toSource true starts in the composer and switches to the source; false goes the other way.
    QTest::addColumn<bool>("toSource");
    QTest::addColumn<QString>("page");
    // The root of an XHTML page may lack its namespace, a common slip.
    const QString bare = QString(kXhtmlPage).replace(" xmlns=\"http://www.w3.org/1999/xhtml\"",
                                                      "");
    // Three page kinds times two directions gives six rows.
    const std::pair<const char *, QString> pages[] = {
        {"", kPage}, {"XHTML: ", kXhtmlPage}, {"XHTML without its namespace: ", bare}};
    for (const auto &[kind, page] : pages) {
        QTest::addRow("%scomposer to source", kind) << true << page;
        QTest::addRow("%ssource to composer", kind) << false << page;
    }
}

void TestSwitchPlace::keysAfterASwitchGoToTheCarriedCaret()
{
    QFETCH(bool, toSource);
    QFETCH(QString, page);
    SourceWindow *source = Quorl();
    ComposerWindow *composer = Composr();
    if (toSource) {
        // A caret in the second paragraph, behind an escaped character.
        QVERIFY(ComposerPage::showAt(page, 0));
        // Offset 8 in "gamma & delta" is before "delta". In the source that text is "gamma &amp;
        // delta", so the carried caret must move past the four extra characters of the escape.
        QVERIFY(ComposerPage::select("r.setStart(document.querySelectorAll('p')[1].firstChild,"
                                     " 8); r.collapse(true)"));
        composer->showSourceView();
        type(source, "xyz");
        QTRY_VERIFY2(source->area->text().contains("<p>gamma &amp; xyzdelta</p>"),
                     qPrintable(source->area->text()));
        // Only the HTML page starts with the doctype; the XHTML pages start with the XML
        // declaration.
        if (page == kPage)
            QVERIFY(source->area->text().startsWith(kSourceStart));
    } else {
        source->area->setText(page);
        source->show();
        // The source caret is set before the first "delta".
        source->area->setSelStart(source->area->text().indexOf("delta"));
        ShowVevevodi();
        // Typing comes before waiting for exposure, so keys sent right after the switch must still
        // land at the carried caret.
        type(composer, "xyz");
        QVERIFY(QTest::qWaitForWindowExposed(composer));
        // The composer's text shows the decoded "&", and the keys sit right before "delta".
        QV_TRY_COMPARE(ComposerPage::value("document.querySelectorAll('p')[1].textContent"),
                       QString("gamma & xyzdelta"));
    }
}

void TestSwitchPlace::selectionCrossesTheSwitch_data()
{
    // The same six rows as the typing test: three page kinds, both directions.
    keysAfterASwitchGoToTheCarriedCaret_data();
}

void TestSwitchPlace::selectionCrossesTheSwitch()
{
    QFETCH(bool, toSource);
    QFETCH(QString, page);
    SourceWindow *source = Quorl();
    ComposerWindow *composer = Composr();
    if (toSource) {
        QVERIFY(ComposerPage::showAt(page, 0));
        // Offsets 6 to 10 in "alpha beta" select "beta".
        QVERIFY(ComposerPage::select("const t = document.getElementById('p').firstChild;"
                                     " r.setStart(t, 6); r.setEnd(t, 10)"));
        composer->showSourceView();
        QCOMPARE(source->area->selText(), QString("beta"));
        // The 16 characters starting six before the selection are "alpha beta</p><p", which pins
        // the selection to the first paragraph.
        QCOMPARE(source->area->text().mid(source->area->selStart() - 6, 16),
                 QString("alpha beta</p><p"));
    } else {
        source->area->setText(page);
        source->show();
        source->area->setSelStart(source->area->text().indexOf("beta"));
        // Length 4 selects exactly "beta".
        source->area->setSelLength(4);
        ShowVevevodi();
        QVERIFY(QTest::qWaitForWindowExposed(composer));
        QVERIFY(TestEngine::settle(composer->txtComp));
        QCOMPARE(ComposerPage::value("getSelection().toString()"), QString("beta"));
    }
}

void TestSwitchPlace::keysAfterOkFollowTheElement()
{
    ComposerWindow *composer = ComposerPage::showAt(kPage, kCaret);
    QVERIFY(composer);
    // The page takes focus first, so keys typed after the dialog closes go into it.
    composer->txtComp->setFocus();
    Menus::find(composer, "mnuHTML")->trigger();
    QWidget *opened = WindowDirectory::loaded("insHTML");
    QVERIFY(opened);
    fill(opened, "theTags", "<b id=\"ins\">ins</b>");
    opened->findChild<QPushButton *>("OKButton")->click();
    // The window system gives the composer the keyboard back.
    composer->activateWindow();
    type(composer, "xyz");
    QV_TRY_VERIFY(composer->stagedInsertions().isEmpty());
    // "alpha insxyzbeta" puts the typed keys after the inserted element's text and before "beta".
    QV_TRY_COMPARE(ComposerPage::value("document.getElementById('p').textContent"),
                   QString("alpha insxyzbeta"));
}

void TestSwitchPlace::caretMakesTheRoundTrip_data()
{
    // The source text, "|" at its caret; where the caret then stands in the
    // composer (in a text: "before|after", else "NODE@offset"); and the source
    // text around the caret after the switch back, when it is not the same.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("back");
    // A plain HTML wrapper with no doctype, shared by the rows below.
    const QString head = "<html><head><title>Place</title></head><body>";
    const QString end = "</body></html>";
    QTest::newRow("paragraph") << head + "<p>al|pha</p>" + end << "al|pha" << QString();
    QTest::newRow("escapes before") << head + "<p>a &amp; b&nbsp;|c</p>" + end
                                    << "a & b\u00a0|c" << QString();
    QTest::newRow("inline element") << head + "<p>x<b>y|z</b>w</p>" + end << "y|z" << QString();
    QTest::newRow("after a comment") << head + "<p>a</p><!-- c --><p>b|c</p>" + end << "b|c"
                                     << QString();
    QTest::newRow("list") << head + "<ul><li>one</li><li>tw|o</li></ul>" + end << "tw|o"
                          << QString();
    QTest::newRow("table cell") << head + "<table><tr><td>a|b</td></tr></table>" + end << "a|b"
                                << QString();
    // The break the parser drops after <pre> is written twice.
    QTest::newRow("pre") << head + "<pre>\n\nab|c</pre>" + end << "\nab|c" << QString();
    // A caret inside an attribute name has no text position. The composer puts it at the start of
    // the paragraph's text, and the switch back writes it right after the opening tag.
    QTest::newRow("inside a tag") << head + "<p cla|ss=\"k\">ab</p>" + end << "|ab"
                                  << "<p class=\"k\">|ab</p>";
    // A caret in the head lands at the start of the body, offset 0 among its children.
    QTest::newRow("in the head") << "<html><head><title>Pl|ace</title></head><body><p>ab</p>"
                                    + end << "BODY@0" << "<body>|<p>ab</p>";
    // A caret in a script lands at body offset 2, after the first paragraph and the script, which
    // is before the second paragraph.
    QTest::newRow("in a script") << head + "<p>a</p><script>x|y</script><p>b</p>" + end
                                 << "BODY@2" << "</script>|<p>b</p>";
    // An XHTML page is written by the XML writer, which spells some markup its own way.
    const QString xhtml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE html>\n"
                  "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub="
                  "\"http://www.idpf.org/2007/ops\"><head><title>Place</title></head><body>";
    QTest::newRow("XHTML paragraph") << xhtml + "<p>MID|DLE</p><p>after</p>" + end << "MID|DLE"
                                     << QString();
    // On the way back the XML writer spells the empty img with " />", so the expected text differs
    // from the page.
    QTest::newRow("XHTML escapes and empty elements")
        << xhtml + "<p>a &amp; b<br/>\u00a0<img src=\"i.png\" alt=\"&lt;\"/>|c</p>" + end
        << "|c" << "alt=\"&lt;\" />|c</p>" + end;
    QTest::newRow("XHTML namespaced attribute")
        << xhtml + "<section epub:type=\"chapter\"><p>x<b>y|z</b></p></section>" + end << "y|z"
        << QString();
    QTest::newRow("XHTML in the head") << "<?xml version=\"1.0\"?>\n<html xmlns="
                                          "\"http://www.w3.org/1999/xhtml\"><head><title>Pl|ace"
                                          "</title></head><body><p>ab</p>" + end
                                       << "BODY@0" << "<body>|<p>ab</p>";
}

void TestSwitchPlace::caretMakesTheRoundTrip()
{
    QFETCH(QString, page);
    QFETCH(QString, shown);
    QFETCH(QString, back);
    // Six characters either side of the "|".
    const auto around = [](const QString &text) {
        // left(at).right(6) takes at most six characters before the "|", and mid takes at most six
        // after it.
        const qsizetype at = text.indexOf(u'|');
        return text.left(at).right(6) + u'|' + text.mid(at + 1, 6);
    };
    SourceWindow *source = Quorl();
    ComposerWindow *composer = Composr();
    // The text is loaded without the "|"; the "|" only marks the caret.
    source->area->setText(QString(page).remove(u'|'));
    source->show();
    // The source window shows each "\n" as "\r\n", so the caret index is taken from the CRLF form.
    // The index of "|" counts the characters before it, which is the caret offset in the "|"-free
    // text.
    source->area->setSelStart(QString(page).replace("\n", "\r\n").indexOf(u'|'));
    ShowVevevodi();
    QVERIFY(QTest::qWaitForWindowExposed(composer));
    QVERIFY(TestEngine::settle(composer->txtComp));
    // Returns the caret's text node with "|" at its offset, or NODE@offset for a caret in an
    // element. It returns "none" if there is no selection.
    QCOMPARE(ComposerPage::value(
                 "(() => { const s = getSelection(); if (!s.rangeCount) return 'none';"
                 " const r = s.getRangeAt(0), n = r.startContainer;"
                 " return n.nodeType === Node.TEXT_NODE ? n.data.slice(0, r.startOffset) + '|'"
                 "   + n.data.slice(r.startOffset) : n.nodeName + '@' + r.startOffset; })()"),
             shown);
    // Switches back, so the composer's caret is carried into the source again.
    composer->showSourceView();
    const QString text = source->area->text();
    const qsizetype at = source->area->selStart();
    // Both sides are cut to six characters around the caret, so other differences in how the page
    // is written back are ignored. An empty back means the page itself is expected.
    QCOMPARE(around(text.left(at) + u'|' + text.mid(at)),
             around(QString(back.isEmpty() ? page : back).replace("\n", "\r\n")));
}

QTEST_MAIN(TestSwitchPlace)
#include "tst_switchplace.moc"
