// What the link tests share: a private settings store and an application object that
// records what the link shows and logs.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LinkHost.h"
#include "platform/RegistryStore.h"
#include "platform/ui/CWinApp.h"

// Points the current user's store at a fresh folder for the test's lifetime.
struct PrivateSettings {
  std::filesystem::path dir;
  std::string saved;
  bool hadSaved = false;
  PrivateSettings() {
    char pattern[] = "/tmp/j5-holvet-XXXXXX";
    dir = ::mkdtemp(pattern);
    if (const char* old = getenv("XDG_CONFIG_HOME")) saved = old, hadSaved = true;
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  }
  ~PrivateSettings() {
    if (hadSaved) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(dir);
  }
  void set(const std::string& key, const std::string& name, const std::string& value) const {
    platform::RegistryStore::currentUser().writeValue(key, name, value);
  }
};

// The application of a link test: current while it lives, so the link layer finds it.
struct RecordingHost : CWinApp, CPlainLinkHost {
  std::vector<std::string> messages;
  std::vector<uint32_t> ids;
  std::string comLog;
  bool logOn = false;
  bool IsComLogOn() const override { return logOn; }
  void WriteComLog(const std::string& text) override { comLog += text; }
  int ShowMessage(uint32_t id, const std::string& text, uint32_t) override {
    ids.push_back(id);
    messages.push_back(text);
    return 1;
  }
};
