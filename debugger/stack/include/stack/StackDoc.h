// The stack window's document: the stack top (the word at code address 0), and the call
// chain walked from the program counter at every refresh. It reads the target through the
// application's register command and memory access objects and its debug information.
#pragma once

#include <vector>

#include "platform/ui/DocView.h"
#include "shell/NqBaseApp.h"
#include "stack/StackWalk.h"

class CStackDoc : public CDocument {
  DECLARE_DYNCREATE(CStackDoc)
 public:
  enum DisplayMode { kNormal = 0, kFunction = 1, kDetails = 2 };

  CStackDoc();

  // Reads SP and the stack top and walks the chain again. The row count: stack top + 1 in
  // the Normal mode (one row per byte from address 0), the chain's length in the others,
  // 0 when SP lies above the stack top.
  DWORD Refresh(int mode);
  // A row's text: the byte at the row's address by the radix (0 hexadecimal, 1 decimal,
  // 2 binary) in the Normal mode, " name()" in the others. "**" for a byte that cannot be
  // read, and always while the window's unreadable flag is set; FALSE when the window
  // should stop reading memory (a failure other than a cell's own).
  BOOL GetCellText(DWORD row, int mode, int radix, CString& text, BOOL unreadable);
  // One step of the walk from the application's registers: the whole chain from pc.
  BOOL WalkFrame(DWORD pc, DWORD frame, int outer);

  WORD GetStackTop() const { return m_wStackTop; }
  const std::vector<std::string>& GetCallChain() const { return m_callChain; }
  // The stack pointer, or the stack top when it cannot be read.
  WORD ReadSp();

 private:
  WORD readStackTop();
  WORD m_wStackTop = 0;
  std::vector<std::string> m_callChain;
};

// The source of the walk in a session: the application's debug information, registers
// and memory.
class CSessionStackSource : public StackWalkSource {
 public:
  explicit CSessionStackSource(CNqBaseApp& app) : m_app(app) {}
  std::optional<StackFunctionFacts> FunctionAt(DWORD pc) override;
  WORD FP() override;
  WORD LR() override;
  BYTE LCSR() override;
  BYTE DataByte(DWORD address) override;
  WORD CodeWord(DWORD address) override;
  WORD StackTop() override;
  bool LargeModel() const override { return m_app.m_bLargeModel != 0; }

 private:
  CNqBaseApp& m_app;
};
