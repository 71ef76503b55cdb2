// Any text as a data image file, loaded by the form the first byte chooses (Intel HEX,
// RAM data file, ICD file, FPGA data file): the load ends with 1, 0 or -1, and every
// block it writes stays within its segment and the write size.
#include <cstdlib>

#include "../DebuggerFuzzApp.h"
#include "files/DataImageLoaders.h"

namespace {

class FuzzDataImageMemory : public CDataImageMemory {
 public:
  BOOL IsDataRamArea(CDataAddress* address) override {
    address->m_wKind = (address->m_dwOffset & 0xF000) == 0xF000 ? 4096 : 8;
    return address->m_wKind == 8;
  }
  BOOL CheckGeneralArea(CGeneralAddress* address) override {
    address->m_wKind = address->m_nSegment & 1 ? 16 : 2;
    return TRUE;
  }
  void PrepareGeneralRead() override {}
  WORD ReadDataByte(CDataAddress, BYTE* value) override { return *value = 0, 0; }
  WORD ReadGeneralByte(CGeneralAddress, BYTE* value) override { return *value = 0, 0; }
  WORD ReadSfrByte(CDataAddress, BYTE* value) override { return *value = 0, 0; }
  DWORD GetWriteBlockLimit() const override { return m_nLimit; }
  WORD WriteDataCells(CDataAddress first, DWORD count, const CCodeByteCell*) override { return check(first, count); }
  WORD WriteGeneralCells(CGeneralAddress first, DWORD count, const CCodeByteCell*) override { return check(first, count); }
  WORD WriteIcdCells(CGeneralAddress first, DWORD count, const CCodeByteCell*) override { return check(first, count); }
  WORD WriteFpgaCells(CDataAddress first, DWORD count, const CCodeByteCell*) override { return check(first, count); }
  void FlushDataChanges() override {}

  DWORD m_nLimit = 895;

 private:
  WORD check(const CAddressValue& first, DWORD count) {
    if (count == 0 || count > m_nLimit || first.m_dwOffset + count > 0x10000) std::abort();
    return first.m_dwOffset == 0x4000 ? 20 : 0;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  std::string path = WriteFuzzInput("fuzz.dat", bytes, size);
  static std::unique_ptr<CNqBaseApp> app = MakeFuzzApp();
  FuzzDataImageMemory memory;
  // Small blocks make the pieces of long records.
  if (size > 1 && (bytes[1] & 1)) memory.m_nLimit = 3;
  int form = size > 0 ? bytes[0] % 4 : 0;
  CDataAddress start(form == 2 ? 0x100000 : 0x100), end(form == 1 ? 0x2FFFF : 0xFFFFFF);
  int result = 0;
  if (form == 0) {
    CRamHexFileLoader loader(path, start, end, memory);
    if (loader.IsOpen()) result = loader.Load();
  } else if (form == 3) {
    CFpgaDataFileLoader loader(path, start, end, memory);
    if (loader.IsOpen()) result = loader.Load();
  } else {
    CRamSRecordFileLoader loader(path, start, end, memory);
    if (loader.IsOpen()) result = form == 2 ? loader.LoadIcd() : loader.Load();
  }
  if (result < -1 || result > 1) std::abort();
  return 0;
}
