// An element dialog opened from the source window and confirmed after the
// page there was replaced (File > New, File > Open) puts its element into the
// new page's body, never before its <html>.
#include "app/windowregistry.h"
#include "document/insertroute.h"
#include "document/menubuilder.h"
#include "platform/sourcearea.h"
#include "sitetools/navlisturls.h"
#include "sitetools/navmaker.h"
#include "source/sourcewindow.h"
#include "support/files.h"
#include "support/scriptedprompter.h"
#include "support/testenv.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <functional>

namespace {

// The page the dialog opens over. The test selects "beta" in it before the dialog opens, so the
// dialog is filled in while this page is still showing.
const QString kPage = QStringLiteral("<html><head><title>First</title></head><body>"
                                     "<p>alpha beta</p></body></html>");
// The page written to a scratch file for the File > Open rows. Its title "Other" is how the test
// knows the page was replaced, and its head holds more than a title.
const QString kOther = QStringLiteral("<html><head><title>Other</title>"
                                      "<meta name=\"x\" content=\"y\"></head><body>"
                                      "<p>other</p></body></html>");

// Opens a dialog from the source window and fills it in; what confirms it,
// or nothing when it did not open as it should.
using Confirm = std::function<std::function<void()>(SourceWindow *)>;

// Triggers the named menu action in the source window and returns the window the directory holds
// under the dialog's name. Callers treat a null result as the dialog not having opened.
QWidget *openDialog(SourceWindow *source, const char *item, const char *dialog)
{
    Menus::find(source, QLatin1String(item))->trigger();
    return WindowDirectory::loaded(QLatin1String(dialog));
}

} // namespace

// Has two parts. bodyPlace checks InsertRoute::bodyPlace directly on strings.
// elementLandsInTheNewBody drives each element dialog end to end, confirming it only after File >
// New or File > Open has replaced the page under it.
class TestReplacedPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void bodyPlace_data();
    void bodyPlace();
    void elementLandsInTheNewBody_data();
    void elementLandsInTheNewBody();

private:
    TestEnv m_env;
};

void TestReplacedPage::initTestCase()
{
    registerWindows();
}

void TestReplacedPage::cleanup()
{
    // Runs after each row, so no dialog loaded by one row is still loaded when the next row opens
    // its own.
    TestEnv::unloadWindows();
}

void TestReplacedPage::bodyPlace_data()
{
    // In each row, "|" in text is the caret and "|" in placed is where bodyPlace must put it. For
    // "before html" the caret is at 0, and bodyPlace returns 33, the index of "</body>" once the
    // "|" is gone: 6+6+7+6+8.
    QTest::addColumn<QString>("text");  // "|" marks the caret
    QTest::addColumn<QString>("placed");
    QTest::newRow("in the body") << "<html><body><p>a|b</p></body></html>"
                                 << "<html><body><p>a|b</p></body></html>";
    QTest::newRow("before html") << "|<html><head></head><body><p>a</p></body></html>"
                                 << "<html><head></head><body><p>a</p>|</body></html>";
    // The body tag is upper case and has an attribute, yet the caret in the head still moves to
    // the end of the body's content.
    QTest::newRow("in the head") << "<html><head><ti|tle>t</title></head><BODY bgcolor=red>"
                                    "x</BODY></html>"
                                 << "<html><head><title>t</title></head><BODY bgcolor=red>"
                                    "x|</BODY></html>";
    // A caret after </html> is pulled back before </body>, across the CRLF between them.
    QTest::newRow("after the body") << "<body>x</body>\r\n</html>|"
                                    << "<body>x|</body>\r\n</html>";
    // With <body> but no </body>, the place is the end of the text.
    QTest::newRow("no closing tag") << "|<body>x" << "<body>x|";
    // Text with no body tag at all leaves the caret where it was.
    QTest::newRow("no body: a fragment") << "<p>a|</p>" << "<p>a|</p>";
    // <bodyguard> must not count as a body tag; only the real <body> after it decides the place.
    QTest::newRow("a tag named like it") << "|<bodyguard>x</bodyguard><body>y</body>"
                                         << "<bodyguard>x</bodyguard><body>y|</body>";
}

void TestReplacedPage::bodyPlace()
{
    QFETCH(QString, text);
    QFETCH(QString, placed);
    // The "|" is removed so bodyPlace sees plain text with the caret as an offset. The returned
    // place gets the "|" back before the compare.
    const qsizetype caret = text.indexOf(u'|');
    text.remove(caret, 1);
    const qsizetype at = InsertRoute::bodyPlace(text, caret);
    QCOMPARE(text.insert(at, u'|'), placed);
}

void TestReplacedPage::elementLandsInTheNewBody_data()
{
    // true means File > Open, false means File > New.
    QTest::addColumn<bool>("open");  // File > Open, else File > New
    QTest::addColumn<Confirm>("confirm");
    QTest::addColumn<QString>("tag");
    // true when the dialog writes only into the body, so the whole page before <body must be
    // unchanged.
    QTest::addColumn<bool>("headKept");  // the dialog writes into the body only
    struct Row {
        // field and value name the line edit to fill and what to type into it. An empty field
        // means the dialog has none to fill. tag is the element expected in the new body.
        const char *name, *item, *dialog, *field, *value, *button, *tag;
    };
    const Row rows[] = {
        {"rule", "mnuHR", "rule", "", "", "OKButton", "hr"},
        {"heading", "mnuHeading", "heading", "txtHeading", "Head", "OKButton", "h1"},
        {"marquee", "mnuMarquee", "marquee", "txtMarquee", "Mq", "OKButton", "marquee"},
        {"styled text", "mnuText", "styleText", "txtStyle", "St", "OKButton", "table"},
        {"table", "mnuInsTable", "table", "", "", "OKButton", "table"},
        {"text box", "mnuTextBox", "formTextbox", "txtName", "f1", "btnInsert", "input"},
        {"hyperlink", "mnuHyperlink", "hyperlinks", "txtLink", "next.html", "btnInsert", "a"},
        {"mail", "mnuLinkMail", "mail", "txtLink", "a@b.org", "btnInsert", "a"},
        {"highlight", "mnuHighlight", "highlight", "txtColour", "red", "OKButton", "span"},
    };
    for (const Row &r : rows) {
        // The row is captured by value because the lambda runs later, in the test function. It
        // opens and fills the dialog and hands back the button click for later. It returns an
        // empty function when the dialog or its field is missing, which makes QVERIFY(ok) fail.
        const Confirm confirm = [r](SourceWindow *source) -> std::function<void()> {
            QWidget *opened = openDialog(source, r.item, r.dialog);
            if (!opened)
                return {};
            if (*r.field) {
                auto *line = opened->findChild<QLineEdit *>(QLatin1String(r.field));
                if (!line)
                    return {};
                line->setText(QLatin1String(r.value));
            }
            QPushButton *button = opened->findChild<QPushButton *>(QLatin1String(r.button));
            return [button] { button->click(); };
        };
        // Each body-only tool gets two rows, one replaced by New and one by Open.
        for (const bool open : {false, true}) {
            QTest::addRow("%s after %s", r.name, open ? "Open" : "New")
                << open << confirm << r.tag << true;
        }
    }
    // The tools that write into the head too, and their element at the caret.
    const Confirm rollover = [](SourceWindow *source) -> std::function<void()> {
        // The rollover fills its name and both image fields; it writes a script into the head as
        // well as a link at the caret.
        QWidget *opened = openDialog(source, "mnuRollImage", "rollover");
        if (!opened)
            return {};
        for (const auto &[field, value] : {std::pair{"txtName", "swap"},
                                           {"txtFirstImage", "a.gif"},
                                           {"txtSecondImage", "b.gif"}})
            opened->findChild<QLineEdit *>(QLatin1String(field))->setText(value);
        auto *insert = opened->findChild<QPushButton *>(QStringLiteral("insert"));
        return [insert] { insert->click(); };
    };
    const Confirm navigationBar = [](SourceWindow *source) -> std::function<void()> {
        // The navigation bar goes through two windows: NavMaker's proceed button leads to
        // NavListURLs.
        Menus::find(source, "mnuNavigator")->trigger();
        auto *maker = qobject_cast<NavMaker *>(WindowDirectory::loaded("NavMaker"));
        if (!maker)
            return {};
        maker->btnProceed->click();
        auto *links = qobject_cast<NavListURLs *>(WindowDirectory::loaded("NavListURLs"));
        if (!links)
            return {};
        // Pressing Return in txtPoints asks for the point's address. The prompter answers with
        // index.html, so the point is entered before btnInsert is clicked later.
        ScriptedPrompter prompts;
        prompts.expect(ScriptedPrompter::Input{
            "Enter the url/location to which the point has to be linked to",
            "Enter address/URL", QStringLiteral("index.html")});
        links->txtPoints->setText(QStringLiteral("Start"));
        QTest::keyClick(links->txtPoints, Qt::Key_Return);
        return [links] { links->btnInsert->click(); };
    };
    // These tools also write into the head, so headKept is false and only the text before <head
    // must match.
    for (const bool open : {false, true}) {
        QTest::addRow("rollover after %s", open ? "Open" : "New")
            << open << rollover << "a" << false;
        QTest::addRow("navigation bar after %s", open ? "Open" : "New")
            << open << navigationBar << "div" << false;
    }
}

void TestReplacedPage::elementLandsInTheNewBody()
{
    QFETCH(bool, open);
    QFETCH(Confirm, confirm);
    QFETCH(QString, tag);
    QFETCH(bool, headKept);
    SourceWindow *source = Quorl();
    source->area->setText(kPage);
    // star is cleared so the page starts out as unchanged before New or Open replaces it.
    source->star.clear();
    source->show();
    // Selects "beta" (length 4) in the first page before the dialog opens.
    source->area->setSelStart(kPage.indexOf("beta"));
    source->area->setSelLength(4);
    // The dialog is opened and filled in while the first page is still in the area; it is
    // confirmed only after the page is replaced.
    const std::function<void()> ok = confirm(source);
    QVERIFY(ok);
    ScriptedPrompter prompter;

    if (open) {
        // For Open, kOther is written to a scratch file and the open-file prompt is answered with
        // its path.
        const QString other = m_env.scratch("other.html");
        QVERIFY(TestFiles::write(other, kOther.toUtf8()));
        prompter.expect(ScriptedPrompter::OpenFile{{}, other});
        source->Open();
    } else {
        source->New();
    }
    const QString page = source->area->text();
    // Confirms the page really changed: Open's page has "Other" in it, and New's page must have a
    // body tag.
    QVERIFY(page.contains(open ? "Other" : "<BODY", Qt::CaseInsensitive));

    ok();
    const QString text = source->area->text();
    // Matching "<body" followed by a blank or ">" keeps tags such as <bodyguard> from counting.
    // end is the last "</body" so the whole body lies between the two.
    const qsizetype body = text.indexOf(QRegularExpression("<body[\\s>]",
                                                           QRegularExpression::CaseInsensitiveOption));
    const qsizetype end = text.lastIndexOf(QLatin1String("</body"), -1, Qt::CaseInsensitive);
    QVERIFY2(body > 0 && end > body, qPrintable(text));
    // The head and frame stand as the new page had them.
    const qsizetype kept =
        headKept ? body : page.indexOf(QLatin1String("<head"), 0, Qt::CaseInsensitive);
    // For body-only tools, everything before <body stays as the new page had it. For the others,
    // only the text before <head is compared, leaving the head free to gain a script.
    QCOMPARE(text.left(kept), page.left(kept));
    // The first element of the expected tag after the body's start must sit before </body, inside
    // the new body.
    const qsizetype element = text.indexOf(u'<' + tag, body + 1, Qt::CaseInsensitive);
    QVERIFY2(element > body && element < end, qPrintable(text));
    QV_VERIFY_PROMPTS(prompter);
}

QTEST_MAIN(TestReplacedPage)
#include "tst_replacedpage.moc"
