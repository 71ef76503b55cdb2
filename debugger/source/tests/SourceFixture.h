// What the source window's tests share: the application object in a private folder that
// holds the program file's place and the source files a test writes, and a debug store
// filled by hand (units, their files with line counts, lines with their addresses).
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "shell/NqBaseApp.h"

struct SourceLineRecord {
  WORD fileId;
  DWORD line;
  DWORD address;
};

struct SourceUnitRecord {
  std::string name;
  std::vector<std::pair<std::string, DWORD>> files;  // name and line count, file ids from 1
  std::vector<SourceLineRecord> lines;
  DWORD contentStart = 0;
  DWORD contentEnd = 0;
};

// The units into the debug store, as a program load fills it (the C-level store starts
// afresh too).
inline void LoadSourceUnits(QuarnJ5& dbg, const std::vector<SourceUnitRecord>& units) {
  dbg.reStartDbgInfo("/nonexistent/prog.abs");
  for (const SourceUnitRecord& u : units) {
    dbg.startUnit(u.name.c_str());
    if (u.contentEnd) dbg.setContent(u.contentStart, u.contentEnd);
    WORD id = 1;
    for (const auto& [name, total] : u.files) dbg.setFileInfo(id++, total, name.c_str());
    for (const SourceLineRecord& l : u.lines) dbg.setAsmLineNo(l.fileId, l.line, l.address);
    dbg.endUnit();
  }
  dbg.endDbgInfo();
}

struct SourceFixture {
  AppFixture f;

  SourceFixture() {
    g_strProgramPath = f.path("prog.abs").c_str();
    f.app->m_DbgInfo.m_maxAddress = 0xFFFFFF;
  }
  ~SourceFixture() { g_strProgramPath.Empty(); }

  CNqBaseApp& app() { return *f.app; }
  std::string write(const std::string& name, const std::string& text) const {
    const std::filesystem::path path = f.dir / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  void load(const std::vector<SourceUnitRecord>& units) { LoadSourceUnits(f.app->m_DbgInfo, units); }
};
