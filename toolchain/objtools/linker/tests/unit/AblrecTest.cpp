// The ABL file of /A, made by the real Kasmo and Trel from a module with 40 named code
// segments and a use of the linker's own _$$SP, then read back record by record.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "objtools/ObjectRecord.h"

namespace {

namespace fs = std::filesystem;

struct Record {
  std::uint8_t type;
  std::vector<std::uint8_t> body;
};

class AblrecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("trel_abl_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    std::string source = "        TYPE (M610)\n        MODEL SMALL, NEAR\n        NOROMWIN\n        PUBLIC start\n"
                         "        EXTRN DATA: _$$SP\n        CSEG AT 0\n        DW _$$SP\n        DW start\n"
                         "        CSEG AT 100H\nstart:  B start\n";
    for (int i = 0; i < 40; ++i) {
      std::string name = "PARTNAME" + std::string(i < 10 ? "0" : "") + std::to_string(i);  // 10 characters
      source += name + " SEGMENT CODE\n        RSEG " + name + "\n        NOP\n";
    }
    std::ofstream(m_dir / "many.asm") << source << "        END\n";
    ASSERT_EQ(run("Kasmo", "many.asm /NPR"), 0);
  }
  void TearDown() override { fs::remove_all(m_dir); }

  int run(const std::string& program, const std::string& args) {
    std::string line = "cd '" + m_dir.string() + "' && DCL='" + J5_SOURCE_DIR + "/tests/chips' '" + J5_BIN_DIR + "/" +
                       program + "' " + args + " < /dev/null > out.txt 2>&1";
    int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string read(const char* name) {
    std::ifstream in(m_dir / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::vector<Record> records(const char* name) {
    std::string text = read(name);
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    objtools::RecordReader reader(bytes);
    objtools::RecordView view;
    std::vector<Record> out;
    objtools::RecordStatus status;
    while ((status = reader.next(view)) == objtools::RecordStatus::Ok)
      out.push_back({view.type, {view.body.begin(), view.body.end()}});
    EXPECT_EQ(status, objtools::RecordStatus::End);
    return out;
  }

  fs::path m_dir;
};

TEST_F(AblrecTest, RecordsOfOneModule) {
  ASSERT_EQ(run("Trel", "many.obj,many,many.map /A\\;"), 1) << read("out.txt");  // W002: no stack segment
  EXPECT_NE(read("out.txt").find(" Ablfile: many.abl\n\n"), std::string::npos);
  std::vector<Record> r = records("many.abl");
  ASSERT_GE(r.size(), 6u);
  // The header copy names the linker as translator, version 1.51.
  ASSERT_EQ(r[0].type, objtools::MODULE_HEADER_RECORD);
  const std::vector<std::uint8_t>& h = r[0].body;
  std::size_t t = 1 + h[0] + 2;
  t += 1 + h[t];
  EXPECT_EQ(std::vector<std::uint8_t>(h.begin() + t, h.begin() + t + 3), (std::vector<std::uint8_t>{2, 51, 1}));
  // 40 entries of 36 bytes: the record is written once its body reaches 740 bytes.
  EXPECT_EQ(r[1].type, objtools::ABL_SEGMENT_RECORD);
  EXPECT_EQ(r[1].body.size(), 21u * 36);
  EXPECT_EQ(r[2].type, objtools::ABL_SEGMENT_RECORD);
  EXPECT_EQ(r[2].body.size(), 19u * 36);
  // The only public is the module's own; _$$SP, which the linker defines, is an external.
  EXPECT_EQ(r[3].type, objtools::ABL_PUBLIC_RECORD);
  EXPECT_EQ(std::string(r[3].body.begin() + 8, r[3].body.end()), "start");
  EXPECT_EQ(r[4].type, objtools::ABL_EXTERNAL_RECORD);
  EXPECT_EQ(std::string(r[4].body.begin() + 8, r[4].body.end()), "_$$SP");
  // Content follows, the parts left out included: two absolute runs and 40 NOPs.
  std::size_t content = 0;
  for (const Record& x : r) content += x.type == objtools::CONTENT_RECORD;
  EXPECT_EQ(content, 42u);
  EXPECT_EQ(r.back().type, objtools::MODULE_END_RECORD);
}

TEST_F(AblrecTest, NoFileWithoutTheOption) {
  ASSERT_EQ(run("Trel", "many.obj,many,many.map\\;"), 1) << read("out.txt");
  EXPECT_FALSE(fs::exists(m_dir / "many.abl"));
  EXPECT_NE(read("out.txt").find(" Mapfile: many.map\n\n"), std::string::npos);
  EXPECT_EQ(read("out.txt").find("Ablfile"), std::string::npos);
}

// Eight publics of 200-character names: by the fill limit alone the first record would
// hold five of them, more than the assembler reads in one record.
TEST_F(AblrecTest, LongNamesStayReadable) {
  std::string source = "        TYPE (M610)\n        MODEL SMALL, NEAR\n        NOROMWIN\n        CSEG AT 100H\n";
  for (int i = 0; i < 8; ++i) {
    std::string name = std::string("L").append(std::to_string(i)).append(198, 'X');
    source += "        PUBLIC " + name + "\n" + name + ":  NOP\n";
  }
  std::ofstream(m_dir / "long.asm") << source << "        END\n";
  ASSERT_EQ(run("Kasmo", "long.asm /NPR"), 0) << read("out.txt");
  ASSERT_LE(run("Trel", "long.obj,long,long.map /A\\;"), 1) << read("out.txt");
  std::size_t publics = 0;
  for (const Record& x : records("long.abl")) {
    EXPECT_LE(x.body.size(), objtools::kMaxRecordLength - 1);
    publics += x.type == objtools::ABL_PUBLIC_RECORD;
  }
  EXPECT_EQ(publics, 2u);
  EXPECT_EQ(run("Kasmo", "long.asm /A"), 0) << read("out.txt");
}

}  // namespace
