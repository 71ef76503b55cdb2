// A project of its own for each test: a private folder with the per-user store in it, the
// program folder tools/bin inside, and a host that records messages and answers questions
// from a script.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "ostra/OstraProject.h"

struct ScriptedHost : ostra::ProjectHost {
  std::vector<int> shown;  // ids of messages and questions, in order
  std::vector<std::string> texts;
  std::deque<bool> answers;  // OK (true) or Cancel; an empty script answers OK
  std::vector<std::vector<std::string>> started;
  bool startSucceeds = true;

  void ShowMessage(int id, const std::string& text, ostra::MessageIcon) override {
    shown.push_back(id);
    texts.push_back(text);
  }
  bool AskOkCancel(int id, const std::string& text) override {
    ShowMessage(id, text, ostra::MessageIcon::Question);
    if (answers.empty()) return true;
    bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
  bool StartProgram(const std::vector<std::string>& args) override {
    started.push_back(args);
    return startSucceeds;
  }
};

struct ProjectFixture : ::testing::Test {
  TempFolder dir;
  ScriptedHost host;
  std::unique_ptr<ostra::OstraProject> project;

  ProjectFixture() { project = makeProject(); }

  std::unique_ptr<ostra::OstraProject> makeProject() {
    return std::make_unique<ostra::OstraProject>(ostra::OstraSettings(registry(), dir.file("tools/bin/")), host);
  }
  platform::RegistryStore registry() const { return platform::RegistryStore(dir.file("registry.ini")); }
  std::string folder() const { return dir.path.string() + "/"; }
  // Creates an empty file (and its folders) and gives its full path.
  std::string touch(const std::string& name) const {
    std::filesystem::create_directories(std::filesystem::path(dir.file(name)).parent_path());
    return dir.write(name, "");
  }
  // Adds a file by its path in the test folder, as the Add file dialog does.
  bool add(int kind, const std::string& name) {
    return project->m_files.AddProjectFile(kind, dir.file(name), name, false);
  }
};
