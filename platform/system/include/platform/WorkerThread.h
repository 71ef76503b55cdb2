// A thread that its owner joins with a time limit. The thread's function must keep what
// it touches alive itself (shared ownership): when the limit passes, the thread is let go
// and finishes on its own, so the owner never hangs on a stuck thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

class WorkerThread {
 public:
  WorkerThread() = default;
  ~WorkerThread() { joinFor(std::chrono::milliseconds(1000)); }
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  void start(std::function<void()> body);
  bool isRunning() const { return m_thread.joinable(); }
  // Waits at most the limit for the function to return; true when it did and the thread
  // was joined, false when it was let go (or none ran).
  bool joinFor(std::chrono::milliseconds limit);

 private:
  struct Done {
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
  };
  std::shared_ptr<Done> m_done;
  std::thread m_thread;
};

}  // namespace platform
