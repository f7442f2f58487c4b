#pragma once

#include <QString>

class QObject;

#include <functional>

// Work that may stall for good (a read from a file system whose server went
// away) runs on a thread of its own, so the window stays usable meanwhile.
// What the user waits for shows as a BusyWait, whose Cancel gives the work up.
namespace WorkerWait {

// Runs work on its own thread and waits for it, as BusyWait waits, under
// what ("Opening page.html"); work that ends within a few milliseconds is
// waited for without a nested event loop. False when the user gave the wait
// up: the thread is then left to end unseen, so work must own (by value or
// shared pointer) everything it touches. Off the main thread, or without a
// window system, work simply runs.
bool run(const QString &what, std::function<void()> work);

// Runs work on its own thread without waiting for it, for a timer or an
// idle task, which must never hold the window; then done on the window's
// thread, unless context is gone by then. Like run(), the thread is left
// to end unseen when the program ends first.
void start(QObject *context, std::function<void()> work, std::function<void()> done);

// For tests: runs on the work's thread before each work, to make it stall.
void setStallForTests(std::function<void()> stall);

} // namespace WorkerWait
