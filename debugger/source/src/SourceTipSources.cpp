// The tool tip's reads through the application: the C-level debug information, the
// evaluator and the device's facts of Change value, the code, physical-segment and SFR
// memory objects.
#include <type_traits>

#include "files/DclInfo.h"
#include "memory/SfrRows.h"
#include "quarn/QuarnJ5.h"
#include "shell/NqBaseApp.h"
#include "source/SourceTip.h"
#include "target/CodeMemoryAccess.h"
#include "target/GeneralMemoryAccess.h"
#include "target/SfrMemoryAccess.h"

namespace {

// Splits the code addresses between two memory objects: 0xFFFF is the last one ReadCodeWord reads
// through m_pCodeMem, and 0x10000 the first it reads through m_pGeneralMem.
constexpr DWORD kFirstSegment = 0x10000;
constexpr DWORD kWordSfrMark = 2;

CNqBaseApp& app() { return *GetNqBaseApp(); }

std::optional<CodeSpan> spanOf(const funcBlkInfo* function) {
  if (!function) return std::nullopt;
  return CodeSpan{function->start(), function->end()};
}

// A null list starts the loop with a null position, so the answer is false and no record is
// touched.
bool listHas(VarRecordList* list, const CString& name) {
  for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;)
    if (list->GetNext(pos).name == name) return true;
  return false;
}

// A value through the memory object, the seek and the read both delivered.
template <class Memory, class Address, class Cell>
bool readAt(Memory* memory, Address address, Cell& cell) {
  // The short circuit keeps a missing memory object from being used, and after a failed seek
  // nothing is read and the cell stays as the caller made it.
  if (!memory || !memory->Seek(address).IsOk()) return false;
  // The type of the cell picks the width, a word for CMemWord and a byte for any other. The choice
  // falls at compile time, so a cell type needs to fit only its own read call.
  if constexpr (std::is_same_v<Cell, CMemWord>) memory->ReadWord(cell);
  else memory->ReadByte(cell);
  // A read also counts as delivered when IsOk is false but status bit 0 is set. The seek above has
  // no such allowance.
  return memory->IsOk() || memory->TestStatusBit0();
}

// Holds no state: each call goes to the application's present objects and flags, so an answer is
// only as current as the moment it is asked for. The methods that fill a result from the debug
// information or a memory object write it only on success, so a caller's variable survives a false
// return.
class CApplicationTipSources : public CSourceTipSources {
 public:
  bool ProgramCounter(DWORD* pc) override { return ApplicationEvaluations().ProgramCounter(pc); }
  bool Address(const CString& text, DWORD scope, std::uint64_t* address) override {
    return ApplicationEvaluations().Address(text, scope, address);
  }
  bool Watch(const CString& text, DWORD scope, EXP_MODE mode, watchResult* result) override {
    return ApplicationEvaluations().Watch(text, scope, mode, result);
  }
  int DebugMode() override { return ApplicationFacts().DebugMode(); }
  bool InSfrArea(DWORD address) override { return ApplicationFacts().InSfrArea(address); }
  bool SfrAccess(DWORD address, WORD* access) override { return ApplicationFacts().SfrAccess(address, access); }
  bool IsWordSfr(const CString& name) override { return ApplicationFacts().IsWordSfr(name); }
  bool BitSymbol(const CString& name, DWORD* bitAddress) override {
    return ApplicationFacts().BitSymbol(name, bitAddress);
  }

  bool TargetBusy() override { return app().m_bRunning || app().m_bStepping || app().m_bBusy; }
  DWORD CodeEnd() override { return g_dwCodeEnd; }
  std::vector<SourceRange> LineRanges(const CString& unit, const CString& file, int line) override {
    return FindLineRanges(dbg(), unit, file, line);
  }
  bool LineOf(DWORD address, int* line) override {
    SourceLocation where;
    if (!FindSourceLine(dbg(), address, &where)) return false;
    *line = where.line;
    return true;
  }
  std::optional<CodeSpan> FunctionAt(DWORD address) override { return spanOf(dbg().getFuncInfo(address)); }
  std::optional<CodeSpan> FunctionNamed(const CString& name) override {
    return spanOf(dbg().getFuncInfo(name.GetString()));
  }
  bool FunctionNameAt(DWORD address, CString* name) override {
    // The find has to come first: getFuncName takes no address and hands over the name of the
    // function just found.
    if (!dbg().findFuncName(address)) return false;
    *name = dbg().getFuncName();
    return true;
  }
  bool IsLocalAt(const CString& name, DWORD address) override { return dbg().findLocal(name, address); }
  bool IsStaticGlobalAt(const CString& name, DWORD address) override { return dbg().findStaticGlobal(name, address); }
  bool IsStaticGlobalOf(const CString& unit, const CString& name) override {
    return dbg().findStaticGlobal(unit.GetString(), name.GetString());
  }
  bool HasLocal(const CString& function, const CString& name) override {
    // getLocalAll takes no function name and relies on the findLocalAll before it, so the order
    // around && matters. HasArgument works the same way.
    return dbg().findLocalAll(function.GetString()) && listHas(dbg().getLocalAll(), name);
  }
  bool HasArgument(const CString& function, const CString& name) override {
    return dbg().findArgumentAll(function.GetString()) && listHas(dbg().getArgumentAll(), name);
  }
  bool FindSfr(const CString& name, bool* word) override {
    int index = -1;
    // Without declaration information the entry stays null and the name counts as unknown. The
    // index is needed only for the call; the entry alone gives the answer.
    const SfrNameEntry* entry =
        g_pDclInfo ? g_pDclInfo->sfrNames->FindSfrIndexByName(UpperSfrName(name).GetString(), index) : nullptr;
    if (!entry) return false;
    *word = entry->accessMark == kWordSfrMark;
    return true;
  }
  bool ReadCodeWord(DWORD address, WORD* value) override {
    CMemWord word;
    const bool read = address < kFirstSegment ? readAt(app().m_pCodeMem, CCodeAddress(address), word)
                                              : readAt(app().m_pGeneralMem, CGeneralAddress(address), word);
    if (read) *value = word.m_wValue;
    return read;
  }
  bool ReadSfrByte(DWORD address, BYTE* value) override {
    CByteCell cell;
    if (!readAt(app().m_pSfrMem, CDataAddress(address), cell)) return false;
    *value = cell.m_nValue;
    return true;
  }
  bool ReadSfrWord(DWORD address, WORD* value) override {
    CMemWord word;
    if (!readAt(app().m_pSfrMem, CDataAddress(address), word)) return false;
    *value = word.m_wValue;
    return true;
  }

 private:
  static QuarnJ5& dbg() { return app().m_DbgInfo; }
};

}  // namespace

// The one object is built at the first call and lasts until the program ends; callers share it and
// must not delete it.
CSourceTipSources& ApplicationTipSources() {
  static CApplicationTipSources sources;
  return sources;
}
