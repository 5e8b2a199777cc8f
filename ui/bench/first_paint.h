// Start-up measurement shared by the two benchmark programs: reports how long
// after launch the window finished its first painted frame, then quits.
//
// The launch time comes from VELMORA_BENCH_T0 (seconds since the epoch, as
// bash's $EPOCHREALTIME gives it) so that loading the program and its
// libraries counts; without it the clock starts when main() does.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace velmora::bench {

inline double secondsSinceEpoch()
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

class FirstPaint : public QObject {
public:
    FirstPaint(QWidget* window, double started) : started_(started) { window->installEventFilter(this); }

    static double launchTime()
    {
        const char* t0 = std::getenv("VELMORA_BENCH_T0");
        return t0 ? std::strtod(t0, nullptr) : secondsSinceEpoch();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // The children paint and the frame is flushed before the event
            // loop takes up the timer.
            QTimer::singleShot(0, this, [this] {
                std::printf("first-paint-ms %.2f\n", (secondsSinceEpoch() - started_) * 1000.0);
                std::fflush(stdout);
                QApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    double started_;
    bool seen_ = false;
};

}  // namespace velmora::bench
