#include "engine/temporaryfiles.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

namespace ostravel {

namespace {

// One file in the making. The writer claims a free slot, fills in the path and arms it; a
// handler takes an armed slot for itself before it reads the path, so neither side ever sees
// half a path. A file whose path does not fit (longer than any path open(2) takes) is not
// remembered.
struct Slot
{
    enum State { Free, Filling, Armed, Removing };
    std::atomic<int> state{Free};
    char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free);

// A run writes one output at a time; a few more leave room for callers that write several.
constexpr int kSlots = 64; // one per input wrapped at once; ostravel-wrap runs at most this many
Slot g_slots[kSlots];

// Temporary files being created now, and whether a handler has begun to end the program.
// With several threads, a signal handled on one of them must not miss a file another is
// creating: the handler says it is ending the program and then waits for the creations under
// way, each of which remembers its file; a creation that begins after that makes none.
std::atomic<int> g_creating{0};
std::atomic<bool> g_ending{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// The slot the path went into, or -1.
int remember(const QByteArray& path)
{
    if (size_t(path.size()) >= sizeof Slot::path)
        return -1;
    for (int i = 0; i < kSlots; ++i) {
        Slot& slot = g_slots[i];
        int expected = Slot::Free;
        if (slot.state.compare_exchange_strong(expected, Slot::Filling)) {
            std::memcpy(slot.path, path.constData(), size_t(path.size()) + 1);
            slot.state.store(Slot::Armed);
            return i;
        }
    }
    return -1;
}

void removeAndReraise(int signal)
{
    const int savedErrno = errno;
    g_ending.store(true);
    // Creations on other threads (which block signals meanwhile) take a moment at most.
    while (g_creating.load() != 0)
        ::sched_yield();
    removeTemporaryFiles();
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    // The signal is blocked while its handler runs; let the raise below end the program here.
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(signal);
    errno = savedErrno;
}

constexpr int kInterrupts[] = {SIGHUP, SIGINT, SIGTERM};

} // namespace

int createTemporaryFile(QByteArray& pathTemplate, int& slot)
{
    // A signal handled on this thread between the file's creation and its slot would miss it.
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &old);
    g_creating.fetch_add(1);
    if (g_ending.load()) {
        // A handler on another thread is ending the program: make nothing it would miss.
        g_creating.fetch_sub(1);
        for (;;)
            ::pause();
    }
    const int fd = ::mkostemp(pathTemplate.data(), O_CLOEXEC);
    const int error = errno;
    slot = fd >= 0 ? remember(pathTemplate) : -1;
    g_creating.fetch_sub(1);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = error;
    return fd;
}

void forgetTemporaryFile(int slot)
{
    if (slot < 0 || slot >= kSlots)
        return;
    int expected = Slot::Armed;
    if (g_slots[slot].state.compare_exchange_strong(expected, Slot::Free))
        return;
    // A handler on another thread is removing the file and is about to end the program.
    for (;;)
        ::pause();
}

void removeTemporaryFiles() noexcept
{
    for (Slot& slot : g_slots) {
        int expected = Slot::Armed;
        if (slot.state.compare_exchange_strong(expected, Slot::Removing))
            ::unlink(slot.path);
    }
}

void removeTemporaryFilesOnInterrupt()
{
    struct sigaction action = {};
    action.sa_handler = removeAndReraise;
    sigemptyset(&action.sa_mask);
    for (const int signal : kInterrupts)
        sigaddset(&action.sa_mask, signal);
    for (const int signal : kInterrupts) {
        struct sigaction old;
        if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler != SIG_IGN)
            ::sigaction(signal, &action, nullptr);
    }
}

} // namespace ostravel
