// Reads records back from an arbitrary debug file at every offset, as every kind the
// C-level store knows: variables, tags, enumerators and labels. Nothing may crash or read
// outside the file, whatever the bytes.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "quarn/QuarnJ5.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int fd = ::memfd_create("debugfile", 0);
  if (fd < 0) return 0;
  if (::write(fd, data, size) != static_cast<ssize_t>(size)) {
    ::close(fd);
    return 0;
  }
  std::string path = "/proc/self/fd/" + std::to_string(fd);
  {
    QuarnJ5 store;
    store.startDbgInfo(path.c_str());
    store.startUnit("u");
    store.setBlk(1, 1, 0, 0xFFFF);
    const DWORD limit = static_cast<DWORD>(size < 512 ? size + 2 : 512);
    static const WORD kinds[] = {CDB_GLOBAL, CDB_STATIC_GLOBAL, CDB_LOCAL, CDB_STATIC_LOCAL, CDB_STRUCT,
                                 CDB_UNION,  CDB_ENUM,          CDB_TYPEDEF, CDB_ARGUMENT};
    for (DWORD offset = 0; offset < limit; ++offset) {
      for (WORD kind : kinds) store.setOneVarRecord(kind, offset);
      store.setSuUnEnumRecord(CDB_STRUCT, offset);
      store.setSuUnEnumRecord(CDB_ENUM, offset);
      store.setEnumMenba(offset, 1);
      store.setLabel(1, offset);
      store.setGlobalVar("g", offset);
    }
    store.findLabel("L", 0x10);
    store.findGlobal("g");
  }
  ::close(fd);
  return 0;
}
