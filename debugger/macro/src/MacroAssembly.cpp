// DASM, ASM, STARTASM and ENDASM: program memory disassembled into the log, and
// instruction lines assembled into it. Segment 0 is reached through the code memory
// object, the higher segments through the physical-segment object.
#include <initializer_list>
#include <string>

#include "frame/ViewFrames.h"
#include "macro/MacroJ5Base.h"
#include "macrorun/MacroAddressChecks.h"
#include "macrorun/MacroBodyFamilies.h"
#include "macrorun/MacroLog.h"
#include "macrorun/MacroStop.h"
#include "memory/MemoryChangeDialogs.h"
#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/AddressRanges.h"
#include "target/AnlyExpVexo.h"
#include "target/CodeMemoryAccess.h"
#include "target/DasmVexo.h"
#include "target/GeneralMemoryAccess.h"

namespace {

constexpr int kCodeAsm = 306, kCodeStartAsm = 307, kCodeEndAsm = 308, kCodeDasm = 309;
constexpr int kKindAddress = 318, kKindStart = 320, kKindText = 330, kKindNoCode = 703, kKindNoAddress = 704;
constexpr DWORD kCellAttribute = 0x20;

CNqBaseApp& app() { return *GetNqBaseApp(); }

DWORD valueOf(const MacroParam& param) { return static_cast<DWORD>(param.value); }

// Program memory at a linear address: the object that holds it, used as a stream.
class ProgramMemory {
 public:
  explicit ProgramMemory(DWORD linear) : m_inCode(linear < 0x10000) {}
  bool Present() const { return m_inCode ? app().m_pCodeMem != nullptr : app().m_pGeneralMem != nullptr; }
  WORD Seek(DWORD linear) {
    return m_inCode ? app().m_pCodeMem->Seek(CCodeAddress(linear)).m_wStatus
                    : app().m_pGeneralMem->Seek(CGeneralAddress(linear)).m_wStatus;
  }
  WORD ReadByte(BYTE& value) {
    CCodeByteCell cell(0, kCellAttribute);
    const WORD status = m_inCode ? app().m_pCodeMem->ReadByte(cell).m_wStatus : app().m_pGeneralMem->ReadByte(cell).m_wStatus;
    value = cell.m_nValue;
    return status;
  }
  WORD WriteWord(WORD word) {
    const CMemWord cell(word, kCellAttribute);
    return m_inCode ? app().m_pCodeMem->WriteWord(cell).m_wStatus : app().m_pGeneralMem->WriteWord(cell).m_wStatus;
  }
  WORD Status() const { return m_inCode ? app().m_pCodeMem->m_wStatus : app().m_pGeneralMem->m_wStatus; }
  CCodeAddress Tell() {
    if (m_inCode) {
      CCodeAddress at;
      app().m_pCodeMem->GetAddress(at);
      return at;
    }
    CGeneralAddress at;
    app().m_pGeneralMem->GetAddress(at);
    return CCodeAddress(at.m_nSegment, at.m_dwOffset);
  }
  void WriteThrough() {
    if (m_inCode)
      app().m_pCodeMem->WriteThrough();
    else
      app().m_pGeneralMem->WriteThrough();
  }

 private:
  bool m_inCode;
};

bool attributeIn(WORD attribute, std::initializer_list<DWORD> accepted) {
  for (DWORD a : accepted)
    if (attribute == a) return true;
  return false;
}

// Where ASM and STARTASM may write: code ranges of segment 0 without its code-and-data
// ranges; the physical segments' code and code-and-data ranges.
bool isAssemblyArea(DWORD linear) {
  if (linear < 0x10000) {
    CCodeAddress code(linear);
    return app().CheckCodeArea(&code) &&
           attributeIn(code.m_wKind, {MAP_SYSTEM_CODE, MAP_USER_CODE, MAP_SYSTEM_CODE_TABLE, MAP_USER_CODE_TABLE,
                                      MAP_MASK_OPTION});
  }
  CGeneralAddress general(linear);
  return app().CheckGeneralArea(&general) &&
         attributeIn(general.m_wKind, {MAP_SYSTEM_CODE, MAP_USER_CODE, MAP_SYSTEM_CODE_DATA, MAP_USER_CODE_DATA,
                                       MAP_SYSTEM_CODE_TABLE, MAP_USER_CODE_TABLE, MAP_MASK_OPTION});
}

void refreshAfterAssembly() {
  RefreshAfterCodeWrite();
  UpdateDocumentsOf({g_pGeneralTemplate});
}

// --- DASM.

// A step counts as done with status 0 or one with bit 0 set (the end of a range).
bool readable(WORD status) { return status == TARGET_OK || (status & 1) != 0; }

// The word at the address as "DW" text; false when it cannot be read.
bool dataWordText(DWORD linear, CString& text) {
  ProgramMemory memory(linear);
  BYTE low = 0, high = 0;
  if (!readable(memory.Seek(linear)) || !readable(memory.ReadByte(low)) || !readable(memory.ReadByte(high)))
    return false;
  text = CString("DW ") + app().PrefixHexZero(CString(platform::format("%04XH", high << 8 | low)));
  return true;
}

// The object-code column: each word high byte first, then a fill to 17 characters for up
// to three words. Reads are not checked: a byte that cannot be read shows as 00.
std::string codeColumn(DWORD linear, int words) {
  ProgramMemory memory(linear);
  memory.Seek(linear);
  std::string column;
  for (int i = 0; i < words; ++i) {
    BYTE low = 0, high = 0;
    memory.ReadByte(low);
    memory.ReadByte(high);
    column += platform::format("%02X%02X ", high, low);
  }
  return column + std::string(words == 1 ? 12 : words == 2 ? 7 : 2, ' ');
}

struct DasmLine {
  DWORD start = 0, end = 0;
  bool addressColumn = true, codeColumn = true;
};

DasmLine readDasmLine(const CArray<MacroParam>& params) {
  DasmLine line;
  int options = 1;
  if (!params.IsEmpty() && params[0].kind == kKindAddress) {
    line.start = line.end = valueOf(params[0]);
  } else if (!params.IsEmpty() && params[0].kind == kKindStart && params.GetSize() > 1) {
    line.start = valueOf(params[0]);
    line.end = valueOf(params[1]);
    options = 2;
  }
  for (int i = options; i < params.GetSize(); ++i) {
    if (params[i].kind == kKindNoCode) line.codeColumn = false;
    if (params[i].kind == kKindNoAddress) line.addressColumn = false;
  }
  return line;
}

bool dasmRangeAccepted(CMainFrame& frame, const DasmLine& line) {
  return CheckMacroAddressWithin(frame, line.start, 0, g_dwCodeEnd) &&
         CheckMacroAddressWithin(frame, line.end, 0, g_dwCodeEnd) && CheckMacroRangeOrder(frame, line.start, line.end);
}

// DASM address|[start end] {/NC /NL}: one line per instruction that starts at or before
// the end. Address 0 and a word that does not decode show as a data word; every line moves
// on by at least one word.
void disassemble(CMainFrame& frame, MacroInfo& info) {
  if (!app().m_pCodeMem || !app().m_pGeneralMem) return;
  const DasmLine line = readDasmLine(info.params);
  if (!dasmRangeAccepted(frame, line)) return;
  CDasmVexo dasm(&app().m_DbgInfo);
  for (DWORD linear = line.start; linear <= line.end;) {
    PumpMacroMessages();
    if (MacroStopConfirmed(frame)) return;
    const CString label = CDasmVexo::SymbolLabel(app().m_DbgInfo, linear);
    CString text;
    int words = 1;
    if (linear != 0 && dasm.Disassemble(linear) && dasm.GetUsedCodeNum() > 0) {
      dasm.GetDasmStr(text);
      words = dasm.GetUsedCodeNum();
    } else if (!dataWordText(linear, text)) {
      return;
    }
    std::string out = line.addressColumn ? platform::format("\r\n%04X : ", linear) : "\r\n";
    if (line.codeColumn) out += codeColumn(linear, words);
    MacroLogText(frame, out + label.str() + text.str());
    linear += 2 * static_cast<DWORD>(words);
  }
}

// --- ASM, STARTASM and ENDASM.

void invalidate(CCodeAddress& address) { address.m_wKind = CMainFrame::kAsmAddressInvalid; }
bool isValid(const CCodeAddress& address) { return address.m_wKind != CMainFrame::kAsmAddressInvalid; }

// The words go to memory one after another while the object accepts them; the
// continuation address follows them, or turns invalid when the writes ran off the range.
void writeWords(CMainFrame& frame, DWORD linear, const CDWordArray& words) {
  ProgramMemory memory(linear);
  memory.Seek(linear);
  for (int i = 0; i < words.GetSize() && memory.Status() == TARGET_OK; ++i)
    memory.WriteWord(static_cast<WORD>(words[i]));
  if (memory.Status() & 1)
    invalidate(frame.m_AsmAddress);
  else
    frame.m_AsmAddress = memory.Tell();
}

// ASM [address] "instruction": with an address the line assembles at its even address
// and is flushed at once; without one it goes on where the block stopped, and a rejected
// instruction leaves that place as it was.
void assemble(CMainFrame& frame, MacroInfo& info) {
  const CArray<MacroParam>& params = info.params;
  if (params.IsEmpty() || !app().m_pCodeMem || !app().m_pGeneralMem || !g_pAnlyExp) return;
  const bool addressed = params[0].kind == kKindAddress;
  DWORD linear = 0;
  const char* text = nullptr;
  if (addressed) {
    if (valueOf(params[0]) > g_dwCodeEnd) return MacroLogError(frame, IDS_ADDRESS_OUT_OF_RANGE);
    linear = valueOf(params[0]) & ~1u;
    if (!isAssemblyArea(linear)) return MacroLogError(frame, IDS_REGION_REFUSED);
    if (ProgramMemory(linear).Seek(linear) != TARGET_OK || params.GetSize() < 2) return;
    text = params[1].text;
  } else if (params[0].kind == kKindText) {
    if (!isValid(frame.m_AsmAddress)) return MacroLogError(frame, IDS_REGION_REFUSED);
    linear = frame.m_AsmAddress.GetLinear();
    text = params[0].text;
  } else {
    return;
  }
  if (!g_pAnlyExp->ExpAssemble(CString(text ? text : ""), linear))
    return MacroLogError(frame, IDS_MACRO_INVALID_INSTRUCTION);
  const CDWordArray& words = *g_pAnlyExp->GetAssemble();
  if (!isAssemblyArea(linear)) return MacroLogError(frame, IDS_REGION_REFUSED);
  writeWords(frame, linear, words);
  if (!addressed) return;
  ProgramMemory(linear).WriteThrough();
  refreshAfterAssembly();
}

// STARTASM address: the continuation address as given (not made even); refused, it is
// left invalid.
void startAssembly(CMainFrame& frame, MacroInfo& info) {
  if (info.params.IsEmpty()) return;
  const DWORD linear = valueOf(info.params[0]);
  frame.m_AsmAddress = CCodeAddress(linear & 0xFFFFFF);
  if (linear > g_dwCodeEnd) {
    invalidate(frame.m_AsmAddress);
    return MacroLogError(frame, IDS_ADDRESS_OUT_OF_RANGE);
  }
  if (!isAssemblyArea(linear)) {
    invalidate(frame.m_AsmAddress);
    return MacroLogError(frame, IDS_REGION_REFUSED);
  }
  if (ProgramMemory(linear).Present()) ProgramMemory(linear).Seek(linear);
}

// ENDASM: what the block wrote goes to the target, in either object.
void endAssembly(CMainFrame&, MacroInfo&) {
  if (app().m_pCodeMem) app().m_pCodeMem->WriteThrough();
  if (app().m_pGeneralMem) app().m_pGeneralMem->WriteThrough();
  refreshAfterAssembly();
}

}  // namespace

void AddAssemblyBodies(MacroBodyTable& bodies) {
  bodies[kCodeAsm] = assemble;
  bodies[kCodeStartAsm] = startAssembly;
  bodies[kCodeEndAsm] = endAssembly;
  bodies[kCodeDasm] = disassemble;
}
