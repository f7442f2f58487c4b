/*
 * Shows HTML lessons, the maker's templates page and the maker's site in one HtmlEditView, under a
 * picker of "Lesson 1" to "Lesson 20" and "Sitemap!". Text typed or chosen in the picker loses its
 * blanks, gains ".html" and is loaded from the htmltutor folder once FolderFiles accepts the name.
 * showTutor, showTemplatesPage and showAuthorSite switch the caption, the picker's visibility and
 * the page. Closing only hides the window, so the viewer returned by frmMoreTemp keeps its mode
 * and page. A failed http or https load is replaced by a page naming the address.
 */
#include "shell/lessonswindow.h"

#include "document/folderfiles.h"
#include "document/maker.h"
#include "document/openers.h"
#include "platform/htmleditview.h"
#include "platform/programfolder.h"
#include "platform/prompter.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>

LessonsViewer::LessonsViewer(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(templatesCaption);

    lblLesson = new QLabel(QStringLiteral("Choose A Lesson"), this);
    lblLesson->setObjectName(QStringLiteral("lblLesson"));
    cmbLessons = new QComboBox(this);
    cmbLessons->setObjectName(QStringLiteral("cmbLessons"));
    // Editable with NoInsert: typed text is never added as an item, so the list keeps its 21
    // entries.
    cmbLessons->setEditable(true);
    cmbLessons->setInsertPolicy(QComboBox::NoInsert);
    for (int i = 1; i <= 20; ++i)
        cmbLessons->addItem(QStringLiteral("Lesson %1").arg(i));
    cmbLessons->addItem(QStringLiteral("Sitemap!"));
    // The signals are connected only after this, so selecting the first item here loads nothing;
    // showTutor loads lesson 1 itself.
    cmbLessons->setCurrentIndex(0);
    cmbLessons->setMinimumWidth(160);
    theWeb = new HtmlEditView(this);
    theWeb->setObjectName(QStringLiteral("theWeb"));
    theWeb->setAccessibleName(QStringLiteral("Lesson"));

    auto *picker = new QHBoxLayout;
    picker->addWidget(lblLesson);
    picker->addWidget(cmbLessons);
    picker->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(picker);
    layout->addWidget(theWeb, 1);
    resize(800, 600);

    // Typing and choosing both load; a text that names no lesson is ignored.
    connect(cmbLessons, &QComboBox::editTextChanged, this,
            [this](const QString &text) { loadLesson(text); });
    // textActivated also fires when the item chosen is the one already in the edit field, which
    // reloads it.
    connect(cmbLessons, &QComboBox::textActivated, this,
            [this](const QString &text) { loadLesson(text); });
    // A web page that cannot load (no network) would leave the page shown
    // before under the new caption; the viewer says so instead.
    connect(theWeb, &HtmlEditView::loadingChanged, this,
            [this](const QWebEngineLoadingInfo &info) {
                // Only web addresses get the replacement page; a local lesson file that fails to
                // load is reported through LoadDocument's return value instead.
                const QString scheme = info.url().scheme();
                if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus
                    && (scheme == u"http" || scheme == u"https"))
                    theWeb->setDocumentHtml(unreachablePage(info.url().toString()));
            });
}

// The address is HTML-escaped, so characters such as & or < in it show as text inside the page.
QString LessonsViewer::unreachablePage(const QString &address)
{
    return QStringLiteral("<html><head><title>Page not available</title></head><body>"
                          "<h3>The page could not be loaded</h3><p>")
           + address.toHtmlEscaped()
           + QStringLiteral("</p><p>Check the connection to the Internet, then choose the "
                            "command again.</p></body></html>");
}

void LessonsViewer::load()
{
    // Browse mode is set once here; nothing in this file turns it off again.
    theWeb->setBrowseMode(true);
}

QString LessonsViewer::lessonFile(const QString &text)
{
    // For example, "Lesson 12" gives "Lesson12.html" and "Sitemap!" gives "Sitemap!.html".
    return FolderFiles::withoutBlanks(text) + QStringLiteral(".html");
}

bool LessonsViewer::loadLesson(const QString &text)
{
    // The picker is editable, so any typed text reaches this point; empty names and names rejected
    // by isSafeName return false before they become part of a path.
    const QString name = FolderFiles::withoutBlanks(text);
    if (name.isEmpty() || !FolderFiles::isSafeName(name))
        return false;
    return theWeb->LoadDocument(ProgramFolder::resolve(QStringLiteral("htmltutor/")
                                                       + lessonFile(name)));
}

void LessonsViewer::setPickerVisible(bool visible)
{
    cmbLessons->setVisible(visible);
    lblLesson->setVisible(visible);
}

bool LessonsViewer::showTutor()
{
    setWindowTitle(QStringLiteral("HTML Tutor: by Korrandel"));
    // The caption is set before the load, so on failure it stays "HTML Tutor" while the window is
    // not shown and the picker keeps its last visibility.
    if (!theWeb->LoadDocument(ProgramFolder::resolve(QStringLiteral("HTMLTutor/lesson1.html")))) {
        Prompter::tell(QStringLiteral("Unable to process requested action. Folder seems to have "
                                      "been moved or removed."),
                       QStringLiteral("Assistant: Quorl"), Prompter::Icon::Critical);
        return false;
    }
    setPickerVisible(true);
    Openers::showWindow(this);
    return true;
}

void LessonsViewer::showTemplatesPage()
{
    // The picker is hidden and the caption reset because a viewer left in tutor mode would still
    // show them; loading starts only after the window is shown.
    setPickerVisible(false);
    setWindowTitle(templatesCaption);
    Openers::showWindow(this);
    theWeb->LoadDocument(Maker::makerSite + QStringLiteral("/templates"));
}

void LessonsViewer::showAuthorSite()
{
    // The picker's visibility is not touched here, so it stays as the last tutor or templates call
    // left it.
    Openers::showWindow(this);
    theWeb->LoadDocument(Maker::makerSite);
    setWindowTitle(QStringLiteral("Korrandel Online..."));
}

bool LessonsViewer::openTutor()
{
    // When no viewer can be had, the result is false and nothing is shown.
    LessonsViewer *viewer = frmMoreTemp();
    return viewer && viewer->showTutor();
}

void LessonsViewer::closeEvent(QCloseEvent *event)
{
    // The viewer keeps its mode and page until the program ends.
    event->ignore();
    hide();
}

LessonsViewer *frmMoreTemp()
{
    return WindowDirectory::touch<LessonsViewer>(QStringLiteral("frmMoreTemp"));
}
