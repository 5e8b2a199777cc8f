// A job off the GUI thread reports its progress and stops when cancelled.
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>

#include "workbench/background.h"

namespace velmora::workbench {
namespace {

TEST(BackgroundJob, ReportsProgressAndFinishes)
{
    std::atomic<long long> steps{0};
    BackgroundJob job([&](Progress& p) {
        for (long long k = 1; k <= 1000; ++k) {
            ++steps;
            p.report(k, 1000);
        }
    });
    QSignalSpy finished(&job, &BackgroundJob::finished), progressed(&job, &BackgroundJob::progressed);
    job.start();
    ASSERT_TRUE(finished.wait(10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(steps.load(), 1000);
    EXPECT_FALSE(job.wasCancelled());
    ASSERT_FALSE(progressed.isEmpty());
    EXPECT_EQ(progressed.last().front().toInt(), 100);
}

TEST(BackgroundJob, StopsWhenCancelled)
{
    std::atomic<bool> started{false};
    BackgroundJob job([&](Progress& p) {
        started = true;
        while (!p.cancelled()) QThread::msleep(1);  // endless unless stopped
    });
    QSignalSpy finished(&job, &BackgroundJob::finished);
    job.start();
    while (!started) QThread::msleep(1);
    job.cancel();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_TRUE(job.wasCancelled());
}

}  // namespace
}  // namespace velmora::workbench
