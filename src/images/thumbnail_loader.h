#pragma once

#include "images/image_viewer.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace korvel {

// Makes viewer thumbnails on a worker thread, newest request first (the entries on screen now).
// `ready` is called on the worker thread with the request's generation, index and thumbnail; the
// caller hands it to its own thread.
class ThumbnailLoader {
public:
    using Ready = std::function<void(int generation, int index, const ViewerThumbnail& thumbnail)>;
    explicit ThumbnailLoader(Ready ready);
    // Stops the worker after the thumbnail it is making and waits for it.
    ~ThumbnailLoader();
    ThumbnailLoader(const ThumbnailLoader&) = delete;
    ThumbnailLoader& operator=(const ThumbnailLoader&) = delete;

    void request(int generation, int index, const QString& path);
    // Drops the requests not started yet (a new list was loaded).
    void clear();

private:
    struct Job {
        int generation;
        int index;
        QString path;
    };
    void run();

    Ready ready_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace korvel
