#pragma once

#include "platform/prompter.h"

#include <QString>

// A message nobody asked for (what a timer found) never takes keys being
// typed: it waits until the user has stopped typing for a moment and no
// wait is under way, then is said through the Prompter. The same text
// waiting twice is said once.
namespace QuietMessage {

void tell(const QString &text, const QString &title, Prompter::Icon icon);

// Whether a message waits to be said.
bool isWaiting();

// How long the keyboard must be still first (tests shorten it).
int quietMs();
void setQuietMs(int ms);

} // namespace QuietMessage
