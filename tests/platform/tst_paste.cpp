// A paste in the editing view followed at once by a typed key: the key lands
// where the pasted text ends, and the blanks stay as the user's text had them.

#include "platform/htmleditview.h"
#include "support/files.h"
#include "support/testenv.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QTest>

namespace {

// Each place sits in a box of its own, which keeps the text a paste of
// paragraphs spreads over.
const QString kBody = QStringLiteral(
    "<div id=\"src\">%1</div>"
    "<div id=\"box-p\"><p id=\"p\">one two</p></div>"
    "<table id=\"box-td\"><tbody><tr><td id=\"td\">one two</td></tr></tbody></table>"
    "<ul id=\"box-li\"><li id=\"li\">one two</li></ul>"
    "<div id=\"box-a\"><p><a id=\"a\" href=\"x.html\">one two</a></p></div>");

QString page(const QString &source, bool xml)
{
    const QString head = xml ? QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                              "<html xmlns=\"http://www.w3.org/1999/xhtml\">")
                             : QStringLiteral("<!DOCTYPE html>\n<html>");
    return head + "<head><title>t</title></head><body>" + kBody.arg(source) + "</body></html>";
}

} // namespace

class TestPaste : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void keyLandsWherePasteEnds_data();
    void keyLandsWherePasteEnds();
    void pasteUndoesAsOneStep();

private:
    // A view with the page, the source's markup copied from it, the caret
    // after "one" in the element with id place; the widget that takes keys.
    QWidget *pastePlace(const QString &source, const QString &place, int at, bool xml);
    HtmlEditView *m_view = nullptr;
    QString value(const QString &script)
    {
        return m_view->evaluate(script).value_or(QVariant()).toString();
    }
};

void TestPaste::cleanup()
{
    delete m_view;
    m_view = nullptr;
}

QWidget *TestPaste::pastePlace(const QString &source, const QString &place, int at, bool xml)
{
    m_view = new HtmlEditView;
    m_view->setDocumentFile(QDir::temp().filePath(xml ? "page.xhtml" : "page.html"));
    m_view->resize(800, 600);
    m_view->show();
    if (!QTest::qWaitForWindowExposed(m_view)
        || !m_view->setDocumentHtml(page(source.isEmpty() ? QString("copy") : source, xml))
        || !TestEngine::settle(m_view))
        return nullptr;
    m_view->setFocus();
    QWidget *keys = m_view->focusProxy() ? m_view->focusProxy() : m_view;
    QApplication::clipboard()->clear();
    if (!source.isEmpty()) {
        if (!m_view->evaluate("(() => { const r = document.createRange();"
                              " r.selectNodeContents(document.getElementById('src'));"
                              " getSelection().removeAllRanges(); getSelection().addRange(r);"
                              " return true; })()").value_or(false).toBool())
            return nullptr;
        QTest::keyClick(keys, Qt::Key_C, Qt::ControlModifier);
        const auto copied = [] {
            const QMimeData *data = QApplication::clipboard()->mimeData();
            return data && data->hasHtml();
        };
        if (!TestEngine::waitUntil(copied))
            return nullptr;
    }
    const bool placed = m_view->evaluate(QStringLiteral(
        "(() => { const t = document.getElementById('%1').firstChild;"
        " const r = document.createRange(); r.setStart(t, %2); r.collapse(true);"
        " getSelection().removeAllRanges(); getSelection().addRange(r); return true; })()")
                                 .arg(place).arg(at)).value_or(false).toBool();
    return placed ? keys : nullptr;
}

void TestPaste::keyLandsWherePasteEnds_data()
{
    QTest::addColumn<QString>("source");   // what is copied, as markup
    QTest::addColumn<bool>("fromPage");    // copied from the page, else put by another program
    QTest::addColumn<QString>("pasted");   // its text
    QTest::addColumn<QString>("place");    // the id of the element pasted into
    QTest::addColumn<bool>("atEnd");       // at its end, else after "one"
    QTest::addColumn<bool>("xml");
    QTest::addColumn<bool>("byMenu");      // Edit > Paste, else Ctrl+V
    const struct {
        const char *name;
        const char *source;
        bool fromPage;
        const char *pasted;
    } runs[] = {
        {"formatted at the end", "plain <b>bold</b>", true, "plain bold"},
        {"formatted at the start", "<b>bold</b> plain", true, "bold plain"},
        {"formatted in the middle", "a <i>mid</i> b", true, "a mid b"},
        {"plain", "plain words", true, "plain words"},
        {"paragraphs", "<p>first</p><p>second</p>", true, "firstsecond"},
        {"another program's", "<b>bold</b> plain", false, "bold plain"},
    };
    for (const auto &run : runs) {
        for (const char *place : {"p", "td", "li", "a"}) {
            for (const bool atEnd : {false, true}) {
                QTest::addRow("%s into the %s of %s", run.name, atEnd ? "end" : "middle", place)
                    << run.source << run.fromPage << run.pasted << place << atEnd << false
                    << false;
            }
        }
    }
    QTest::newRow("XHTML: formatted at the start into a paragraph")
        << "<b>bold</b> plain" << true << "bold plain" << "p" << false << true << false;
    QTest::newRow("XHTML: formatted at the end into a cell")
        << "plain <b>bold</b>" << true << "plain bold" << "td" << false << true << false;
    QTest::newRow("by the menu: formatted at the start into a paragraph")
        << "<b>bold</b> plain" << true << "bold plain" << "p" << false << false << true;
    QTest::newRow("by the menu: another program's into a list item")
        << "<b>bold</b> plain" << false << "bold plain" << "li" << false << false << true;
}

void TestPaste::keyLandsWherePasteEnds()
{
    QFETCH(QString, source);
    QFETCH(bool, fromPage);
    QFETCH(QString, pasted);
    QFETCH(QString, place);
    QFETCH(bool, atEnd);
    QFETCH(bool, xml);
    QFETCH(bool, byMenu);
    QWidget *keys = pastePlace(fromPage ? source : QString(), place, atEnd ? 7 : 3, xml);
    QVERIFY(keys);
    if (!fromPage) {
        auto *data = new QMimeData;
        data->setHtml(source);
        data->setText(pasted);
        QApplication::clipboard()->setMimeData(data);
    }
    // The key follows the paste at once, then another after a pause.
    if (byMenu) {
        QVERIFY(m_view->ExecCommand(5032));
        QVERIFY(TestEngine::settle(m_view));
    } else {
        QTest::keyClick(keys, Qt::Key_V, Qt::ControlModifier);
    }
    QTest::keyClick(keys, Qt::Key_Z);
    const QString box = "document.getElementById('box-" + place + "')";
    const QString wanted = atEnd ? "one two" + pasted + "z" : "one" + pasted + "z two";
    QTRY_COMPARE(value(box + ".textContent"), wanted);
    QTest::qWait(1500);
    QTest::keyClick(keys, Qt::Key_Y);
    QTRY_COMPARE(value(box + ".textContent"), QString(wanted).replace("z", "zy"));
    // No blank of the user's text or of the pasted one became a no-break space.
    QCOMPARE(value(box + ".textContent.includes('\\u00a0')"), QString("false"));
}

void TestPaste::pasteUndoesAsOneStep()
{
    // The caret and blanks put right belong to the paste: one Undo takes
    // all of it back, and Redo brings it back whole.
    QWidget *keys = pastePlace("<b>bold</b> plain", "p", 3, false);
    QVERIFY(keys);
    const QString p = "document.getElementById('p').innerHTML";
    QTest::keyClick(keys, Qt::Key_V, Qt::ControlModifier);
    QTRY_COMPARE(value(p), QString("one<b>bold</b> plain two"));
    QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE(value(p), QString("one two"));
    QTest::keyClick(keys, Qt::Key_Y, Qt::ControlModifier);
    QTRY_COMPARE(value(p), QString("one<b>bold</b> plain two"));
}

int main(int argc, char *argv[])
{
    TestEnv env;
    QApplication app(argc, argv);
    TestPaste test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_paste.moc"
