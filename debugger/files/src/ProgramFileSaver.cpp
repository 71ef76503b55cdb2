// What the two program file savers share: the range, the symbol passes, the records of
// the range with their area rules, and the end of a save.
#include <algorithm>

#include "ProgramMessages.h"
#include "RecordText.h"
#include "files/SavingFile.h"
#include "files/ProgramFileSavers.h"
#include "resources/VexoStrings.h"

namespace {

// The symbols saved: user-defined (bit 21) and public (bit 18) ones of the types CODE,
// DATA, BIT, NUMBER, NVDATA, NVBIT, TABLE and TBIT.
constexpr DWORD kSymbolMask = 0x240F27;

// The areas of segments 1 and higher whose bytes are saved.
bool holdsCode(WORD attribute) {
  switch (attribute) {
    case 2: case 4: case 32: case 64: case 128: case 256: case 1024:
      return true;
    default:
      return false;
  }
}

}  // namespace

CProgramFileSaver::CProgramFileSaver(const CString& fileName, unsigned options, CCodeAddress start, CCodeAddress end,
                                     BOOL warn, const ProgramMemories& memories, const char* extension)
    : m_nOptions(options),
      m_dwStart(start.GetLinear()),
      m_dwEnd(end.GetLinear()),
      m_bWarnSkipped(warn),
      m_pFile(std::make_unique<CSavingFile>()),
      m_memories(memories) {
  std::string target;
  if (!TargetName(fileName, extension, false, &target)) return;
  m_strFileName = target;
  if (!OpenFile(*m_pFile, target)) return;
  m_memories.general->PrepareCompare();
  m_bReady = 1;
}

CProgramFileSaver::~CProgramFileSaver() = default;

int CProgramFileSaver::Save() {
  m_dwEnd = std::min(m_dwEnd, g_dwCodeEnd);
  if (m_dwStart > m_dwEnd) {
    ShowProgramFileError(IDS_ADDRESS_OUT_OF_RANGE);
    DiscardFiles();
    return -1;
  }
  OpenBox("Saving program file...");
  m_nTotal = m_dwEnd - m_dwStart + 1;
  int result = 1;
  try {
    if ((m_nOptions & SAVE_SYMBOLS) && !WriteSymbols()) {
      CloseBox();
      DiscardFiles();
      return 0;
    }
    WriteHead();
    if (m_nOptions & SAVE_DATA) result = WriteDataRecords();
    if (result == -1) {
      CloseBox();
      DiscardFiles();
      return -1;
    }
    m_pFile->Write(EndLine());
  } catch (const SaveWriteError& failure) {
    DiscardFiles();
    return FailWrite(failure.error);
  }
  if (result == 1)
    result = ReplaceTargets();
  else
    DiscardFiles();
  ShowFullProgress();
  CloseBox();
  return result;
}

int CProgramFileSaver::ReplaceTargets() { return Replace(*m_pFile); }

void CProgramFileSaver::DiscardFiles() { m_pFile->Discard(); }

int CProgramFileSaver::WriteSymbols() {
  CNqBaseApp& app = *GetNqBaseApp();
  CAsmDbgInfo& store = app.m_DbgInfo;
  const char* unit = app.m_strTargetMcuName.GetString();
  // The first pass counts them for the progress, the second writes them.
  for (BOOL found = store.findFirstSymName("*", kSymbolMask, unit); found; found = store.findNextSymName()) {
    if (!ContinueSave()) return 0;
    ++m_nTotal;
  }
  for (BOOL found = store.findFirstSymName("*", kSymbolMask, unit); found; found = store.findNextSymName()) {
    if (!ContinueSave()) return 0;
    SymbolFile().Write(SymbolLine(store.getSymNameInfo()));
    ++m_nDone;
  }
  SymbolFile().Write(kSymbolsEndLine);
  return 1;
}

int CProgramFileSaver::WriteDataRecords() {
  DWORD n = m_dwEnd - m_dwStart + 1;
  if (m_dwStart % 16 != 0 && n > 16) {
    DWORD first = 16 - m_dwStart % 16;
    if (WriteDataRecord(first, m_dwStart) != 1) return -1;
    m_dwStart += first;
    n -= first;
  }
  for (DWORD lines = n / 16; lines > 0; --lines) {
    if (!ContinueSave()) return 0;
    if (WriteDataRecord(16, m_dwStart) != 1) return -1;
    m_dwStart += 16;
  }
  int result = 1;
  if (n % 16 != 0) result = WriteDataRecord(n % 16, m_dwStart);
  if (m_bSkipped && m_bWarnSkipped) WarnSkipped();
  return result;
}

int CProgramFileSaver::WriteDataRecord(DWORD count, DWORD address) {
  // A record holds the bytes of one segment: an offset of the next one would wrap.
  DWORD room = 0x10000 - (address & 0xFFFF);
  if (count > room) {
    if (WriteDataRecord(room, address) != 1) return -1;
    return WriteDataRecord(count - room, address + room);
  }
  BeginRecordAt(address);
  return address < 0x10000 ? WriteCodeRecord(count, address) : WriteGeneralRecord(count, address);
}

BOOL CProgramFileSaver::ReadBytes(CProgramMemory& memory, DWORD address, DWORD count, BYTE* bytes) {
  for (DWORD i = 0; i < count; ++i) {
    if (!IsGoodRead(memory.ReadByte(CCodeAddress(address + i), &bytes[i]))) return FALSE;
  }
  return TRUE;
}

int CProgramFileSaver::WriteCodeRecord(DWORD count, DWORD address) {
  CProgramMemory& code = *m_memories.code;
  auto holdsCodeAt = [&code](DWORD at) {
    CCodeAddress area(at);
    return code.CheckArea(&area) != 0;
  };
  while (count > 0) {
    while (count > 0 && !holdsCodeAt(address)) {
      ++m_nDone;
      ++address;
      --count;
    }
    if (count == 0) {
      m_bSkipped = 1;
      return 1;
    }
    DWORD n = 1;
    while (n < count && holdsCodeAt(address + n)) ++n;
    if (n < count) m_bSkipped = 1;
    BYTE bytes[16];
    if (!ReadBytes(code, address, n, bytes)) return -1;
    m_pFile->Write(DataLine(address, bytes, n));
    m_nDone += n;
    count -= n;
    address += n;
  }
  return 1;
}

int CProgramFileSaver::WriteGeneralRecord(DWORD count, DWORD address) {
  CCodeAddress area(address);
  if (!m_memories.general->CheckArea(&area) || !holdsCode(area.m_wKind)) {
    m_nDone += count;
    m_bSkipped = 1;
    return 1;
  }
  BYTE bytes[16];
  if (!ReadBytes(*m_memories.general, address, count, bytes)) return -1;
  m_pFile->Write(DataLine(address, bytes, count));
  m_nDone += count;
  return 1;
}
