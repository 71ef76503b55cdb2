// The toolkit's own file dialog with the controls the File commands add below it, on the
// simulator with call.c loaded: Save RAM data file takes the range and the comment typed
// into its fields, Load RAM data file previews the chosen file's comment and brings the
// bytes back, and the Load program file dialog's check boxes and radio buttons set the
// load's options.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "SimulatorOnScreen.h"
#include "platform/Text.h"
#include "platform/ui/FileDialogTesting.h"
#include "target/DataMemoryAccess.h"

namespace {

namespace fs = std::filesystem;

constexpr UINT kLoadProgram = 32773, kLoadRamData = 32776, kSaveRamData = 32777;

// Acts on the file dialog of that title from inside its loop, looking at each turn of the
// loop until the dialog stands.
struct WhenFileDialogShown {
  std::string title;
  std::function<void()> act;
  bool acted = false;
  void arm() {
    CallSoon([this] {
      if (ReadNativeFileDialog(title).shown) {
        acted = true;
        act();
      } else {
        arm();
      }
    });
  }
};

bool contains(const std::vector<std::string>& texts, const std::string& part) {
  for (const std::string& text : texts)
    if (text.find(part) != std::string::npos) return true;
  return false;
}

bool ticked(const NativeFileDialog& dialog, const std::string& label) {
  for (const auto& [text, value] : dialog.checks)
    if (text == label) return value;
  return false;
}

}  // namespace

TEST(VexoFileDialogSmoke, AddedControlsCarryRangesCommentPreviewAndOptions) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  CNqBaseApp& app = *s.app;
  DATARANGE ram;
  s.frame().GetDataRamBounds(ram);
  const DWORD first = ram.start.GetLinear(), last = first + 0x0F;
  auto poke = [&](DWORD a, BYTE value) { app.m_pDataMem->Seek(CDataAddress(a)).PokeByte(CByteCell(value, 0)); };
  for (DWORD a = first; a <= last; ++a) poke(a, static_cast<BYTE>(a * 3 + 1));
  const std::string path = (s.folder.folder / "dialog.ram").string();
  const std::string start = platform::format("0%XH", first), end = platform::format("0%XH", last);
  CUiService* scripted = InstallToolkitUiService();

  // Save: the range and the comment typed into the added fields.
  NativeFileDialog saving;
  WhenFileDialogShown save{"Save RAM data file", [&] {
                             saving = ReadNativeFileDialog("Save RAM data file");
                             TypeIntoNativeFileDialogField("Save RAM data file", 0, start);
                             TypeIntoNativeFileDialogField("Save RAM data file", 1, end);
                             TypeIntoNativeFileDialogField("Save RAM data file", 2, "typed comment");
                             SelectNativeFileDialogFile("Save RAM data file", path);
                             AcceptNativeFileDialog("Save RAM data file");
                           }};
  save.arm();
  ASSERT_TRUE(s.frame().RunCommand(kSaveRamData));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_TRUE(save.acted);
  EXPECT_EQ(saving.fields.size(), 3u) << "start, end and comment";
  EXPECT_TRUE(contains(saving.texts, "Comment"));
  ASSERT_TRUE(fs::exists(path));
  std::string head;
  std::getline(std::ifstream(path) >> std::ws, head);
  EXPECT_NE(head.find("typed comment"), std::string::npos) << head;

  // Load: the chosen file's comment in the preview line, its bytes back in the range.
  for (DWORD a = first; a <= last; ++a) poke(a, 0);
  bool previewed = false;
  WhenFileDialogShown load{"Load RAM data file", [&] {
                             SelectNativeFileDialogFile("Load RAM data file", path);
                             previewed = RunUntil(
                                 [&] { return contains(ReadNativeFileDialog("Load RAM data file").texts, "typed comment"); });
                             TypeIntoNativeFileDialogField("Load RAM data file", 0, start);
                             TypeIntoNativeFileDialogField("Load RAM data file", 1, end);
                             AcceptNativeFileDialog("Load RAM data file");
                           }};
  load.arm();
  ASSERT_TRUE(s.frame().RunCommand(kLoadRamData));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_TRUE(load.acted);
  EXPECT_TRUE(previewed);
  for (DWORD a = first; a <= last; ++a)
    ASSERT_EQ(app.m_pDataMem->ReadByteAt(CDataAddress(a)).m_nValue, static_cast<BYTE>(a * 3 + 1)) << std::hex << a;

  // Load program file: a check box cleared and a radio button chosen reach the options.
  // The source beside the program, so that the load opens its window and asks nothing.
  fs::copy_file(std::string(J5_SOURCE_DIR) + "/examples/c/call.c", s.folder.folder / "call.c");
  const WORD before = app.m_wLoadOptions;
  NativeFileDialog offered;
  WhenFileDialogShown program{"Load program file", [&] {
                                offered = ReadNativeFileDialog("Load program file");
                                ClickNativeFileDialogCheck("Load program file", "Clear all breakpoints");
                                ClickNativeFileDialogCheck("Load program file", "00H");
                                const std::string program = (s.folder.folder / "call.abs").string();
                                SelectNativeFileDialogFile("Load program file", program);
                                const bool held =
                                    RunUntil([&] { return ReadNativeFileDialog("Load program file").chosen == program; });
                                EXPECT_TRUE(held) << ReadNativeFileDialog("Load program file").chosen;
                                held ? AcceptNativeFileDialog("Load program file") : CancelNativeFileDialog("Load program file");
                              }};
  program.arm();
  ASSERT_TRUE(s.frame().RunCommand(kLoadProgram));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  SetUiService(scripted);
  EXPECT_TRUE(program.acted);
  EXPECT_EQ(ticked(offered, "Clear all breakpoints"), (before & LOAD_CLEAR_BREAKPOINTS) != 0);
  EXPECT_EQ(s.frame().m_nLoadResult, 1);
  EXPECT_EQ(app.m_wLoadOptions & LOAD_CLEAR_BREAKPOINTS, (before ^ LOAD_CLEAR_BREAKPOINTS) & LOAD_CLEAR_BREAKPOINTS);
  EXPECT_TRUE(app.m_wLoadOptions & LOAD_FILL_ZERO);
  EXPECT_FALSE(SaveScreenshot(s.frame(), "VexoFileDialogSmoke").empty());
}
