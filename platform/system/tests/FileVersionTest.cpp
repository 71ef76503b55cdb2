/*
 * Checks how a library's version is read from its file, without loading a library. Each case
 * overwrites the same small file, and a version is expected only where a mark with the right name
 * is followed by a terminated text that is neither empty nor overlong.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/DynamicLibrary.h"

TEST(LibraryFileVersion, TheMarkOfTheNamedLibraryIsReadFromTheFile) {
  char pattern[] = "/tmp/j5-version-XXXXXX";
  std::filesystem::path dir = ::mkdtemp(pattern);
  const std::string mark = std::string(1, '\x7F') + "J5FILEVERSION:";
  // Zero bytes are added with an explicit length, because a plain literal would end at the first
  // one. "\x7F" stands apart from "ELF" since E is a hex digit and would be read as part of the
  // escape.
  struct Case {
    const char* name;
    std::string bytes;
    const char* version;  // null: none
  } cases[] = {
      {"a mark amid other bytes", std::string("\x7F" "ELF\0\0junk", 9) + mark + "Quarn=2.10" + std::string(1, '\0') + "tail", "2.10"},
      {"the mark of another library", mark + "Ambrel=1.00" + std::string(1, '\0'), nullptr},
      {"a mark without its end", mark + "Quarn=1.00", nullptr},
      {"an empty version", mark + "Quarn=" + std::string(1, '\0'), nullptr},
      {"a version too long to be one", mark + "Quarn=" + std::string(40, '9') + std::string(1, '\0'), nullptr},
      {"an empty file", "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before it is read.
    std::ofstream(dir / "libQuarn.so", std::ios::binary) << c.bytes;
    // The name is spelt as on a system without case.
    std::optional<std::string> version = platform::readLibraryFileVersion((dir / "quarn.dll").string(), "Quarn");
    EXPECT_EQ(version.has_value(), c.version != nullptr);
    if (c.version && version) {
      EXPECT_EQ(*version, c.version);
    }
  }
  EXPECT_FALSE(platform::readLibraryFileVersion((dir / "missing.dll").string(), "Quarn"));
  std::filesystem::remove_all(dir);
}
