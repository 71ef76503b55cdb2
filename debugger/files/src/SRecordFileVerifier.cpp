// The S-record verifier: the line rules of SRecordLines.h, each S2 record in the range
// compared. There is no symbol file.
#include "ProgramMessages.h"
#include "ProgramRecords.h"
#include "ProgramText.h"
#include "SRecordLines.h"
#include "files/ProgramFileVerifiers.h"
#include "resources/VexoStrings.h"

CSRecordFileVerifier::CSRecordFileVerifier(CString fileName, CCodeAddress start, CCodeAddress end,
                                           const ProgramMemories& memories)
    : CProgramFileVerifier(fileName, start, end, memories, ".s") {}

int CSRecordFileVerifier::Verify() {
  BeginVerify(false);
  int result = WalkSRecordLines(*m_pText, [this] { return ContinueVerify() != 0; }, [this] { return CompareRecord() == 1; });
  return EndVerify(result);
}

int CSRecordFileVerifier::CompareRecord() {
  S2Record record;
  if (!RecordReadOk(ParseS2Record(*m_pText, m_start.GetLinear(), m_end.GetLinear(), ChecksumAtEnd::Refused, &record))) return 0;
  return record.outside ? 1 : CompareBytes(record.address, record.data, record.dataCount);
}
