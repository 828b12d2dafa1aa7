/*
 * Runs one worker thread over a deque of jobs guarded by mutex_ and signalled through wake_.
 * request pushes to the front, so the newest job runs first. clear drops the waiting jobs. The
 * destructor sets stopping_, empties the queue and joins the worker.
 */
#include "images/thumbnail_loader.h"

namespace korvel {

// worker_ is declared last, so the thread starts only after the other members are built.
ThumbnailLoader::ThumbnailLoader(Ready ready) : ready_(std::move(ready)), worker_([this] { run(); }) {}

ThumbnailLoader::~ThumbnailLoader()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    worker_.join();
}

void ThumbnailLoader::request(int generation, int index, const QString& path)
{
    {
        std::lock_guard lock(mutex_);
        jobs_.push_front({generation, index, path});
    }
    wake_.notify_one();
}

void ThumbnailLoader::clear()
{
    std::lock_guard lock(mutex_);
    jobs_.clear();
}

void ThumbnailLoader::run()
{
    while (true) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Returns even if jobs are left, so no thumbnail is made after destruction begins.
            if (stopping_)
                return;
            job = jobs_.front();
            jobs_.pop_front();
        }
        // The callback runs outside the lock, so request and clear do not wait for a thumbnail to
        // be made.
        ready_(job.generation, job.index, makeViewerThumbnail(job.path));
    }
}

}  // namespace korvel
