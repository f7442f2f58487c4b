/*
 * Tests the page properties feature: pagePropsEdit writes PagePropsValues as attributes into a
 * document's first body tag. The pageProps dialog gathers those values with file and colour
 * pickers and applies them to the composer's page. Edit rows alter a default PagePropsValues
 * through a lambda. The expected caret is derived from bodyAttributes, so that function and
 * pagePropsEdit must agree on the attribute text. Picker answers come from a ScriptedPrompter
 * instead of real dialogs.
 */
#include "app/windowregistry.h"
#include "composer/composerwindow.h"
#include "dialogs/pagepropsdialog.h"
#include "document/menubuilder.h"
#include "document/optfunctions.h"
#include "platform/htmleditview.h"
#include "platform/sourcearea.h"
#include "source/sourcewindow.h"
#include "support/composerpage.h"
#include "support/scriptedprompter.h"
#include "support/testenv.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

using Change = std::function<void(PagePropsValues &)>;
// Registered as a metatype so data rows can carry lambdas through QFETCH.
Q_DECLARE_METATYPE(Change)

class TestPageProps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void edit_data();
    void edit();
    void noBodyIsRefused();
    void browseAndWatermark();
    void colourLabels();
    void okEditsTheComposersPage();

private:
    TestEnv m_env;
};

void TestPageProps::initTestCase()
{
    registerWindows();
}

void TestPageProps::cleanup()
{
    TestEnv::unloadWindows();
}

void TestPageProps::edit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("result");

    // Even with no values a space is inserted straight after "<body", giving "<body >". Only the
    // tag changes, not the rest of the page.
    QTest::newRow("all empty") << "<html><body>x</body>" << Change([](PagePropsValues &) {})
                               << "<html><body >x</body>";
    // Attributes follow a fixed order: bgcolor, text, link, alink, vlink, background and
    // bgproperties. The watermark becomes bgproperties="fixed", and the tag keeps the case it was
    // found in.
    QTest::newRow("every attribute in order")
        << "<BODY>" << Change([](PagePropsValues &v) {
               v.bgColour = "#FFFFFF"; v.textColour = "#000000"; v.linkColour = "#0000FF";
               v.aLinkColour = "#FF0000"; v.vLinkColour = "#800080"; v.source = "back.gif";
               v.watermark = true;
           })
        << "<BODY bgcolor=\"#FFFFFF\" text=\"#000000\" link=\"#0000FF\" alink=\"#FF0000\" "
           "vlink=\"#800080\" background=\"back.gif\" bgproperties=\"fixed\">";
    // Removing the image writes an empty background and drops both the source and the watermark.
    QTest::newRow("no background image overrides the source")
        << "<body>" << Change([](PagePropsValues &v) {
               v.source = "back.gif"; v.watermark = true; v.removeImage = true;
           })
        << "<body background=\"\">";
    // A watermark without a source writes nothing, leaving only the space.
    QTest::newRow("a watermark needs a source")
        << "<body>" << Change([](PagePropsValues &v) { v.watermark = true; }) << "<body >";
    // New attributes go in front of existing ones. Existing attributes are kept even when that
    // repeats bgcolor.
    QTest::newRow("existing attributes follow the new ones")
        << "<head></head><body class=\"c\" bgcolor=\"#000000\">"
        << Change([](PagePropsValues &v) { v.bgColour = "#FFFFFF"; })
        << "<head></head><body bgcolor=\"#FFFFFF\" class=\"c\" bgcolor=\"#000000\">";
    // Quotes in the path become &quot; and blanks are kept inside the quoted value.
    QTest::newRow("a path with blanks and a quote stays one value")
        << "<Body>" << Change([](PagePropsValues &v) { v.source = "/my pics/\"sky\".png"; })
        << "<Body background=\"/my pics/&quot;sky&quot;.png\">";
}

void TestPageProps::edit()
{
    QFETCH(QString, text);
    QFETCH(Change, change);
    QFETCH(QString, result);
    PagePropsValues values;
    change(values);
    const DocumentEdit edit = pagePropsEdit(text, values);
    QVERIFY(!edit.refused && !edit.message);
    QCOMPARE(edit.text, result);
    // The caret lands just after the inserted attributes. For "<BODY>" that is index 0, plus 5 for
    // "<body", plus the length of the attribute text.
    QCOMPARE(edit.caret, text.indexOf("<body", 0, Qt::CaseInsensitive) + 5
                             + bodyAttributes(values).size());
}

void TestPageProps::noBodyIsRefused()
{
    // With no body tag, the edit is refused and carries an exclamation message.
    const DocumentEdit edit = pagePropsEdit("<html><head></head></html>", PagePropsValues());
    QVERIFY(edit.refused);
    QCOMPARE(edit.message->text,
             QString("Unable to find the <body> tag of this page. Nothing was changed."));
    QCOMPARE(edit.message->icon, Prompter::Icon::Exclamation);
}

void TestPageProps::browseAndWatermark()
{
    auto *dialog = WindowDirectory::touch<PagePropsDialog>("pageProps");
    QCOMPARE(dialog->windowTitle(), QString("Page Properties : Quorl"));
    // The watermark box cannot be checked while the source box is empty.
    dialog->chkWatermark->click();
    QVERIFY(!dialog->chkWatermark->isChecked());

    ScriptedPrompter prompts;
    // Two scripted file dialog answers are queued: a chosen path, then a cancel.
    prompts.expect(ScriptedPrompter::OpenFile{"", QString("/pics/sky.png")});
    prompts.expect(ScriptedPrompter::OpenFile{"", std::nullopt});
    dialog->btnBrowse->click();
    QCOMPARE(dialog->txtSource->text(), QString("/pics/sky.png"));
    dialog->btnBrowse->click();
    QV_VERIFY_PROMPTS(prompts);
    // Cancelling keeps the path already in the box.
    QCOMPARE(dialog->txtSource->text(), QString("/pics/sky.png"));
    dialog->chkWatermark->click();
    // With a source present, the watermark box can now be checked.
    QVERIFY(dialog->chkWatermark->isChecked());
}

void TestPageProps::colourLabels()
{
    auto *dialog = WindowDirectory::touch<PagePropsDialog>("pageProps");
    ScriptedPrompter prompts;
    // Clicking the label opens the colour picker. The first answer is green and the second is a
    // cancel.
    prompts.expect(ScriptedPrompter::Color{QColor(0, 128, 0)});
    prompts.expect(ScriptedPrompter::Color{std::nullopt});
    QTest::mouseClick(dialog->lblVLinkColour, Qt::LeftButton);
    // The chosen colour is written as a "#RRGGBB" string, so (0, 128, 0) becomes "#008000".
    QCOMPARE(dialog->txtVLinkColour->text(), QString("#008000"));
    QTest::mouseClick(dialog->lblVLinkColour, Qt::LeftButton);
    QV_VERIFY_PROMPTS(prompts);
    QCOMPARE(dialog->txtVLinkColour->text(), QString("#008000"));
    // Only the box next to the clicked label changes.
    QCOMPARE(dialog->txtBGColour->text(), QString());
}

void TestPageProps::okEditsTheComposersPage()
{
    HtmlEditView *page = showPageInComposer();
    QVERIFY(page);
    QVERIFY(editParagraph(page));
    SourceWindow *quorl = Quorl();
    // The marker is cleared so the final check can show that OK set it to "*".
    quorl->star.clear();

    // The command comes from the composer's menu, not the source window's.
    Menus::find(Composr(), "mnuPageProps")->trigger();
    auto *dialog = qobject_cast<PagePropsDialog *>(WindowDirectory::loaded("pageProps"));
    QVERIFY(dialog && dialog->isVisible());
    dialog->txtBGColour->setText("#FFFFFF");
    dialog->txtSource->setText("my back.gif");
    dialog->OKButton->click();
    TestEnv::flushDeletes();
    QVERIFY(!WindowDirectory::isLoaded("pageProps"));

    // The script joins bgcolor, background and body text with bars.
    const auto body = [page] {
        return page->evaluate("[document.body.getAttribute('bgcolor'),"
                              " document.body.getAttribute('background'),"
                              " document.body.textContent].join('|')")
            .value_or(QVariant()).toString();
    };
    QV_TRY_COMPARE(body(), QString("#FFFFFF|my back.gif|edited"));
    // The source text gets the same attributes in its lower-case body tag, and the source window
    // stays hidden.
    QVERIFY(quorl->area->text().contains(
        "<body bgcolor=\"#FFFFFF\" background=\"my back.gif\">"));
    QVERIFY(!quorl->isVisible());
    QCOMPARE(quorl->star, QString("*"));
}

QTEST_MAIN(TestPageProps)
#include "tst_pageprops.moc"
