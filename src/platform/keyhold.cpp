#include "platform/keyhold.h"

#include "platform/busywait.h"
#include "platform/typedkeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

int s_defaultLimitMs = 10000;

std::vector<const KeyHold *> &holds()
{
    static std::vector<const KeyHold *> all;
    return all;
}

} // namespace

int KeyHold::defaultLimitMs()
{
    return s_defaultLimitMs;
}

void KeyHold::setDefaultLimitMs(int ms)
{
    s_defaultLimitMs = ms;
}

KeyHold::KeyHold(std::initializer_list<QWidget *> windows, QObject *parent, int limitMs)
    : QObject(parent)
{
    for (QWidget *window : windows)
        m_windows.emplace_back(window);
    qApp->installEventFilter(this);
    QTimer::singleShot(limitMs < 0 ? s_defaultLimitMs : limitMs, this, &KeyHold::limitReached);
    holds().push_back(this);
}

KeyHold::~KeyHold()
{
    qApp->removeEventFilter(this);
    std::erase(holds(), this);
    tellAwaiting();
}

bool KeyHold::whenHandedOn(const QWidget *window, QObject *context, std::function<void()> then)
{
    for (const KeyHold *held : holds()) {
        auto *hold = const_cast<KeyHold *>(held);
        if (!window || hold->m_aim != window || hold->m_keys.empty())
            continue;
        hold->m_awaiting.push_back({context, std::move(then)});
        // Handed a taker, the hold only waits for it to take the keyboard,
        // which a read waiting for the keys does not need.
        if (hold->m_overdue || hold->m_taker)
            hold->finish();
        return true;
    }
    return false;
}

bool KeyHold::isAwaited() const
{
    return std::any_of(m_awaiting.begin(), m_awaiting.end(),
                       [](const Awaiting &a) { return !a.context.isNull(); });
}

void KeyHold::tellAwaiting()
{
    for (Awaiting &a : std::exchange(m_awaiting, {})) {
        if (a.context)
            a.then();
    }
}

bool KeyHold::holdsEditsFor(const QWidget *window)
{
    return std::any_of(holds().begin(), holds().end(), [window](const KeyHold *hold) {
        const bool ours = hold->m_taker == window
                          || std::any_of(hold->m_windows.begin(), hold->m_windows.end(),
                                         [window](const auto &w) { return w == window; });
        return ours
               && std::any_of(hold->m_keys.begin(), hold->m_keys.end(), [](const auto &key) {
                      return key->type() == QEvent::KeyPress && TypedKeys::mayEdit(key.get());
                  });
    });
}

void KeyHold::handTo(QWidget *window, int limitMs)
{
    m_taker = window;
    if ((window && window->isActiveWindow()) || isAwaited()) {
        finish();
        return;
    }
    connect(qApp, &QApplication::focusChanged, this, [this] {
        if (!m_taker || m_taker->isActiveWindow())
            finish();
    });
    QTimer::singleShot(limitMs, this, &KeyHold::limitReached);
}

void KeyHold::limitReached()
{
    // The nested loop of a wait runs the hand-on and its deletion: the
    // holder, waiting in it, would go on with a hold that is gone (unless
    // what waits is a read of the page for these very keys).
    if (BusyWait::isUnderWay() && !isAwaited()) {
        m_overdue = true;
        BusyWait::whenNoneUnderWay(this, [this] { finish(); });
    } else {
        finish();
    }
}

void KeyHold::finish()
{
    if (m_done)
        return;
    m_done = true;
    // Keys still arrive until the queued hand-on runs; they are held too,
    // so none overtakes the ones before it.
    QMetaObject::invokeMethod(this, &KeyHold::handOn, Qt::QueuedConnection);
}

QWidget *KeyHold::receiver() const
{
    if (!m_taker)
        return QApplication::focusWidget();
    QWidget *focus = m_taker->focusWidget();
    return focus ? focus : m_taker.data();
}

void KeyHold::handOn()
{
    qApp->removeEventFilter(this);
    // Sent, not posted: a key press that is not spontaneous passes Qt's
    // shortcut map first, so a shortcut among the keys runs in the taker.
    // The receiver is asked anew for each key, as Tab may move the focus.
    // A key may open a dialog, or close what holds us, before the next.
    // A wait for these keys lets them by, and only them.
    const QPointer<KeyHold> self(this);
    const bool awaited = isAwaited();
    for (const auto &key : std::exchange(m_keys, {})) {
        if (!self)
            return;
        if (QWidget *to = receiver()) {
            if (awaited)
                BusyWait::sendPast(to, key.get());
            else
                QCoreApplication::sendEvent(to, key.get());
        }
    }
    if (!self)
        return;
    tellAwaiting();
    deleteLater();
}

bool KeyHold::aimsAtOurs(QObject *receiver) const
{
    // A key reaches the window first, then the widget with the focus.
    const auto *widget = qobject_cast<QWidget *>(receiver);
    const auto *window = qobject_cast<QWindow *>(receiver);
    return std::any_of(m_windows.begin(), m_windows.end(), [&](const QPointer<QWidget> &ours) {
        return ours
            && ((widget && widget->window() == ours)
                || (window && window == ours->windowHandle()));
    });
}

bool KeyHold::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease
         && type != QEvent::ShortcutOverride)
        || !aimsAtOurs(watched))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (type == QEvent::ShortcutOverride) {
        // Taken as a plain key, so no shortcut of the window being left
        // runs; the press that follows is held.
        key->accept();
        return true;
    }
    const auto down = std::find(m_pressed.begin(), m_pressed.end(), key->key());
    if (type == QEvent::KeyRelease) {
        // The release of a key pressed before the hold (the one that
        // switched the view) goes where it goes.
        if (down == m_pressed.end())
            return false;
        if (!key->isAutoRepeat())
            m_pressed.erase(down);
    } else if (down == m_pressed.end()) {
        m_pressed.push_back(key->key());
    }
    m_keys.emplace_back(static_cast<QKeyEvent *>(key->clone()));
    key->accept();
    return true;
}
