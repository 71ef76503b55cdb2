// A compiler-style program with C debug information, made into an absolute file by the
// tool chain itself (Kasmo, then Trel), for the tests that feed the stores from it.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace chainprogram {

// main() at 100H: C line 10 at 100H, 11 at 102H, 12 at 106H, a local "sum" at frame 2;
// the global "counter" in DATA, placed by the linker.
inline const char* kSource = R"(        TYPE (M610)
        MODEL SMALL, NEAR
        NOROMWIN
        CVERSION 3.41.8
        CFILE 1 120 "main.c"
        PUBLIC _main _counter
        CSEG AT 0
        DW _main
        CSEG AT 100H
        CFUNCTION 1
_main:
        CBLOCK 1 1 10
        CLINEA 1 0 10 0 0
        MOV ER0, #1
        CLINEA 1 0 11 0 0
        ST ER0, _counter
        CLOCAL 1 2 2 1 "sum" 2 0 1
        CLINEA 1 0 12 0 0
        RT
        CBLOCKEND 1 1 12
        CFUNCTIONEND 1
MAINDATA SEGMENT DATA 2
        RSEG MAINDATA
_counter: DS 2
        CGLOBAL 0 41H 2 "counter" 2 0 1
        END
)";

inline int run(const std::string& command) { return std::system(command.c_str()); }

// Builds the program in the folder; the absolute file is dir/main.abs.
inline void build(const std::filesystem::path& dir) {
  std::ofstream(dir / "main.asm") << kSource;
  std::string bin = J5_BIN_DIR;
  std::string chips = std::string(J5_SOURCE_DIR) + "/tests/chips";
  std::string cd = "cd '" + dir.string() + "' && ";
  ASSERT_EQ(run(cd + "DCL='" + chips + "' '" + bin + "/Kasmo' main.asm /SD /NPR > kasmo.out"), 0);
  int link = run(cd + "'" + bin + "/Trel' main.obj,main,main.map /D /SD\\; < /dev/null > trel.out");
  ASSERT_TRUE(WIFEXITED(link) && WEXITSTATUS(link) <= 1);
}

}  // namespace chainprogram
