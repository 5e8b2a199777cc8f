#include "workbench/background.h"

#include <QMetaObject>
#include <algorithm>

namespace velmora::workbench {

void Progress::report(long long done, long long total)
{
    if (percent_ && total > 0) percent_(static_cast<int>(std::clamp(100 * done / total, 0LL, 100LL)));
}

BackgroundJob::BackgroundJob(std::function<void(Progress&)> work, QObject* parent)
    : QObject(parent), work_(std::move(work))
{
    progress_.percent_ = [this](int p) {
        QMetaObject::invokeMethod(this, [this, p] { emit progressed(p); }, Qt::QueuedConnection);
    };
}

BackgroundJob::~BackgroundJob()
{
    cancel();
    if (thread_) {
        thread_->wait();
        delete thread_;
    }
}

void BackgroundJob::start()
{
    if (thread_) return;
    thread_ = QThread::create([this] { work_(progress_); });
    connect(thread_, &QThread::finished, this, &BackgroundJob::finished);
    thread_->start();
}

void BackgroundJob::cancel()
{
    progress_.cancelled_.store(true, std::memory_order_relaxed);
}

bool BackgroundJob::running() const
{
    return thread_ && thread_->isRunning();
}

}  // namespace velmora::workbench
