#include <gtest/gtest.h>

#include <stdlib.h>

#include "TempFolder.h"
#include "platform/RegistryStore.h"

using platform::RegistryStore;

TEST(RegistryStore, WritesReadBackCaseBlindAndKeepsOtherValues) {
  TempFolder dir;
  RegistryStore store((dir.path / "vorne" / "registry.ini").string());
  EXPECT_FALSE(store.readValue("Software\\A", "x"));  // no file yet

  ASSERT_TRUE(store.writeValue("Software\\A", "One", "1"));
  ASSERT_TRUE(store.writeValue("Software\\B", "Two", "/dev/ttyUSB0"));
  ASSERT_TRUE(store.writeValue("software\\a", "Three", "a=b"));
  ASSERT_TRUE(store.writeValue("SOFTWARE\\A", "one", "replaced"));

  EXPECT_EQ(store.readValue("software\\a", "ONE").value_or("?"), "replaced");
  EXPECT_EQ(store.readValue("Software\\A", "Three").value_or("?"), "a=b");
  EXPECT_EQ(store.readValue("Software\\B", "Two").value_or("?"), "/dev/ttyUSB0");
  EXPECT_FALSE(store.readValue("Software\\B", "One"));
  EXPECT_EQ(dir.read("vorne/registry.ini"), "[Software\\A]\nOne=replaced\nThree=a=b\n\n[Software\\B]\nTwo=/dev/ttyUSB0\n");
  EXPECT_FALSE(store.writeValue("Software\\A", "Bad", "two\nlines"));
}

TEST(RegistryStore, CurrentUserFollowsXdgConfigHome) {
  TempFolder dir;
  std::string old = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
  setenv("XDG_CONFIG_HOME", dir.path.c_str(), 1);
  EXPECT_EQ(RegistryStore::currentUserPath(), (dir.path / "vorne" / "registry.ini").string());
  unsetenv("XDG_CONFIG_HOME");
  std::string home = getenv("HOME") ? getenv("HOME") : "";
  setenv("HOME", dir.path.c_str(), 1);
  EXPECT_EQ(RegistryStore::currentUserPath(),
            (dir.path / ".config" / "vorne" / "registry.ini").string());
  setenv("HOME", home.c_str(), 1);
  if (!old.empty()) setenv("XDG_CONFIG_HOME", old.c_str(), 1);
}
