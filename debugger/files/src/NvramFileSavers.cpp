// The NVRAM image savers: every range of the device definition's NVRAM map, in records of
// 16 bytes from the range's start and a shorter last one, read from data memory.
#include <algorithm>

#include "RecordText.h"
#include "files/SavingFile.h"
#include "files/DataImageSavers.h"
#include "target/AreaLists.h"
#include "target/TargetResources.h"

CNvramFileSaver::CNvramFileSaver(const CString& fileName, const char* extension, const char* progressText,
                                 CDataImageMemory& memory)
    : CDataImageSaver(memory, progressText) {
  std::string target;
  TargetName(fileName, extension, true, &target);
  m_strFileName = target;
  if (!OpenFile(*m_pFile, target)) return;
  for (POSITION pos = g_pNvramMap ? g_pNvramMap->GetHeadPosition() : nullptr; pos;) {
    const CNvramMapNode& node = g_pNvramMap->GetNext(pos);
    if (node.start.GetLinear() <= node.end.GetLinear()) m_nTotal += node.end.GetLinear() - node.start.GetLinear() + 1;
  }
  m_bReady = 1;
}

int CNvramFileSaver::WriteDataRecords() {
  for (POSITION pos = g_pNvramMap ? g_pNvramMap->GetHeadPosition() : nullptr; pos;) {
    const CNvramMapNode& node = g_pNvramMap->GetNext(pos);
    DWORD first = node.start.GetLinear(), last = node.end.GetLinear();
    if (first > last) continue;
    if (!ContinueSave()) return 0;
    DWORD imageLast = ImageEnd(first, last);
    if (imageLast < last) LeaveOut(last - std::max(first, imageLast + 1) + 1);
    if (first > imageLast) continue;
    int result = WriteNvramRange(first, imageLast);
    if (result != 1) return result;
  }
  if (m_bSkipped) WarnSkipped();
  return 1;
}

int CNvramFileSaver::WriteNvramRange(DWORD first, DWORD last) {
  BYTE bytes[16];
  auto read = [this](DWORD at, BYTE* value) { return m_memory.ReadDataByte(CDataAddress(at), value); };
  for (DWORD at = first;;) {
    DWORD count = std::min<DWORD>(16, last - at + 1);
    if (count == 16 && !ContinueSave()) return 0;
    if (!ReadBytes(at, count, bytes, read)) return -1;
    WriteRecordLine(at, bytes, count);
    if (last - at < 16) return 1;
    at += 16;
  }
}

CXnvFileSaver::CXnvFileSaver(CString fileName, CDataImageMemory& memory)
    : CNvramFileSaver(fileName, ".xnv", "Saving XNV file...", memory) {}

std::string CXnvFileSaver::DataLine(DWORD address, const BYTE* data, DWORD count) const {
  return HexDataLine(address, data, count);
}

std::string_view CXnvFileSaver::EndLine() const { return kHexEndLine; }

DWORD CXnvFileSaver::ImageEnd(DWORD first, DWORD last) const {
  if (first > 0xFFFF) return first - 1;
  return std::min<DWORD>(last, 0xFFFF);
}

CSnvFileSaver::CSnvFileSaver(CString fileName, CDataImageMemory& memory)
    : CNvramFileSaver(fileName, ".snv", "Saving SNV file...", memory) {}

void CSnvFileSaver::WriteHead() { m_pFile->Write(kSRecordHeaderLine); }
