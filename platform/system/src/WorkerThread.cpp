/*
 * Runs a function on a thread that its owner can stop waiting for: joinFor joins it if it ends
 * within the limit and otherwise detaches it.
 */
#include "platform/WorkerThread.h"

namespace platform {

void WorkerThread::start(std::function<void()> body) {
  // A thread still held from an earlier start gets up to a second to end before it is let go.
  joinFor(std::chrono::milliseconds(1000));
  m_done = std::make_shared<Done>();
  // The thread keeps its own share of Done, so a detached one can still report its end after
  // joinFor has dropped the owner's share.
  m_thread = std::thread([done = m_done, body = std::move(body)] {
    body();
    std::lock_guard<std::mutex> lock(done->mutex);
    done->done = true;
    done->cv.notify_all();
  });
}

bool WorkerThread::joinFor(std::chrono::milliseconds limit) {
  if (!m_thread.joinable()) return false;
  bool finished;
  {
    std::unique_lock<std::mutex> lock(m_done->mutex);
    finished = m_done->cv.wait_for(lock, limit, [&] { return m_done->done; });
  }
  if (finished) {
    m_thread.join();
  } else {
    m_thread.detach();
  }
  m_done.reset();
  return finished;
}

}  // namespace platform
