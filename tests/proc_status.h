#pragma once

#include <QByteArray>
#include <QFile>

#include <optional>

// One memory figure of this process, in KiB, as /proc/self/status gives it ("VmRSS", the
// resident set now; "VmHWM", its peak so far), or nothing where /proc does not tell it.
inline std::optional<qint64> ProcStatusKiB(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray prefix = field + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix)) {
            bool ok = false;
            const qint64 kib =
                line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong(&ok);
            if (ok)
                return kib;
        }
    }
    return std::nullopt;
}
