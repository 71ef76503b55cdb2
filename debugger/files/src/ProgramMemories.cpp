// What every program load does with its memories at the same points: the fill value, the
// block size, the send at the end and the report of the areas left out.
#include <algorithm>

#include "files/ProgramMemory.h"

DWORD ProgramMemories::BlockLimit() const { return std::clamp<DWORD>(writeBlock, 1, 4097); }

void ProgramMemories::SetFillValue(BYTE fill) const {
  general->SetFillValue(fill);
  code->SetFillValue(fill);
}

BOOL ProgramMemories::SendStaged() const {
  DWORD codePart = code->GetStagedByteCount();
  DWORD generalPart = general->GetStagedByteCount();
  DWORD total = codePart + generalPart;
  if (codePart != 0 && !code->SendStaged(total, 0)) return FALSE;
  return generalPart == 0 || general->SendStaged(total, codePart);
}

CString ProgramMemories::TakeSkippedText() const {
  CString text = code->TakeSkippedText();
  text += general->TakeSkippedText();
  return text;
}

void ProgramMemories::ReloadDataCache() const {
  if (reloadDataCache) reloadDataCache();
}
