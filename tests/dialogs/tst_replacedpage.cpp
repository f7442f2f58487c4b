// An element dialog opened from the source window and confirmed after the
// page there was replaced (File > New, File > Open) puts its element into the
// new page's body, never before its <html>.
#include "app/windowregistry.h"
#include "document/insertroute.h"
#include "document/menubuilder.h"
#include "platform/sourcearea.h"
#include "source/sourcewindow.h"
#include "support/files.h"
#include "support/scriptedprompter.h"
#include "support/testenv.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString kPage = QStringLiteral("<html><head><title>First</title></head><body>"
                                     "<p>alpha beta</p></body></html>");
const QString kOther = QStringLiteral("<html><head><title>Other</title>"
                                      "<meta name=\"x\" content=\"y\"></head><body>"
                                      "<p>other</p></body></html>");

} // namespace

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
    TestEnv::unloadWindows();
}

void TestReplacedPage::bodyPlace_data()
{
    QTest::addColumn<QString>("text");  // "|" marks the caret
    QTest::addColumn<QString>("placed");
    QTest::newRow("in the body") << "<html><body><p>a|b</p></body></html>"
                                 << "<html><body><p>a|b</p></body></html>";
    QTest::newRow("before html") << "|<html><head></head><body><p>a</p></body></html>"
                                 << "<html><head></head><body><p>a</p>|</body></html>";
    QTest::newRow("in the head") << "<html><head><ti|tle>t</title></head><BODY bgcolor=red>"
                                    "x</BODY></html>"
                                 << "<html><head><title>t</title></head><BODY bgcolor=red>"
                                    "x|</BODY></html>";
    QTest::newRow("after the body") << "<body>x</body>\r\n</html>|"
                                    << "<body>x|</body>\r\n</html>";
    QTest::newRow("no closing tag") << "|<body>x" << "<body>x|";
    QTest::newRow("no body: a fragment") << "<p>a|</p>" << "<p>a|</p>";
    QTest::newRow("a tag named like it") << "|<bodyguard>x</bodyguard><body>y</body>"
                                         << "<bodyguard>x</bodyguard><body>y|</body>";
}

void TestReplacedPage::bodyPlace()
{
    QFETCH(QString, text);
    QFETCH(QString, placed);
    const qsizetype caret = text.indexOf(u'|');
    text.remove(caret, 1);
    const qsizetype at = InsertRoute::bodyPlace(text, caret);
    QCOMPARE(text.insert(at, u'|'), placed);
}

void TestReplacedPage::elementLandsInTheNewBody_data()
{
    QTest::addColumn<bool>("open");  // File > Open, else File > New
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("tag");
    struct Row {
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
        for (const bool open : {false, true}) {
            QTest::addRow("%s after %s", r.name, open ? "Open" : "New")
                << open << r.item << r.dialog << r.field << r.value << r.button << r.tag;
        }
    }
}

void TestReplacedPage::elementLandsInTheNewBody()
{
    QFETCH(bool, open);
    QFETCH(QString, item);
    QFETCH(QString, dialog);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, button);
    QFETCH(QString, tag);
    ScriptedPrompter prompter;
    SourceWindow *source = Quorl();
    source->area->setText(kPage);
    source->star.clear();
    source->show();
    source->area->setSelStart(kPage.indexOf("beta"));
    source->area->setSelLength(4);
    Menus::find(source, qPrintable(item))->trigger();
    QWidget *opened = WindowDirectory::loaded(dialog);
    QVERIFY(opened);
    if (!field.isEmpty()) {
        auto *line = opened->findChild<QLineEdit *>(field);
        QVERIFY(line);
        line->setText(value);
    }

    if (open) {
        const QString other = m_env.scratch("other.html");
        QVERIFY(TestFiles::write(other, kOther.toUtf8()));
        prompter.expect(ScriptedPrompter::OpenFile{{}, other});
        source->Open();
    } else {
        source->New();
    }
    const QString page = source->area->text();
    QVERIFY(page.contains(open ? "Other" : "<BODY", Qt::CaseInsensitive));

    opened->findChild<QPushButton *>(button)->click();
    const QString text = source->area->text();
    const qsizetype body = text.indexOf(QRegularExpression("<body[\\s>]",
                                                           QRegularExpression::CaseInsensitiveOption));
    const qsizetype end = text.lastIndexOf(QLatin1String("</body"), -1, Qt::CaseInsensitive);
    QVERIFY2(body > 0 && end > body, qPrintable(text));
    // The head and frame stand as the new page had them.
    QCOMPARE(text.left(body), page.left(body));
    const qsizetype element = text.indexOf(u'<' + tag, body + 1, Qt::CaseInsensitive);
    QVERIFY2(element > body && element < end, qPrintable(text));
    QV_VERIFY_PROMPTS(prompter);
}

QTEST_MAIN(TestReplacedPage)
#include "tst_replacedpage.moc"
