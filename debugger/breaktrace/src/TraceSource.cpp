#include "breaktrace/TraceSource.h"

#include "shell/NqBaseApp.h"
#include "target/TraceMemoryCommand.h"

namespace {

constexpr WORD kNoTraceMemory = 4;

class CAppTraceSource : public CTraceSource {
 public:
  WORD SetRecord(DWORD index) override {
    return with([&](CTraceMemoryCommand& c) { return TraceMemSetRecord(c, index).m_wStatus; });
  }
  WORD ReadNext(CTraceRecord* record) override {
    return with([&](CTraceMemoryCommand& c) { return TraceMemReadNext(c, record).m_wStatus; });
  }
  WORD GetPointer(DWORD* pointer, BOOL* overflow) override {
    *pointer = 0;
    *overflow = 0;
    return with([&](CTraceMemoryCommand& c) { return TraceMemGetPointer(c, pointer, overflow).m_wStatus; });
  }
  WORD GetRecord(DWORD* index) override {
    return with([&](CTraceMemoryCommand& c) { return TraceMemGetRecord(c, index).m_wStatus; });
  }
  WORD Search(WORD item, DWORD value, int direction, DWORD occurrence, DWORD mask) override {
    return with([&](CTraceMemoryCommand& c) {
      return c.SearchTrace(item, value, direction, occurrence, mask).m_wStatus;
    });
  }
  WORD Clear() override {
    return with([&](CTraceMemoryCommand& c) { return TraceMemClear(c).m_wStatus; });
  }
  void SetWindowMode(DWORD mode) override {
    with([&](CTraceMemoryCommand& c) { return TraceMemSetWindowMode(c, mode).m_wStatus; });
  }

 private:
  template <class Call>
  static WORD with(Call call) {
    CNqBaseApp* app = GetNqBaseApp();
    CTraceMemoryCommand* command = app ? app->m_pTraceMemCmd : nullptr;
    return command ? call(*command) : kNoTraceMemory;
  }
};

}  // namespace

CTraceSource& AppTraceSource() {
  static CAppTraceSource source;
  return source;
}
