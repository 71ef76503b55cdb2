// What the data image savers share: the frame of a save, the RAM data files' head lines
// and the records of a range.
#include <algorithm>

#include "ProgramMessages.h"
#include "RecordText.h"
#include "files/SavingFile.h"
#include "files/DataImageSavers.h"
#include "resources/VexoStrings.h"
#include "target/AreaLists.h"

namespace {

// The loaders pass over a ";" line of at most this many characters after the ";", its
// line feed included.
constexpr std::size_t kCommentLimit = 4095;

// The comment as one line the loaders pass over: cut at its first line break.
std::string commentLine(const CString& comment) {
  std::string text = comment.str();
  text = text.substr(0, std::min(text.find_first_of("\r\n"), kCommentLimit));
  return ";" + text + "\n";
}

}  // namespace

CDataImageSaver::CDataImageSaver(CDataImageMemory& memory, const char* progressText)
    : m_pFile(std::make_unique<CSavingFile>()), m_memory(memory), m_pszProgressText(progressText) {}

CDataImageSaver::~CDataImageSaver() = default;

int CDataImageSaver::Save() {
  OpenBox(m_pszProgressText);
  int result = 1;
  try {
    WriteHead();
    result = WriteDataRecords();
    if (result == -1) {
      CloseBox();
      m_pFile->Discard();
      return -1;
    }
    m_pFile->Write(EndLine());
  } catch (const SaveWriteError& failure) {
    m_pFile->Discard();
    return FailWrite(failure.error);
  }
  if (result == 1)
    result = Replace(*m_pFile);
  else
    m_pFile->Discard();
  CloseBox();
  return result;
}

std::string CDataImageSaver::DataLine(DWORD address, const BYTE* data, DWORD count) const {
  return S2DataLine(address, data, count);
}

std::string_view CDataImageSaver::EndLine() const { return kSRecordEndLine; }

BOOL CDataImageSaver::ReadBytes(DWORD address, DWORD count, BYTE* bytes, const std::function<WORD(DWORD, BYTE*)>& read) {
  for (DWORD i = 0; i < count; ++i)
    if (!IsGoodRead(read(address + i, &bytes[i]))) return FALSE;
  return TRUE;
}

int CDataImageSaver::WriteRecordLine(DWORD address, const BYTE* bytes, DWORD count) {
  m_pFile->Write(DataLine(address, bytes, count));
  m_nDone += count;
  return 1;
}

int CDataImageSaver::LeaveOut(DWORD count) {
  m_nDone += count;
  m_bSkipped = 1;
  return 1;
}

CRamDataFileSaver::CRamDataFileSaver(const CString& fileName, CDataAddress start, CDataAddress end,
                                     const CString& comment, BOOL warn, CDataImageMemory& memory)
    : CDataImageSaver(memory, "Saving RAM data file..."),
      m_dwStart(start.GetLinear()),
      m_dwEnd(end.GetLinear()),
      m_strComment(comment),
      m_bWarnSkipped(warn) {
  std::string target;
  if (!TargetName(fileName, ".ram", false, &target)) return;
  m_strFileName = target;
  if (!OpenFile(*m_pFile, target)) return;
  m_nTotal = m_dwStart <= m_dwEnd ? m_dwEnd - m_dwStart + 1 : 0;
  m_bReady = 1;
}

void CRamDataFileSaver::WriteHead() {
  if (!m_strComment.IsEmpty()) m_pFile->Write(commentLine(m_strComment));
  m_pFile->Write(kSRecordHeaderLine);
}

int CRamDataFileSaver::WriteRange(DWORD first, DWORD last) {
  DWORD n = last - first + 1, at = first;
  if (at % 16 != 0) {
    DWORD count = std::min(16 - at % 16, n);
    if (WriteDataRecord(count, at) != 1) return -1;
    at += count;
    n -= count;
  }
  for (DWORD lines = n / 16; lines > 0; --lines) {
    if (!ContinueSave()) return 0;
    if (WriteDataRecord(16, at) != 1) return -1;
    at += 16;
  }
  if (n % 16 != 0 && WriteDataRecord(n % 16, at) != 1) return -1;
  return 1;
}

void CRamDataFileSaver::WarnIfSkipped() {
  if (m_bSkipped && m_bWarnSkipped) WarnSkipped();
}

CRamSRecordFileSaver::CRamSRecordFileSaver(CString fileName, CDataAddress start, CDataAddress end, CString comment,
                                           BOOL warn, CDataImageMemory& memory)
    : CRamDataFileSaver(fileName, start, end, comment, warn, memory) {
  if (m_bReady) m_memory.PrepareGeneralRead();
}

int CRamSRecordFileSaver::WriteDataRecords() {
  if (m_dwStart > m_dwEnd) {
    ShowProgramFileError(IDS_ADDRESS_OUT_OF_RANGE);
    return -1;
  }
  int result = WriteRange(m_dwStart, m_dwEnd);
  if (result == 1) WarnIfSkipped();
  return result;
}

int CRamSRecordFileSaver::WriteDataRecord(DWORD count, DWORD address) {
  BYTE bytes[16];
  if (address < 0x10000) {
    CDataAddress area(address);
    if (!m_memory.IsDataRamArea(&area) || (area.m_wKind != 8 && area.m_wKind != 16)) return LeaveOut(count);
    auto read = [this](DWORD at, BYTE* value) { return m_memory.ReadDataByte(CDataAddress(at), value); };
    if (!ReadBytes(address, count, bytes, read)) return -1;
  } else {
    CGeneralAddress area(address);
    WORD kind = 0;
    if (m_memory.CheckGeneralArea(&area)) kind = area.m_wKind;
    if (kind != 8 && kind != 16 && kind != 32 && kind != 64) return LeaveOut(count);
    auto read = [this](DWORD at, BYTE* value) { return m_memory.ReadGeneralByte(CGeneralAddress(at), value); };
    if (!ReadBytes(address, count, bytes, read)) return -1;
  }
  return WriteRecordLine(address, bytes, count);
}

CSfrSRecordFileSaver::CSfrSRecordFileSaver(CString fileName, CDataAddress start, CDataAddress end, CString comment,
                                           BOOL warn, CDataImageMemory& memory)
    : CRamDataFileSaver(fileName, start, end, comment, warn, memory) {}

int CSfrSRecordFileSaver::WriteDataRecords() {
  const CSfrsavRangeCollection* ranges = GetNqBaseApp()->m_pSfrSaveRanges;
  for (POSITION pos = ranges ? ranges->GetHeadPosition() : nullptr; pos;) {
    const CSfrsavRangeNode& node = ranges->GetNext(pos);
    DWORD first = node.start.GetLinear(), last = node.end.GetLinear();
    if (first > last || m_dwStart > m_dwEnd) {
      ShowProgramFileError(IDS_ADDRESS_OUT_OF_RANGE);
      return -1;
    }
    if (last < m_dwStart || first > m_dwEnd) continue;
    int result = WriteRange(std::max(first, m_dwStart), std::min(last, m_dwEnd));
    if (result != 1) return result;
  }
  WarnIfSkipped();
  return 1;
}

int CSfrSRecordFileSaver::WriteDataRecord(DWORD count, DWORD address) {
  if (address >= 0x10000) return -1;
  CDataAddress area(address);
  m_memory.IsDataRamArea(&area);
  if (area.m_wKind != 4096) return LeaveOut(count);
  BYTE bytes[16];
  auto read = [this](DWORD at, BYTE* value) { return m_memory.ReadSfrByte(CDataAddress(at), value); };
  if (!ReadBytes(address, count, bytes, read)) return -1;
  return WriteRecordLine(address, bytes, count);
}
