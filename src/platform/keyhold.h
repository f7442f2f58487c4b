#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class QKeyEvent;
class QWidget;

// Holds the keys typed into some windows while what should take them is not
// ready: keys typed at once after a view switch reach the window being
// left, or a page about to be replaced, and would be lost or misplaced.
// Every key is held, with its modifiers, press and release, and given in
// order to the window that takes the keyboard, so editing keys and
// shortcuts act there as if typed there.
class KeyHold : public QObject
{
public:
    // A hold never handed on ends by itself after limitMs (negative:
    // defaultLimitMs()), so no typing is swallowed for good when what it
    // waited for never comes. A wait under way (BusyWait) is what the holder
    // is waiting for: the limit then ends the hold only once the wait is
    // over, so the holder still finds it when it goes on.
    explicit KeyHold(std::initializer_list<QWidget *> windows, QObject *parent = nullptr,
                     int limitMs = -1);
    ~KeyHold() override;

    // Ends the hold once window has the keyboard (at once when it has, in
    // any case within limitMs): the keys typed meanwhile go to its focus
    // widget, and the hold deletes itself.
    void handTo(QWidget *window, int limitMs = 2000);

    // The keys are for window's page, still being put in place: a read of
    // that page waits for them (whenHandedOn).
    void aimAt(QWidget *window) { m_aim = window; }
    // Whether a hold aimed at window holds keys; if so, then runs once the
    // keys have been given to it (or the hold is gone) unless context is
    // gone by then. The hold then hands on within its limits even during a
    // wait, and past it, as the wait is for them.
    static bool whenHandedOn(const QWidget *window, QObject *context,
                             std::function<void()> then);

    // Whether a hold not handed on yet holds a key aimed at window (or the
    // window it goes to) that may edit a page (TypedKeys::mayEdit): the
    // page has not got it, and does not know of the change yet.
    static bool holdsEditsFor(const QWidget *window);

    // 10 s unless set (tests shorten it).
    static int defaultLimitMs();
    static void setDefaultLimitMs(int ms);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool aimsAtOurs(QObject *receiver) const;
    void finish();
    void limitReached();
    void handOn();
    QWidget *receiver() const;

    std::vector<QPointer<QWidget>> m_windows;
    QPointer<QWidget> m_taker;
    QPointer<QWidget> m_aim;
    struct Awaiting {
        QPointer<QObject> context;
        std::function<void()> then;
    };
    std::vector<Awaiting> m_awaiting;  // reads waiting for the keys
    bool isAwaited() const;
    void tellAwaiting();
    std::vector<std::unique_ptr<QKeyEvent>> m_keys;
    std::vector<int> m_pressed;  // keys held down, whose release follows them
    bool m_done = false;
    bool m_overdue = false;  // the limit passed during a wait
};
