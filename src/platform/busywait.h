#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QEvent;
class QEventLoop;
class QLabel;
class QTimer;
class QWidget;

// Waits for work the caller needs before it can go on (the page's answer, a
// file on a slow disk) without freezing the program or losing what the user
// does meanwhile. A busy cursor shows at once; after about a second a small
// window names what is waited for and offers Cancel. Until the wait ends the
// user's input reaches only that window's Cancel: keys typed are held and
// given, in order, to the widget that had the focus when the wait began
// (the one they were typed into) once the wait is over, ahead of any key
// typed after it, and clicks elsewhere are dropped. The window never takes
// the keyboard.
//
// The wait runs a nested event loop, which also runs queued deletions: the
// caller checks, through a guard, whatever it uses after exec().
class BusyWait : public QObject
{
    Q_OBJECT

public:
    enum class Outcome { Finished, Cancelled, GivenUp };

    // what is shown in the window: "Reading the page", "Opening big.html".
    explicit BusyWait(const QString &what, QObject *parent = nullptr);
    ~BusyWait() override;

    // Runs until finish(), giveUp() or the user's Cancel; at once when
    // finish() or giveUp() came first.
    Outcome exec();
    void finish();
    void giveUp();
    void setWhat(const QString &what);

    // True while any wait runs: a timer that fires then must not start a
    // wait of its own or hold the window.
    static bool isUnderWay();
    // How long a wait runs before its window shows (tests shorten it).
    static int showAfterMs();
    static void setShowAfterMs(int ms);

    // Runs work here and now with the wait's window shown and painted
    // before it starts: work that must run on the window's thread (a widget's
    // fill) and takes seconds is not taken for a freeze. Cancel cannot act
    // meanwhile; input waits in its queue, in order, until work is done.
    static void showWhile(const QString &what, const std::function<void()> &work);

    // Runs then from the event loop once no wait is under way (soon, when
    // none is), unless context is gone by then.
    static void whenNoneUnderWay(QObject *context, std::function<void()> then);

    // Sends a key that was typed before the waits under way began, and that
    // one of them waits to see reach its widget, past every wait.
    static void sendPast(QObject *to, QEvent *key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void end(Outcome outcome);
    void showWindow();
    bool isOurs(QObject *receiver) const;
    // The window the wait is for, which its window shows centred on.
    QWidget *waitedFor() const;
    void handOnHeld();

    QString m_what;
    std::unique_ptr<QEventLoop> m_loop;
    QTimer *m_showTimer = nullptr;
    QPointer<QWidget> m_window;
    QLabel *m_label = nullptr;
    std::vector<std::unique_ptr<QEvent>> m_held;
    QPointer<QWidget> m_focus;   // had the focus when the wait began
    QPointer<QWidget> m_active;  // the active window then
    std::optional<Outcome> m_outcome;
    bool m_running = false;
};
