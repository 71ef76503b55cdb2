// The firmware file check: ":" starts a record of count, address, type, the data as byte
// pairs and a checksum; every other character is passed over.
#include "ProgramFileNames.h"
#include "ProgramMessages.h"
#include "ProgramRecords.h"
#include "ProgramText.h"
#include "files/FirmwareFiles.h"
#include "resources/VexoStrings.h"

namespace {

// Stop asks "Cancel?"; OK ends the check without a further word, also under a macro.
class CFirmwareCheckBox : public CLoadingDialog {
 public:
  CFirmwareCheckBox() : CLoadingDialog("ﾌｧｰﾑｳｪｱを読み込んでいます") {}

 protected:
  BOOL ConfirmCancel() override {
    int answer = AfxMessageBox(GetNqBaseApp()->LoadResourceString(IDS_CANCEL_QUESTION), MB_OKCANCEL | MB_ICONQUESTION);
    m_bStop = 0;
    return answer == IDOK;
  }
};

int fail(UINT id) {
  ShowProgramFileError(id);
  return 0;
}

}  // namespace

CFirmwareFileLoader::CFirmwareFileLoader(const CString& fileName) {
  m_pText = OpenTextOfExtension(fileName.str(), ".fim");
  m_bOpen = m_pText != nullptr;
}

CFirmwareFileLoader::~CFirmwareFileLoader() = default;

int CFirmwareFileLoader::Load() {
  CFirmwareCheckBox box;
  box.Create();
  box.SetPercentText("0%");
  CProgramText& text = *m_pText;
  int result = 1;
  for (char c;;) {
    DWORD size = text.Size();
    int percent = size == 0 ? 0 : static_cast<int>(static_cast<double>(text.Consumed()) / size * 100.0);
    if (!box.ContinueWork(percent)) {
      result = 0;
      break;
    }
    if (!text.Get(&c)) break;
    if (c == ':' && ReadRecord() == 0) {
      result = 0;
      break;
    }
  }
  box.DestroyWindow();
  return result;
}

int CFirmwareFileLoader::ReadRecord() {
  CProgramText& text = *m_pText;
  DWORD count = 0, address = 0, type = 0;
  if (!text.ReadHex(2, &count) || !text.ReadHex(4, &address) || !text.ReadHex(2, &type)) return fail(IDS_FILE_READ_ERROR);
  DWORD sum = count + (address >> 8) + (address & 0xFF) + type;
  // The data go in byte pairs: an odd count reads one byte more.
  BYTE data[256];
  if (!ReadDataBytes(text, (count + 1) / 2 * 2, data, &sum) || !AddChecksum(text, ChecksumAtEnd::Tolerated, &sum))
    return fail(IDS_FILE_READ_ERROR);
  if ((sum & 0xFF) != 0) return fail(IDS_CHECKSUM_ERROR);
  if (count == 0) return type == 1 ? 0 : fail(IDS_FILE_READ_ERROR);
  return 1;
}
