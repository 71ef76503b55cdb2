// Any bytes as the object file of a link: pass 1 must end with a message and a status,
// whatever the records hold. The input is written to a file in a private folder and
// linked there, in-process, with the console sent to /dev/null.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../FuzzWorkFolder.h"
#include "Driver.h"
#include "Link.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  fuzzwork::enterWorkFolder("trel_fuzz_");
  std::FILE* obj = std::fopen("in.obj", "wb");
  if (!obj) return 0;
  std::fwrite(bytes, 1, size, obj);
  std::fclose(obj);
  trel::Link link;
  link.out = std::fopen("/dev/null", "w");
  link.in = link.out;
  char program[] = "Trel", words[] = "in.obj;";
  char* argv[] = {program, words, nullptr};
  trel::run_trel(link, 2, argv);
  std::fclose(link.out);
  return 0;
}
