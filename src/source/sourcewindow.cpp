/*
 * Builds the source window and keeps its status in step with the text: the visible text area, a
 * hidden scratch area, menus, toolbars, a six-panel status bar and the helper commands. Every
 * change of the text arrives in onAreaChange, which sets the change mark, refreshes the title and
 * line count, and may run tag recognition. Markup from commands passes through insertMarkup, which
 * first asks takesMarkupHere whether the caret's place can show it and then converts it with
 * pageForm for XHTML pages. load builds the blank page text that New puts in the area.
 */
#include "source/sourcewindow.h"

#include "document/menubuilder.h"
#include "document/optfunctions.h"
#include "platform/clipboard.h"
#include "platform/plaintext.h"
#include "platform/prompter.h"
#include "platform/sourcearea.h"
#include "platform/xhtml.h"
#include "platform/xmlform.h"
#include "source/sourcepagecommands.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>

SourceWindow *Quorl()
{
    // The directory key is the same name the constructor gives the window as its object name.
    return WindowDirectory::touch<SourceWindow>(QStringLiteral("Quorl"));
}

namespace {

// The scratch box's design text.
const QString kArea1Design = QStringLiteral(
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n"
    "<HTML>\r\n<HEAD>\r\n<TITLE></TITLE>\r\n</HEAD>\r\n<BODY>\r\n\r\n</BODY>\r\n</HTML>\r\n"
    "<!--This page has been created by using Korrandel's Quorl-->");

} // namespace

SourceWindow::SourceWindow(QWidget *parent)
    : SourceView(parent)
{
    setObjectName(QStringLiteral("Quorl"));
    setWindowTitle(QStringLiteral("Untitled(): Quorl - By Korrandel"));
    resize(860, 640);

    area = new SourceArea(this);
    area->setObjectName(QStringLiteral("area"));
    area->setAccessibleName(QStringLiteral("HTML source"));
    QFont areaFont(QStringLiteral("Times New Roman"));
    areaFont.setPointSizeF(9.75);
    area->setFont(areaFont);
    // The shared document is pointed at this text area so its page operations work on what the
    // user sees.
    document.area = area;

    // area1 is hidden and is never added to the layout; only area is. It starts out holding the
    // design text.
    area1 = new SourceArea(this);
    area1->setObjectName(QStringLiteral("area1"));
    area1->hide();
    area1->setText(kArea1Design);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(area);
    setCentralWidget(central);

    buildMenus();
    connect(Menus::bind(mnuVevevodi), &QAction::triggered, this, &ShowVevevodi);
    connect(Menus::bind(Menus::find(this, QStringLiteral("mnuViewVevevodi"))),
            &QAction::triggered, this, &ShowVevevodi);
    buildToolbars();
    buildStatusBar();
    SourcePageCommands::bind(this);
    buildAssists();

    // The dialog's starting folder is worked out afresh each time it is asked for. For example, a
    // path of C:/site/index.html gives C:/site, and an untitled page gives an empty string.
    comdlg.documentFolder = [this] {
        return DocumentPath.isEmpty() ? QString() : QFileInfo(DocumentPath).absolutePath();
    };

    connect(area, &SourceArea::changed, this, &SourceWindow::onAreaChange);
    connect(area, &SourceArea::overwriteModeToggled, this, &SourceWindow::updateInsertPanel);
}

void SourceWindow::load()
{
    // The nine lines are joined with CRLF and no break after the last one. New writes this string
    // into the area.
    blankPageHtml = QStringList{
        QStringLiteral("<HTML>"),
        QStringLiteral("<HEAD>"),
        QStringLiteral("<META NAME=\"GENERATOR\" Content=\"Quorl Vevevodi\">"),
        QStringLiteral("<TITLE></TITLE>"),
        QStringLiteral("</HEAD>"),
        QStringLiteral("<BODY>"),
        QStringLiteral("<P>&nbsp;</P>"),
        QStringLiteral("</BODY>"),
        QStringLiteral("</HTML>"),
    }.join(QStringLiteral("\r\n"));
    UpdateLineCount();
}

void SourceWindow::buildStatusBar()
{
    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(true);
    // widths[0] is never read: panel 1 gets stretch 1 and fills whatever space is left. Panels 2
    // to 6 are permanent widgets on the right, each with a minimum width.
    const int widths[6] = {0, 60, 90, 50, 50, 50};
    for (int i = 0; i < 6; ++i) {
        // Slot i holds the panel numbered i + 1, which is why the objects are named panel1 to
        // panel6.
        m_panels[i] = PlainText::keep(new QLabel(StatusBar1));
        m_panels[i]->setObjectName(QStringLiteral("panel%1").arg(i + 1));
        m_panels[i]->setFrameShape(QFrame::StyledPanel);
        m_panels[i]->setFrameShadow(QFrame::Sunken);
        if (i == 0) {
            StatusBar1->addWidget(m_panels[i], 1);
        } else {
            m_panels[i]->setMinimumWidth(widths[i]);
            m_panels[i]->setAlignment(Qt::AlignCenter);
            StatusBar1->addPermanentWidget(m_panels[i]);
        }
    }
    // The INS/OVR panel is filled once here; after that it only changes when the area reports an
    // overwrite toggle.
    updateInsertPanel();
}

QString SourceWindow::panelText(int panel) const
{
    // Panels are numbered 1 to 6. A number outside that range makes at() throw std::out_of_range.
    return m_panels.at(panel - 1)->text();
}

void SourceWindow::setPanelText(int panel, const QString &text)
{
    m_panels.at(panel - 1)->setText(text);
}

void SourceWindow::titleupdate()
{
    // For example, with star "*" and a path of C:/a.html the caption is the prefix followed by
    // "(*) C:/a.html". The title is only set when the caption differs, since this runs on every
    // keystroke.
    const QString caption = captionPrefix + u'(' + star + QStringLiteral(") ") + DocumentPath;
    if (windowTitle() != caption)
        setWindowTitle(caption);
}

void SourceWindow::UpdateLineCount()
{
    lineCount = area->lineCount();
    // The count is written with a sign position, a blank for these counts.
    setPanelText(3, QStringLiteral("Lines: ") + u' ' + QString::number(lineCount));
}

void SourceWindow::onAreaChange()
{
    // Every change sets the mark, and only a successful Save or Save As clears it again.
    star = QStringLiteral("*");
    titleupdate();
    UpdateLineCount();
    // Recognition runs only when the menu item is checked and a callback has been assigned. An
    // empty std::function is never called.
    if (mnuAutoRecog->isChecked() && autoRecognizeTag)
        autoRecognizeTag();
    // Panel 1 goes back to the ready text, replacing any tag entry the tag list wrote there.
    setPanelText(1, readyText);
}

void SourceWindow::updateFindNext()
{
    // Find Next is enabled only when there is a remembered search text and Find itself is enabled.
    mnuFindNext->setEnabled(!txtSearch.isEmpty() && mnuFind->isEnabled());
}

void SourceWindow::updateInsertPanel()
{
    setPanelText(6, area->overwriteMode() ? QStringLiteral("OVR") : QStringLiteral("INS"));
}

void SourceWindow::copy()
{
    // With nothing selected, the clipboard keeps its old contents.
    if (area->selLength() >= 1)
        Clipboard::setText(area->selText());
}

void SourceWindow::cut()
{
    if (area->selLength() < 1)
        return;
    Clipboard::setText(area->selText());
    area->setSelText(QString());
}

void SourceWindow::paste()
{
    // A clipboard without text leaves the selection alone.
    const QString text = Clipboard::text();
    if (!text.isEmpty())
        area->setSelText(text);
}

QString SourceWindow::pageMarkup(const QString &markup) const
{
    // This judges the page and applies the result in one step. A command writing several pieces
    // should call pageForm once and reuse what it returns.
    return pageForm()(markup);
}

std::function<QString(const QString &)> SourceWindow::pageForm() const
{
    // The page is judged once, from the path and the whole text. Neither returned lambda captures
    // anything, so each keeps the form judged at this moment even if the text changes later.
    if (Xhtml::judge(DocumentPath, area->text()).xhtml)
        return [](const QString &markup) { return XmlForm::fragment(markup); };
    return [](const QString &markup) { return markup; };
}

void SourceWindow::insertMarkup(const QString &markup)
{
    if (takesMarkupHere(markup))
        area->setSelText(pageMarkup(markup));
}

bool SourceWindow::takesMarkupHere(const QString &markup) const
{
    // Markup without elements, such as plain text, may go anywhere.
    if (!XmlForm::holdsElement(markup))
        return true;
    // Each look reads the page up to its place: a caret needs one.
    const QString text = area->text();
    const qsizetype start = area->selStart();
    const qsizetype length = area->selLength();
    // Both ends of a selection must lie outside foreign content. For example, a selection at 10
    // with length 5 checks places 10 and 15, while a caret checks only its own place.
    if (!XmlForm::inForeignContent(text, start)
        && (length == 0 || !XmlForm::inForeignContent(text, start + length)))
        return true;
    Prompter::tell(QStringLiteral("This place is inside SVG or MathML, which shows no HTML "
                                  "elements inside it, so nothing was inserted. Put the caret "
                                  "in the page's text outside it."),
                   QStringLiteral("Assistant: Quorl"), Prompter::Icon::Exclamation);
    return false;
}

void SourceWindow::selectAll()
{
    area->setSelStart(0);
    // The selection starts at 0 and its length is the whole text's length.
    area->setSelLength(area->textLength());
}

void SourceWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Only a show the program asks for, such as after the preview hid this window, moves the
    // keyboard to the text. A show from the window system leaves focus alone.
    if (!event->spontaneous())
        area->setFocus();
}
