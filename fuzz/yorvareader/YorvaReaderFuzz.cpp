// Any bytes as the intermediate file of a run in marker mode: the run must end with its
// totals or a fatal error, whatever the file holds. The file lies in a private folder.
// Every function is read, optimised and dumped: a statement that code selection cannot
// take is passed over, so that the functions after it are reached too.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../FuzzWorkFolder.h"
#include "FunctionDump.h"
#include "FunctionPipeline.h"
#include "Pass2.h"
#include "PassDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  fuzzwork::enterWorkFolder("yorva_reader_fuzz_");
  std::FILE* file = std::fopen("x.int", "wb");
  if (!file) return 0;
  std::fwrite(bytes, 1, size, file);
  std::fclose(file);
  std::FILE* console = std::fopen("/dev/null", "w");
  yorva::Pass2 p;
  p.diag.console = console;
  p.unselected_passed_over = true;
  yorva::set_function_hook(p, [](yorva::Pass2& q) { (void)yorva::dump_function(q); });
  yorva::run_yorva(p, {"Yorva", "/TARN", "/W3", "x.int"});
  std::fclose(console);
  return 0;
}
