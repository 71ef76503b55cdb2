#include "SivroApp.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::chrono::milliseconds kLockLimit(3000);

}  // namespace

SivroState::SivroState() {
  CSivromain::PrepareTables();
  // Without its folder the lock still serialises this process's threads; another
  // process has its own engine and memory, so nothing is shared unguarded.
  if (!lock.Create("sivro"))
    std::fprintf(stderr, "Sivro: %s: calls are serialised inside this process only\n", lock.error().c_str());
  engine.SetRecordRuns(true);
}

void SivroState::PublishRunGoing() noexcept {
  bool going = false;
  try {
    uint8_t hit = 0;
    uint32_t first = 0, second = 0, status = 0;
    going = RunState() == 1 && engine.m_CheckBreakStep(&hit, &first, &second, &status) == sim::kSimOk && hit == 0;
  } catch (...) {
    going = false;  // a check under the lock will tell
  }
  if (m_runGoing.load(std::memory_order_relaxed) != going) m_runGoing.store(going);
}

bool SivroState::RunKnownGoing() const {
  return m_runGoing.load() && !threadEnded.load() && !lock.SharedWithOthers();
}

CSivroApp::CSivroApp() : m_state(std::make_shared<SivroState>()) {}

bool CSivroApp::OnRunThread() const { return m_runThreadId.load() == std::this_thread::get_id(); }

void CSivroApp::EndRun(bool atExit) {
  SivroState& s = *m_state;
  const bool locked = s.lock.Wait(kLockLimit);
  if (locked && s.runState == 1) s.runState = 2;
  if (locked) s.PublishRunGoing();
  // The run thread calling exit: it runs no cycle while it is here, and none after.
  if (atExit && OnRunThread()) return;
  if (locked) s.lock.Release();
  const bool joined = !m_thread || !m_thread->isRunning() || m_thread->joinFor(kLockLimit);
  if (atExit && !joined) s.lock.Wait(kLockLimit);  // a stuck thread never takes it again
}

int32_t CSivroApp::StartRun() {
  // The previous thread set RunState 0 as the last thing it did under the lock.
  if (m_thread && !m_thread->joinFor(kLockLimit)) return sim::kSimBusy;
  m_thread = std::make_unique<platform::WorkerThread>();
  m_state->runState = 1;
  m_state->threadEnded = false;
  std::shared_ptr<SivroState> state = m_state;
  m_thread->start([this, state] {
    m_runThreadId = std::this_thread::get_id();
    runThread(*state);
    state->threadEnded = true;
  });
  return sim::kSimOk;
}

CSivroApp& theApp() {
  // Made at load, as the library's application object, and kept for the life of the
  // process, so that nothing a run thread uses is ever destroyed under it.
  static CSivroApp* app = new CSivroApp;
  return *app;
}

// The engine is constructed when the library is loaded, before the first call; the exit
// handler comes right after it, so that it runs before the destructors of everything the
// engine made (the plug-ins' state among them) and before any run thread exists.
__attribute__((constructor)) static void constructApp() {
  theApp();
  std::atexit([] { theApp().EndRun(true); });
}
