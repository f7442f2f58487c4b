#pragma once

// Pages slow to answer, for the tests of what waits for them.

#include "platform/busywait.h"
#include "platform/htmleditview.h"
#include "platform/keyhold.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>

#include <csignal>
#include <functional>

#include <malloc.h>

namespace SlowPage {

// Keeps the renderer working for ms, as a page the engine takes long to draw
// typed keys into does. Queued like any operation: a read after it waits.
inline void keepBusy(HtmlEditView *view, int ms)
{
    view->runQueued(
        QStringLiteral("(() => { const end = Date.now() + %1; while (Date.now() < end); })()")
            .arg(ms));
}

// The wait's window while it shows, else nullptr.
inline QWidget *waitWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("BusyWait") && w->isVisible())
            return w;
    }
    return nullptr;
}

// Runs then once, from inside the wait, when its window shows.
inline void whenWaitShows(QObject *context, std::function<void(QWidget *)> then)
{
    auto *poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, context, [poll, then] {
        if (QWidget *w = waitWindow()) {
            poll->stop();
            poll->deleteLater();
            then(w);
        }
    });
    poll->start(10);
}

inline void cancelWhenShown(QObject *context)
{
    whenWaitShows(context, [](QWidget *w) {
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdCancel")),
                          Qt::LeftButton);
    });
}

// Limits short enough for a test to pass them: the wait's window after
// 100 ms, a key hold's own end after 300 ms, a renderer that does no work
// given up after 1.5 s. Freed memory is scribbled over, so what is used
// after a wait deleted it fails at once. All put back when this goes.
class QuickWaits
{
public:
    QuickWaits()
        : m_show(BusyWait::showAfterMs()), m_hold(KeyHold::defaultLimitMs()),
          m_stall(HtmlEditView::stallLimitMs())
    {
        BusyWait::setShowAfterMs(100);
        KeyHold::setDefaultLimitMs(300);
        HtmlEditView::setStallLimitMs(1500);
        mallopt(M_PERTURB, 0xa5);
    }
    ~QuickWaits()
    {
        mallopt(M_PERTURB, 0);
        BusyWait::setShowAfterMs(m_show);
        KeyHold::setDefaultLimitMs(m_hold);
        HtmlEditView::setStallLimitMs(m_stall);
    }

private:
    int m_show;
    int m_hold;
    int m_stall;
};

// Stops the view's renderer, as a hung one stands, until this goes.
class StoppedRenderer
{
public:
    explicit StoppedRenderer(HtmlEditView *view) : m_pid(view->page()->renderProcessPid())
    {
        if (m_pid > 0)
            ::kill(pid_t(m_pid), SIGSTOP);
    }
    ~StoppedRenderer()
    {
        if (m_pid > 0)
            ::kill(pid_t(m_pid), SIGCONT);
    }
    bool stopped() const { return m_pid > 0; }

private:
    qint64 m_pid;
};

} // namespace SlowPage
