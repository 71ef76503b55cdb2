// Arbitrary text as the expression of an #if line (and of an #elif), evaluated by the
// scanner and the driver over the generated tables.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string expression(reinterpret_cast<const char*>(data), size);
  for (char& c : expression)
    if (c == '\n') c = ' ';
  std::string source = "#define ONE 1\n#define F(a) (a)\n#if " + expression + "\nyes\n#elif " + expression +
                       "\nelif\n#endif\n";
  yelta_fuzz::write_input("i.c", reinterpret_cast<const std::uint8_t*>(source.data()), source.size());
  int status = yelta_fuzz::run_pass({"/LP", "i.c"});
  if (status < 0 || status > 3) std::abort();
  return 0;
}
