// The microcontrollers offered by the New dialog and the General page: the device files of
// the program folder, then those of the device folder, each title once.
#include <gtest/gtest.h>

#include <filesystem>

#include "TempFolder.h"
#include "ostra/DeviceFiles.h"

TEST(DeviceFiles, ATitleInBothFoldersIsListedOnceInItsFirstSpelling) {
  TempFolder dir;
  std::filesystem::create_directory(dir.path / "prog");
  std::filesystem::create_directory(dir.path / "dev");
  for (const char* name : {"prog/M610.dcl", "prog/b20.dcl", "prog/notes.txt", "prog/.dcl", "dev/m610.DCL", "dev/A7.dcl"})
    dir.write(name, "");
  EXPECT_EQ(ostra::InstalledMicrocontrollers({dir.file("prog"), dir.file("none"), dir.file("dev")}),
            (std::vector<std::string>{"M610", "b20", "A7"}));
}
