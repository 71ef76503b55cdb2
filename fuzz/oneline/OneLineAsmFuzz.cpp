// Assembles an arbitrary line typed by the user, under a radix and a dot value taken
// from the first two bytes, against a store with a few symbols. Nothing may crash or
// hang, and a failed line must leave the previous words in place.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lumevo/OneLineAsm.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int radix = 2 + data[0] % 35;
  const int dot = data[1] % 17;
  const std::string line(reinterpret_cast<const char*>(data + 2), size - 2);
  CAsmDbgInfo store;
  store.startDbgInfo();
  symInfo s;
  s.name = "VAR", s.type = SYM_DATA, s.segment = 2, s.value = 0x1234;
  store.setPubSym(s);
  s.name = "FLAG", s.type = SYM_BIT, s.segment = 0, s.value = 0x91A2;
  store.setPubSym(s);
  store.endDbgInfo();
  COneLineAsm assembler(&store);
  CDWordArray words;
  words.Add(0xABCD);
  const int error = assembler.Assemble(line.c_str(), 0x1000, radix, dot, words);
  if (error != 0 && (words.GetSize() != 1 || words[0] != 0xABCD)) std::abort();
  if (error == 0 && words.GetSize() > 3) std::abort();
  return 0;
}
