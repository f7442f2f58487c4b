#include "platform/busywait.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

namespace {

int s_underWay = 0;
int s_showAfterMs = 1000;
const QEvent *s_passing = nullptr;  // sent past the waits

struct Waiter {
    QPointer<QObject> context;
    std::function<void()> then;
};
std::vector<Waiter> &waiters()
{
    static std::vector<Waiter> list;
    return list;
}

void runWaiters()
{
    if (s_underWay)
        return;
    for (Waiter &w : std::exchange(waiters(), {})) {
        if (w.context)
            w.then();
    }
}

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

bool isKey(QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::KeyRelease
           || type == QEvent::ShortcutOverride || type == QEvent::InputMethod;
}

// Hands the keys a wait held on once the caller has gone on with its
// answer, and holds every key that comes meanwhile behind them: a key typed
// after the wait must not overtake one typed during it.
class KeyRelay : public QObject
{
public:
    KeyRelay(std::vector<std::unique_ptr<QEvent>> held, QWidget *to)
    {
        for (auto &event : held)
            m_keys.push_back({to, std::move(event)});
        qApp->installEventFilter(this);
        // Queued, so the keys reach the page after what the caller does next.
        QMetaObject::invokeMethod(this, &KeyRelay::handOn, Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A shortcut acts at once; the press of any other key is held.
        if (!isKey(event->type()) || event->type() == QEvent::ShortcutOverride)
            return false;
        // A key reaches the window first, then the widget with the focus.
        if (!qobject_cast<QWindow *>(watched) && !watched->isWidgetType())
            return false;
        m_keys.push_back({watched, std::unique_ptr<QEvent>(event->clone())});
        event->accept();
        return true;
    }

private:
    struct Key {
        QPointer<QObject> to;  // gone: the widget with the focus now
        std::unique_ptr<QEvent> event;
    };

    void handOn()
    {
        qApp->removeEventFilter(this);
        // Sent through every filter (a key hold of the caller's takes them
        // there); a key press that is not spontaneous passes the shortcut
        // map first, so shortcuts still act.
        const QPointer<KeyRelay> self(this);
        for (Key &key : std::exchange(m_keys, {})) {
            QObject *to = key.to ? key.to.data() : QApplication::focusWidget();
            if (!to)
                to = QApplication::activeWindow();
            if (to)
                QCoreApplication::sendEvent(to, key.event.get());
            if (!self)
                return;
        }
        deleteLater();
    }

    std::vector<Key> m_keys;
};

} // namespace

BusyWait::BusyWait(const QString &what, QObject *parent)
    : QObject(parent), m_what(what)
{
}

BusyWait::~BusyWait()
{
    if (m_running)
        end(Outcome::GivenUp);
    delete m_window;
}

bool BusyWait::isUnderWay()
{
    return s_underWay > 0;
}

int BusyWait::showAfterMs()
{
    return s_showAfterMs;
}

void BusyWait::setShowAfterMs(int ms)
{
    s_showAfterMs = ms;
}

void BusyWait::whenNoneUnderWay(QObject *context, std::function<void()> then)
{
    waiters().push_back({context, std::move(then)});
    if (!s_underWay)
        QTimer::singleShot(0, qApp, runWaiters);
}

void BusyWait::sendPast(QObject *to, QEvent *key)
{
    const QEvent *before = std::exchange(s_passing, key);
    QCoreApplication::sendEvent(to, key);
    s_passing = before;
}

void BusyWait::setWhat(const QString &what)
{
    m_what = what;
    if (m_label)
        m_label->setText(what);
}

void BusyWait::showWhile(const QString &what, const std::function<void()> &work)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())
        || QThread::currentThread() != QCoreApplication::instance()->thread()) {
        work();
        return;
    }
    BusyWait wait(what);
    wait.m_running = true;
    ++s_underWay;
    wait.m_loop = std::make_unique<QEventLoop>();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    wait.m_focus = QApplication::focusWidget();
    wait.m_active = QApplication::activeWindow();
    wait.showWindow();
    wait.m_window->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->setEnabled(false);
    // Painted before work holds the thread: a window system maps a window
    // only when asked, and draws it only once it is mapped.
    QElapsedTimer shown;
    shown.start();
    const QPointer<QWidget> window = wait.m_window;
    do {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    } while (window && !(window->windowHandle() && window->windowHandle()->isExposed())
             && shown.elapsed() < 250);
    if (window)
        window->repaint();
    work();
    wait.end(Outcome::Finished);
}

BusyWait::Outcome BusyWait::exec()
{
    if (m_outcome)
        return *m_outcome;
    m_running = true;
    ++s_underWay;
    m_loop = std::make_unique<QEventLoop>();
    m_focus = QApplication::focusWidget();
    m_active = QApplication::activeWindow();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    qApp->installEventFilter(this);
    m_showTimer = new QTimer(this);
    m_showTimer->setSingleShot(true);
    connect(m_showTimer, &QTimer::timeout, this, &BusyWait::showWindow);
    m_showTimer->start(s_showAfterMs);

    // Guarded: what the loop runs may delete the object that owns us.
    const QPointer<BusyWait> self(this);
    m_loop->exec();
    if (!self)
        return Outcome::GivenUp;
    return m_outcome.value_or(Outcome::GivenUp);
}

void BusyWait::finish()
{
    end(Outcome::Finished);
}

void BusyWait::giveUp()
{
    end(Outcome::GivenUp);
}

void BusyWait::end(Outcome outcome)
{
    if (m_outcome)
        return;
    m_outcome = outcome;
    if (!m_running)
        return;
    m_running = false;
    --s_underWay;
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
    delete m_showTimer;
    m_showTimer = nullptr;
    if (m_window && m_window->isVisible()) {
        m_window->hide();
        // A platform that gave the window the keyboard all the same gives
        // it back.
        if (m_active && !m_active->isActiveWindow())
            m_active->activateWindow();
    }
    m_loop->quit();
    handOnHeld();
    if (!s_underWay)
        QTimer::singleShot(0, qApp, runWaiters);
}

void BusyWait::handOnHeld()
{
    if (!m_held.empty())
        new KeyRelay(std::exchange(m_held, {}), m_focus);
}

void BusyWait::showWindow()
{
    if (!m_window) {
        auto *window = new QWidget(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint
                                                | Qt::WindowDoesNotAcceptFocus);
        window->setObjectName(QStringLiteral("BusyWait"));
        window->setWindowTitle(QStringLiteral("Please wait"));
        window->setAttribute(Qt::WA_ShowWithoutActivating);
        m_label = new QLabel(m_what, window);
        m_label->setObjectName(QStringLiteral("lblWhat"));
        m_label->setWordWrap(true);
        auto *bar = new QProgressBar(window);
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        auto *cancel = new QPushButton(QStringLiteral("Cancel"), window);
        cancel->setObjectName(QStringLiteral("cmdCancel"));
        cancel->setFocusPolicy(Qt::NoFocus);
        connect(cancel, &QPushButton::clicked, this, [this] { end(Outcome::Cancelled); });
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(cancel);
        auto *layout = new QVBoxLayout(window);
        layout->addWidget(m_label);
        layout->addWidget(bar);
        layout->addLayout(buttons);
        window->setMinimumWidth(320);
        m_window = window;
    }
    m_window->adjustSize();
    if (QWidget *over = waitedFor())
        m_window->move(over->geometry().center() - m_window->rect().center());
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        m_window->move(screen->availableGeometry().center() - m_window->rect().center());
    m_window->show();
    m_window->raise();
}

QWidget *BusyWait::waitedFor() const
{
    // Right after a dialog closed no window is active yet, and the one that
    // was may be the closed dialog: the window the user works in is shown.
    const auto shown = [this](QWidget *widget) {
        return widget && widget->isVisible() && widget->window() != m_window;
    };
    for (QWidget *candidate : {QApplication::activeWindow(), m_active.data(),
                               m_focus ? m_focus->window() : nullptr}) {
        if (shown(candidate))
            return candidate->window();
    }
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (shown(widget) && widget->windowType() == Qt::Window)
            return widget;
    }
    return nullptr;
}

bool BusyWait::isOurs(QObject *receiver) const
{
    if (!m_window)
        return false;
    if (auto *widget = qobject_cast<QWidget *>(receiver))
        return widget->window() == m_window;
    if (auto *window = qobject_cast<QWindow *>(receiver))
        return window == m_window->windowHandle();
    return false;
}

bool BusyWait::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (event == s_passing)
        return false;
    // Only the mouse works the window; keys are held wherever they go.
    const bool key = isKey(type);
    if (!isInput(type) || (isOurs(watched) && !key))
        return false;
    // A key reaches the window first, then the widget with the focus: it is
    // held once, where it is first seen.
    const bool atWindow = qobject_cast<QWindow *>(watched) != nullptr;
    const bool atWidget = watched->isWidgetType();
    if (!atWindow && !atWidget)
        return false;
    if (type == QEvent::ShortcutOverride) {
        // Taken as a plain key, so no shortcut runs now; the press follows.
        event->accept();
        return true;
    }
    if (type == QEvent::KeyPress && m_window && m_window->isVisible()
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        end(Outcome::Cancelled);
        return true;
    }
    if (key)
        m_held.emplace_back(event->clone());
    event->accept();
    return true;
}
