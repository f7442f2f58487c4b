#include "platform/workerwait.h"

#include "platform/busywait.h"

#include <QApplication>
#include <QPointer>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace WorkerWait {

namespace {

// Short enough not to be felt, long enough for a small file's read.
constexpr std::chrono::milliseconds kQuick(30);

std::function<void()> &stallForTests()
{
    static std::function<void()> stall;
    return stall;
}

// Shared by the waiting window and the work's thread, which may outlive it.
struct Errand {
    std::function<void()> work;
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    // The wait to tell, while there is one; set and cleared under mutex.
    BusyWait *wait = nullptr;
};

} // namespace

void setStallForTests(std::function<void()> stall)
{
    stallForTests() = std::move(stall);
}

void start(QObject *context, std::function<void()> work, std::function<void()> done)
{
    const QPointer<QObject> alive(context);
    std::thread([alive, work = std::move(work), done = std::move(done),
                 stall = stallForTests()]() mutable {
        if (stall)
            stall();
        work();
        // A guard read on the context's thread: it may go meanwhile.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [alive, done = std::move(done)] {
                if (alive && done)
                    done();
            },
            Qt::QueuedConnection);
    }).detach();
}

bool run(const QString &what, std::function<void()> work)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())
        || QThread::currentThread() != QCoreApplication::instance()->thread()) {
        work();
        return true;
    }
    auto errand = std::make_shared<Errand>();
    errand->work = std::move(work);
    // Detached: a thread stalled in the kernel can be neither ended nor
    // waited for, and must not hold up the program's exit.
    std::thread([errand, stall = stallForTests()] {
        if (stall)
            stall();
        errand->work();
        errand->work = nullptr;
        const std::lock_guard lock(errand->mutex);
        errand->done = true;
        errand->ended.notify_all();
        if (errand->wait)
            QMetaObject::invokeMethod(errand->wait, &BusyWait::finish, Qt::QueuedConnection);
    }).detach();

    std::unique_lock lock(errand->mutex);
    if (errand->ended.wait_for(lock, kQuick, [&] { return errand->done; }))
        return true;
    BusyWait wait(what);
    errand->wait = &wait;
    lock.unlock();
    const BusyWait::Outcome outcome = wait.exec();
    lock.lock();
    errand->wait = nullptr;
    return errand->done && outcome != BusyWait::Outcome::Cancelled;
}

} // namespace WorkerWait
