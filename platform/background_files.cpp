// Files written, moved and removed by a thread of their own, in the order
// they were asked for, so that the editor never waits for the disk. Writes
// wait a little: a file that is written again and again goes to disk only
// so often. The thread sleeps while nothing waits.
#include "platform/platform.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

enum { PathSize = 1024, MaxWaitingJobs = 32 };

struct Job {
    enum Kind { Write, Move, Remove } kind;
    char path[PathSize];
    char to[PathSize];              // Move: the new name
    bool onlyAfterGoodWrite;        // Remove: skipped when the last write failed
    std::vector<uint8_t> bytes;     // Write
    Clock::time_point firstAsked;   // Write: when the oldest of the bytes it replaced was asked for
    Clock::time_point lastAsked;
};

struct BackgroundFiles {
    std::mutex lock;
    std::condition_variable changed;
    std::condition_variable idle;
    std::thread thread;
    Job jobs[MaxWaitingJobs];
    int first = 0, count = 0;
    bool busy = false;       // a job is being done, outside the lock
    bool hurry = false;      // do every write now (a flush, the stop, a full queue)
    bool stopping = false;
    bool lastWriteFailed = false;
    char lastFailure[128] = "";  // why the last failed write failed
    std::atomic<int> failedWrites{0};
    Clock::duration quiet = std::chrono::milliseconds(500);
    Clock::duration spacing = std::chrono::milliseconds(2000);
    Clock::time_point lastWriteDone{};

    ~BackgroundFiles() { stop(); }

    Job &at(int offset) { return jobs[(first + offset) % MaxWaitingJobs]; }

    void start()
    {
        if (!thread.joinable())
            thread = std::thread([this] { run(); });
    }

    void stop()
    {
        std::unique_lock<std::mutex> held(lock);
        if (!thread.joinable())
            return;
        stopping = hurry = true;
        changed.notify_all();
        held.unlock();
        thread.join();
        std::lock_guard<std::mutex> again(lock);
        stopping = hurry = false;
    }

    // The moment the job at the front may be done.
    Clock::time_point dueTime(const Job &job) const
    {
        if (job.kind != Job::Write || hurry)
            return Clock::time_point::min();
        Clock::time_point settled = std::min(job.lastAsked + quiet, job.firstAsked + spacing);
        return std::max(settled, lastWriteDone + spacing);
    }

    void run()
    {
        std::unique_lock<std::mutex> held(lock);
        for (;;) {
            if (count == 0) {
                hurry = stopping;
                idle.notify_all();
                if (stopping)
                    return;
                changed.wait(held);
                continue;
            }
            Clock::time_point due = dueTime(at(0));
            if (Clock::now() < due) {
                changed.wait_until(held, due);
                continue;
            }
            Job job = std::move(at(0));
            first = (first + 1) % MaxWaitingJobs;
            count--;
            busy = true;
            held.unlock();
            errno = 0;
            bool ok = perform(job);
            int failure = errno;
            held.lock();
            busy = false;
            if (job.kind == Job::Write) {
                lastWriteDone = Clock::now();
                lastWriteFailed = !ok;
                if (!ok) {
                    snprintf(lastFailure, sizeof lastFailure, "%s", failure ? strerror(failure) : "the write failed");
                    failedWrites++;
                }
            }
        }
    }

    bool perform(const Job &job)
    {
        switch (job.kind) {
        case Job::Write: return writeFileReplacing(job.path, job.bytes.data(), job.bytes.size());
        case Job::Move: return moveFile(job.path, job.to);
        case Job::Remove:
            if (job.onlyAfterGoodWrite && lastWriteFailedNow())
                return false;
            return removeFile(job.path);
        }
        return false;
    }

    bool lastWriteFailedNow()
    {
        std::lock_guard<std::mutex> held(lock);
        return lastWriteFailed;
    }

    // Room for one more job: while the queue is full (moves and removes
    // are few, so it hardly ever is) the asker waits for the thread.
    Job &append(std::unique_lock<std::mutex> &held)
    {
        start();
        hurry = hurry || count == MaxWaitingJobs;
        idle.wait(held, [this] { return count < MaxWaitingJobs; });
        Job &job = at(count++);
        job = Job{};
        changed.notify_all();
        return job;
    }

    Job *waitingTail(Job::Kind kind, const char *path)
    {
        if (count == 0)
            return nullptr;
        Job &tail = at(count - 1);
        return tail.kind == kind && strcmp(tail.path, path) == 0 ? &tail : nullptr;
    }
};

BackgroundFiles background;

void copyPath(char *out, const char *path) { snprintf(out, PathSize, "%s", path); }

}  // namespace

void setBackgroundTiming(int quietMs, int spacingMs)
{
    std::lock_guard<std::mutex> held(background.lock);
    background.quiet = std::chrono::milliseconds(quietMs);
    background.spacing = std::chrono::milliseconds(spacingMs);
    background.changed.notify_all();
}

void writeInBackground(const char *path, const uint8_t *data, size_t size)
{
    std::unique_lock<std::mutex> held(background.lock);
    Clock::time_point now = Clock::now();
    // A write of the same file that still waits takes the new bytes. Its
    // time only moves later, so the thread sleeps on: it looks again when it
    // wakes for the time it knew.
    if (Job *waiting = background.waitingTail(Job::Write, path)) {
        waiting->bytes.assign(data, data + size);
        waiting->lastAsked = now;
        return;
    }
    Job &job = background.append(held);
    job.kind = Job::Write;
    copyPath(job.path, path);
    job.bytes.assign(data, data + size);
    job.firstAsked = job.lastAsked = now;
}

void moveInBackground(const char *from, const char *to)
{
    std::unique_lock<std::mutex> held(background.lock);
    Job &job = background.append(held);
    job.kind = Job::Move;
    copyPath(job.path, from);
    copyPath(job.to, to);
}

void removeInBackground(const char *path, bool onlyAfterGoodWrite)
{
    std::unique_lock<std::mutex> held(background.lock);
    // A write of that file that has not begun is no longer wanted.
    if (background.waitingTail(Job::Write, path)) {
        background.count--;
        if (!onlyAfterGoodWrite && background.waitingTail(Job::Remove, path))
            return;
    }
    Job &job = background.append(held);
    job.kind = Job::Remove;
    copyPath(job.path, path);
    job.onlyAfterGoodWrite = onlyAfterGoodWrite;
}

void flushBackgroundFiles()
{
    std::unique_lock<std::mutex> held(background.lock);
    if (!background.thread.joinable())
        return;
    background.hurry = true;
    background.changed.notify_all();
    background.idle.wait(held, [] { return background.count == 0 && !background.busy; });
}

void stopBackgroundFiles() { background.stop(); }

int failedBackgroundWrites() { return background.failedWrites.load(); }

bool lastBackgroundWriteFailed(char *why, size_t size)
{
    std::lock_guard<std::mutex> held(background.lock);
    if (background.lastWriteFailed)
        snprintf(why, size, "%s", background.lastFailure);
    return background.lastWriteFailed;
}
