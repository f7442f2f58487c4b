/*
 * Tests the bullets and numbering dialog through four paths: the HTML builder `bulletsHtml` on its
 * own with data rows, how the type box follows the bullet or number radio choice, editing the list
 * of points with its buttons, and inserting a numbered list into the source window. Dialogs are
 * opened either by triggering a source window menu command or by touching the "bullets" entry in
 * the window directory. Points are entered by typing into the text box and pressing Return. Every
 * window is unloaded after each test, so no state passes from one test to the next.
 */
#include "app/windowregistry.h"
#include "dialogs/bulletsdialog.h"
#include "document/menubuilder.h"
#include "platform/sourcearea.h"
#include "source/sourcewindow.h"
#include "support/scriptedprompter.h"
#include "support/testenv.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// Lets `BulletValues` be used as a QTest data column type, which `addColumn` and `QFETCH` need.
Q_DECLARE_METATYPE(BulletValues)

namespace {

// Triggers the named command on the source window and returns whatever is loaded under "bullets".
// `qobject_cast` gives null if nothing is loaded or the window is not a `BulletsDialog`.
BulletsDialog *openFromSource(const char *command)
{
    Menus::find(Quorl(), command)->trigger();
    return qobject_cast<BulletsDialog *>(WindowDirectory::loaded("bullets"));
}

void addPoints(BulletsDialog *dialog, const QStringList &points)
{
    // Each point, the empty string included, is set into the box and committed with Return.
    // `editPoints` checks that the box is empty afterwards.
    for (const QString &point : points) {
        dialog->txtPoints->setText(point);
        QTest::keyClick(dialog->txtPoints, Qt::Key_Return);
    }
}

} // namespace

class TestBulletsDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void builder_data();
    void builder();
    void typeFollowsTheKind_data();
    void typeFollowsTheKind();
    void editPoints();
    void numberedListIntoSource();

private:
    TestEnv m_env;
};

void TestBulletsDialog::initTestCase()
{
    // Registers the windows before any test, so the directory can create dialogs by name.
    registerWindows();
}

void TestBulletsDialog::cleanup()
{
    // Runs after every test, so each test starts with no dialog loaded.
    TestEnv::unloadWindows();
}

void TestBulletsDialog::builder_data()
{
    QTest::addColumn<BulletValues>("values");
    QTest::addColumn<QString>("html");
    // Numbered lists use OL and put a start attribute after the style. Lines end with CRLF, and
    // each point becomes a bare LI line.
    QTest::newRow("numbered, with start")
        << BulletValues{true, "upper-roman", "3", {"One", "Two"}}
        << "<OL style=\"list-style-type: upper-roman;\" start=3>\r\n<LI>One\r\n<LI>Two\r\n</OL>";
    // An empty point list still yields one point, "a".
    QTest::newRow("empty list gets one point")
        << BulletValues{false, "circle", "", {}}
        << "<UL style=\"list-style-type: circle;\">\r\n<LI>a\r\n</UL>";
    // A non-empty start is written even on a bulleted list, and an empty point gives an LI with no
    // text.
    QTest::newRow("start on a bulleted list, empty points")
        << BulletValues{false, "square", "2", {"", "x"}}
        << "<UL style=\"list-style-type: square;\" start=2>\r\n<LI>\r\n<LI>x\r\n</UL>";
}

void TestBulletsDialog::builder()
{
    QFETCH(BulletValues, values);
    QFETCH(QString, html);
    QCOMPARE(bulletsHtml(values), html);
}

void TestBulletsDialog::typeFollowsTheKind_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("numbering");
    QTest::addColumn<QString>("bulletsAgain");
    // The columns are the typed type, the value after switching to numbered, and the value after
    // switching back. "circle" and "square" become "decimal" and return as "circle". A roman type
    // survives numbering but returns as "circle". "none" and a hand-typed value survive both
    // switches.
    QTest::newRow("design value") << "circle" << "decimal" << "circle";
    QTest::newRow("square") << "square" << "decimal" << "circle";
    QTest::newRow("roman") << "lower-roman" << "lower-roman" << "circle";
    QTest::newRow("none") << "none" << "none" << "none";
    QTest::newRow("typed by hand") << "my-type" << "my-type" << "my-type";
}

void TestBulletsDialog::typeFollowsTheKind()
{
    QFETCH(QString, typed);
    QFETCH(QString, numbering);
    QFETCH(QString, bulletsAgain);
    BulletsDialog *dialog = openFromSource("mnuBullets");
    // mnuBullets opens in bullet mode: the bullet list is enabled and the start box is disabled.
    QVERIFY(dialog->listTypeBul->isEnabled() && !dialog->txtStart->isEnabled());
    dialog->listTypeBula->setEditText(typed);
    dialog->radNum->click();
    QCOMPARE(dialog->listTypeBula->currentText(), numbering);
    QVERIFY(dialog->txtStart->isEnabled() && !dialog->listTypeBul->isEnabled());
    QCOMPARE(dialog->listTypeNum->currentRow(), 0);
    dialog->radBul->click();
    QCOMPARE(dialog->listTypeBula->currentText(), bulletsAgain);
}

void TestBulletsDialog::editPoints()
{
    // The dialog comes straight from the directory here, not through a menu.
    auto *dialog = WindowDirectory::touch<BulletsDialog>("bullets");
    addPoints(dialog, {"one", "", "three"});
    QCOMPARE(dialog->txtPoints->text(), QString());
    QCOMPARE(dialog->values().points, QStringList({"one", "", "three"}));

    // Up on the first row and then Down on the last row leave the order unchanged.
    dialog->listPoints->setCurrentRow(0);
    dialog->btnUp->click();
    dialog->listPoints->setCurrentRow(2);
    dialog->btnDown->click();
    QCOMPARE(dialog->values().points, QStringList({"one", "", "three"}));
    // Row 2 is still current, so two Ups carry "three" to the top and the selection follows it to
    // row 0.
    dialog->btnUp->click();
    dialog->btnUp->click();
    QCOMPARE(dialog->values().points, QStringList({"three", "one", ""}));
    QCOMPARE(dialog->listPoints->currentRow(), 0);
    dialog->btnDown->click();
    QCOMPARE(dialog->values().points, QStringList({"one", "three", ""}));
    QCOMPARE(dialog->listPoints->currentRow(), 1);

    // Removes the current row, which is 1 ("three").
    dialog->btnRemove->click();
    QCOMPARE(dialog->values().points, QStringList({"one", ""}));
    // With nothing selected, Remove shows an exclamation message and keeps both points.
    dialog->listPoints->clearSelection();
    ScriptedPrompter prompts;
    prompts.expect(ScriptedPrompter::Message{"No point selected to remove", "Assistant: Quorl",
                                             Prompter::Icon::Exclamation,
                                             Prompter::Buttons::Ok});
    dialog->btnRemove->click();
    QV_VERIFY_PROMPTS(prompts);
    QCOMPARE(dialog->values().points.size(), 2);

    // Clear empties the list but leaves the entry box as it is.
    dialog->txtPoints->setText("kept");
    dialog->btnClear->click();
    QCOMPARE(dialog->listPoints->count(), 0);
    QCOMPARE(dialog->txtPoints->text(), QString("kept"));
}

void TestBulletsDialog::numberedListIntoSource()
{
    SourceWindow *quorl = Quorl();
    quorl->show();
    quorl->area->setText("<BODY></BODY>");
    // Offset 6 is just after "<BODY>", so the list lands between the two tags.
    quorl->area->setSelStart(6);
    // mnuNumbering opens with the numbered radio already checked. The title names the source
    // window.
    BulletsDialog *dialog = openFromSource("mnuNumbering");
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QString("Bullets And Numbering : Quorl"));
    QVERIFY(dialog->radNum->isChecked());
    addPoints(dialog, {"First"});
    dialog->btnInsert->click();
    QCOMPARE(quorl->area->text(), QString("<BODY><OL style=\"list-style-type: decimal;\">\r\n"
                                          "<LI>First\r\n</OL></BODY>"));
    // Insert closes the dialog and unloads it from the directory.
    QVERIFY(!WindowDirectory::isLoaded("bullets"));
}

QTEST_MAIN(TestBulletsDialog)
#include "tst_bulletsdialog.moc"
