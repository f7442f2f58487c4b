// The rows and visual table dialogs, and the digit check the rows and
// marquee dialogs share.

#include "app/windowregistry.h"
#include "dialogs/digitfield.h"
#include "dialogs/rowsdialog.h"
#include "dialogs/visualtabledialog.h"
#include "document/menubuilder.h"
#include "platform/sourcearea.h"
#include "source/sourcewindow.h"
#include "support/scriptedprompter.h"
#include "support/testenv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

using Change = std::function<void(RowsValues &)>;
// Lets the rows-builder data rows carry lambdas that edit a default `RowsValues`.
Q_DECLARE_METATYPE(Change)

namespace {

const QString crlf = "\r\n";

// Builds the expected text of one row from the rows builder: the given opening tag, then indented
// "New Row r Col c" cells, with no blank line before it. For example, newRow("<tr>", 1, 1, false)
// gives "<tr>\r\n   <td> </td>\r\n</tr>".
QString newRow(const QString &start, int r, int cols, bool labelled = true)
{
    QString text = start + crlf;
    for (int c = 1; c <= cols; ++c)
        text += "   <td> " + (labelled ? QString("New Row %1 Col %2").arg(r).arg(c) : QString())
                + "</td>" + crlf;
    return text + "</tr>";
}

// The message that the digit check shows once for each refused character, with no icon and plain
// "Quorl" as its title.
ScriptedPrompter::Message invalidValue()
{
    return {"Invalid Value", "Quorl", Prompter::Icon::None, Prompter::Buttons::Ok};
}

} // namespace

class TestTableRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void digitCheck_data();
    void digitCheck();
    void rowsFieldsCheckDigits();
    void rowsBuilder_data();
    void rowsBuilder();
    void rowsIntoSourceWindow();
    void hugeRowsAreRefused();
    void visualSize_data();
    void visualSize();
    void visualFiller_data();
    void visualFiller();
    void litRectangle();
    void visualClickInserts();
    void screenshot();

private:
    TestEnv m_env;
};

void TestTableRows::initTestCase()
{
    registerWindows();
}

void TestTableRows::cleanup()
{
    TestEnv::unloadWindows();
}

// `checkDigits` drops every non-digit and counts one message for each. If a non-empty text loses
// every character, it becomes `whenEmptied`, while an already empty text passes with no message.
// For example, "-1.5" loses "-" and ".", giving "15" with 2 messages.
void TestTableRows::digitCheck_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("whenEmptied");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("messages");
    QTest::newRow("digits pass") << "120" << "2" << "120" << 0;
    QTest::newRow("empty passes silently") << "" << "2" << "" << 0;
    QTest::newRow("letter after a digit") << "2a" << "2" << "2" << 1;
    QTest::newRow("a letter alone becomes 2") << "a" << "2" << "2" << 1;
    QTest::newRow("one message a character") << "1a2b" << "2" << "12" << 2;
    QTest::newRow("signs and points are refused") << "-1.5" << "" << "15" << 2;
    QTest::newRow("marquee box emptied stays empty") << "x" << "" << "" << 1;
}

void TestTableRows::digitCheck()
{
    QFETCH(QString, text);
    QFETCH(QString, whenEmptied);
    QFETCH(QString, result);
    QFETCH(int, messages);
    // The result carries both the filtered text and the number of messages shown.
    const DigitCheck checked = checkDigits(text, whenEmptied);
    QCOMPARE(checked.text, result);
    QCOMPARE(checked.messages, messages);
}

// `setText` alone runs the check. "1a2b" gives two messages and "12", with the cursor left at its
// end, position 2.
void TestTableRows::rowsFieldsCheckDigits()
{
    auto *dialog = WindowDirectory::touch<RowsDialog>("frmrow");
    ScriptedPrompter prompts;
    prompts.expect(invalidValue()).expect(invalidValue());
    dialog->txtrow->setText("1a2b");
    QV_VERIFY_PROMPTS(prompts);
    QCOMPARE(dialog->txtrow->text(), QString("12"));
    QCOMPARE(dialog->txtrow->cursorPosition(), 2);

    // Clearing passes silently; a letter into the empty field gives "2".
    dialog->txtcol->clear();
    QCOMPARE(dialog->txtcol->text(), QString());
    prompts.expect(invalidValue());
    // A letter typed into the empty column field is refused with one message, and the field is
    // given "2".
    QTest::keyClicks(dialog->txtcol, "q");
    QV_VERIFY_PROMPTS(prompts);
    QCOMPARE(dialog->txtcol->text(), QString("2"));
}

// The rows builder writes only rows, with no table tags, joined by one blank line and with no
// leading or trailing break. By default there are 2 rows of 2 labelled cells. An empty colour and
// "None" both write no bgcolor, and empty rows give an empty string.
void TestTableRows::rowsBuilder_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("html");
    QTest::newRow("design values")
        << Change([](RowsValues &) {})
        << "<tr>\r\n   <td> New Row 1 Col 1</td>\r\n   <td> New Row 1 Col 2</td>\r\n</tr>\r\n"
           "\r\n<tr>\r\n   <td> New Row 2 Col 1</td>\r\n   <td> New Row 2 Col 2</td>\r\n</tr>";
    QTest::newRow("a colour")
        << Change([](RowsValues &v) { v.colour = "#FF0000"; v.rows = "1"; })
        << newRow("<tr bgcolor=\"#FF0000\">", 1, 2);
    QTest::newRow("empty colour") << Change([](RowsValues &v) { v.colour = ""; v.rows = "1"; })
                                  << newRow("<tr>", 1, 2);
    QTest::newRow("None typed") << Change([](RowsValues &v) { v.colour = "None"; v.rows = "1"; })
                                << newRow("<tr>", 1, 2);
    QTest::newRow("1 row, 0 columns")
        << Change([](RowsValues &v) { v.rows = "1"; v.cols = "0"; }) << "<tr>\r\n</tr>";
    QTest::newRow("empty cells")
        << Change([](RowsValues &v) { v.emptyTable = true; v.cols = "1"; })
        << newRow("<tr>", 1, 1, false) + crlf + crlf + newRow("<tr>", 2, 1, false);
    QTest::newRow("empty rows field") << Change([](RowsValues &v) { v.rows = ""; }) << "";
    // 40,000 empty rows: 39,999 rows with separators and then a final row with none, so row counts
    // above 65,535 are built in full.
    QTest::newRow("beyond 16 bits")
        << Change([](RowsValues &v) { v.rows = "40000"; v.cols = "0"; v.emptyTable = true; })
        << QString("<tr>\r\n</tr>\r\n\r\n").repeated(39999) + "<tr>\r\n</tr>";
}

void TestTableRows::rowsBuilder()
{
    QFETCH(Change, change);
    QFETCH(QString, html);
    RowsValues values;
    change(values);
    const std::optional<QString> built = rowsHtml(values);
    QVERIFY(built);
    QCOMPARE(*built, html);
}

// The caret at 9 follows "<TABLE>\r\n". The rows are inserted there with no break after them, so
// "</TABLE>" follows the last "</tr>" directly. Unlike the table dialog, this one stays on top,
// and its colour list has 17 entries.
void TestTableRows::rowsIntoSourceWindow()
{
    SourceWindow *quorl = Quorl();
    quorl->show();
    quorl->area->setText("<TABLE>\r\n</TABLE>");
    quorl->area->setSelStart(9);
    Menus::find(quorl, "mnuinsrowcol")->trigger();
    auto *dialog = qobject_cast<RowsDialog *>(WindowDirectory::loaded("frmrow"));
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QString("Insert Rows : Quorl"));
    QVERIFY(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(dialog->cmbcolour->count(), 17);
    dialog->txtrow->setText("1");
    // A typed colour name is written into bgcolor as typed.
    dialog->cmbcolour->setEditText("aqua");
    dialog->OKButton->click();
    TestEnv::flushDeletes();
    QCOMPARE(quorl->area->text(),
             "<TABLE>\r\n" + newRow("<tr bgcolor=\"aqua\">", 1, 2) + "</TABLE>");
    QVERIFY(!WindowDirectory::isLoaded("frmrow"));
}

// 1000 × 101 = 101,000 cells, just over the 100,000 limit. The dialog stays loaded and the area is
// left empty.
void TestTableRows::hugeRowsAreRefused()
{
    SourceWindow *quorl = Quorl();
    quorl->area->setText("");
    auto *dialog = WindowDirectory::touch<RowsDialog>("frmrow");
    dialog->txtrow->setText("1000");
    dialog->txtcol->setText("101");
    ScriptedPrompter prompts;
    prompts.expect(ScriptedPrompter::Message{
        "A table of more than 100,000 cells is too large to insert. Please enter fewer rows "
        "or columns",
        "Assistant: Quorl", Prompter::Icon::Exclamation, Prompter::Buttons::Ok});
    dialog->OKButton->click();
    QV_VERIFY_PROMPTS(prompts);
    QCOMPARE(WindowDirectory::loaded("frmrow"), dialog);
    QCOMPARE(quorl->area->text(), QString());
}

// Index i of the 10 × 10 grid gives row i / 10 and column i % 10, and the table spans one more of
// each. For example, 12 gives row 1 and column 2, so 2 rows of 3 cells, and 99 gives 10 × 10.
void TestTableRows::visualSize_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::newRow("0") << 0 << 1 << 1;
    QTest::newRow("5") << 5 << 1 << 6;
    QTest::newRow("12") << 12 << 2 << 3;
    QTest::newRow("99") << 99 << 10 << 10;
}

void TestTableRows::visualSize()
{
    QFETCH(int, index);
    QFETCH(int, rows);
    QFETCH(int, cols);
    // `QSize` takes the width first, so the columns come before the rows.
    QCOMPARE(visualTableSize(index), QSize(cols, rows));
    const QString html = visualTableHtml(index, "edit");
    QCOMPARE(html.count("<tr>"), rows);
    QCOMPARE(html.count("<td>"), rows * cols);
}

// The cell filler depends on the target: "comp" gets five non-breaking spaces, and "edit" or no
// target gets one plain space.
void TestTableRows::visualFiller_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("cell");
    QTest::newRow("source window") << "edit" << "   <td> </td>";
    QTest::newRow("composer") << "comp" << "   <td>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;</td>";
    QTest::newRow("no target") << "" << "   <td> </td>";
}

void TestTableRows::visualFiller()
{
    QFETCH(QString, target);
    QFETCH(QString, cell);
    QString row = "<tr>\r\n" + (cell + crlf).repeated(3) + "</tr>";
    // Index 12 builds 2 rows of 3 cells, with an unquoted border=1 in the opening tag.
    QCOMPARE(visualTableHtml(12, target), "<TABLE border=1>\r\n" + row + crlf + row
                                              + "\r\n</TABLE>");
}

void TestTableRows::litRectangle()
{
    // Pointing at row 2, column 3 lights rows 0-2 of columns 0-3.
    QList<int> lit;
    for (int i = 0; i < 100; ++i) {
        // With 23 pointed, cell i is lit when i / 10 ≤ 2 and i % 10 ≤ 3.
        if (visualCellLit(i, 23))
            lit << i;
    }
    QCOMPARE(lit, QList<int>({0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23}));
    // -1 means no cell is pointed at, so nothing is lit.
    QVERIFY(!visualCellLit(0, -1));

    auto *dialog = WindowDirectory::touch<VisualTableDialog>("visTbl");
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // Moving to the centre of cell 23 must make it the pointed cell. `QTRY_COMPARE` waits for the
    // move to be handled.
    QTest::mouseMove(dialog->num11, dialog->num11->cellRect(23).center());
    QTRY_COMPARE(dialog->num11->pointed(), 23);
    // Off the cells, onto the rest of the window: nothing is lit.
    QTest::mouseMove(dialog->num11, dialog->num11->rect().bottomRight() + QPoint(5, 5));
    // The Leave event is sent by hand, and it must reset the pointed cell to -1.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(dialog->num11, &leave);
    QCOMPARE(dialog->num11->pointed(), -1);
}

void TestTableRows::visualClickInserts()
{
    SourceWindow *quorl = Quorl();
    quorl->show();
    quorl->area->setText("");
    Menus::find(quorl, "mnuVisTbl")->trigger();
    auto *dialog = qobject_cast<VisualTableDialog *>(WindowDirectory::loaded("visTbl"));
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QString("Visual Table: Quorl"));
    QCOMPARE(dialog->compOrEdit, QString("edit"));
    // Clicking cell 5 inserts exactly the HTML that `visualTableHtml` builds for that index and
    // target, then closes the dialog. `flushDeletes` lets the close finish before `isLoaded` is
    // checked.
    QTest::mouseClick(dialog->num11, Qt::LeftButton, {}, dialog->num11->cellRect(5).center());
    TestEnv::flushDeletes();
    QCOMPARE(quorl->area->text(), visualTableHtml(5, "edit"));
    QVERIFY(!WindowDirectory::isLoaded("visTbl"));
}

void TestTableRows::screenshot()
{
    const QString path = qEnvironmentVariable("QV_SCREENSHOT");
    // Unlike the table dialog's screenshot test, this one is skipped instead of falling back to a
    // scratch file.
    if (path.isEmpty())
        QSKIP("set QV_SCREENSHOT to a file name to take the picture");
    auto *dialog = WindowDirectory::touch<VisualTableDialog>("visTbl");
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // Three rows of four cells.
    QTest::mouseMove(dialog->num11, dialog->num11->cellRect(23).center());
    QTRY_COMPARE(dialog->num11->pointed(), 23);
    QTest::qWait(200);
    QVERIFY(dialog->grab().save(path));
}

// Builds a `main()` that runs every private slot above as a test.
QTEST_MAIN(TestTableRows)
#include "tst_tablerows.moc"
