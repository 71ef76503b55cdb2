/*
 * Answers what the watch rows ask about the application and its target: expression values, memory
 * bytes, registers, SFR data and bit symbols. The requests go to access objects and tables found
 * through the application object or a global, and a null one mostly comes back as false or as
 * kNoAccess. Nothing is kept here between calls, so a position or an error number belongs to those
 * shared objects. Memory is read in two steps: Seek, then ReadByte once per byte on the same kind
 * of memory.
 */
#include "watch/AppWatchSources.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "files/DclInfo.h"
#include "shell/NqBaseApp.h"
#include "shell/VexoProfile.h"
#include "target/AnlyExpVexo.h"
#include "target/CodeMemoryAccess.h"
#include "target/DataMemoryAccess.h"
#include "target/GeneralMemoryAccess.h"
#include "target/RegisterCommand.h"
#include "target/SfrMap.h"
#include "target/SfrMemoryAccess.h"

namespace {

constexpr DWORD kReservedBitSymbols = 0x100004;
constexpr DWORD kWordSfrMark = 2;
// The status of a read without its access object.
constexpr WORD kNoAccess = TARGET_ERROR;

CNqBaseApp& app() { return *GetNqBaseApp(); }

// The getter is a pointer to a CRegisterCommand member that fills a Value, so one body serves
// three register types. On failure the caller's word stays as it was.
template <class Value, class Getter>
bool readRegister(Getter get, WORD* value) {
  CRegisterCommand* registers = app().m_pRegisterCmd;
  if (!registers) return false;
  Value v;
  if (!(registers->*get)(v).IsOk()) return false;
  *value = static_cast<WORD>(v.m_value);
  return true;
}

}  // namespace

DWORD CAppWatchSources::ProgramCounter() {
  CPcAddress pc;
  if (app().m_pRegisterCmd) app().m_pRegisterCmd->GetPC(pc);
  return pc.GetLinear();
}

// The result is copied out of the shared analyzer, so the caller's copy does not hang on later
// evaluations; on failure it is untouched.
bool CAppWatchSources::Evaluate(const CString& text, DWORD scope, EXP_MODE mode, watchResult* result) {
  if (!g_pAnlyExp || !g_pAnlyExp->ExpWatch(text, scope, mode)) return false;
  *result = *g_pAnlyExp->GetWatch();
  return true;
}

// The number belongs to the shared analyzer, so ask for it right after the failed call. Without an
// analyzer it is 0, although Evaluate has returned false.
UINT CAppWatchSources::EvaluationError() { return g_pAnlyExp ? static_cast<UINT>(g_pAnlyExp->GetErrNo()) : 0; }

bool CAppWatchSources::EvaluateNumber(const CString& text, DWORD scope, std::uint64_t* value) {
  if (!g_pAnlyExp || !g_pAnlyExp->ExpNumber(text, scope)) return false;
  *value = g_pAnlyExp->GetNumber();
  return true;
}

WORD CAppWatchSources::Seek(WatchMemory memory, DWORD address) {
  CNqBaseApp& a = app();
  switch (memory) {
    case WatchMemory::Code: return a.m_pCodeMem ? a.m_pCodeMem->Seek(CCodeAddress(address)).m_wStatus : kNoAccess;
    case WatchMemory::Data: return a.m_pDataMem ? a.m_pDataMem->Seek(CDataAddress(address)).m_wStatus : kNoAccess;
    case WatchMemory::General:
      return a.m_pGeneralMem ? a.m_pGeneralMem->Seek(CGeneralAddress(address)).m_wStatus : kNoAccess;
    case WatchMemory::Sfr: return a.m_pSfrMem ? a.m_pSfrMem->Seek(CDataAddress(address)).m_wStatus : kNoAccess;
  }
  return kNoAccess;
}

// Code and general memory get the caller's cell directly; data and SFR memory fill a plain
// CByteCell that is converted at the end. That conversion is made whatever the status, so test the
// status before using the cell.
WORD CAppWatchSources::ReadByte(WatchMemory memory, CCodeByteCell* cell) {
  CNqBaseApp& a = app();
  CByteCell byte;
  WORD status = kNoAccess;
  switch (memory) {
    case WatchMemory::Code:
      if (!a.m_pCodeMem) return kNoAccess;
      return a.m_pCodeMem->ReadByte(*cell).m_wStatus;
    case WatchMemory::General:
      if (!a.m_pGeneralMem) return kNoAccess;
      return a.m_pGeneralMem->ReadByte(*cell).m_wStatus;
    case WatchMemory::Data:
      if (!a.m_pDataMem) return kNoAccess;
      status = a.m_pDataMem->ReadByte(byte).m_wStatus;
      break;
    case WatchMemory::Sfr:
      if (!a.m_pSfrMem) return kNoAccess;
      status = a.m_pSfrMem->ReadByte(byte).m_wStatus;
      break;
  }
  *cell = CCodeByteCell(byte.m_nValue, byte.m_dwAttribute);
  return status;
}

bool CAppWatchSources::ReadRegister(int number, std::uint64_t* value) {
  return g_pAnlyExp && g_pAnlyExp->ReadRegister(number, value);
}

bool CAppWatchSources::ReadFP(WORD* value) { return readRegister<RegFP>(&CRegisterCommand::GetFP, value); }
bool CAppWatchSources::ReadBP(WORD* value) { return readRegister<RegBP>(&CRegisterCommand::GetBP, value); }
bool CAppWatchSources::ReadEA(WORD* value) { return readRegister<RegEA>(&CRegisterCommand::GetEA, value); }

bool CAppWatchSources::SfrAccess(DWORD address, WORD* access) {
  const CSfrMapCollection* map = app().m_pSfrAreaInfo;
  const CSfrMapNode* record = map ? map->FindByOffset(address & 0xFFFF) : nullptr;
  if (!record) return false;
  *access = record->m_wValue;
  return true;
}

// The first matching area in list order wins. A name match counts even when byAddress is set. The
// address is compared by its low 16 bits, both ends included: 0x10080 lies in an area from offset
// 0x80 to 0xFF.
bool CAppWatchSources::SfrArea(const CString& name, DWORD address, bool byAddress, DWORD* first, DWORD* last) {
  const CSfrAreaInfoCollection* areas = app().m_pSfrAreas;
  if (!areas) return false;
  for (POSITION pos = areas->GetHeadPosition(); pos;) {
    const CSfrInfoNode& area = areas->GetNext(pos);
    const DWORD offset = address & 0xFFFF;
    if (area.name == name ||
        (byAddress && area.start.m_dwOffset <= offset && area.end.m_dwOffset >= offset)) {
      *first = area.start.GetLinear();
      *last = area.end.GetLinear();
      return true;
    }
  }
  return false;
}

// The name is looked up in upper case. The lambda takes unsigned char because toupper is undefined
// for negative character values.
bool CAppWatchSources::IsWordSfr(const CString& name) {
  if (!g_pDclInfo) return false;
  std::string upper = name.str();
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  int index = -1;
  const SfrNameEntry* entry = g_pDclInfo->sfrNames->FindSfrIndexByName(upper.c_str(), index);
  return entry && entry->accessMark == kWordSfrMark;
}

// The segment counts 64K bytes of eight bits and the symbol's value is added as a bit offset:
// segment 1 with value 5 gives 0x10000 * 8 + 5 = 0x80005. The segment is widened first, so the
// product may pass 32 bits.
bool CAppWatchSources::FindBitSymbol(const CString& name, std::uint64_t* bitAddress) {
  QuarnJ5& symbols = app().m_DbgInfo;
  if (name.IsEmpty() || !symbols.findFirstSymName(name, kReservedBitSymbols, "*")) return false;
  const symInfo symbol = symbols.getSymNameInfo();
  *bitAddress = (static_cast<std::uint64_t>(symbol.segment) << 16) * 8 + symbol.value;
  return true;
}

int CAppWatchSources::PointerLevel() { return static_cast<int>(ReadSetting(app(), IntSetting::PointerLevel)); }
