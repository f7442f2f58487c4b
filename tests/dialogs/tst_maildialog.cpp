/*
 * Tests the e-mail link feature in two layers. The pure mailHtml builder is checked against a
 * table of values and expected anchors. The mail dialog is then driven through the window
 * directory, opened from the source window's menu and from the hyperlink dialog. initTestCase
 * registers the window kinds once, and cleanup unloads every window after each slot, so each slot
 * starts with no dialog loaded. Message boxes are answered by a ScriptedPrompter and checked with
 * QV_VERIFY_PROMPTS, so no modal prompt stops the run.
 */
#include "app/windowregistry.h"
#include "dialogs/hyperlinkdialog.h"
#include "dialogs/maildialog.h"
#include "document/menubuilder.h"
#include "document/openers.h"
#include "support/composerpage.h"
#include "support/scriptedprompter.h"
#include "support/testenv.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Declaring MailValues as a metatype lets QTest::addColumn and QFETCH carry whole value sets as
// one data column.
Q_DECLARE_METATYPE(MailValues)

class TestMailDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void builder_data();
    void builder();
    void emptyAddressIsRefused();
    void insertIntoSourceWindow();
    void fromTheComposersHyperlinkDialog();
    void sourceCommandTakesTheOpenDialogBack();

private:
    // Held for the lifetime of the test object, so whatever the environment sets up stays in place
    // across every slot.
    TestEnv m_env;
};

void TestMailDialog::initTestCase()
{
    registerWindows();
}

void TestMailDialog::cleanup()
{
    // Unloading here lets each slot rely on "mail" and "hyperlinks" not being loaded when it
    // begins, which the isLoaded checks depend on.
    TestEnv::unloadWindows();
}

void TestMailDialog::builder_data()
{
    QTest::addColumn<MailValues>("values");
    // An empty expectation stands for refusal, because builder turns a missing optional from
    // mailHtml into an empty string.
    QTest::addColumn<QString>("html");  // empty: refused
    // The five fields are, in order, address, subject, displayed text, screen tip and the flag
    // that adds the no-underline style. An address alone gives an anchor with empty content.
    QTest::newRow("address only") << MailValues{"a@b.org", "", "", "", false}
                                  << "<A href=\"mailto:a@b.org\"></A>";
    // The subject follows "?subject=" exactly as typed, so the space in "Hi there" stays a literal
    // space.
    QTest::newRow("subject as typed") << MailValues{"a@b.org", "Hi there", "Write", "", false}
                                      << "<A href=\"mailto:a@b.org?subject=Hi there\">Write</A>";
    QTest::newRow("tip and style")
        << MailValues{"a@b.org", "", "me", "Mail me", true}
        << "<A href=\"mailto:a@b.org\" TITLE=\"Mail me\" STYLE=\"text-decoration:none\">me</A>";
    // With every part set, the attribute order is href, TITLE and then STYLE, with the displayed
    // text as content.
    QTest::newRow("every part")
        << MailValues{"a@b.org", "S", "T", "P", true}
        << "<A href=\"mailto:a@b.org?subject=S\" TITLE=\"P\" "
           "STYLE=\"text-decoration:none\">T</A>";
    // An empty address is refused even though subject and text are filled in.
    QTest::newRow("empty address") << MailValues{"", "S", "T", "", false} << "";
}

void TestMailDialog::builder()
{
    QFETCH(MailValues, values);
    QFETCH(QString, html);
    QCOMPARE(mailHtml(values).value_or(QString()), html);
}

void TestMailDialog::emptyAddressIsRefused()
{
    // The dialog is taken from the directory by name rather than through a menu command, and its
    // title carries the source window's name.
    auto *mail = WindowDirectory::touch<MailDialog>("mail");
    QCOMPARE(mail->windowTitle(), QString("Link to E-Mail ID : Quorl"));
    Quorl()->show();
    mail->txtSubject->setText("S");
    ScriptedPrompter prompts;
    // The refusal is expected as an exclamation message with one OK button, titled with the
    // assistant prefix.
    prompts.expect(ScriptedPrompter::Message{"The E-Mail address has not been mentioned",
                                             "Assistant: Quorl", Prompter::Icon::Exclamation,
                                             Prompter::Buttons::Ok});
    mail->btnInsert->click();
    QV_VERIFY_PROMPTS(prompts);
    // After a refusal the same dialog instance stays loaded, and nothing reaches the source area.
    QCOMPARE(WindowDirectory::loaded("mail"), mail);
    QCOMPARE(Quorl()->area->text(), QString());
}

void TestMailDialog::insertIntoSourceWindow()
{
    SourceWindow *quorl = Quorl();
    quorl->show();
    quorl->area->setText("write to me");
    // Start 9 with length 2 selects "me" in "write to me". The menu command copies the selection
    // into the displayed-text box.
    quorl->area->setSelStart(9);
    quorl->area->setSelLength(2);
    Menus::find(quorl, "mnuLinkMail")->trigger();
    auto *mail = qobject_cast<MailDialog *>(WindowDirectory::loaded("mail"));
    QVERIFY(mail && mail->isVisible());
    QCOMPARE(mail->txtTextToDisp->text(), QString("me"));
    mail->txtLink->setText("a@b.org");
    mail->btnInsert->click();
    // Insert replaces the selection with the anchor and unloads the dialog.
    QCOMPARE(quorl->area->text(), QString("write to <A href=\"mailto:a@b.org\">me</A>"));
    QVERIFY(!WindowDirectory::isLoaded("mail"));
}

void TestMailDialog::fromTheComposersHyperlinkDialog()
{
    // A null window means the composer page could not be shown.
    ComposerWindow *composer =
        ComposerPage::showAt("<html><body><p id=\"p\">one two</p></body></html>", 4);
    QVERIFY(composer);
    Quorl()->show();  // even with the source window showing, the link goes where it began
    // Opened as the composer would open it, with compOrEdit set to "comp" and the displayed text
    // preset to "Mail".
    Openers::open({"hyperlinks", {{"compOrEdit", "comp"}, {"txtTextToDisp", "Mail"}}, {}}, {},
                  nullptr);
    auto *link = qobject_cast<HyperlinkDialog *>(WindowDirectory::loaded("hyperlinks"));
    link->txtScreentip->setText("Tip");
    // The mail button closes the hyperlink dialog and opens the mail dialog, carrying over its
    // text and screen tip.
    link->btnMail->click();
    QVERIFY(!WindowDirectory::isLoaded("hyperlinks"));
    auto *mail = qobject_cast<MailDialog *>(WindowDirectory::loaded("mail"));
    QVERIFY(mail && mail->isVisible());
    QCOMPARE(mail->txtTextToDisp->text(), QString("Mail"));
    QCOMPARE(mail->txtScreentip->text(), QString("Tip"));
    mail->txtLink->setText("a@b.org");
    mail->btnInsert->click();
    // The script joins the first anchor's href, title and text with bars, or returns an empty
    // string while no anchor exists yet.
    QV_TRY_COMPARE(ComposerPage::value("(() => { const a = document.querySelector('a');"
                                        " return a ? a.getAttribute('href') + '|' + a.title"
                                        " + '|' + a.textContent : ''; })()"),
                    QString("mailto:a@b.org|Tip|Mail"));
    // The link went only into the composer's page, not into the visible source window.
    QVERIFY(!Quorl()->area->text().contains("mailto"));
}

void TestMailDialog::sourceCommandTakesTheOpenDialogBack()
{
    QVERIFY(ComposerPage::showAt("<html><body><p id=\"p\">one</p></body></html>", 2));
    Openers::open({"hyperlinks", {{"compOrEdit", "comp"}}, {}}, {}, nullptr);
    // The mail dialog is now loaded in composer mode.
    qobject_cast<HyperlinkDialog *>(WindowDirectory::loaded("hyperlinks"))->btnMail->click();
    // Left open, the dialog is then asked for by the source window's command.
    SourceWindow *quorl = Quorl();
    quorl->show();
    quorl->area->setText("write to me");
    quorl->area->setSelStart(9);
    quorl->area->setSelLength(2);
    // Triggering the source command while that dialog is loaded reuses it. Insert then targets the
    // source area, not the composer.
    Menus::find(quorl, "mnuLinkMail")->trigger();
    auto *mail = qobject_cast<MailDialog *>(WindowDirectory::loaded("mail"));
    QVERIFY(mail && mail->isVisible());
    mail->txtLink->setText("a@b.org");
    mail->btnInsert->click();
    QCOMPARE(quorl->area->text(), QString("write to <A href=\"mailto:a@b.org\">me</A>"));
}

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestMailDialog)
#include "tst_maildialog.moc"
