#include "document/previewwindow.h"

#include "document/openers.h"
#include "document/optfunctions.h"
#include "document/pageviews.h"
#include "platform/htmleditview.h"
#include "platform/sourcearea.h"

#include <QCloseEvent>
#include <QTimer>
#include <QVBoxLayout>

PreviewWindow *TheBrowser()
{
    return WindowDirectory::touch<PreviewWindow>(QStringLiteral("TheBrowser"));
}

PreviewWindow::PreviewWindow()
{
    setObjectName(QStringLiteral("TheBrowser"));
    setWindowTitle(caption);
    resize(900, 680);
    previewer = new HtmlEditView(this);
    previewer->setObjectName(QStringLiteral("previewer"));
    previewer->setAccessibleName(QStringLiteral("Page preview"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(previewer);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(10);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &PreviewWindow::reveal);
    Timer1->start();
    CloseOnEscape(this);
}

void PreviewWindow::load()
{
    MakeTopmost(this);
}

void PreviewWindow::reveal()
{
    Openers::showWindow(this);
    previewer->setBrowseMode(true);
    previewer->show();
    Timer1->stop();
    if (!m_hasPage)
        previewer->setDocumentFile(SourceView::instance()->DocumentPath);
    previewer->setDocumentHtml(m_hasPage ? m_page : SourceView::instance()->area->text());
}

void PreviewWindow::showPage(const QString &page, const QString &path)
{
    m_page = page;
    m_hasPage = true;
    if (!path.isEmpty())
        previewer->setDocumentFile(path);
    // Put when the window is revealed only: put twice, the page's scripts
    // would run twice (each alert shown twice).
}

void PreviewWindow::closeEvent(QCloseEvent *event)
{
    // Back to the window that opened it, in the view it showed.
    if (QWidget *opener = Openers::origin(this))
        Openers::showWindow(opener);
    else if (!Openers::originGone(this))
        Openers::showWindow(compOrEdit == u"edit" ? static_cast<QWidget *>(SourceView::instance())
                                                  : static_cast<QWidget *>(ComposerView::instance()));
    event->accept();
    // The next preview starts with a new window.
    WindowDirectory::unload(objectName());
}
