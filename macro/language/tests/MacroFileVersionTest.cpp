// The about box finds both libraries' version marks under the names it asks for.
#include <gtest/gtest.h>

#include "platform/DynamicLibrary.h"

TEST(MacroFileVersionTest, BothLibrariesCarryTheMark) {
  EXPECT_EQ(platform::readLibraryFileVersion(J5_BIN_DIR "/macroj5base.dll", "MacroJ5Base"), "1.00");
  EXPECT_EQ(platform::readLibraryFileVersion(J5_BIN_DIR "/macrovexobase.dll", "MacroVexoBase"), "1.00");
}
