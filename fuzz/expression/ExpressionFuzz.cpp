// Evaluates arbitrary text in every entry mode against a target whose memory and
// registers read as a pattern of the address, so that dereference chains go on. Nothing
// may crash, hang or read more than eight bytes at once.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lumevo/CJ5AnlyExp.h"
#include "quarn/QuarnJ5.h"

namespace {

class PatternTarget : public CJ5AnlyExp {
 public:
  using CJ5AnlyExp::CJ5AnlyExp;
  int ReadSpaceValue(int, DWORD address, int size, std::uint64_t* value) override { return read(address, size, value); }
  int ReadMemoryBytes(int, DWORD address, int size, std::uint64_t* value) override { return read(address, size, value); }
  int ReadRegister(int reg, std::uint64_t* value) override { return read(static_cast<DWORD>(reg), 2, value); }

 private:
  static int read(DWORD address, int size, std::uint64_t* value) {
    if (size < 0 || size > 8) std::abort();
    *value = (address * 0x9E3779B1u) & (size == 8 ? ~0ull : (1ull << (8 * size)) - 1);
    return address % 7 != 0;
  }
};

QuarnJ5& store() {
  static QuarnJ5* s = [] {
    auto* q = new QuarnJ5;
    q->startDbgInfo("/nonexistent/fuzz.abs");
    q->startUnit("u");
    q->setContent(0, 0xFFFF);
    q->setLocalSym(symInfo{SYM_DATA, 0, 0, 0x200, 2, "buf"});
    q->setLocalSym(symInfo{SYM_NUMBER, 0, 0, 0x1234, 0, "COUNT"});
    q->setLocalSym(symInfo{SYM_BIT, 0, 1, 0x13, 0, "flag"});
    q->endUnit();
    q->endDbgInfo();
    return q;
  }();
  return *s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PatternTarget exp(&store());
  if (size > 0) {
    exp.SetRadix(static_cast<radixType>(data[0] % 40));
    exp.SetDotValue(data[0] % 9);
  }
  CString text(std::string(reinterpret_cast<const char*>(data), size));
  exp.ExpAddress(text, 0x100);
  exp.ExpNumber(text, 0x100);
  exp.ExpNumList(text, 0x100);
  exp.ExpWatch(text, 0x100, EXP_MODE_ASM);
  exp.ExpWatch(text, 0x100, EXP_MODE_C);
  return 0;
}
