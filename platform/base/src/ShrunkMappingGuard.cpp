/*
 * Keeps the process alive when a mapped file shrinks and a page past its new end is touched, which
 * raises SIGBUS. Ranges are registered in a fixed table that the handler searches; it puts a zero
 * page over the faulting one, and the access then runs again and succeeds. Faults outside these
 * ranges go to the previously installed handler.
 */
#include "ShrunkMappingGuard.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace platform {

namespace {

// A fixed table: the handler must not take a lock or allocate.
constexpr int kSlots = 64;
constexpr std::uintptr_t kClaimed = 1;  // a slot being filled

// A begin of 0 marks a free slot and kClaimed one being filled; any other value is a live range,
// with end exclusive.
struct GuardedRange {
  std::atomic<std::uintptr_t> begin{0};
  std::atomic<std::uintptr_t> end{0};
};

GuardedRange g_ranges[kSlots];
struct sigaction g_previous;
std::once_flag g_installed;

bool replaceWithZeroPage(std::uintptr_t address) {
  for (const GuardedRange& r : g_ranges) {
    const std::uintptr_t begin = r.begin.load(std::memory_order_acquire);
    if (begin <= kClaimed || address < begin || address >= r.end.load(std::memory_order_acquire)) continue;
    // Rounds down to the page start, as MAP_FIXED requires: with 4096-byte pages, 0x5123 becomes
    // 0x5000.
    const std::uintptr_t page = address & ~(static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE)) - 1);
    return ::mmap(reinterpret_cast<void*>(page), static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)),
                  PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED;
  }
  return false;
}

void onBusError(int signal, siginfo_t* info, void* context) {
  if (replaceWithZeroPage(reinterpret_cast<std::uintptr_t>(info->si_addr))) return;
  if (g_previous.sa_flags & SA_SIGINFO) {
    g_previous.sa_sigaction(signal, info, context);
  } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
    g_previous.sa_handler(signal);
  } else {
    // The faulting access runs again on return and ends the process with the signal.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    ::sigaction(SIGBUS, &byDefault, nullptr);
  }
}

void installHandler() {
  struct sigaction action {};
  action.sa_sigaction = onBusError;
  // SA_SIGINFO delivers the fault address that the lookup needs.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGBUS, &action, &g_previous);
}

}  // namespace

bool guardMappedRange(void* begin, std::size_t length) {
  std::call_once(g_installed, installHandler);
  const auto at = reinterpret_cast<std::uintptr_t>(begin);
  for (GuardedRange& r : g_ranges) {
    // Reset for each slot, because a failed exchange overwrites it with the value found.
    std::uintptr_t free = 0;
    if (!r.begin.compare_exchange_strong(free, kClaimed, std::memory_order_acq_rel)) continue;
    // The end first: the handler takes a range once its begin is set.
    r.end.store(at + length, std::memory_order_release);
    r.begin.store(at, std::memory_order_release);
    return true;
  }
  // With all slots taken the caller must do without the guard; PrivateFileBytes then drops the
  // mapping and reads the file.
  return false;
}

// Takes the same address that was guarded; an unknown one changes nothing. Clearing begin is
// enough, since end is not consulted for a free slot.
void unguardMappedRange(void* begin) {
  const auto at = reinterpret_cast<std::uintptr_t>(begin);
  for (GuardedRange& r : g_ranges) {
    std::uintptr_t expected = at;
    if (r.begin.compare_exchange_strong(expected, 0, std::memory_order_acq_rel)) return;
  }
}

}  // namespace platform
