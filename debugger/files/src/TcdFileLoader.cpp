#include "files/TcdFileLoader.h"

#include "ProgramMessages.h"
#include "ProgramRecords.h"
#include "ProgramText.h"
#include "resources/VexoStrings.h"
#include "shell/ProgressBoxes.h"
#include "target/IceInfoCommand.h"

namespace {

constexpr WORD kLastRecordAddress = 0x0020;
// The image's length travels as one byte: ":", count, address, type, data, checksum.
constexpr DWORD kMaxDataBytes = 249;

BOOL fail(UINT id) {
  ShowProgramFileError(id);
  return FALSE;
}

}  // namespace

CTcdFileLoader::CTcdFileLoader(const CString& fileName) {
  m_pText = OpenTextOfExtension(fileName.str(), ".tcd");
  m_bOpen = m_pText != nullptr;
}

CTcdFileLoader::~CTcdFileLoader() = default;

int CTcdFileLoader::Load() {
  CLoadingDialog box("Loading TCD file...");
  box.Create();
  box.SetPercentText("0%");
  CIceInfoCommand command;
  CProgramText& text = *m_pText;
  int result = 1;
  for (char c;;) {
    int percent = text.Size() == 0 ? 0 : static_cast<int>(static_cast<double>(text.Consumed()) / text.Size() * 100.0);
    if (!box.ContinueWork(percent)) {
      result = 0;
      break;
    }
    if (!text.Get(&c)) break;
    if (c != ':') continue;
    WORD address = 0;
    BYTE length = 0;
    m_abRecord[0] = ':';
    if (!ReadRecord(&address, &length) || !command.WriteIceInfo(address, length, m_abRecord).IsOk()) {
      result = 0;
      command.EndIceInfoWrite();
      break;
    }
    if (address == kLastRecordAddress) break;
  }
  box.DestroyWindow();
  return result;
}

BOOL CTcdFileLoader::ReadRecord(WORD* address, BYTE* length) {
  CProgramText& text = *m_pText;
  DWORD count = 0, at = 0, type = 0;
  if (!text.ReadHex(2, &count) || !text.ReadHex(4, &at) || !text.ReadHex(2, &type)) return fail(IDS_FILE_READ_ERROR);
  if (count > kMaxDataBytes) return fail(IDS_FILE_READ_ERROR);
  BYTE* image = m_abRecord;
  image[1] = static_cast<BYTE>(count);
  image[2] = static_cast<BYTE>(at >> 8);
  image[3] = static_cast<BYTE>(at);
  image[4] = static_cast<BYTE>(type);
  DWORD sum = count + (at >> 8) + (at & 0xFF) + type;
  DWORD checksumSum = 0;
  if (!ReadDataBytes(text, count, image + 5, &sum) || !AddChecksum(text, ChecksumAtEnd::Tolerated, &checksumSum))
    return fail(IDS_FILE_READ_ERROR);
  image[5 + count] = static_cast<BYTE>(checksumSum);
  sum += checksumSum;
  if ((sum & 0xFF) != 0) return fail(IDS_CHECKSUM_ERROR);
  if (count == 0 && type != 1) return fail(IDS_FILE_READ_ERROR);
  *address = static_cast<WORD>(at);
  *length = static_cast<BYTE>(count + 6);
  return TRUE;
}
