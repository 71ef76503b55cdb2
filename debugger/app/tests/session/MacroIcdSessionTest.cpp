// LOAD_ICD in a session on the on-chip and the newer in-circuit emulators (the kinds that
// take it): where the ICD file is looked for, and what reaches the emulator.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../../../files/tests/ProgramLines.h"
#include "FakeIceMemory.h"
#include "OnChipSession.h"
#include "log/LogView.h"

namespace fs = std::filesystem;

namespace {

struct IcdCase {
  const char* what;
  std::vector<std::pair<std::string, unsigned>> files;  // below the test's folder, and the first byte
  const char* line;
  int loaded;  // the first byte that reached the emulator, -1 for none
};

// The script runs in scripts/, the program is in bin/, and bin/../Icd/ is Icd/.
const IcdCase kIcdCases[] = {
    {"the script's folder first", {{"scripts/data.ICD", 1}, {"bin/data.ICD", 2}, {"Icd/data.ICD", 3}},
     "LOAD_ICD data", 1},
    {"then beside the program", {{"bin/data.ICD", 2}, {"Icd/data.ICD", 3}}, "LOAD_ICD data", 2},
    {"then the Icd folder", {{"Icd/data.ICD", 3}}, "LOAD_ICD data", 3},
    {"a name that differs in case", {{"bin/Data.icd", 4}}, "LOAD_ICD data", 4},
    {"the extension kept", {{"scripts/d.icd", 5}}, "LOAD_ICD d.icd", 5},
    {"a sub-folder below the script's", {{"scripts/sub/e.ICD", 6}}, "LOAD_ICD sub\\e", 6},
    {"nowhere", {}, "LOAD_ICD data", -1},
};

void writeIcd(const fs::path& file, unsigned first) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "S00900004A352049434586\n" + S2Line(0x100000, {first, 0}) + kS8;
}

}  // namespace

// LOAD_ICD looks below the script's folder, then beside the program, then in "../Icd/"
// beside the program's folder, each without regard to the case of the name; the file goes
// to the emulator's setting memory through the ICD loader and the current folder stays.
TEST(MacroIcdSession, TheFileIsLookedForInThreeFoldersInTurn) {
  for (int kind : {5, 8}) {
    SCOPED_TRACE(kind);
    OnChipSession s(kind);
    if (kind == 5) s.f.ui.QueueAnswer(IDOK);  // the forced break is agreed to
    ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
    const fs::path root = s.folder.folder / "icd-test";
    fs::create_directories(root / "scripts");
    s.app->m_strProgramFolder = (root / "bin/").string();
    const fs::path before = fs::current_path();
    for (const IcdCase& c : kIcdCases) {
      SCOPED_TRACE(c.what);
      for (const auto& [name, first] : c.files) writeIcd(root / name, first);
      FakeMemoryModel& memory = s.ice.model<FakeMemoryModel>();
      memory.writes.clear();
      std::ofstream(root / "scripts/t.mcr") << "CLRLOG\nECHO OFF\n" << c.line << "\n";
      s.app->GetMainFrame()->RunMacro((root / "scripts/t.mcr").c_str());
      const std::string log = FirstLogView()->GetText();
      if (c.loaded < 0) {
        EXPECT_EQ(log, "\n> \nError opening file");
        EXPECT_TRUE(memory.writes.empty());
      } else {
        EXPECT_EQ(log, "\n> \nReading of the ICD/TCD file was successful.\nPlease restart Vexo and ICE.");
        ASSERT_EQ(memory.writes.size(), 1u);
        EXPECT_EQ(memory.writes.front().address, 0x100000u);
        EXPECT_EQ(memory.writes.front().values, (std::vector<uint32_t>{static_cast<uint32_t>(c.loaded), 0}));
      }
      EXPECT_FALSE(s.app->m_bBusy);
      EXPECT_EQ(fs::current_path(), before);
      for (const auto& [name, first] : c.files) fs::remove(root / name);
    }
    fs::remove_all(root);
  }
}
