// The Intel HEX loader: the file is scanned one character at a time. ":" starts a record,
// "0" a symbol line (read only when symbols are asked for), "1" a line that is passed
// over; every other character is passed over. The end record does not end the reading.
#include "ProgramMessages.h"
#include "ProgramRecords.h"
#include "ProgramText.h"
#include "files/ProgramFileLoaders.h"
#include "resources/VexoStrings.h"

CHexFileLoader::CHexFileLoader(CString fileName, unsigned flags, CCodeAddress start, CCodeAddress end,
                               const ProgramMemories& memories)
    : CProgramFileLoader(fileName, flags, start, end, memories, ".hex") {}

int CHexFileLoader::Load() {
  BeginLoad();
  CProgramText& text = *m_pText;
  int result = 1;
  char c;
  while (result == 1 && text.Get(&c)) {
    if (c != ':' && c != '0' && c != '1') continue;
    if (!ContinueLoad(text.Consumed())) {
      result = 0;
      break;
    }
    if (c == ':') {
      // Without content nothing is written: the symbols stand before the records.
      if (!(m_nFlags & LOAD_CONTENT)) return 1;
      if (!ReadRecord(&result)) result = 0;
    } else if (c == '0') {
      if ((m_nFlags & LOAD_SYMBOLS) && !ReadSymbolLine(text)) result = 0;
    } else {
      text.SkipLine(100);
    }
  }
  if (result == 1 && !FlushPending()) result = 0;
  return EndLoad(result, false);
}

BOOL CHexFileLoader::ReadRecord(int* result) {
  HexRecord record;
  if (!RecordReadOk(ParseHexRecord(*m_pText, ChecksumAtEnd::Tolerated, &record))) return FALSE;
  switch (ClassifyHexRecord(record, &m_bySegment)) {
    case HexRecordUse::Refused:
      ShowProgramFileError(IDS_FILE_READ_ERROR);
      return FALSE;
    case HexRecordUse::Segment:
    case HexRecordUse::Nothing:
      return TRUE;
    case HexRecordUse::Data:
      break;
  }
  CCodeAddress first;
  DWORD kept = KeepInRange(DWORD{m_bySegment} * 0x10000 + record.offset, record.data, record.count, &first);
  return AddRun(first, kept, false, result);
}
