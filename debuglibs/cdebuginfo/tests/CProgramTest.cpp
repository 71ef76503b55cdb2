// The C-level store fed from a C program that the compiler passes built with /SD: every
// statement line of main has an address that leads back to it, and the store holds the
// local the loop counts with at the place and size its CLOCAL directive gave.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "DebugRecordLoader.h"
#include "quarn/QuarnJ5.h"

namespace fs = std::filesystem;

namespace {

int run(const std::string& command) { return std::system(command.c_str()); }

class CProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/j5-cprogram-XXXXXX";
    dir = ::mkdtemp(pattern);
    const std::string bin = J5_BIN_DIR, source = J5_SOURCE_DIR;
    fs::copy_file(source + "/examples/c/array.c", dir / "array.c");
    const std::string cd = "cd '" + dir.string() + "' && PATH='" + bin + "':$PATH ";
    const std::string lib = fs::path(bin).parent_path().string() + "/lib/Zq-J5-100/sw";
    ASSERT_EQ(run(cd + "Yelta /tarn /T M610 /Od /SD array.c > yelta.out"), 0);
    ASSERT_EQ(run(cd + "Yorva /TARN /Od /SD /Faarray.asm '~$array.c' > yorva.out"), 0);
    ASSERT_EQ(run(cd + "DCL='" + source + "/tests/chips' Kasmo array.asm /SD > kasmo.out"), 0);
    const int link = run(cd + "SORVI='" + lib + "' Trel 'array.obj,array,array.map /CC /S /SD /ROMWIN(0,7FFFH);' < /dev/null > trel.out");
    ASSERT_TRUE(WIFEXITED(link) && WEXITSTATUS(link) == 0);
    std::string error;
    ASSERT_TRUE(loadDebugRecords((dir / "array.abs").string(), store, error)) << error;
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string assembly() const {
    std::ifstream in(dir / "array.asm");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir;
  QuarnJ5 store;
};

}  // namespace

TEST_F(CProgram, EveryLineOfMainHasAnAddressAndTheLocalItsPlace) {
  // The statement lines of main in examples/c/array.c, and its closing brace.
  for (DWORD line : {11u, 12u, 13u, 14u, 15u, 16u, 17u, 19u}) {
    SCOPED_TRACE(line);
    ASSERT_TRUE(store.findAddress("array", "array.c", line));
    const DWORD address = store.getAddress()->GetHead().startAdr;
    ASSERT_TRUE(store.findLine(address));
    EXPECT_EQ(store.getLine().lineNo, line);
  }
  // "i" lies where the directive says: its third field is the place.
  const std::string text = assembly();
  std::smatch m;
  static const std::regex local(R"(CLOCAL [0-9A-F]+H [0-9A-F]+H ([0-9A-F]+)H [0-9A-F]+H "i")");
  ASSERT_TRUE(std::regex_search(text, m, local)) << text;
  ASSERT_TRUE(store.findAddress("array", "array.c", 14));
  ASSERT_TRUE(store.findLocal("i", store.getAddress()->GetHead().startAdr));
  EXPECT_EQ(store.getVariableRecord().address, std::stoul(m[1].str(), nullptr, 16));
  EXPECT_EQ(store.getVariableRecord().size, 2u);
  // At /Od the counter lives in its frame slot, that many bytes below fp.
  const unsigned long place = std::stoul(m[1].str(), nullptr, 16);
  EXPECT_NE(place, 0u);
  EXPECT_NE(text.find(",\t-" + std::to_string(place) + "[fp]"), std::string::npos) << text;
}
