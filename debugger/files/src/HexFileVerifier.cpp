// The Intel HEX verifier: records are compared; lines that begin with "0" (symbols) or
// "1" are passed over, and so is every other character.
#include "ProgramMessages.h"
#include "ProgramRecords.h"
#include "ProgramText.h"
#include "files/ProgramFileVerifiers.h"
#include "resources/VexoStrings.h"

CHexFileVerifier::CHexFileVerifier(CString fileName, CCodeAddress start, CCodeAddress end,
                                   const ProgramMemories& memories)
    : CProgramFileVerifier(fileName, start, end, memories, ".hex") {}

int CHexFileVerifier::Verify() {
  BeginVerify(true);
  CProgramText& text = *m_pText;
  int result = 1;
  char c;
  for (;;) {
    if (m_nMismatches >= 100 && !ContinueVerify()) {
      result = 0;
      break;
    }
    if (!text.Get(&c)) break;
    if (c != ':' && c != '0' && c != '1') continue;
    if (!ContinueVerify()) {
      result = 0;
      break;
    }
    if (c != ':') {
      text.SkipLine(100);
    } else if (CompareRecord() != 1) {
      result = 0;
      break;
    }
  }
  return EndVerify(result);
}

int CHexFileVerifier::CompareRecord() {
  HexRecord record;
  if (!RecordReadOk(ParseHexRecord(*m_pText, ChecksumAtEnd::Refused, &record))) return 0;
  switch (ClassifyHexRecord(record, &m_bySegment)) {
    case HexRecordUse::Refused:
      // An empty record of a known type compares nothing; an unknown type is refused.
      if (record.count == 0 && record.type <= 5) return 1;
      ShowProgramFileError(IDS_FILE_READ_ERROR);
      return 0;
    case HexRecordUse::Segment:
    case HexRecordUse::Nothing:
      return 1;
    case HexRecordUse::Data:
      break;
  }
  return CompareBytes(DWORD{m_bySegment} * 0x10000 + record.offset, record.data, record.count);
}
