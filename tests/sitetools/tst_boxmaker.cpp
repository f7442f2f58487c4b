// The box maker on the real engine: its live preview, the options that
// follow the fields, and Insert carrying what the preview holds.

#include "app/windowregistry.h"
#include "composer/composerwindow.h"
#include "document/menubuilder.h"
#include "platform/htmleditview.h"
#include "platform/sourcearea.h"
#include "sitetools/boxmaker.h"
#include "source/sourcewindow.h"
#include "support/composerpage.h"
#include "support/files.h"
#include "support/testenv.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

// The preview's markup on opening: every side solid 1px, the box 328 by 228 px, and no background
// colour. In the all-borders form a side reads "solid 1px"; in the per-side form it reads "1px
// solid".
const QString kOpening =
    "<div id=\"Box\" style=\"BORDER-LEFT: solid 1px ;BORDER-RIGHT: solid 1px ;"
    "BORDER-TOP: solid 1px ;BORDER-BOTTOM: solid 1px ;WIDTH: 328px; POSITION: relative; "
    "TOP: 0px; HEIGHT: 228px; BACKGROUND-COLOR: \"></div>";

void flushDeletes()
{
    // Windows that are unloaded are deleted later. This delivers those deletions now, so a test
    // can check that a window is gone and the next test starts without it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

BoxMaker *openFrom(QWidget *main)
{
    // The source window and the composer name this menu item differently.
    Menus::find(main, main == Quorl() ? "mnuRectangularBox" : "mnuInsRectBox")->trigger();
    // Null when the item loaded no BMBoxProps window. The caller checks for that.
    auto *maker = qobject_cast<BoxMaker *>(WindowDirectory::loaded("BMBoxProps"));
    if (maker)
        TestEngine::settle(maker->tagbar);
    return maker;
}

QString preview(BoxMaker *maker)
{
    // Each field change rebuilds the preview, so the engine is settled before the body is read.
    TestEngine::settle(maker->tagbar);
    return TestEngine::body(maker->tagbar);
}

} // namespace

class TestBoxMaker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void previewOnOpening();
    void changesChooseTheirOption_data();
    void changesChooseTheirOption();
    void insertCarriesTheResizedBox_data();
    void insertCarriesTheResizedBox();
    void screenshot();

private:
    TestEnv m_env;
};

void TestBoxMaker::initTestCase()
{
    registerWindows();
}

void TestBoxMaker::cleanup()
{
    // Together with flushDeletes, every test opens a new maker.
    WindowDirectory::unloadAll();
    flushDeletes();
}

void TestBoxMaker::previewOnOpening()
{
    Quorl()->show();
    BoxMaker *maker = openFrom(Quorl());
    QVERIFY(maker && maker->isVisible());
    QCOMPARE(maker->windowTitle(), QString("Box Maker: By Korrandel   [Visual Rectangular Box "
                                           "Designer and HTML Code generator]"));
    // "edit" when opened from the source window, "comp" from the composer, as
    // insertCarriesTheResizedBox checks.
    QCOMPARE(maker->property("txtCompOrEdit").toString(), QString("edit"));
    QCOMPARE(preview(maker), kOpening);
    // The widths as the engine computes them from the style, given for left, right, top and
    // bottom.
    QCOMPARE(borderWidths(maker->tagbar, "Box"), QString("1px 1px 1px 1px"));
    // What the spinner steps to shows as well.
    maker->findChild<QWidget *>("UDAll")->findChild<QToolButton *>("up")->click();
    QCOMPARE(maker->txtAllThickness->text(), QString("2"));
    QVERIFY(preview(maker).contains("BORDER-LEFT: solid 2px ;"));
    QCOMPARE(borderWidths(maker->tagbar, "Box"), QString("2px 2px 2px 2px"));
    QCOMPARE(maker->btnHelp->toolTip(), QString("Show Help"));
}

void TestBoxMaker::changesChooseTheirOption_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    // individual is true when the field belongs to the per-side option, which the edit should then
    // select.
    QTest::addColumn<bool>("individual");
    QTest::addColumn<QString>("declarations");
    QTest::addColumn<QString>("widths");
    QTest::newRow("left type") << "cmbIndiLeftType" << "dotted" << true
                               << "BORDER-LEFT: 1px dotted ;BORDER-RIGHT: 1px solid ;"
                                  "BORDER-TOP: 1px solid ;BORDER-BOTTOM: 1px solid ;"
                               << "1px 1px 1px 1px";
    QTest::newRow("bottom colour") << "txtBottomColour" << "#00FF00" << true
                                   << "BORDER-LEFT: 1px solid ;BORDER-RIGHT: 1px solid ;"
                                      "BORDER-TOP: 1px solid ;BORDER-BOTTOM: 1px solid #00FF00;"
                                   << "1px 1px 1px 1px";
    QTest::newRow("shared thickness") << "txtAllThickness" << "4" << false
                                      << "BORDER-LEFT: solid 4px ;BORDER-RIGHT: solid 4px ;"
                                         "BORDER-TOP: solid 4px ;BORDER-BOTTOM: solid 4px ;"
                                      << "4px 4px 4px 4px";
    QTest::newRow("a side's thickness with a unit") << "txtTopThickness" << "0.5em" << true
                                      << "BORDER-LEFT: 1px solid ;BORDER-RIGHT: 1px solid ;"
                                         "BORDER-TOP: 0.5em solid ;BORDER-BOTTOM: 1px solid ;"
                                      << "1px 1px 8px 1px";
}

void TestBoxMaker::changesChooseTheirOption()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, individual);
    QFETCH(QString, declarations);
    QFETCH(QString, widths);
    BoxMaker *maker = openFrom(Quorl());
    // Choosing the other option by hand leaves the preview as it is.
    (individual ? maker->radAllBorder : maker->radIndiBorder)->click();
    QCOMPARE(preview(maker), kOpening);

    QWidget *control = maker->findChild<QWidget *>(field);
    if (auto *combo = qobject_cast<QComboBox *>(control))
        combo->setCurrentText(text);
    else
        qobject_cast<QLineEdit *>(control)->setText(text);
    QCOMPARE(maker->radIndiBorder->isChecked(), individual);
    QCOMPARE(maker->radAllBorder->isChecked(), !individual);
    const QString expected = "<div id=\"Box\" style=\"" + declarations
                             + "WIDTH: 328px; POSITION: relative; TOP: 0px; HEIGHT: 228px; "
                               "BACKGROUND-COLOR: \"></div>";
    QCOMPARE(preview(maker), expected);
    QCOMPARE(borderWidths(maker->tagbar, "Box"), widths);

    // The background colour rebuilds without choosing an option.
    (individual ? maker->radAllBorder : maker->radIndiBorder)->click();
    maker->txtBGColour->setText("#FFFFCC");
    QCOMPARE(maker->radIndiBorder->isChecked(), !individual);
    QVERIFY(preview(maker).endsWith("BACKGROUND-COLOR: #FFFFCC\"></div>"));
}

void TestBoxMaker::insertCarriesTheResizedBox_data()
{
    QTest::addColumn<QString>("opener");
    QTest::newRow("source window") << "Quorl";
    QTest::newRow("composer") << "Composr";
}

void TestBoxMaker::insertCarriesTheResizedBox()
{
    QFETCH(QString, opener);
    HtmlEditView *page = nullptr;
    if (opener == "Composr") {
        page = showPageInComposer();
        QVERIFY(page);
    } else {
        Quorl()->show();
        Quorl()->area->setText("<p>ab</p>");
        // Position 4 of "<p>ab</p>" lies between "a" and "b", where Insert puts the box.
        Quorl()->area->setSelStart(4);
    }
    QWidget *main = page ? static_cast<QWidget *>(Composr()) : Quorl();
    BoxMaker *maker = openFrom(main);
    QCOMPARE(maker->property("txtCompOrEdit").toString(), page ? "comp" : "edit");
    // Selects the box inside the preview and resizes it there, as a drag would.
    maker->tagbar->selectObjectAt(QPoint(60, 60));
    maker->tagbar->resizeObjectTo(150, 90);
    QVERIFY(TestEngine::settle(maker->tagbar));
    const QString box = preview(maker);
    // After the resize, the engine writes the new size in lower case.
    QVERIFY2(box.contains("width: 150px") && box.contains("height: 90px"), qPrintable(box));
    // The engine keeps the borders it can read through the resize.
    QCOMPARE(borderWidths(maker->tagbar, "Box"), QString("1px 1px 1px 1px"));

    // Insert closes the maker once the deletion is delivered, as the check below shows.
    maker->btnGenHTML->click();
    flushDeletes();
    QVERIFY(!WindowDirectory::isLoaded("BMBoxProps"));
    if (!page) {
        // The box goes in as the preview held it, at the caret.
        QCOMPARE(Quorl()->area->text(), "<p>a" + box + "b</p>");
        return;
    }
    QTRY_VERIFY(TestEngine::body(page).contains("id=\"Box\""));
    // Reads the inserted box's own style. value_or gives an empty value if the script returned
    // nothing.
    QCOMPARE(page->evaluate("(function(){var b = document.getElementById('Box');"
                            "return b.style.width + ' ' + b.style.height;})()")
                 .value_or(QVariant())
                 .toString(),
             QString("150px 90px"));
    QCOMPARE(borderWidths(page, "Box"), QString("1px 1px 1px 1px"));
}

void TestBoxMaker::screenshot()
{
    const QString path = qEnvironmentVariable("QV_SCREENSHOT");
    // The picture is taken only when QV_SCREENSHOT names a file to write it to.
    if (path.isEmpty())
        QSKIP("set QV_SCREENSHOT to a file name to take the picture");
    BoxMaker *maker = openFrom(Quorl());
    // Bare thicknesses, as the fields and spinners hold them.
    for (QLineEdit *side : {maker->txtLeftThickness, maker->txtRightThickness,
                            maker->txtTopThickness, maker->txtBottomThickness})
        side->setText("2");
    maker->cmbIndiLeftType->setCurrentText("dotted");
    maker->txtTopThickness->setText("6");
    maker->txtBGColour->setText("#FFFFCC");
    QVERIFY(TestEngine::settle(maker->tagbar));
    // Waits 1500 ms before the window is grabbed and written to path.
    QTest::qWait(1500);
    QVERIFY(maker->grab().save(path));
}

QTEST_MAIN(TestBoxMaker)
#include "tst_boxmaker.moc"
