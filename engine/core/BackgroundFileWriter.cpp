#include "engine/core/BackgroundFileWriter.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

struct Job {
    std::string bytes;
    std::string failurePrefix;
};

// One worker for every path. The frame thread only ever moves bytes into the table.
class Writer {
public:
    void Hand(const std::string& path, std::string bytes, std::string prefix) {
        std::unique_lock lock(mutex_);
        if (stopped_) {
            // After the exit flush: nobody is left to write it later.
            lock.unlock();
            Write(path, Job{std::move(bytes), std::move(prefix)});
            return;
        }
        StartLocked();
        auto [it, added] = pending_.try_emplace(path);
        it->second = Job{std::move(bytes), std::move(prefix)};
        if (added)
            order_.push_back(path);
        active_.store(true, std::memory_order_release);
        wake_.notify_one();
    }

    bool Flush(const std::string& path) {
        if (!active_.load(std::memory_order_acquire))
            return true;
        std::unique_lock lock(mutex_);
        for (;;) {
            if (writing_.count(path) != 0) {
                done_.wait(lock);
                continue;
            }
            auto it = pending_.find(path);
            if (it == pending_.end())
                break;
            // Written here rather than waited for: the caller needs it now.
            Job job = std::move(it->second);
            pending_.erase(it);
            order_.erase(std::find(order_.begin(), order_.end(), path));
            RunLocked(lock, path, std::move(job));
        }
        return failed_.count(path) == 0;
    }

    bool FlushAll() {
        if (!active_.load(std::memory_order_acquire))
            return true;
        std::unique_lock lock(mutex_);
        while (!order_.empty()) {
            const std::string path = order_.front();
            if (writing_.count(path) != 0) {
                done_.wait(lock);
                continue;
            }
            order_.pop_front();
            Job job = std::move(pending_[path]);
            pending_.erase(path);
            RunLocked(lock, path, std::move(job));
        }
        done_.wait(lock, [&] { return writing_.empty(); });
        return failed_.empty();
    }

    std::uint64_t Completed() const { return completed_.load(); }

    bool Failed(const std::string& path) {
        if (!active_.load(std::memory_order_acquire))
            return false;
        std::lock_guard lock(mutex_);
        return failed_.count(path) != 0;
    }

    // At exit: every write lands, then the worker ends.
    void Stop() {
        FlushAll();
        std::thread worker;
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
            worker = std::move(worker_);
        }
        wake_.notify_all();
        if (worker.joinable())
            worker.join();
    }

private:
    void StartLocked() {
        if (worker_.joinable())
            return;
        worker_ = std::thread([this] { Run(); });
        static std::once_flag once;
        std::call_once(once, [] { std::atexit([] { Instance().Stop(); }); });
    }

    // The first path in hand-off order that nobody is writing.
    std::deque<std::string>::iterator NextLocked() {
        return std::find_if(order_.begin(), order_.end(),
                            [&](const std::string& p) { return writing_.count(p) == 0; });
    }

    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopped_ || NextLocked() != order_.end(); });
            auto next = NextLocked();
            if (next == order_.end())
                return;  // stopped with nothing left
            const std::string path = *next;
            order_.erase(next);
            Job job = std::move(pending_[path]);
            pending_.erase(path);
            RunLocked(lock, path, std::move(job));
        }
    }

    // Writes one job with the lock released; the path counts as busy meanwhile, so two writes
    // of one path never overlap and land in hand-off order.
    void RunLocked(std::unique_lock<std::mutex>& lock, const std::string& path, Job job) {
        writing_.insert(path);
        lock.unlock();
        const bool ok = Write(path, job);
        lock.lock();
        writing_.erase(path);
        if (ok)
            failed_.erase(path);
        else
            failed_.insert(path);
        done_.notify_all();
        // A path handed over again while it was written may be waiting for the worker.
        wake_.notify_one();
    }

    bool Write(const std::string& path, const Job& job) {
        std::string error;
        const bool ok = WriteFileAtomically(path, job.bytes, &error);
        if (!ok && !job.failurePrefix.empty())
            Log::Error(job.failurePrefix + error + "; the previous file is kept");
        completed_.fetch_add(1);
        return ok;
    }

public:
    static Writer& Instance() {
        // Never destroyed: the exit handler has already stopped the worker by then.
        static Writer* writer = new Writer;
        return *writer;
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::unordered_map<std::string, Job> pending_;
    std::deque<std::string> order_;  // the pending paths, each once, oldest first
    std::unordered_set<std::string> writing_;
    std::unordered_set<std::string> failed_;  // paths whose last write failed
    std::thread worker_;
    bool stopped_ = false;
    std::atomic<bool> active_{false};  // anything ever handed over
    std::atomic<std::uint64_t> completed_{0};
};

}  // namespace

void WriteFileInBackground(const std::string& path, std::string bytes, std::string failurePrefix) {
    Writer::Instance().Hand(path, std::move(bytes), std::move(failurePrefix));
}

bool FlushFileWrites(const std::string& path) {
    return Writer::Instance().Flush(path);
}

bool FlushAllFileWrites() {
    return Writer::Instance().FlushAll();
}

bool LastFileWriteFailed(const std::string& path) {
    return Writer::Instance().Failed(path);
}

std::uint64_t BackgroundWritesCompleted() {
    return Writer::Instance().Completed();
}

}  // namespace Engine
