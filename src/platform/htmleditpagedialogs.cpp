// The boxes a page's scripts open (alert, confirm, prompt), and how they end
// with the page.

#include "platform/htmleditview.h"
#include "platform/prompter.h"

#include <QCloseEvent>
#include <QTimer>

namespace {

QString originKey(const QUrl &url)
{
    return url.scheme() + QStringLiteral("://") + url.host() + u':' + QString::number(url.port());
}

} // namespace

bool HtmlEditView::runPageDialog(PageDialog::Kind kind, const QUrl &origin,
                                 const QString &message, const QString &defaultText,
                                 QString *text)
{
    const QString key = originKey(origin);
    // One box at a time: a frame of another process may ask while one is open.
    if (m_silenced.contains(key) || m_openDialog)
        return false;
    QWidget *shower = window();
    if (m_watchedWindow != shower) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = shower;
        shower->installEventFilter(this);
    }
    const bool offerStop = m_pageDialogs[key]++ > 0;
    QPointer<PageDialog> dialog = new PageDialog(kind, message, defaultText, offerStop, shower);
    m_openDialog = dialog;
    const Self self(this);
    const bool accepted = Prompter::instance().runWindowDialog(dialog);
    // The window's close request waits until the box has returned (see
    // pageCloseRequested); a view deleted meanwhile left its page behind.
    if (!self) {
        delete dialog;
        return false;
    }
    if (!dialog)
        return false;
    m_openDialog = nullptr;
    const bool ended = dialog->ended();
    if (ended || dialog->stopAsked())
        m_silenced.insert(key);
    if (text && accepted)
        *text = dialog->text();
    delete dialog;
    if (ended) {
        // Closed from the event loop, once the engine has had the answer.
        QTimer::singleShot(0, this, [self] {
            if (self && self->m_watchedWindow)
                self->m_watchedWindow->close();
        });
        return false;
    }
    return accepted;
}

bool HtmlEditView::pageCloseRequested(QEvent *event)
{
    if (m_openDialog) {
        // The page's call is still under way: the box ends now, the window
        // closes once the call has returned.
        m_openDialog->end();
        event->ignore();
        return true;
    }
    if (m_browse && !m_pageDialogs.isEmpty())
        endPage();
    return false;
}

void HtmlEditView::endPage()
{
    m_silenced.insert(originKey(page()->url()));
    // A page whose script never ends never finishes loading: its load is
    // not waited for.
    if (m_current && m_current == m_loadOp)
        finishOp(m_current);
    NewDocument();
}
