/*
 * Tests the editing widget SourceArea through its public calls only: each test builds a fresh
 * area, fills it with setText, then drives it with selection setters, keys, the clipboard, undo
 * and redo. Every position and length is counted on text(), where each line break reads as CR LF
 * and counts as two characters. The long-line tests build text with no word break using solidLine.
 * They time opening, typing and printing under a HangGuard, and check the wrap mode and the
 * document layout's rows and bounds. Printing is checked by counting the pages of the PDF with
 * pdfPages.
 */
#include "platform/sourcearea.h"

#include "support/hangguard.h"
#include "support/pdftext.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// A line with no place to break at a word, as an image inlined as a data: URL.
QString solidLine(qsizetype length)
{
    // A fixed run of 32 characters with no blank or other break point, so any number of copies is
    // still one unbreakable word.
    const QString chunk = QStringLiteral("iVBORw0KGgoAAAANSUhEUgAAAAEAAAAB");
    // One copy more than length divides into, so the result is never short, then cut to length;
    // for length 70 that is 70 / 32 + 1 = 3 copies, 96 characters, cut to 70, and length 0 gives
    // an empty string.
    return chunk.repeated(length / chunk.size() + 1).left(length);
}

} // namespace

// QtTest runs each private slot as one test; a slot ending in _data supplies the rows that the
// slot of the same name runs once per row.
class TestSourceArea : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textRoundTrip_data();
    void textRoundTrip();
    void positionsCountCrLf();
    void textBefore_data();
    void textBefore();
    void selTextReplacesAndMovesCaret();
    void emptyPutOverNoSelectionIsNoChange();
    void everyChangeSignalsOnce();
    void fontChangeIsNoChange();
    void pasteAndShiftEnterKeepOneKindOfBreak();
    void longTextsHaveNoPositionLimit();
    void lineCount();
    void typingPausesEndUndoSteps();
    void longLineOpensAndTakesKeysInTime();
    void longLineWrapsAnywhereWhileThere_data();
    void longLineWrapsAnywhereWhileThere();
    void pageWithLongLineKeepsPositionsAndUndo();
    void longLineBoundsFollowItsRows_data();
    void longLineBoundsFollowItsRows();
    void longLinePrintsInTime();
};

// Every lone CR and lone LF must come back as CR LF, while an existing CR LF and any other
// character, even a lone surrogate, comes back unchanged.
void TestSourceArea::textRoundTrip_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("crlf") << "a\r\nb\r\nc" << "a\r\nb\r\nc";
    QTest::newRow("lone lf") << "a\nb" << "a\r\nb";
    QTest::newRow("lone cr") << "a\rb\r" << "a\r\nb\r\n";
    // The CR LF stays, the lone LF after it becomes a second CR LF, and the trailing lone CR
    // becomes a third.
    QTest::newRow("mixed") << "a\r\n\nb\r" << "a\r\n\r\nb\r\n";
    QTest::newRow("nbsp tab unicode") << QString::fromUtf8("x\u00a0y\tz \u00e9\u20ac\U0001F600")
                                      << QString::fromUtf8("x\u00a0y\tz \u00e9\u20ac\U0001F600");
    // Lone surrogates are the marks of kept bytes.
    const QString kept = QString("a") + QChar(0xDCE9) + QChar(0xDD7F) + "\r\n" + QChar(0xDC80)
                         + QString::fromUtf8("\uf7a0");
    QTest::newRow("kept bytes and private use") << kept << kept;
    QTest::newRow("empty") << "" << "";
}

void TestSourceArea::textRoundTrip()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    SourceArea area;
    area.setText(input);
    QCOMPARE(area.text(), expected);
    // The length must count each CR LF as two, so it equals text().size() and not the document's
    // own character count.
    QCOMPARE(area.textLength(), expected.size());
}

// Positions into "ab\r\ncd\r\nef", 10 characters with CR at 2 and 6; position 6 with count 4 gives
// "\r\ncd", and position 4 with count 1 gives only the LF.
void TestSourceArea::textBefore_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("atCaret");
    // Always the same characters as text().mid(position - count, count).
    QTest::newRow("across a break") << 6 << 4 << true;
    QTest::newRow("half a break") << 4 << 1 << true;
    QTest::newRow("not at the caret") << 9 << 6 << false;
    QTest::newRow("more than there is") << 4 << 10 << false;
    QTest::newRow("start") << 0 << 3 << true;
    QTest::newRow("end") << 10 << 10 << true;
}

void TestSourceArea::textBefore()
{
    QFETCH(int, position);
    QFETCH(int, count);
    QFETCH(bool, atCaret);
    SourceArea area;
    area.setText("ab\r\ncd\r\nef");
    // The caret is either at the asked position or away at 1, so textBefore is checked both when
    // it starts at the caret and when it does not.
    area.setSelStart(atCaret ? position : 1);
    // Clamped so that a count larger than the position starts at 0; position 4 with count 10 gives
    // from 0 and expects "ab\r\n".
    const int from = qMax(0, position - count);
    QCOMPARE(area.textBefore(position, count), area.text().mid(from, position - from));
}

void TestSourceArea::positionsCountCrLf()
{
    SourceArea area;
    area.setText("ab\r\ncd\r\nef");
    const QString text = area.text();
    // Select "cd\r\ne" by positions computed on text().
    const qsizetype start = text.indexOf("cd");
    area.setSelStart(start);
    QCOMPARE(area.selStart(), start);
    QCOMPARE(area.selLength(), 0);
    area.setSelLength(5);
    QCOMPARE(area.selText(), QString("cd\r\ne"));
    QCOMPARE(area.selStart(), start);
    QCOMPARE(area.selLength(), 5);
    // Every position in the text maps back to itself outside CR LF pairs.
    for (qsizetype p = 0; p <= text.size(); ++p) {
        // Skips the position between a CR and its LF, the only one not expected to round-trip;
        // here p 3 and p 7.
        if (p > 0 && text.at(p - 1) == u'\r')
            continue;
        area.setSelStart(p);
        QCOMPARE(area.selStart(), p);
    }
    // Past the end is clamped.
    area.setSelStart(1000);
    // The text is 10 characters long, so 1000 comes back as 10.
    QCOMPARE(area.selStart(), text.size());
}

void TestSourceArea::selTextReplacesAndMovesCaret()
{
    SourceArea area;
    area.setText("<P>old</P>\r\nnext");
    // Positions 3 to 6 select "old" inside "<P>old</P>".
    area.setSelStart(3);
    area.setSelLength(3);
    area.setSelText("new\r\ntext");
    QCOMPARE(area.text(), QString("<P>new\r\ntext</P>\r\nnext"));
    // The caret ends after the put text: 3 plus the 9 characters of "new\r\ntext", its CR LF
    // counted as two.
    QCOMPARE(area.selStart(), 3 + 9);
    QCOMPARE(area.selLength(), 0);
    QCOMPARE(area.selText(), QString());
    // With nothing selected, the text goes in at the caret.
    area.setSelText("!");
    QCOMPARE(area.text(), QString("<P>new\r\ntext!</P>\r\nnext"));
}

void TestSourceArea::emptyPutOverNoSelectionIsNoChange()
{
    SourceArea area;
    area.setText("abc");
    QSignalSpy spy(&area, &SourceArea::changed);
    area.setSelStart(1);
    // Putting nothing with nothing selected must not signal a change.
    area.setSelText(QString());
    QCOMPARE(spy.count(), 0);
    area.setSelLength(1);
    // With "b" selected, putting nothing deletes it and signals once.
    area.setSelText(QString());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(area.text(), QString("ac"));
}

void TestSourceArea::everyChangeSignalsOnce()
{
    SourceArea area;
    QSignalSpy spy(&area, &SourceArea::changed);
    area.setText("one\r\ntwo");
    QCOMPARE(spy.count(), 1);
    area.setText(QString());      // a put always counts, even of nothing
    QCOMPARE(spy.count(), 2);
    area.setText("x");
    // The setText of "x" is the third change, and the put over the selection must be only the
    // fourth.
    area.selectAll();
    area.setSelText("y\nz");      // replacing a selection is one change
    QCOMPARE(spy.count(), 4);
    area.setFocus();
    QTest::keyClick(&area, Qt::Key_A);
    QCOMPARE(spy.count(), 5);     // typed, delivered synchronously
    QTest::keyClick(&area, Qt::Key_Backspace);
    QCOMPARE(spy.count(), 6);
    // The put "y\nz" reads back with CR LF, and the typed "a" is gone again after the backspace.
    QCOMPARE(area.text(), QString("y\r\nz"));
}

void TestSourceArea::fontChangeIsNoChange()
{
    SourceArea area;
    area.setText("abc");
    QSignalSpy spy(&area, &SourceArea::changed);
    // A font, a back color and a caret move are no change to the text, so the spy stays at zero.
    area.setFont(QFont("DejaVu Sans", 14));
    area.setBackColor(Qt::yellow);
    area.setSelStart(1);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(area.backColor(), QColor(Qt::yellow));
}

void TestSourceArea::pasteAndShiftEnterKeepOneKindOfBreak()
{
    SourceArea area;
    area.setText("ab");
    area.setSelStart(1);
    // The clipboard holds one CR LF and one lone CR; both must arrive as CR LF.
    QGuiApplication::clipboard()->setText("x\r\ny\rz");
    area.paste();
    QCOMPARE(area.text(), QString("ax\r\ny\r\nzb"));
    area.setSelStart(0);
    // Shift+Return must put in the same CR LF break as any other, giving the lines "", "ax", "y"
    // and "zb".
    QTest::keyClick(&area, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(area.text(), QString("\r\nax\r\ny\r\nzb"));
    QCOMPARE(area.lineCount(), 4);

    // The marks of kept bytes go through the clipboard as they are.
    const QString kept = QString("x") + QChar(0xDCE9) + QChar(0xDC80);
    area.setText(kept);
    area.selectAll();
    area.copy();
    area.setSelStart(1);
    area.paste();
    // The whole of "x" plus two lone surrogates, copied and pasted after the "x", must come back
    // with the surrogates unchanged.
    QCOMPARE(area.text(), "x" + kept + kept.mid(1));
}

void TestSourceArea::longTextsHaveNoPositionLimit()
{
    SourceArea area;
    QString line = QString(99, u'x') + "\r\n";
    // 1000 lines of 99 characters and a CR LF each, 101 characters apiece.
    area.setText(line.repeated(1000));  // 101,000 characters
    QCOMPARE(area.textLength(), 101000);
    area.setSelStart(100000);
    QCOMPARE(area.selStart(), 100000);
    area.setSelLength(1001);
    // From 100000 only 1000 characters remain, so a length of 1001 comes back as 1000.
    QCOMPARE(area.selLength(), 1000);   // clamped at the end
    area.selectAll();
    QCOMPARE(area.selLength(), 101000);
}

void TestSourceArea::lineCount()
{
    SourceArea area;
    // An empty area still counts one line.
    QCOMPARE(area.lineCount(), 1);
    area.setText("a\r\nb\r\n");
    // The trailing CR LF begins a third, empty line.
    QCOMPARE(area.lineCount(), 3);
}

void TestSourceArea::typingPausesEndUndoSteps()
{
    SourceArea area;
    area.show();
    QSignalSpy changed(&area, &SourceArea::changed);
    QTest::keyClicks(&area, "one");
    // Waits of over a second between runs of typing; each run must then undo as its own step.
    QTest::qWait(1100);
    QTest::keyClicks(&area, " two");
    QTest::qWait(1100);
    QTest::keyClicks(&area, " three");
    // 3 + 4 + 6 keys, each still signalling one change.
    QCOMPARE(changed.count(), 13);  // one per key, as before
    // A caret move starts a step too.
    QTest::keyClick(&area, Qt::Key_Home);
    QTest::keyClicks(&area, ">");
    QCOMPARE(area.text(), QString(">one two three"));
    area.undo();
    QCOMPARE(area.text(), QString("one two three"));
    // The second undo takes back " three" and the third takes back " two".
    area.undo();
    QCOMPARE(area.text(), QString("one two"));
    area.undo();
    QCOMPARE(area.text(), QString("one"));
    area.redo();
    QCOMPARE(area.text(), QString("one two"));
    area.undo();
    area.undo();
    // After the redo, two undos take back " two" and then "one".
    QCOMPARE(area.text(), QString());
}

void TestSourceArea::longLineOpensAndTakesKeysInTime()
{
    // Laid out wrapping at words, this line took minutes; now about a second.
    SourceArea area;
    area.resize(800, 600);
    area.show();
    // 1 << 20 is 1,048,576 characters in one unbreakable line.
    const QString line = solidLine(1 << 20);
    {
        // The guard lives for the whole block, so opening, layout and typing all run under it.
        HangGuard guard("opening a page with a 1 MB line", 60000);
        area.setText("<p>\r\n" + line + "\r\n</p>");
        QCoreApplication::processEvents();
        // 5 is the length of "<p>\r\n", so the caret lands at the end of the long line.
        area.setSelStart(5 + line.size());
        QTest::keyClicks(&area, "ab");
        QCoreApplication::processEvents();
    }
    // The keys must land at the end of the long line, before its CR LF.
    QVERIFY(area.text().endsWith(line.right(8) + "ab\r\n</p>"));
}

void TestSourceArea::longLineWrapsAnywhereWhileThere_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("wrapsAnywhere");
    // The line length the widget counts as long; each row expects WrapAnywhere only while a line
    // at least that long is left after the edit.
    const int n = SourceArea::longLine;
    const QString longLine = solidLine(n);
    QTest::newRow("opened") << longLine << "" << true;
    // Far more than n characters in all, but no line longer than two, so nothing counts as long.
    QTest::newRow("ordinary page") << QString("a\r\nb").repeated(n) << "" << false;
    QTest::newRow("pasted") << "a\r\nb" << "paste" << true;
    // Two keys at the end bring n - 2 characters up to n.
    QTest::newRow("typed to the length") << solidLine(n - 2) << "key at end" << true;
    // Joining the two halves makes one line of n characters.
    QTest::newRow("two lines joined") << solidLine(n / 2) + "\r\n" + solidLine(n / 2)
                                      << "join" << true;
    // A backspace takes n - 1 down to n - 2.
    QTest::newRow("shortened") << solidLine(n - 1) << "backspace at end" << false;
    QTest::newRow("deleted") << "a\r\n" + longLine + "\r\nb" << "delete line 2" << false;
    QTest::newRow("deleted, undone") << "a\r\n" + longLine + "\r\nb" << "delete line 2, undo"
                                     << true;
    QTest::newRow("other line deleted") << "a\r\n" + longLine + "\r\nb" << "delete line 1"
                                        << true;
    QTest::newRow("page replaced") << longLine << "replace" << false;
}

void TestSourceArea::longLineWrapsAnywhereWhileThere()
{
    QFETCH(QString, page);
    QFETCH(QString, edit);
    QFETCH(bool, wrapsAnywhere);
    SourceArea area;
    area.show();
    area.setText(page);
    // Looked up before any edit, so the delete rows select from the line as it was opened.
    const QTextBlock second = area.document()->findBlockByNumber(1);
    if (edit == "paste") {
        area.setSelStart(1);
        area.setSelText(solidLine(SourceArea::longLine));
    } else if (edit == "key at end") {
        area.moveCursor(QTextCursor::End);
        QTest::keyClicks(&area, "xy");
    } else if (edit == "join") {
        // The caret stands at the end of the first half, so Delete removes the break and joins the
        // lines.
        area.setSelStart(SourceArea::longLine / 2);
        QTest::keyClick(&area, Qt::Key_Delete);
    } else if (edit == "backspace at end") {
        area.moveCursor(QTextCursor::End);
        QTest::keyClick(&area, Qt::Key_Backspace);
    } else if (edit.startsWith("delete line")) {
        QTextCursor cursor(edit.startsWith("delete line 2") ? second : area.document()->begin());
        // Selecting to the start of the next block takes the line and its break.
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        if (edit.endsWith("undo"))
            area.undo();
    } else if (edit == "replace") {
        area.setText("short");
    }
    QCOMPARE(area.hasLongLines(), wrapsAnywhere);
    QCOMPARE(area.wordWrapMode(), wrapsAnywhere ? QTextOption::WrapAnywhere
                                                : QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void TestSourceArea::pageWithLongLineKeepsPositionsAndUndo()
{
    SourceArea area;
    area.resize(600, 400);
    area.show();
    // A 50,000-character line with no word break, as an image inlined in a tag.
    const QString image = "<img src=\"data:image/png;base64," + solidLine(50000) + "\">";
    const QString page = "<html>\r\n" + image + "\r\n<p>end</p>\r\n";
    area.setText(page);
    QCOMPARE(area.text(), page);
    // The html line, the image line, the end paragraph, and the empty line after the last CR LF.
    QCOMPARE(area.lineCount(), 4);
    // Positions and selections past the long line count its CR LF.
    const qsizetype end = page.indexOf("end");
    area.setSelStart(end);
    area.setSelLength(3);
    QCOMPARE(area.selStart(), end);
    QCOMPARE(area.selText(), QString("end"));
    // A key at the end of the long line lands there, and undo takes it back.
    const qsizetype lineEnd = page.indexOf("\">") + 2;
    area.setSelStart(lineEnd);
    QTest::keyClicks(&area, "xy");
    QCoreApplication::processEvents();
    QString typed = page;
    typed.insert(lineEnd, "xy");
    QCOMPARE(area.text(), typed);
    QCOMPARE(area.selStart(), lineEnd + 2);
    QCOMPARE(area.textBefore(lineEnd + 2, 4), QString("\">xy"));
    // The layout shows the line as it now is, every character of it.
    const QTextBlock block = area.document()->findBlockByNumber(1);
    const QTextLayout *layout = block.layout();
    // The long line must be wrapped into more than one row.
    QVERIFY(layout->lineCount() > 1);
    const QTextLine last = layout->lineAt(layout->lineCount() - 1);
    // A block's length counts its separator, so the last row must end one short of it, covering
    // the typed characters too.
    QCOMPARE(last.textStart() + last.textLength(), block.length() - 1);
    QVERIFY(area.cursorRect().top() >= layout->lineCount() / 2);
    area.undo();
    QCOMPARE(area.text(), page);
    area.redo();
    QCOMPARE(area.text(), typed);
    // A larger font lays the line out again, in more lines.
    const int lines = layout->lineCount();
    QFont larger = area.font();
    larger.setPointSize(larger.pointSize() * 2);
    area.setFont(larger);
    QCoreApplication::processEvents();
    // Doubling the point size must give more than one and a half times the rows; on failure both
    // row counts are shown.
    QVERIFY2(layout->lineCount() > lines * 3 / 2,
             qPrintable(QString("%1 -> %2 lines").arg(lines).arg(layout->lineCount())));
}

void TestSourceArea::longLineBoundsFollowItsRows_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("typed into") << "type";
    QTest::newRow("shortened") << "cut";
    QTest::newRow("narrower") << "resize";
    QTest::newRow("larger font") << "font";
    QTest::newRow("line above removed") << "remove above";
    QTest::newRow("undone") << "undo";
}

void TestSourceArea::longLineBoundsFollowItsRows()
{
    // The view places every line below the long one by that line's bounds:
    // bounds kept from before a change would draw and hit-test them wrong.
    QFETCH(QString, change);
    SourceArea area;
    area.resize(600, 400);
    area.show();
    area.setText("<p>\r\n" + solidLine(40000) + "\r\n<p>end</p>");
    QCoreApplication::processEvents();
    QAbstractTextDocumentLayout *docLayout = area.document()->documentLayout();
    // The long line's block number; it drops to 0 once the line above is removed, and the lambda
    // looks the block up again each time, so it always sees the block after the change.
    int number = 1;
    auto longBlock = [&] { return area.document()->findBlockByNumber(number); };
    // The height before the change, compared at the end.
    const qreal before = docLayout->blockBoundingRect(longBlock()).height();
    QTextCursor cursor(longBlock());
    if (change == "type") {
        cursor.movePosition(QTextCursor::EndOfBlock);
        area.setTextCursor(cursor);
        QTest::keyClicks(&area, QString(200, 'x'));
    } else if (change == "cut") {
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, 20000);
        cursor.removeSelectedText();
    } else if (change == "resize") {
        area.resize(300, 400);
    } else if (change == "font") {
        QFont larger = area.font();
        larger.setPointSize(larger.pointSize() * 2);
        area.setFont(larger);
    } else if (change == "remove above") {
        QTextCursor first(area.document()->begin());
        first.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        first.removeSelectedText();
        number = 0;
    } else if (change == "undo") {
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, 20000);
        cursor.removeSelectedText();
        // Asks for the bounds of the cut line before the undo, so bounds from the cut exist when
        // the undo restores the line.
        docLayout->blockBoundingRect(longBlock());
        area.undo();
    }
    QCoreApplication::processEvents();
    const QTextBlock block = longBlock();
    // 40000 characters plus the separator, plus 200 typed or less 20000 cut.
    QCOMPARE(block.length(), change == "type" ? 40201 : change == "cut" ? 20001 : 40001);
    const QRectF bounds = docLayout->blockBoundingRect(block);
    // The bounds the view uses must end where the rows of the line end.
    QCOMPARE(bounds.height(), block.layout()->boundingRect().bottom());
    // Typing, cutting, a narrower view and a larger font must change the height; removing the line
    // above and undoing a cut must leave it as it was.
    QCOMPARE(bounds.height() == before, change == "remove above" || change == "undo");
}

void TestSourceArea::longLinePrintsInTime()
{
    // Every page the line runs over shaped all of it again: half a minute.
    SourceArea area;
    // 600,000 unbreakable characters, enough to run over many printed pages.
    area.setText("<p>\r\n" + solidLine(600000) + "\r\n</p>");
    QTemporaryDir dir;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("long.pdf"));
    {
        HangGuard guard("printing a page with a 600 KB line", 25000);
        area.selPrint(&printer);
    }
    // The line must still run over more than ten pages in the PDF.
    QVERIFY(pdfPages(printer.outputFileName()) > 10);
}

// Builds a main that creates the application and runs every test slot of the class.
QTEST_MAIN(TestSourceArea)
#include "tst_sourcearea.moc"
