// The temporary clipboard, the bookmarks window, the anchor scan and the
// filling of the hyperlink dialog's bookmark lists.

#include "app/windowregistry.h"
#include "dialogs/listeditor.h"
#include "platform/sourcearea.h"
#include "shell/bookmarkswindow.h"
#include "shell/tempclipwindow.h"
#include "source/sourcewindow.h"
#include "support/composerpage.h"
#include "support/scriptedprompter.h"
#include "support/testenv.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using Msg = ScriptedPrompter::Message;
using Icon = Prompter::Icon;
using Buttons = Prompter::Buttons;
using Answer = Prompter::Answer;

namespace {

// Stands in for the hyperlink dialog: the fields the Hyperlink command writes.
class HyperlinkStandIn : public QWidget
{
public:
    // Creates two list widgets and two line edits under the object names the Hyperlink command
    // fills, so the test can read back what it wrote through findChild.
    HyperlinkStandIn()
    {
        for (const char *name : {"listBookMarks", "listAddress"})
            (new QListWidget(this))->setObjectName(name);
        for (const char *name : {"compOrEdit", "txtTextToDisp"})
            (new QLineEdit(this))->setObjectName(name);
    }
    // Both readers look their child up by object name, so a name must be one of the four created
    // in the constructor.
    QString field(const char *name) const { return findChild<QLineEdit *>(name)->text(); }
    QStringList list(const char *name) const { return listEntries(findChild<QListWidget *>(name)); }
};

} // namespace

// Each test works on the source window through q and ends with every window unloaded, so snippets,
// bookmarks and dialog contents never carry over.
class TestTempClipBookmarks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void copyShowAndPaste();
    void removeAndClear();
    void dropIsACopy();
    void pageSizedSnippetStaysOneRow();
    void anchorScan_data();
    void anchorScan();
    void bookmarksCommand();
    void goTo_data();
    void goTo();
    void hyperlinkListsFilledAfresh();
    void composerShowingTakesTheOutput_data();
    void composerShowingTakesTheOutput();

private:
    TestEnv m_env;
    // Refreshed in init because cleanup unloads windows and the next Quorl() may return a new
    // window.
    SourceWindow *q = nullptr;
};

void TestTempClipBookmarks::initTestCase()
{
    registerWindows();
    // Registered after the normal windows, so touching "hyperlinks" or triggering mnuHyperlink
    // builds this widget with its four named fields.
    WindowDirectory::registerWindow("hyperlinks", [] { return new HyperlinkStandIn; });
}

void TestTempClipBookmarks::init()
{
    q = Quorl();
}

void TestTempClipBookmarks::cleanup()
{
    TestEnv::unloadWindows();
}

// In "alpha beta\r\ngamma" the selections (6,4), (0,5) and (6,11) are "beta", "alpha" and
// "beta\r\ngamma", and the list keeps them in the order they were copied.
void TestTempClipBookmarks::copyShowAndPaste()
{
    q->area->setText("alpha beta\r\ngamma");
    QAction *copy = q->findChild<QAction *>("mnuCopyToTemp");
    QAction *show = q->findChild<QAction *>("mnuShowTempClip");
    QVERIFY(copy->isEnabled() && show->isEnabled());
    copy->trigger();  // nothing selected: nothing added
    for (const auto &[start, length] : {std::pair{6, 4}, std::pair{0, 5}, std::pair{6, 11}}) {
        q->area->setSelStart(start);
        q->area->setSelLength(length);
        // The toolbar button adds snippets just as the menu command would.
        q->findChild<QAction *>("btnCopyTempClip")->trigger();
    }
    TempClipWindow *clip = TempClip();
    QVERIFY(!clip->isVisible());
    show->trigger();
    QVERIFY(clip->isVisible());
    QCOMPARE(listEntries(clip->listClip), (QStringList{"beta", "alpha", "beta\r\ngamma"}));

    // Paste before any click pastes the empty display box: the selection goes.
    q->area->setSelStart(0);
    q->area->setSelLength(6);
    clip->btnPaste->click();
    QCOMPARE(q->area->text(), QString("beta\r\ngamma"));

    // The display box is pasted as edited.
    QTest::mouseClick(clip->listClip->viewport(), Qt::LeftButton, {},
                      clip->listClip->visualItemRect(clip->listClip->item(1)).center());
    QCOMPARE(clip->txtClip->toPlainText(), QString("alpha"));
    clip->txtClip->setPlainText("ALPHA ");
    q->area->setSelStart(0);
    clip->btnPaste->click();
    QCOMPARE(q->area->text(), QString("ALPHA beta\r\ngamma"));
    QVERIFY(clip->isVisible());

    // Closed and shown again, the snippets are still there.
    clip->CancelButton->click();
    show->trigger();
    QCOMPARE(clip->listClip->count(), 3);
}

// Remove needs a current row, else it warns and leaves the list alone; Clear asks first, keeps the
// list on No, empties it on Yes, and never touches the display box.
void TestTempClipBookmarks::removeAndClear()
{
    TempClipWindow *clip = TempClip();
    for (const char *s : {"one", "two", "three"})
        clip->addSnippet(s);
    clip->txtClip->setPlainText("shown");
    ScriptedPrompter p;
    p.expect(Msg{"No item selected", "Assistant: Quorl", Icon::Exclamation});
    clip->btnRemove->click();
    QV_VERIFY_PROMPTS(p);
    QCOMPARE(clip->listClip->count(), 3);

    clip->listClip->setCurrentRow(1);
    clip->btnRemove->click();
    QCOMPARE(listEntries(clip->listClip), (QStringList{"one", "three"}));

    const Msg question{"This will clear Temporary Clipboard. Proceed?", "Assistant: Quorl",
                       Icon::Question, Buttons::YesNo, Answer::No, Answer::No};
    p.expect(question);
    clip->btnClear->click();
    QV_VERIFY_PROMPTS(p);
    QCOMPARE(clip->listClip->count(), 2);
    Msg yes = question;
    yes.answer = Answer::Yes;
    p.expect(yes);
    clip->btnClear->click();
    QV_VERIFY_PROMPTS(p);
    QCOMPARE(clip->listClip->count(), 0);
    QCOMPARE(clip->txtClip->toPlainText(), QString("shown"));
}

// Positions 5 to 9 select "this" in "keep this text"; a drop on the list adds that selection
// rather than the dragged text "ignored", and it is taken as a copy, so the display box keeps its
// whole text.
void TestTempClipBookmarks::dropIsACopy()
{
    TempClipWindow *clip = TempClip();
    clip->txtClip->setPlainText("keep this text");
    QTextCursor cursor = clip->txtClip->textCursor();
    cursor.setPosition(5);
    cursor.setPosition(9, QTextCursor::KeepAnchor);
    clip->txtClip->setTextCursor(cursor);
    QMimeData data;
    data.setText("ignored");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                          {});
    QCoreApplication::sendEvent(clip->listClip->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QCOMPARE(enter.dropAction(), Qt::CopyAction);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(clip->listClip->viewport(), &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(drop.dropAction(), Qt::CopyAction);
    QCOMPARE(listEntries(clip->listClip), QStringList{"this"});
    QCOMPARE(clip->txtClip->toPlainText(), QString("keep this text"));
}

// 20000 lines make one very long snippet, yet its row must be under two font lines high while the
// entry still holds the full text.
void TestTempClipBookmarks::pageSizedSnippetStaysOneRow()
{
    // A whole page copied in must not be laid out line by line in the list:
    // that froze the window for seconds at every paint and click.
    TempClipWindow *clip = TempClip();
    QString page;
    for (int i = 0; i < 20000; ++i)
        page += QStringLiteral("<p>line %1</p>\r\n").arg(i);
    clip->addSnippet(page);
    clip->addSnippet("short");
    clip->show();
    QVERIFY(QTest::qWaitForWindowExposed(clip));
    const int line = clip->listClip->fontMetrics().height();
    QVERIFY(clip->listClip->visualItemRect(clip->listClip->item(0)).height() < 2 * line);
    QCOMPARE(listEntries(clip->listClip), (QStringList{page, "short"}));
    QTest::mouseClick(clip->listClip->viewport(), Qt::LeftButton, {},
                      clip->listClip->visualItemRect(clip->listClip->item(0)).center());
    // Clicking the row loads the whole page into the display box, converted by
    // SourceArea::withLfBreaks.
    QCOMPARE(clip->txtClip->toPlainText(), SourceArea::withLfBreaks(page));
}

// Addresses keep each opening tag as written, up to and including ">", case and extra attributes
// too. An anchor at index 0 is not found, while the next one is. An href before name, or two
// blanks after "a", is not taken as an anchor. A single-quoted name or a tag with no ">" stops the
// scan, keeping what came before, and an empty name is listed.
void TestTempClipBookmarks::anchorScan_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("addresses");
    QTest::newRow("two cases")
        << "<p><a name=\"top\"></a>x<A NAME=\"end\" id=e></A>"
        << QStringList{"top", "end"} << QStringList{"<a name=\"top\">", "<A NAME=\"end\" id=e>"};
    QTest::newRow("none") << "<p>no anchors</p>" << QStringList{} << QStringList{};
    QTest::newRow("at the first character") << "<a name=\"first\"></a><a name=\"second\">"
                                            << QStringList{"second"}
                                            << QStringList{"<a name=\"second\">"};
    QTest::newRow("href before name") << " <a href=\"#x\" name=\"x\">" << QStringList{}
                                      << QStringList{};
    QTest::newRow("two blanks") << " <a  name=\"x\">" << QStringList{} << QStringList{};
    QTest::newRow("single quotes end the scan")
        << " <a name=\"one\"> <a name='two'> <a name=\"three\">" << QStringList{"one"}
        << QStringList{"<a name=\"one\">"};
    QTest::newRow("no closing bracket") << " <a name=\"one\"> <a name=\"two\""
                                        << QStringList{"one"} << QStringList{"<a name=\"one\">"};
    QTest::newRow("empty name") << " <a name=\"\">" << QStringList{""}
                                << QStringList{"<a name=\"\">"};
}

// names and addresses are parallel lists: entry i of each belongs to the same anchor.
void TestTempClipBookmarks::anchorScan()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QFETCH(QStringList, addresses);
    const Anchors found = scanAnchors(text);
    QCOMPARE(found.names, names);
    QCOMPARE(found.addresses, addresses);
}

// Triggering the command a second time while the window is open refills its lists instead of
// adding duplicates, and compOrEdit records that it was opened from the source view.
void TestTempClipBookmarks::bookmarksCommand()
{
    q->area->setText("<p>x</p><a name=\"intro\"></a>");
    QAction *command = q->findChild<QAction *>("mnuBookmarks");
    QVERIFY(command->isEnabled());
    command->trigger();
    command->trigger();  // again while open: the lists are filled afresh
    auto *b = qobject_cast<BookmarksWindow *>(WindowDirectory::loaded("bookmarks"));
    QVERIFY(b && b->isVisible());
    QCOMPARE(listEntries(b->listBookMarks), QStringList{"intro"});
    QCOMPARE(listEntries(b->listAddress), QStringList{"<a name=\"intro\">"});
    QCOMPARE(b->compOrEdit, QString("edit"));

    // Add puts an empty anchor at the caret and closes the window.
    q->area->setSelStart(3);
    b->txtBookmark->setText("more");
    QTest::keyClick(b->txtBookmark, Qt::Key_Return);
    QCOMPARE(q->area->text(), QString("<p><A name=\"more\"></A>x</p><a name=\"intro\"></a>"));
    QVERIFY(!WindowDirectory::isLoaded("bookmarks"));
    QCOMPARE(BookmarksWindow::anchorFor(""), QString("<A name=\"\"></A>"));
}

// In the page, "<p>a</p>" is 8 characters, the first anchor 18 more and CRLF 2, so the second
// opening tag starts at 28 and is 14 long. Rows that find nothing keep the selection (2,3) set
// before Go.
void TestTempClipBookmarks::goTo_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("textAtGoTo");
    QTest::addColumn<int>("row");      // -1: nothing selected
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    const QString page = "<p>a</p><a name=\"one\"></a>\r\n<a name=\"two\"></a>";
    QTest::newRow("second anchor") << page << page << 1 << 28 << 14;
    // The first occurrence wins, even in text that stands before the anchor.
    QTest::newRow("same tag earlier") << " <a name=\"x\">" << "<a name=\"x\"> <a name=\"x\">"
                                      << 0 << 0 << 12;
    QTest::newRow("edited away") << page << QString("<p>a</p>") << 0 << 2 << 3;
    QTest::newRow("nothing selected") << page << page << -1 << 2 << 3;
}

// The bookmarks are scanned from text, but Go searches textAtGoTo, which replaces it first, so a
// found address is looked up in the current text; every row ends with the window unloaded, even
// after the warning.
void TestTempClipBookmarks::goTo()
{
    QFETCH(QString, text);
    QFETCH(QString, textAtGoTo);
    QFETCH(int, row);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    q->area->setText(text);
    showBookmarks();
    auto *b = qobject_cast<BookmarksWindow *>(WindowDirectory::loaded("bookmarks"));
    q->area->setText(textAtGoTo);
    q->area->setSelStart(2);
    q->area->setSelLength(3);
    ScriptedPrompter p;
    if (row < 0)
        p.expect(Msg{"No Bookmark Selected", "Assistant: Quorl", Icon::Exclamation});
    else
        b->listBookMarks->setCurrentRow(row);
    b->btnGo->click();
    QV_VERIFY_PROMPTS(p);
    QCOMPARE(int(q->area->selStart()), selStart);
    QCOMPARE(int(q->area->selLength()), selLength);
    QVERIFY(!WindowDirectory::isLoaded("bookmarks"));
}

void TestTempClipBookmarks::hyperlinkListsFilledAfresh()
{
    // The entries left in the two lists must be cleared, not added to, when the command fills
    // them.
    auto *dialog = static_cast<HyperlinkStandIn *>(WindowDirectory::touch("hyperlinks"));
    // Left over from an earlier opening, and out of step.
    dialog->findChild<QListWidget *>("listBookMarks")->addItems({"old", "older"});
    dialog->findChild<QListWidget *>("listAddress")->addItem("<a name=\"old\">");
    q->area->setText(" <a name=\"top\"></a><p>link me</p> <A name=\"end\"></A>");
    // One blank, the 14-character opening tag, "</a>" and "<p>" add up to 22, and the 7 characters
    // selected there are "link me", which becomes the text to display.
    q->area->setSelStart(22);
    q->area->setSelLength(7);
    QAction *command = q->findChild<QAction *>("mnuHyperlink");
    QVERIFY(command->isEnabled());
    command->trigger();
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->list("listBookMarks"), (QStringList{"top", "end"}));
    QCOMPARE(dialog->list("listAddress"),
             (QStringList{"<a name=\"top\">", "<A name=\"end\">"}));
    QCOMPARE(dialog->field("compOrEdit"), QString("edit"));
    QCOMPARE(dialog->field("txtTextToDisp"), QString("link me"));
}

// QTEST_MAIN creates the application object and runs every private slot of TestTempClipBookmarks
// in declaration order.
QTEST_MAIN(TestTempClipBookmarks)
#include "tst_tempclipbookmarks.moc"

void TestTempClipBookmarks::composerShowingTakesTheOutput_data()
{
    // Each selector must match exactly one element of the page after the insertion; rows with an
    // empty selector instead expect the refusal message and an unchanged page.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("text");
    // What the page then holds; empty where the output is refused.
    QTest::addColumn<QString>("selector");
    QTest::newRow("snippet") << "TempClip" << "<b id=\"s\">bold</b>" << "p b#s";
    QTest::newRow("snippet with its table")
        << "TempClip" << "<table id=\"s\"><tr><td>x</td></tr></table>" << "table#s td";
    QTest::newRow("cells without their table") << "TempClip" << "<td id=\"s\">x</td>" << "";
    QTest::newRow("a head") << "TempClip" << "<head><title>x</title></head>" << "";
    QTest::newRow("bookmark") << "bookmarks" << "here" << "p a[name=here]";
}

// Pasting from the display box or adding a bookmark while the composer is shown sends the output
// into the visual page rather than the source text.
void TestTempClipBookmarks::composerShowingTakesTheOutput()
{
    QFETCH(QString, window);
    QFETCH(QString, text);
    QFETCH(QString, selector);
    const QString html = "<html><head><title>t</title></head><body><p id=\"p\">one</p></body>"
                         "</html>";
    ComposerWindow *composer = ComposerPage::showAt(html, 1);
    QVERIFY(composer);
    HtmlEditView *page = composer->txtComp;
    ScriptedPrompter prompts;
    if (selector.isEmpty())
        prompts.expect(Msg{"This text holds tags that cannot stand in the visual page. Switch to "
                           "the source view (View > Editor) and paste it there.",
                           "Assistant: Quorl", Icon::Exclamation});
    if (window == "TempClip") {
        TempClipWindow *clip = TempClip();
        clip->txtClip->setPlainText(text);
        clip->btnPaste->click();
    } else {
        showBookmarks();
        auto *marks = qobject_cast<BookmarksWindow *>(WindowDirectory::loaded("bookmarks"));
        QVERIFY(marks);
        marks->txtBookmark->setText(text);
        marks->btnAdd->click();
    }
    QV_VERIFY_PROMPTS(prompts);
    if (selector.isEmpty()) {
        // A refused insertion leaves nothing staged, and once the page settles its body is exactly
        // what showAt loaded.
        QVERIFY(composer->stagedInsertions().isEmpty());
        QVERIFY(TestEngine::settle(page));
        QCOMPARE(ComposerPage::value("document.body.innerHTML"), QString("<p id=\"p\">one</p>"));
    } else {
        // String(...) turns the count into text so it can be compared with "1"; an insertion that
        // landed where the selector expects gives exactly one match.
        QV_TRY_COMPARE(ComposerPage::value(
                           QString("String(document.querySelectorAll('%1').length)").arg(selector)),
                       QString("1"));
    }
}
