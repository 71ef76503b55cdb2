// The Intel HEX program file saver: symbol lines ahead of the records, an extended
// segment address record before the first record of every segment above 0.
#include "RecordText.h"
#include "files/SavingFile.h"
#include "files/ProgramFileSavers.h"

CHexFileSaver::CHexFileSaver(CString fileName, unsigned options, CCodeAddress start, CCodeAddress end, BOOL warn,
                             const ProgramMemories& memories)
    : CProgramFileSaver(fileName, options, start, end, warn, memories, ".hex") {}

void CHexFileSaver::BeginRecordAt(DWORD address) {
  // Also for a segment whose bytes are then all left out.
  if (address / 0x10000 == m_dwSegment) return;
  m_dwSegment = address / 0x10000;
  m_pFile->Write(HexSegmentLine(m_dwSegment));
}

std::string CHexFileSaver::DataLine(DWORD address, const BYTE* data, DWORD count) const {
  return HexDataLine(address, data, count);
}

std::string_view CHexFileSaver::EndLine() const { return kHexEndLine; }
