// Disassembles arbitrary code memory at every word address and steps through it both
// ways; reads past the end fail as a target read would. Nothing may crash.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tavika/CTavika.h"

namespace {

class BytesDasm : public CTavika {
 public:
  BytesDasm(CAsmDbgInfo* store, const std::uint8_t* data, std::size_t size)
      : CTavika(store), m_data(data), m_size(size) {}
  BOOL ReadCodeWord(DWORD address, WORD* word) override {
    if (address + 1 >= m_size) return 0;
    *word = static_cast<WORD>(m_data[address] | (m_data[address + 1] << 8));
    return 1;
  }

 private:
  const std::uint8_t* m_data;
  std::size_t m_size;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CAsmDbgInfo store;
  store.startDbgInfo();
  symInfo s;
  s.name = "SYM", s.type = SYM_CODE, s.value = 0x10;
  store.setPubSym(s);
  BytesDasm dasm(&store, data, size);
  char buffer[64];
  for (DWORD a = 0; a + 1 < size && a < 4096; a += 2) {
    if (dasm.Disassemble(a)) {
      if (dasm.GetUsedCodeNum() < 1 || dasm.GetUsedCodeNum() > 3) std::abort();
      dasm.GetDasmStr(buffer, sizeof buffer);
    }
    if (dasm.GetNextAdrs(a) <= a || dasm.GetPrevAdrs(a + 2) > a + 2) std::abort();
  }
  return 0;
}
