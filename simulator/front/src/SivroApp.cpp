#include "SivroApp.h"

#include <chrono>

namespace {

constexpr std::chrono::milliseconds kLockLimit(3000);

}  // namespace

SivroState::SivroState() {
  lock.Create("sivro");
  engine.SetTraceOn(true);
}

CSivroApp::CSivroApp() : m_state(std::make_shared<SivroState>()) {}

// Unloading ends a run first: the thread is told to stop and joined, time-limited.
CSivroApp::~CSivroApp() {
  if (m_state->lock.Wait(kLockLimit)) {
    if (m_state->runState == 1) m_state->runState = 2;
    m_state->lock.Release();
  }
  if (m_thread) m_thread->joinFor(kLockLimit);
}

int32_t CSivroApp::StartRun() {
  // The previous thread set RunState 0 as the last thing it did under the lock.
  if (m_thread && !m_thread->joinFor(kLockLimit)) return sim::kSimBusy;
  m_thread = std::make_unique<platform::WorkerThread>();
  m_state->runState = 1;
  m_state->threadEnded = false;
  std::shared_ptr<SivroState> state = m_state;
  m_thread->start([state] {
    runThread(*state);
    state->threadEnded = true;
  });
  return sim::kSimOk;
}

CSivroApp& theApp() {
  // Made at load, as the library's application object; never destroyed before a run
  // thread it started has been joined.
  static CSivroApp app;
  return app;
}

// The engine is constructed when the library is loaded, before the first call.
__attribute__((constructor)) static void constructApp() { theApp(); }
