// The program bytes of a loaded absolute file. CONTENT records that continue one another
// in one memory space are collected into one staged run, written with one call when it
// cannot grow further (a gap, another space, the write block, the end of segment 0), at
// UNIT END and at MODULE END. Writing a run clips it to the accepted range and picks the
// memory: below 0x10000 data memory for NVDATA and code memory for the rest (only CODE
// marks loaded words), from 0x10000 up physical-segment memory. Each stretch of one space
// is also a content range of the unit for the debug information, unclipped.
#include "files/AbsFileReader.h"
#include "resources/VexoStrings.h"

namespace {

constexpr BYTE kSpaceCode = 0;
constexpr BYTE kSpaceNvData = 8;
constexpr BYTE kSpaceTable = 10;
constexpr DWORD kRecordFixedBytes = 9;  // segment, offset, two bytes, memory type, checksum

BYTE memorySpace(BYTE memoryType) {
  switch (memoryType) {
    case 0: return kSpaceCode;
    case 3: return kSpaceNvData;
    case 5: return kSpaceTable;
    default: return memoryType;
  }
}

}  // namespace

void CAbsFileReader::StartRun(DWORD first, std::span<const CCodeByteCell> cells) {
  m_RunCells.assign(cells.begin(), cells.end());
  m_dwRunFirst = first;
  m_dwRunLast = first + static_cast<DWORD>(cells.size()) - 1;
  m_dwRunCount = static_cast<DWORD>(cells.size());
}

void CAbsFileReader::ReportContentRange() { m_pDbgInfo->setContent(m_ContentFirst.GetLinear(), m_ContentLast.GetLinear()); }

// A damaged record's own bytes stay in the run unwritten: its checksum is read only after
// the merge, and what the merge wrote stays written.
int CAbsFileReader::ReadContent() {
  if (!m_bModuleOpen || !m_bUnitOpen) return Fail(IDS_ABS_BAD_CONTENT);
  if (!TakeRecord(IDS_ABS_BAD_CONTENT)) return 0;
  DWORD length = static_cast<DWORD>(m_Body.size()) + 1;
  if (length < kRecordFixedBytes || length - kRecordFixedBytes > kMaxRunBytes) return Fail(IDS_ABS_BAD_CONTENT);
  objtools::BodyReader body(m_Body);
  BYTE segment = body.byte();
  DWORD offset = body.dword();
  body.skip(2);
  BYTE space = memorySpace(body.byte());
  std::span<const BYTE> data = body.bytes(length - kRecordFixedBytes);
  if (data.empty()) return CheckSum();
  std::vector<CCodeByteCell> cells;
  cells.reserve(data.size());
  for (BYTE value : data) cells.emplace_back(value, 0x20);

  DWORD first = CCodeAddress(segment, offset).GetLinear(), last = first + static_cast<DWORD>(cells.size()) - 1;
  if (m_dwRunCount == 0) {
    StartRun(first, cells);
    m_byRunSpace = space;
    m_ContentFirst = CCodeAddress(segment, offset);
  } else if (first == m_dwRunLast + 1 && space == m_byRunSpace) {
    // A run grows only below the write block (and never past its cells), and in segment
    // 0 never up to 0xFFFF; from 0x10000 up each record is a run of its own.
    DWORD limit = m_Memories.BlockLimit();
    if (m_dwRunCount + cells.size() > limit - 1 || m_dwRunFirst + m_dwRunCount + cells.size() >= 0x10000) {
      if (!FlushStagedRun()) return 0;
      StartRun(first, cells);
    } else {
      m_RunCells.insert(m_RunCells.end(), cells.begin(), cells.end());
      m_dwRunLast = last;
      m_dwRunCount += static_cast<DWORD>(cells.size());
    }
  } else {
    if (m_dwLoadFlags & LOAD_DEBUG_INFO) ReportContentRange();
    if (!FlushStagedRun()) return 0;
    StartRun(first, cells);
    m_byRunSpace = space;
    m_ContentFirst = CCodeAddress(segment, offset);
  }
  m_ContentLast = CCodeAddress(last);
  return CheckSum();
}

BOOL CAbsFileReader::FlushStagedRun() {
  DWORD acceptFirst = m_AcceptFirst.GetLinear(), acceptLast = m_AcceptLast.GetLinear();
  if (acceptFirst > m_dwRunLast || acceptLast < m_dwRunFirst) return TRUE;
  DWORD dropped = 0;
  if (acceptFirst > m_dwRunFirst) {
    dropped = acceptFirst - m_dwRunFirst;
    m_dwRunFirst = acceptFirst;
  }
  if (acceptLast < m_dwRunLast) m_dwRunLast = acceptLast;
  m_dwRunCount = m_dwRunLast - m_dwRunFirst + 1;
  if (!(m_dwLoadFlags & LOAD_CONTENT)) return TRUE;
  const CCodeByteCell* cells = m_RunCells.data() + dropped;
  const bool data = m_dwRunFirst < 0x10000 && m_byRunSpace == kSpaceNvData;
  CProgramMemory& memory = data ? *m_Memories.data : m_Memories.ForProgram(m_dwRunFirst);
  if (memory.WriteCells(CCodeAddress(m_dwRunFirst), m_dwRunCount, cells) != 0) return FALSE;
  if (data) return TRUE;
  if (m_byRunSpace == kSpaceCode && m_pApp->m_bHasExecutedMemory) m_pApp->MarkLoadedCode(m_dwRunFirst, m_dwRunCount);
  return TRUE;
}
