// The shared road of a program file into the target: the reader by the extension, the busy
// flag held while it loads, and the record of a good absolute load with debug information
// (for the reload, and the profile's name and time stamp for the next start).
#include <gtest/gtest.h>

#include <fstream>

#include "AbsFileFixture.h"
#include "files/ProgramDownload.h"
#include "shell/VexoProfile.h"

namespace {

struct Case {
  const char* name;
  const char* file;  // ".hex" and ".txt" hold Intel HEX text, the others an absolute file
  DWORD flags;
  int result;
  bool remembered;
  const char* messages;
  std::size_t codeBytes;  // reaching code memory
};

const Case kCases[] = {
    {"an absolute file with its debug information", "prog.abs", 0x0F, 1, true, "", 16},
    {"the extension in capitals", "PROG.ABS", 0x0F, 1, true, "", 16},
    {"without debug information nothing is remembered", "prog.abs", 0x0B, 1, false, "", 16},
    {"a damaged absolute file", "bad.abs", 0x0F, 0, false, "Checksum error", 0},
    {"an Intel HEX file", "prog.hex", 0x0B, 1, false, "", 4},
    {"no program extension", "prog.txt", 0x0F, 0, false, "", 0},
    {"a missing file", "none.abs", 0x0F, 0, false, "Error opening file", 0},
};

TEST(ProgramDownload, ReaderByExtensionAndTheRecordOfTheProgram) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    AbsFixture f;
    g_LoadedProgram = LoadedProgramInfo();
    std::string file = c.file, path = f.path(file);
    AbsBuilder abs = OneUnit([](AbsBuilder& b) { b.content(0x1000, 16); });
    if (file == "bad.abs") abs.damageLastByte();
    if (file.ends_with(".hex") || file.ends_with(".txt"))
      std::ofstream(path) << ":0410000001020304E2\n:00000001FF\n";
    else if (file != "none.abs")
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(abs.bytes.data()), static_cast<std::streamsize>(abs.bytes.size()));
    ProgramMemories memories = f.memories();
    int busyDuringLoad = -1;
    memories.reloadDataCache = [&] { busyDuringLoad = f.app->m_bBusy; };

    EXPECT_EQ(LoadProgramFile(*f.app, path, c.flags, CCodeAddress(0), CCodeAddress(0xFFFFF), memories), c.result);
    EXPECT_EQ(f.messages(), c.messages);
    EXPECT_EQ(f.code.target.size(), c.codeBytes);
    EXPECT_EQ(f.app->m_bBusy, 0);
    EXPECT_EQ(busyDuringLoad, c.result == 1 ? 1 : -1) << "busy while the loaded program reaches the target";
    EXPECT_EQ(g_LoadedProgram.strPath.str(), c.remembered ? path : "");
    EXPECT_EQ(ReadSetting(*f.app, TextSetting::AbsFileName).str(), c.remembered ? path : "");
    if (!c.remembered) continue;
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(path.c_str(), status));
    EXPECT_EQ(g_LoadedProgram.timeModified, status.m_mtime / 1000000000LL);
    EXPECT_EQ(g_LoadedProgram.dwSize, abs.bytes.size());
    EXPECT_EQ(g_LoadedProgram.dwOptions, c.flags);
    EXPECT_EQ(g_LoadedProgram.adrEnd.GetLinear(), 0xFFFFFu);
    EXPECT_EQ(ReadSetting(*f.app, IntSetting::AbsTimeStump), static_cast<UINT>(status.m_mtime / 1000000000LL));
  }
  g_LoadedProgram = LoadedProgramInfo();
}

}  // namespace
