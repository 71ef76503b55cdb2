// The System path dialog on the screen (File > Environment settings > System path): each
// of its six folder fields shows a long tool folder whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OstraOnScreen.h"
#include "frame/OstraIds.h"
#include "ostra/ToolSettings.h"
#include "platform/ui/ControlTesting.h"
#include "platform/ui/ToolkitTesting.h"

namespace {

// Stores a long folder for every known tool setting, opens the dialog through the menu and
// measures its fields while it is up. The reading sits in a callback armed before the menu
// command, because the dialog holds control until it is closed. The callback copies texts and
// widths into locals and cancels the dialog, so the checks run after the controls are gone.
struct SystemPathOnScreen : OstraOnScreen {};

TEST_F(SystemPathOnScreen, EveryFolderFieldShowsAWholePath) {
  const std::string base = "/home/developer/tools/j5-development-kit/1.70/";
  // Written before the start, so the program finds these values whenever it first reads them.
  for (const ostra::ToolFolder& folder : ostra::kToolFolders)
    registry().writeValue(std::string("Software\\Vorne\\") + folder.tool, folder.name, base + folder.name);
  ASSERT_TRUE(start(std::string()));
  struct Field {
    std::string text;
    int width = 0, textWidth = 0;
  };
  std::vector<Field> fields;
  std::string picture;
  WhenDialogShown dialog{"System path", [&](CDialog& d) {
                           for (int id : {1140, 1141, 1144, 1145, 1010, 1148}) {
                             auto* edit = dynamic_cast<CControl*>(d.GetDlgItem(id));
                             const NativeControlState state = ReadNativeControlState(*edit);
                             fields.push_back({state.text, static_cast<int>(state.rect.right - state.rect.left),
                                               edit->ControlPeer()->TextWidth(state.text.c_str())});
                           }
                           picture = SaveScreenshot(d, "OstraSystemPath");
                           ClickNativeButton(*d.GetDlgItem(IDCANCEL));
                         }};
  dialog.arm();
  ChooseNativeMenuItem(frame(), ostra::ids::kEnvSystemPath);
  ASSERT_TRUE(RunUntilIdle(&frame()));
  ASSERT_TRUE(dialog.acted);
  // Without this count an empty list would pass the loop below unchecked.
  ASSERT_EQ(fields.size(), 6u);
  for (const Field& field : fields) {
    // A search limited to position 0 is a starts-with test: the text must begin with the base
    // folder.
    EXPECT_EQ(field.text.rfind(base, 0), 0u) << field.text;
    // The field's frame and inner margins take some pixels of its width.
    EXPECT_GT(field.width, field.textWidth + 16) << field.text;
  }
  EXPECT_FALSE(picture.empty());
}

}  // namespace
