// An application with a chip and a target class, and project files built record by record.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "project/ProjectFormat.h"
#include "project/ProjectHeader.h"

struct ProjectFixture : AppFixture {
  ProjectFixture() {
    app->m_strTargetMcuName = "ML610Q";
    app->m_nTargetClass = 3;
    app->m_nCoreFamily = 4;
    app->m_nIceType = 4;
  }
  void write(const std::string& name, const std::vector<BYTE>& bytes) const {
    std::ofstream out(path(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<BYTE> bytes(const std::string& name) const {
    const std::string text = read(name);
    return std::vector<BYTE>(text.begin(), text.end());
  }
  int readProject(const std::vector<BYTE>& file, int allowOther = 0) {
    write("in.pnq", file);
    return app->ReadProjectFile(path("in.pnq").c_str(), allowOther);
  }
  std::vector<std::string> boxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : ui.Boxes()) texts.push_back(box.text);
    return texts;
  }
};

// A file of records: the header first, then the records in the order given.
struct FileBuilder {
  std::vector<BYTE> file;
  FileBuilder& header(BYTE family, BYTE cls, const std::string& product, const std::string& chip, WORD version) {
    project::ProjectHeader h{family, cls, product, chip, version};
    project::AppendRecord(file, project::kHeaderRecord, project::EncodeHeader(h));
    return *this;
  }
  FileBuilder& header(WORD version) { return header(4, 3, "VEXO", "ML610Q", version); }
  FileBuilder& record(BYTE type, const std::vector<BYTE>& payload) {
    project::AppendRecord(file, type, payload);
    return *this;
  }
};

// The payload (without its checksum) of the file's first record of the type; empty when
// the file has none.
inline std::vector<BYTE> BodyOf(const std::vector<BYTE>& file, BYTE type) {
  std::vector<project::Record> records;
  EXPECT_FALSE(project::SplitRecords(file, records));
  for (const project::Record& r : records)
    if (r.type == type) return r.body;
  return {};
}
