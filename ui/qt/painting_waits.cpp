#include "ui/qt/painting_waits.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

void ServeWhatIsDue()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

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
