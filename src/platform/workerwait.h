#pragma once

#include <QString>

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

// For tests: runs on the work's thread before each work, to make it stall.
void setStallForTests(std::function<void()> stall);

} // namespace WorkerWait
