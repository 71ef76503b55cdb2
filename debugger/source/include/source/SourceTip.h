// The source window's tool tip text: the highlighted word evaluated in the scope that the
// cursor line and the program counter give, its value read from the target and written
// as "name(address) = value". A local of another function than the program counter's, a
// static global while the program counter is outside the file's code, a register, an
// rvalue, a function or a label give no tip; nothing is read while the target runs.
#pragma once

#include <optional>
#include <vector>

#include "source/ChangeSources.h"
#include "source/SourceMapping.h"

struct CodeSpan {
  DWORD start = 0;
  DWORD end = 0;
  bool Holds(DWORD address) const { return start <= address && address <= end; }
};

// What the text builder reads: the evaluator and the device's facts (ChangeSources.h),
// the run state, the C-level debug information and target memory.
class CSourceTipSources : public CChangeEvaluations, public CTargetFacts {
 public:
  // The target runs or steps, or the application is busy.
  virtual bool TargetBusy() = 0;
  // The last code-memory address.
  virtual DWORD CodeEnd() = 0;
  virtual std::vector<SourceRange> LineRanges(const CString& unit, const CString& file, int line) = 0;
  // The 1-based line whose code holds the address.
  virtual bool LineOf(DWORD address, int* line) = 0;
  virtual std::optional<CodeSpan> FunctionAt(DWORD address) = 0;
  virtual std::optional<CodeSpan> FunctionNamed(const CString& name) = 0;
  virtual bool FunctionNameAt(DWORD address, CString* name) = 0;
  // A local variable of the function whose code holds the address.
  virtual bool IsLocalAt(const CString& name, DWORD address) = 0;
  // A static global of the unit of the function whose code holds the address.
  virtual bool IsStaticGlobalAt(const CString& name, DWORD address) = 0;
  virtual bool IsStaticGlobalOf(const CString& unit, const CString& name) = 0;
  // The function has a local variable, or an argument, of exactly that name.
  virtual bool HasLocal(const CString& function, const CString& name) = 0;
  virtual bool HasArgument(const CString& function, const CString& name) = 0;
  // The SFR of that name in the name table (case not compared), and whether it is a word.
  virtual bool FindSfr(const CString& name, bool* word) = 0;
  // Code memory below 0x10000, physical segments above.
  virtual bool ReadCodeWord(DWORD address, WORD* value) = 0;
  virtual bool ReadSfrByte(DWORD address, BYTE* value) = 0;
  virtual bool ReadSfrWord(DWORD address, WORD* value) = 0;
};

// Where the word stands: the document's unit and file, its line count and the cursor's
// 1-based line.
struct SourceTipPlace {
  CString unit;
  CString file;
  int totalLines = 0;
  int cursorLine = 0;
};

// The tip for the word; empty for no tip.
CString BuildSourceTipText(CSourceTipSources& sources, const SourceTipPlace& place, const CString& word);

// The application's debug information, evaluator and memory objects.
CSourceTipSources& ApplicationTipSources();
