#include "platform/quietmessage.h"

#include "platform/busywait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

namespace QuietMessage {

namespace {

struct Message {
    QString text;
    QString title;
    Prompter::Icon icon;
};

int &quiet()
{
    static int ms = 1500;
    return ms;
}

// Notes every key the program receives and says the messages that wait
// once the keyboard has been still long enough.
class Waiter : public QObject
{
public:
    Waiter()
    {
        m_sinceKey.start();
        m_timer.setInterval(100);
        connect(&m_timer, &QTimer::timeout, this, &Waiter::check);
        qApp->installEventFilter(this);
    }

    void add(const Message &message)
    {
        for (const Message &waiting : m_waiting) {
            if (waiting.text == message.text)
                return;
        }
        m_waiting.append(message);
        m_timer.start();
    }

    bool isWaiting() const { return !m_waiting.isEmpty(); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
            m_sinceKey.restart();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void check()
    {
        if (m_sinceKey.elapsed() < quiet() || BusyWait::isUnderWay()
            || QApplication::activeModalWidget() || m_telling)
            return;
        m_timer.stop();
        m_telling = true;
        while (!m_waiting.isEmpty()) {
            const Message message = m_waiting.takeFirst();
            Prompter::tell(message.text, message.title, message.icon);
        }
        m_telling = false;
    }

    QList<Message> m_waiting;
    QElapsedTimer m_sinceKey;
    QTimer m_timer;
    bool m_telling = false;
};

Waiter &waiter()
{
    static auto *instance = new Waiter;
    return *instance;
}

} // namespace

void tell(const QString &text, const QString &title, Prompter::Icon icon)
{
    waiter().add(Message{text, title, icon});
}

bool isWaiting()
{
    return waiter().isWaiting();
}

int quietMs()
{
    return quiet();
}

void setQuietMs(int ms)
{
    quiet() = ms;
}

} // namespace QuietMessage
