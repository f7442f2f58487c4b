// What the source window's commands insert: in a page that is XHTML, the
// same elements in XML form, so the saved file stays well-formed; in an HTML
// page the markup as it always was.

#include "app/windowregistry.h"
#include "document/menubuilder.h"
#include "platform/sourcearea.h"
#include "shell/tempclipwindow.h"
#include "sitetools/navlisturls.h"
#include "sitetools/navmaker.h"
#include "source/sourcewindow.h"
#include "source/taglist.h"
#include "support/files.h"
#include "support/scriptedprompter.h"
#include "support/testenv.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QXmlStreamReader>

#include <functional>

namespace {

// An XHTML page by its XML declaration and namespace. "alpha word omega" gives the caret helpers a
// target.
const QString kXhtml = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<!DOCTYPE html>\r\n"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>T</title></head>"
    "<body><p>alpha word omega</p></body></html>\r\n");
// The same words inside an SVG tspan, where HTML elements must be refused.
const QString kSvgText = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<!DOCTYPE html>\r\n"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>T</title></head>"
    "<body><div><svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 600 200\">"
    "<text x=\"10\" y=\"50\"><tspan>alpha word omega</tspan></text></svg></div>"
    "</body></html>\r\n");
// "word" inside a MathML mi element. The first "word" in the text is there, so the helpers act
// inside MathML.
const QString kMath = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<!DOCTYPE html>\r\n"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>T</title></head>"
    "<body><p>Sum <math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi>alpha</mi>"
    "<mo>+</mo><mi>word</mi></math> omega</p></body></html>\r\n");
// Has no XML declaration and no namespace; with the same file name as the declared XHTML row, only
// the content decides the form.
const QString kHtml = QStringLiteral(
    "<!DOCTYPE html>\r\n<html><head><title>T</title></head>"
    "<body><p>alpha word omega</p></body></html>\r\n");

using Command = std::function<void(SourceWindow *)>;

void item(SourceWindow *w, const char *name)
{
    // Runs a menu command as if clicked, found by its object name.
    Menus::find(w, QLatin1String(name))->trigger();
}

// Opens the dialog by its menu item and confirms it as it comes.
Command dialog(const char *menuItem, const char *window)
{
    // Captures the pointers passed in, here always string literals.
    return [menuItem, window](SourceWindow *w) {
        item(w, menuItem);
        QWidget *opened = WindowDirectory::loaded(QLatin1String(window));
        // QVERIFY here returns only from the lambda; the test checks currentTestFailed afterwards.
        QVERIFY(opened);
        opened->findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
    };
}

void selectWord(SourceWindow *w)
{
    // Selects the first "word" in the text, four characters long.
    const qsizetype at = w->area->text().indexOf(QLatin1String("word"));
    w->area->setSelStart(at);
    w->area->setSelLength(4);
}

void caretAfterWord(SourceWindow *w)
{
    // Puts an empty selection right after "word".
    w->area->setSelStart(w->area->text().indexOf(QLatin1String("word")) + 4);
    w->area->setSelLength(0);
}

} // namespace

class TestSourceInserts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void insertsTakeThePagesForm_data();
    void insertsTakeThePagesForm();

private:
    TestEnv m_env;
};

void TestSourceInserts::initTestCase()
{
    registerWindows();
}

void TestSourceInserts::cleanup()
{
    TestEnv::unloadWindows();
}

void TestSourceInserts::insertsTakeThePagesForm_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("page");
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("written");  // what the page holds after it, around "word"
    // What the user is told: "refused" (HTML cannot show there), "told", or nothing.
    QTest::addColumn<QString>("told");
    // html and xml are the fragments the saved file must contain for each kind of page; told
    // defaults to nothing shown.
    struct Insert {
        const char *name;
        Command command;
        const char *html;
        const char *xml;
        const char *told = "";
    };
    const Insert inserts[] = {
        {"typed word",
         [](SourceWindow *w) {
             caretAfterWord(w);
             QTest::keyClicks(w->area->viewport(), QStringLiteral(" new"));
         },
         "word new omega", "word new omega"},
        {"Bold", [](SourceWindow *w) { selectWord(w); item(w, "mnuBold"); }, "<B>word</B>",
         "<b>word</b>"},
        {"Bold taken off",
         [](SourceWindow *w) {
             selectWord(w);
             item(w, "mnuBold");
             // A second Bold on the same selection removes the tags again.
             item(w, "mnuBold");
         },
         "alpha word omega", "alpha word omega"},
        {"Center", [](SourceWindow *w) { selectWord(w); w->alignCenter(); },
         "<CENTER>word</CENTER>", "<center>word</center>"},
        {"Indent", [](SourceWindow *w) { selectWord(w); item(w, "mnuIndent"); },
         "<BLOCKQUOTE>word</BLOCKQUOTE>", "<blockquote>word</blockquote>"},
        {"Paragraph, then a key",
         [](SourceWindow *w) {
             caretAfterWord(w);
             item(w, "mnuParagraph");
             // The key must land inside the new paragraph, so the caret is left there.
             QTest::keyClicks(w->area->viewport(), QStringLiteral("K"));
         },
         "word<P align=\"left\">K\r\n\r\n</P>", "word<p align=\"left\">K\r\n\r\n</p>"},
        {"Line Break", [](SourceWindow *w) { caretAfterWord(w); item(w, "mnuLineBreak"); },
         "word<BR> omega", "word<br /> omega"},
        {"Horizontal Rule",
         [](SourceWindow *w) { caretAfterWord(w); dialog("mnuHR", "rule")(w); },
         "word<HR> omega", "word<hr /> omega"},
        {"Table",
         [](SourceWindow *w) { caretAfterWord(w); dialog("mnuInsTable", "table")(w); },
         "word<TABLE border=\"1\" width=\"100%\">", "word<table border=\"1\" width=\"100%\">"},
        {"tag list",
         [](SourceWindow *w) {
             caretAfterWord(w);
             w->tagList->lstAllTags->clear();
             w->tagList->lstAllTags->addItem(QStringLiteral("<hr>"));
             w->tagList->lstAllTags->setCurrentRow(0);
             w->tagList->InsertListTag();
         },
         "word<hr> omega", "word<hr /> omega"},
        {"snippet",
         [](SourceWindow *w) {
             caretAfterWord(w);
             TempClip()->txtClip->setPlainText(QStringLiteral("<IMG SRC=a.png>&nbsp;"));
             TempClip()->btnPaste->click();
         },
         "word<IMG SRC=a.png>&nbsp; omega", "word<img src=\"a.png\" />&#160; omega"},
        {"a tag for the head, by an edit of the whole page",
         [](SourceWindow *w) { item(w, "mnuDisImgTbar"); },
         "<title>T</title><META HTTP-EQUIV=\"imagetoolbar\" CONTENT=\"no\">",
         "<title>T</title><meta http-equiv=\"imagetoolbar\" content=\"no\" />", "told"},
    };
    // XHTML is recognised either by the .xhtml name or by the declaration in a .html file.
    const struct {
        const char *name;
        const char *file;
        const QString &page;
        bool xml;
    } pages[] = {
        {"XHTML by name", "chapter.xhtml", kXhtml, true},
        {"XHTML by declaration", "page.html", kXhtml, true},
        {"HTML", "page.html", kHtml, false},
    };
    // Every page kind gets every insert: 3 × 12 = 36 rows.
    for (const auto &page : pages) {
        for (const Insert &insert : inserts) {
            QTest::addRow("%s: %s", page.name, insert.name)
                << page.file << page.page << insert.command
                << QString::fromLatin1(page.xml ? insert.xml : insert.html) << insert.told;
        }
    }
    // Used only for the SVG and MathML pages.
    const std::pair<const char *, Command> tools[] = {
        {"Rollover Image",
         [](SourceWindow *w) {
             caretAfterWord(w);
             item(w, "mnuRollImage");
             QWidget *opened = WindowDirectory::loaded(QStringLiteral("rollover"));
             QVERIFY(opened);
             // All three fields get the same name, which is enough to enable the insert.
             for (const char *field : {"txtName", "txtFirstImage", "txtSecondImage"})
                 opened->findChild<QLineEdit *>(QLatin1String(field))->setText("a.gif");
             opened->findChild<QPushButton *>(QStringLiteral("insert"))->click();
         }},
        {"navigation bar",
         [](SourceWindow *w) {
             caretAfterWord(w);
             item(w, "mnuNavigator");
             // qobject_cast gives null unless the loaded window is a NavMaker, which QVERIFY
             // catches.
             auto *maker = qobject_cast<NavMaker *>(WindowDirectory::loaded("NavMaker"));
             QVERIFY(maker);
             maker->btnProceed->click();
             auto *links = qobject_cast<NavListURLs *>(WindowDirectory::loaded("NavListURLs"));
             QVERIFY(links);
             links->btnInsert->click();
         }},
    };
    // SVG text and MathML show no HTML inside them: elements are refused
    // there, typed text lands.
    const struct {
        const char *name;
        const QString &page;
        const char *kept;
    } foreign[] = {{"SVG text", kSvgText, "<tspan>alpha word omega</tspan>"},
                   {"MathML", kMath, "<mi>alpha</mi><mo>+</mo><mi>word</mi>"}};
    // Per foreign page: 1 typed row, 5 refused inserts and 2 tools, so 8 rows each and 16 in all.
    for (const auto &page : foreign) {
        // Typed text is accepted inside SVG or MathML.
        QTest::addRow("%s: typed word", page.name)
            << "page.xhtml" << page.page << inserts[0].command << "word new" << "";
        for (const Insert &insert : inserts) {
            const QByteArray name = insert.name;
            // Only these five inserts are checked inside SVG and MathML.
            if (name == "Bold" || name == "Horizontal Rule" || name == "Table"
                || name == "snippet" || name == "Line Break") {
                QTest::addRow("%s: %s", page.name, insert.name)
                    << "page.xhtml" << page.page << insert.command << page.kept << "refused";
            }
        }
        // The tools that write the head too put their element at the caret.
        for (const auto &[name, command] : tools) {
            QTest::addRow("%s: %s", page.name, name)
                << "page.xhtml" << page.page << command << page.kept << "refused";
        }
    }
}

void TestSourceInserts::insertsTakeThePagesForm()
{
    QFETCH(QString, file);
    QFETCH(QString, page);
    QFETCH(Command, command);
    QFETCH(QString, written);
    QFETCH(QString, told);
    // A fresh window for each row; cleanup unloads it.
    SourceWindow *w = Quorl();
    w->show();
    const QString path = m_env.scratch(file);
    w->area->setText(page);
    w->DocumentPath = path;
    ScriptedPrompter p;
    if (told == "refused") {
        p.expect(ScriptedPrompter::Message{
            "This place is inside SVG or MathML, which shows no HTML elements inside it, so "
            "nothing was inserted. Put the caret in the page's text outside it.",
            "Assistant: Quorl", Prompter::Icon::Exclamation});
    } else if (told == "told") {
        p.expect(ScriptedPrompter::Message{});
    }
    command(w);
    // Stops when a QVERIFY inside the command failed, since that failure only left the lambda.
    if (QTest::currentTestFailed())
        return;
    // The saved file, not the editor text, is what must hold the expected form.
    w->Save();
    QV_VERIFY_PROMPTS(p);
    const QString saved = QString::fromUtf8(TestFiles::bytes(path));
    QVERIFY2(saved.contains(written), qPrintable(saved));
    // Every page except kHtml must still parse as XML after the command.
    if (page != kHtml) {
        QXmlStreamReader reader(saved);
        // Reads the whole document, so an error anywhere is found.
        while (!reader.atEnd())
            reader.readNext();
        QVERIFY2(!reader.hasError(), qPrintable(reader.errorString() + u'\n' + saved));
    }
}

QTEST_MAIN(TestSourceInserts)
#include "tst_sourceinserts.moc"
