#pragma once

#include <QtGlobal>

#include <optional>

// The processor time a process of this machine has used, user and system,
// in milliseconds: a process whose time advances is working, one whose time
// stands is waiting or hung. No value when it cannot be told (no such
// process, no /proc).
namespace ProcessCpu {

std::optional<qint64> usedMs(qint64 pid);

} // namespace ProcessCpu
