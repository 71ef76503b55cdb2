// Absolute listing mode end to end: tests/data/abl is assembled and linked by the real
// Kasmo and Trel with /A, then listed again against the ABL file. The listing must show
// the linked addresses and bytes; a source edited after the link, a link made with other
// settings and a damaged ABL file must stop with fatal error 11 (or the record layer's
// 12 and 13), never with a crash or a listing that passes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

class AblListingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("kasmo_abl_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    fs::path data = fs::path(J5_SOURCE_DIR) / "toolchain/assembler/tests/data/abl";
    for (const char* name : {"main.asm", "helper.asm"}) fs::copy_file(data / name, m_dir / name);
    ASSERT_EQ(run("Kasmo main.asm /NPR"), 0);
    ASSERT_EQ(run("Kasmo helper.asm /NPR"), 0);
    ASSERT_LE(run("Trel main.obj helper.obj,main,main.map /A\\; < /dev/null"), 1);  // W033: no reset vector
    m_abl = readText(m_dir / "main.abl");
    ASSERT_FALSE(m_abl.empty());
  }
  void TearDown() override { fs::remove_all(m_dir); }

  // Runs a tool of the build in the folder; its console goes to out.txt.
  int run(const std::string& command) {
    std::size_t blank = command.find(' ');
    std::string line = "cd '" + m_dir.string() + "' && DCL='" + J5_SOURCE_DIR + "/tests/chips' '" + J5_BIN_DIR +
                       "/" + command.substr(0, blank) + "'" + command.substr(blank) + " > out.txt 2>&1";
    int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string console() { return readText(m_dir / "out.txt"); }
  // The main source with every occurrence of a text replaced.
  void edit(const std::string& from, const std::string& to) {
    std::string text = readText(m_dir / "main.asm");
    ASSERT_NE(text.find(from), std::string::npos) << from;
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
    writeText(m_dir / "main.asm", text);
  }

  fs::path m_dir;
  std::string m_abl;
};

TEST_F(AblListingTest, ListingShowsTheLinkedProgram) {
  ASSERT_EQ(run("Kasmo main.asm /A"), 0) << console();
  EXPECT_NE(console().find("     *** absolute listing mode ***\n\n"), std::string::npos);
  EXPECT_NE(console().find("  Absolute Print File : main.apr\n"), std::string::npos);
  std::string listing = std::regex_replace(readText(m_dir / "main.apr"), std::regex(" Date  : [^\n]*"), " Date  : <date>");
  EXPECT_EQ(listing, readText(fs::path(J5_SOURCE_DIR) / "toolchain/assembler/tests/data/abl/main.apr"));
  EXPECT_FALSE(fs::exists(m_dir / "main.prn"));
}

// A source or a setting that no longer matches the link stops the listing.
TEST_F(AblListingTest, MismatchesStopTheListing) {
  const struct {
    const char* what;
    const char* from;
    const char* to;
    const char* option;
    const char* detail;
  } cases[] = {
      {"changed instruction", "BAL loop", "BNE loop", "", "\n\tABL file : absolute machine code mismatch. (line 20)"},
      {"inserted instruction", "_main:\n", "_main:\n        NOP\n", "", "absolute machine code mismatch. (line 16)"},
      {"moved label", "_counter: DS 2", "        DS 2\n_counter: DS 2", "",
       "\n\tABL file : local symbol value mismatch : _counter"},
      {"other branch setting", "", "", " /G", "\n\tABL file : branch optimization mismatch"},
      {"public renamed", "_counter", "_count", "", "\n\tABL file : symbol is not entry : _counter"},
  };
  const std::string original = readText(m_dir / "main.asm");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeText(m_dir / "main.asm", original);
    if (*c.from) edit(c.from, c.to);
    EXPECT_EQ(run(std::string("Kasmo main.asm /A") + c.option), 3);
    EXPECT_NE(console().find("Fatal Error 11: illegal reading binary file"), std::string::npos) << console();
    EXPECT_NE(console().find(c.detail), std::string::npos) << console();
  }
}

TEST_F(AblListingTest, OtherModuleIsNotFound) {
  fs::copy_file(m_dir / "helper.asm", m_dir / "other.asm");
  EXPECT_EQ(run("Kasmo other.asm /Amain.abl"), 3);
  EXPECT_NE(console().find("\n\tABL file : module information is not found"), std::string::npos) << console();
  // helper is the second module: the reader skips main's records to reach it
  EXPECT_EQ(run("Kasmo helper.asm /Amain.abl"), 0) << console();
}

// A file of linker version 1.50 is still read, with a warning, and the listing passes.
TEST_F(AblListingTest, OldLinkerVersionWarns) {
  std::string b = m_abl;
  std::size_t length = std::uint8_t(b[1]) | std::uint8_t(b[2]) << 8;
  std::size_t t = 3 + 1 + std::uint8_t(b[3]) + 2;  // name, family, core: then the target name
  t += 1 + std::uint8_t(b[t]);
  ASSERT_EQ(std::string(b, t, 3), std::string("\x02\x33\x01"));
  b[t + 1] = 50;
  b[2 + length] = char(b[2 + length] + 1);  // the checksum keeps the byte sum at 0
  writeText(m_dir / "old.abl", b);
  EXPECT_EQ(run("Kasmo main.asm /Aold.abl"), 1) << console();
  EXPECT_NE(console().find("Warning 49 : ABL file format is old. Please rebuild ABL file by the latest linker"),
            std::string::npos)
      << console();
}

// A line with a message is compared like any other: unchanged it passes, edited after
// the link it stops the listing although its message hid nothing.
TEST_F(AblListingTest, LineWithWarningIsCompared) {
  writeText(m_dir / "warn.asm",
            "        TYPE (M610)\n        MODEL SMALL, NEAR\n        NOROMWIN\n        CSEG AT 100H\n"
            "start:  L ER0, 0E001H\n        MOV ER0, #1\n        B start\n        END\n");
  ASSERT_EQ(run("Kasmo warn.asm /NPR"), 1);  // warning 28: word at an odd address
  ASSERT_LE(run("Trel warn.obj,warn,warn.map /A\\; < /dev/null"), 1);
  EXPECT_EQ(run("Kasmo warn.asm /A"), 1) << console();
  EXPECT_EQ(console().find("Fatal"), std::string::npos) << console();
  std::string text = readText(m_dir / "warn.asm");
  text.replace(text.find("0E001H"), 6, "0E003H");
  writeText(m_dir / "warn.asm", text);
  EXPECT_EQ(run("Kasmo warn.asm /A"), 3);
  EXPECT_NE(console().find("\n\tABL file : absolute machine code mismatch. (line 5)"), std::string::npos) << console();
}

// A damaged file ends in a fatal error of its own, whatever byte it breaks at.
// A content record of 8 bytes holds an address and no code: there is nothing in it to
// compare, and the listing takes its bytes from the next record.
TEST_F(AblListingTest, AContentRecordWithoutCodeIsPassedOver) {
  std::size_t at = 0;
  while (at + 3 <= m_abl.size() && m_abl[at] != 6) at += 3 + (std::uint8_t(m_abl[at + 1]) | std::uint8_t(m_abl[at + 2]) << 8);
  ASSERT_LT(at + 11, m_abl.size());
  std::string empty = std::string("\x06\x09\x00", 3) + m_abl.substr(at + 3, 8);
  std::uint8_t sum = 0;
  for (char c : empty) sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(c));
  empty += static_cast<char>(-sum);
  writeText(m_dir / "main.abl", m_abl.substr(0, at) + empty + m_abl.substr(at));
  EXPECT_LE(run("Kasmo main.asm /A"), 1) << console();
  EXPECT_EQ(console().find("Fatal"), std::string::npos) << console();
  // An empty vector indexed shows as a sanitizer report here and as a crash in release.
  EXPECT_EQ(console().find("runtime error"), std::string::npos) << console();
}

TEST_F(AblListingTest, DamagedFilesAreRefused) {
  const struct {
    const char* what;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"empty", "", "ABL file : file format is illegal"},
      {"header cut", m_abl.substr(0, 10), "Fatal Error 13: I/O error reading file"},
      {"header only", m_abl.substr(0, 3 + (std::uint8_t(m_abl[1]) | std::uint8_t(m_abl[2]) << 8)),
       "ABL file : absolute machine code mismatch."},
      {"checksum", [&] { std::string b = m_abl; b[5] ^= 1; return b; }(), "Fatal Error 12: check sum error"},
      {"too long", [&] { std::string b = m_abl; b[1] = char(0xFE); b[2] = 3; return b; }(),
       "illegal reading binary file : \n\ttoo long CDB record"},
      {"not a header", m_abl.substr(3 + (std::uint8_t(m_abl[1]) | std::uint8_t(m_abl[2]) << 8)),
       "ABL file : file format is illegal"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeText(m_dir / "bad.abl", c.bytes);
    EXPECT_EQ(run("Kasmo main.asm /Abad.abl"), 3);
    EXPECT_NE(console().find(c.message), std::string::npos) << console();
  }
  // Every cut inside main's records up to its last content stops cleanly (the sanitizers
  // catch a read past the end); main's end record is the first of type 4.
  std::size_t end = 0;
  while (end + 3 <= m_abl.size() && m_abl[end] != 4) end += 3 + (std::uint8_t(m_abl[end + 1]) | std::uint8_t(m_abl[end + 2]) << 8);
  ASSERT_LT(end, m_abl.size());
  for (std::size_t cut = 1; cut < end; cut += 3) {
    SCOPED_TRACE(cut);
    writeText(m_dir / "bad.abl", m_abl.substr(0, cut));
    EXPECT_EQ(run("Kasmo main.asm /Abad.abl"), 3);
  }
}

}  // namespace
