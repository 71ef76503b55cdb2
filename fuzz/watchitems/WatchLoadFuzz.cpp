// Any bytes as a watch item file loaded into a watch tab: the file's items are evaluated
// and their rows built with the settings the file gives, whatever they are, within the
// tab's row limit; nothing reads past what the rows hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../DebuggerFuzzApp.h"
#include "ScriptedWatchSources.h"
#include "watch/WatchTabFile.h"

namespace {

// Every expression names one of the results a program's symbols give, chosen by its first
// character; every byte of memory reads.
struct AnyProgramSources : ScriptedWatchSources {
  bool Evaluate(const CString& text, DWORD, EXP_MODE, watchResult* result) override {
    static const watchResult kResults[] = {
        Result(1, 20, 1, "", 0xF000),                       // a number
        Result(2, 1, 0, "CODE", 0, 0x0200),                 // code, data and bit symbols
        Result(2, 2, 1, "DATA", 0, 0xE000),
        Result(2, 3, 1, "BIT", 0, 0x1234),
        Result(3, 2, 1, "DATA", 0, 0xF020),                 // SFRs
        Result(3, 1, 1, "CODE", 0, 0xF021),
        Result(4, 14, 3, "", 0),                            // a register
        Result(6, 22, 1, "int", 0xFFFF, 0xE000),            // C variables
        Result(6, 34, 1, "unsigned int : 1", 1, 0x78103),
        Result(6, 24, 1, "float", 0x3FC00000, 0xE000),
        Result(7, 22, 1, "int *", 0xE200, 0xE000),
        Result(10, 31, 1, "enum color", 9, 0xE000),
    };
    if (text.IsEmpty()) return false;
    *result = kResults[static_cast<unsigned char>(text.GetString()[0]) % std::size(kResults)];
    return true;
  }
  WORD ReadByte(WatchMemory, CCodeByteCell* cell) override {
    *cell = CCodeByteCell(0x5A, 0x20);
    return 0;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string path = WriteFuzzInput("fuzz.wi", bytes, size);
  static std::unique_ptr<CNqBaseApp> app = MakeFuzzApp();
  AnyProgramSources sources;
  sources.areas = {{"TM0", 0xF040, 0xF041}};
  sources.sfrAccess = {{0xF020, 0x0F}};
  CWatchRowTree tree;
  CWatchRowBuilder builder(sources, tree);
  const int result = ReadWatchItemFile(path, builder, tree, sources, "M610", 0);
  if ((result != 1 && result != -1) || tree.CountRoots() > kMaxWatchRows) std::abort();
  return 0;
}
