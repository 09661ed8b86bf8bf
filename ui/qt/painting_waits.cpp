#include "ui/qt/painting_waits.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace {

// Paints and runs the timers that are due; input waits for the handler's end.
void ServeWhatIsDue()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

void PaintingClock::SleepMilliseconds(int milliseconds)
{
    if (milliseconds <= 0) return;
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

int64_t PaintingClock::NowMilliseconds()
{
    return SystemClock().NowMilliseconds();
}

uint32_t PaintingClock::SeedValue()
{
    return SystemClock().SeedValue();
}

int PaintingSocketLayer::WaitReadable(SocketHandle socket, long timeoutMicroseconds)
{
    // A look without a wait is part of reading what has come, not a wait.
    if (timeoutMicroseconds > 0) ServeWhatIsDue();
    return sockets_.WaitReadable(socket, timeoutMicroseconds);
}

int PaintingSocketLayer::WaitAnyReadable(const SocketHandle* sockets, int count, long timeoutMicroseconds)
{
    if (timeoutMicroseconds > 0) ServeWhatIsDue();
    return sockets_.WaitAnyReadable(sockets, count, timeoutMicroseconds);
}
