#include "SivroApp.h"

#include <chrono>
#include <cstdlib>
#include <mutex>

namespace {

constexpr std::chrono::milliseconds kLockLimit(3000);

}  // namespace

SivroState::SivroState() {
  CSivromain::PrepareTables();
  lock.Create("sivro");
  engine.SetTraceOn(true);
}

CSivroApp::CSivroApp() : m_state(std::make_shared<SivroState>()) {}

CSivroApp::~CSivroApp() { EndRun(); }

void CSivroApp::EndRun() {
  if (m_state->lock.Wait(kLockLimit)) {
    if (m_state->runState == 1) m_state->runState = 2;
    m_state->lock.Release();
  }
  if (m_thread) m_thread->joinFor(kLockLimit);
}

void endRunAtExit() {
  static std::once_flag once;
  std::call_once(once, [] { std::atexit([] { theApp().EndRun(); }); });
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
  // Made at load, as the library's application object, and kept for the life of the
  // process: a run still under way at exit is ended by endRunAtExit, and nothing it uses
  // is destroyed under it.
  static CSivroApp* app = new CSivroApp;
  return *app;
}

// The engine is constructed when the library is loaded, before the first call.
__attribute__((constructor)) static void constructApp() { theApp(); }
