#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace ostravel {

// Runs work(0) ... work(count - 1) on up to `threads` threads at once and hands each result to
// done(i, result) on the calling thread in the order of i, so that whatever done prints, and
// the status it keeps, reads exactly as with one thread. A throw from work(i) is rethrown in
// its turn; then no further work starts and the threads are joined. With one thread the work
// runs on the calling thread.
template <class Result>
void runInOrder(size_t count, size_t threads, const std::function<Result(size_t)>& work,
                const std::function<void(size_t, Result&)>& done)
{
    threads = std::min(threads, count);
    if (threads <= 1) {
        for (size_t i = 0; i < count; ++i) {
            Result result = work(i);
            done(i, result);
        }
        return;
    }
    // A result or a failure once work(i) has ended.
    struct Slot
    {
        std::optional<Result> result;
        std::exception_ptr failure;
        bool ready() const { return result || failure; }
    };
    std::vector<Slot> finished(count);
    std::mutex mutex;
    std::condition_variable readied;
    std::atomic<size_t> next{0};
    std::atomic<bool> stop{false};
    const auto worker = [&] {
        for (size_t i; !stop && (i = next++) < count;) {
            Slot slot;
            try {
                slot.result.emplace(work(i));
            } catch (...) {
                slot.failure = std::current_exception();
            }
            const std::lock_guard lock(mutex);
            finished[i] = std::move(slot);
            readied.notify_all();
        }
    };
    // Joined on the way out, a throw included.
    struct Pool
    {
        std::vector<std::thread> threads;
        std::atomic<bool>& stop;
        ~Pool()
        {
            stop = true;
            for (std::thread& thread : threads)
                thread.join();
        }
    } pool{{}, stop};
    for (size_t t = 0; t < threads; ++t)
        pool.threads.emplace_back(worker);
    for (size_t i = 0; i < count; ++i) {
        std::unique_lock lock(mutex);
        readied.wait(lock, [&] { return finished[i].ready(); });
        Slot slot = std::move(finished[i]);
        lock.unlock();
        if (slot.failure)
            std::rethrow_exception(slot.failure);
        done(i, *slot.result);
    }
}

} // namespace ostravel
