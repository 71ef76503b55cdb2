// PJLOD and PJSAV on the simulator; COMLOG and SENDFUNC on the scripted emulator: the
// project read back, the one communication log file, and the raw request as the emulator
// hears it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "MacroSession.h"
#include "project/ProjectFormat.h"
#include "project/ProjectHeader.h"
#include "shell/VexoProfile.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSimulator = 4, kEmulator = 2;

std::string quiet(MacroSession& s, const std::string& script) { return s.run("CLRLOG\nECHO OFF\n" + script + "\n"); }

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// How many of the process's descriptors are open on the file.
int openDescriptorsOn(const fs::path& file) {
  int count = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd", ec)) {
    const fs::path target = fs::read_symlink(entry.path(), ec);
    if (!ec && fs::equivalent(target, file, ec)) ++count;
  }
  return count;
}

std::string sendfunc(int values) {
  std::string line = "SENDFUNC";
  for (int i = 0; i < values; ++i) line += " 1";
  return line;
}

}  // namespace

TEST(ProjectSession, SavedProjectIsReadBackAndBecomesTheProfilesProject) {
  MacroSession s(kSimulator);
  ASSERT_TRUE(s.started);
  const std::string path = (s.folder / "p.pnq").string();
  EXPECT_EQ(quiet(s, "SBP 1000H\nPJSAV p.pnq\nRBP *\nDBP"), "\n> \nNo breakpoint");
  ASSERT_TRUE(fs::exists(path));
  EXPECT_EQ(ReadSetting(*s.app, TextSetting::ProjectFile), "");
  const std::string listed = quiet(s, "PJLOD p.pnq\nDBP");
  EXPECT_EQ(listed, "\n> \nBreakpoint\n01000H");
  EXPECT_EQ(ReadSetting(*s.app, TextSetting::ProjectFile), path);

  // Another debugger's project is refused with its message; the profile keeps its name.
  std::vector<BYTE> other;
  project::AppendRecord(other, project::kHeaderRecord,
                        project::EncodeHeader(project::ProjectHeader{4, static_cast<BYTE>(s.app->m_nTargetClass), "OTHER",
                                                                    "M650", 0x0250}));
  std::ofstream(s.folder / "o.pnq", std::ios::binary).write(reinterpret_cast<const char*>(other.data()),
                                                            static_cast<std::streamsize>(other.size()));
  EXPECT_EQ(quiet(s, "PJLOD o.pnq"), "\n> \nDifferent debugger or simulator for project file.");
  EXPECT_EQ(ReadSetting(*s.app, TextSetting::ProjectFile), path);
  EXPECT_EQ(quiet(s, "PJLOD nosuch.pnq"), "\n> \nError opening project file.\n" + (s.folder / "nosuch.pnq").string());
  EXPECT_EQ(ReadSetting(*s.app, TextSetting::ProjectFile), path);
  for (const char* name : {"p.pnq", "o.pnq"}) fs::remove(s.folder / name);
}

// ON opens the log afresh (one file, never two), OFF closes it, and both without an open
// log do nothing more; the emulator's traffic goes into it meanwhile.
TEST(PacketSession, TheCommunicationLogIsOneFileWhileOn) {
  MacroSession s(kEmulator);
  ASSERT_TRUE(s.started);
  const fs::path log = s.folder / "$$$COMLOG$$$.log";
  EXPECT_EQ(quiet(s, "COMLOG OFF\nCOMLOG"), "\n> ");
  EXPECT_EQ(s.app->m_pCommLogFile, nullptr);
  quiet(s, "COMLOG ON\nSENDFUNC 1 2 12CH");
  EXPECT_EQ(openDescriptorsOn(log), 1);
  EXPECT_NE(slurp(log).find("0x01 0x02 "), std::string::npos) << slurp(log);
  quiet(s, "COMLOG ON");
  EXPECT_EQ(openDescriptorsOn(log), 1);
  EXPECT_EQ(slurp(log).find("0x2C"), std::string::npos) << "reopened empty";
  quiet(s, "COMLOG OFF");
  EXPECT_EQ(s.app->m_pCommLogFile, nullptr);
  EXPECT_EQ(openDescriptorsOn(log), 0);
  fs::remove(log);
}

// The low byte of each value, in order, as one request; nothing for no values or for more
// than a request holds.
TEST(PacketSession, SendfuncSendsTheLowBytesAsOneRequest) {
  MacroSession s(kEmulator);
  ASSERT_TRUE(s.started);
  s.ice.clearCounts();
  EXPECT_EQ(quiet(s, "SENDFUNC 1 2 12CH"), "\n> ");
  EXPECT_EQ(s.ice.count(0x0102), 1);
  EXPECT_EQ(s.ice.lastRequest(0x0102), FakeBytes{0x2C});
  s.ice.clearCounts();
  EXPECT_EQ(quiet(s, "SENDFUNC"), "\n> ");
  EXPECT_EQ(quiet(s, sendfunc(4097)), "\n> \nSpecified value out of valid range");
  EXPECT_TRUE(s.ice.trail().empty()) << testing::PrintToString(s.ice.trail());
  EXPECT_EQ(quiet(s, sendfunc(4096)), "\n> ");
  EXPECT_EQ(s.ice.count(0x0101), 1);
  EXPECT_EQ(s.ice.lastRequest(0x0101).size(), 4094u);
}
