#include "platform/processcpu.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <unistd.h>

namespace ProcessCpu {

std::optional<qint64> usedMs(qint64 pid)
{
    if (pid <= 0)
        return std::nullopt;
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray stat = file.read(4096);
    // The name in parentheses may hold blanks and parentheses of its own;
    // the fields after it are counted from the last one: state is the
    // first, utime the 12th and stime the 13th.
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    if (fields.size() < 13)
        return std::nullopt;
    bool userOk = false;
    bool systemOk = false;
    const qint64 ticks = fields.at(11).toLongLong(&userOk) + fields.at(12).toLongLong(&systemOk);
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    if (!userOk || !systemOk || perSecond <= 0)
        return std::nullopt;
    return ticks * 1000 / perSecond;
}

} // namespace ProcessCpu
