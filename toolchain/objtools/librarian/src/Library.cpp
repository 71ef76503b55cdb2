// Editing the library in memory: every image is read when its operation runs, so writing
// the result never has to reopen a source, and the old library stays as it was until the
// new one is complete.
#include "Library.h"

#include <algorithm>
#include <optional>
#include <set>

#include "objtools/ObjectRecord.h"
#include "objtools/ToolCommon.h"
#include "platform/InputFile.h"
#include "platform/Path.h"
#include "platform/ReplacingFile.h"

namespace sorvi {
namespace {

using objtools::LibraryProblem;

constexpr std::size_t kModuleLimit = 65535;
constexpr std::size_t kIndexRecordLimit = 65515;

std::size_t anyLength(std::uint8_t) { return objtools::kLongestRecordLength; }

// The public names of an object module and the end record's check; false when the
// records do not reach a MODULE_END_RECORD of the header's name.
bool objectPublics(std::span<const std::uint8_t> bytes, const std::string& name, std::vector<std::string>& names) {
  objtools::RecordReader reader(bytes, 0, anyLength);
  objtools::RecordView rec;
  while (reader.next(rec) == objtools::RecordStatus::Ok) {
    if (rec.type == objtools::MODULE_END_RECORD) {
      objtools::BodyReader body(rec.body);
      return body.name() == name && body.ok();
    }
    if (rec.type != objtools::PUBLIC_DEFINITION_RECORD) continue;
    objtools::BodyReader body(rec.body);
    while (body.remaining() > 0) {
      body.skip(13);
      std::string_view n = body.name();
      if (!body.ok()) return false;
      if (!n.empty()) names.emplace_back(n);
    }
  }
  return false;
}

void stampNow(objtools::LibraryIndexEntry& e, const std::tm& now) {
  e.day = static_cast<std::uint8_t>(now.tm_mday);
  e.month = static_cast<std::uint8_t>(now.tm_mon + 1);
  e.year = static_cast<std::uint16_t>(now.tm_year + 1900);
  e.hour = static_cast<std::uint8_t>(now.tm_hour);
  e.minute = static_cast<std::uint8_t>(now.tm_min);
  e.second = static_cast<std::uint8_t>(now.tm_sec);
}

}  // namespace

std::uint64_t Library::indexOffset() const {
  std::uint64_t offset = objtools::kLibraryHeaderSize;
  for (const auto& [name, m] : modules) offset += m.image.size();
  return offset;
}

std::vector<std::uint8_t> Library::image() const {
  std::vector<objtools::LibraryModule> list;
  for (const auto& [name, m] : modules) list.push_back(m);
  return objtools::writeLibrary(std::move(list));
}

void Library::load(std::vector<std::uint8_t> bytes) {
  original = std::move(bytes);
  objtools::LibraryContents contents;
  LibraryProblem problem = objtools::readLibrary(original, contents);
  std::uint32_t index = contents.header.indexOffset;
  std::uint32_t at = contents.problemOffset;
  switch (problem) {
    case LibraryProblem::None:
    case LibraryProblem::DuplicatePublic: break;
    case LibraryProblem::InvalidLibrary: report.fatalOffset(Msg::InvalidLibrary, path, at);
    case LibraryProblem::Checksum: report.fatalOffset(Msg::Checksum, path, at);
    case LibraryProblem::UnexpectedEnd: report.fatalOffset(Msg::UnexpectedEnd, path, at);
    case LibraryProblem::EofExpected: report.fatalOffset(Msg::EofExpected, path, at);
    case LibraryProblem::OldFormat:
      std::fputs("This library file's format may be old version.\n", report.out());
      report.fatalOffset(Msg::Corrupted, path, at);
    case LibraryProblem::Corrupted: report.fatalOffset(Msg::Corrupted, path, at);
  }
  for (std::size_t i = 0; i < contents.index.size(); ++i) {
    objtools::LibraryModule m;
    m.index = contents.index[i];
    std::uint32_t end = i + 1 < contents.index.size() ? contents.index[i + 1].moduleOffset : index;
    if (m.index.moduleOffset > end || end > original.size()) report.fatalOffset(Msg::Corrupted, path, index);
    m.image.assign(original.begin() + m.index.moduleOffset, original.begin() + end);
    for (const std::string& p : m.index.publics) {
      longestPublic = std::max(longestPublic, p.size());
      if (!publics.emplace(p, m.index.name).second) report.redefinition(p, path, publics[p], path);
    }
    std::string name = m.index.name;
    modules.emplace(name, std::move(m));
  }
}

namespace {

// The module of an object file with its index fields and public names, or none after
// its error.
std::optional<objtools::LibraryModule> readObjectModule(Library& lib, const std::string& operand,
                                                        const std::vector<std::uint8_t>& bytes) {
  objtools::LibraryModule m;
  if (!objtools::indexFieldsFromModule(bytes, m.index) || m.index.familyId != 4 || m.index.translator != 1 ||
      m.index.format != 3 || !objectPublics(bytes, m.index.name, m.index.publics)) {
    lib.report.file(Severity::Error, Msg::InvalidObject, operand);
    return std::nullopt;
  }
  std::sort(m.index.publics.begin(), m.index.publics.end());
  auto twice = std::adjacent_find(m.index.publics.begin(), m.index.publics.end());
  if (twice != m.index.publics.end()) {
    lib.report.redefinition(*twice, operand, operand, lib.path);
    return std::nullopt;
  }
  m.index.origin = 0;
  stampNow(m.index, lib.now);
  m.image = bytes;
  return m;
}

// Takes the module in when its names are free and it fits; false after its error.
bool registerModule(Library& lib, objtools::LibraryModule m, const std::string& operand) {
  for (const std::string& p : m.index.publics) {
    auto owner = lib.publics.find(p);
    if (owner != lib.publics.end()) {
      lib.report.redefinition(p, operand, owner->second, lib.path);
      return false;
    }
  }
  std::size_t length = 23 + m.index.name.size() + m.index.target.size();
  for (const std::string& p : m.index.publics) length += 1 + p.size();
  if (length > kIndexRecordLimit || length > 65496 - m.index.name.size() - m.index.target.size())
    lib.report.fatalFile(Msg::TooManyPublics, operand);
  if (lib.indexOffset() + m.image.size() > 0xFFFFFFFF) {
    lib.report.file(Severity::Error, Msg::NoRoom, operand);
    return false;
  }
  for (const std::string& p : m.index.publics) {
    lib.publics.emplace(p, m.index.name);
    lib.longestPublic = std::max(lib.longestPublic, p.size());
  }
  std::string name = m.index.name;
  lib.modules.emplace(name, std::move(m));
  return true;
}

void unregisterModule(Library& lib, const std::string& name) {
  auto it = lib.modules.find(name);
  for (const std::string& p : it->second.index.publics) lib.publics.erase(p);
  lib.modules.erase(it);
}

// Every module of another library, each under its own checks.
void addLibraryModules(Library& lib, const std::string& operand, const std::vector<std::uint8_t>& bytes) {
  objtools::LibraryContents other;
  LibraryProblem problem = objtools::readLibrary(bytes, other);
  std::uint32_t at = other.problemOffset;
  switch (problem) {
    case LibraryProblem::None:
    case LibraryProblem::DuplicatePublic: break;
    case LibraryProblem::InvalidLibrary: lib.report.offset(Severity::Error, Msg::InvalidLibrary, operand, at); return;
    case LibraryProblem::Checksum: lib.report.fatalOffset(Msg::Checksum, operand, at);
    case LibraryProblem::UnexpectedEnd: lib.report.fatalOffset(Msg::UnexpectedEnd, operand, at);
    case LibraryProblem::EofExpected: lib.report.fatalOffset(Msg::EofExpected, operand, at);
    case LibraryProblem::OldFormat:
    case LibraryProblem::Corrupted: lib.report.fatalOffset(Msg::InvalidLibrary, operand, at);
  }
  for (std::size_t i = 0; i < other.index.size(); ++i) {
    const objtools::LibraryIndexEntry& e = other.index[i];
    if (lib.modules.count(e.name)) {
      lib.report.module(Severity::Error, Msg::AlreadyInLibrary, operand, e.name);
      continue;
    }
    if (lib.modules.size() >= kModuleLimit) {
      lib.report.module(Severity::Error, Msg::PastLimit, operand, e.name);
      continue;
    }
    std::uint32_t end = i + 1 < other.index.size() ? other.index[i + 1].moduleOffset : other.header.indexOffset;
    if (e.moduleOffset > end || end > bytes.size()) lib.report.fatalOffset(Msg::InvalidLibrary, operand, e.moduleOffset);
    objtools::LibraryModule m;
    m.index = e;
    stampNow(m.index, lib.now);
    m.image.assign(bytes.begin() + e.moduleOffset, bytes.begin() + end);
    registerModule(lib, std::move(m), operand);
  }
}

// The operand's bytes; error 136 when it cannot be read (it is no regular file, too).
std::optional<std::vector<std::uint8_t>> readOperand(Reporter& report, const std::string& operand) {
  std::vector<std::uint8_t> bytes;
  if (platform::readInputFile(operand, bytes) == platform::ReadStatus::Ok) return bytes;
  report.file(Severity::Error, Msg::OpenObject, operand);
  return std::nullopt;
}

}  // namespace

void Library::add(const std::string& operand) {
  std::optional<std::vector<std::uint8_t>> bytes = readOperand(report, operand);
  if (!bytes) return;
  if (!bytes->empty() && (*bytes)[0] == objtools::LIBRARY_HEADER_RECORD) {
    addLibraryModules(*this, operand, *bytes);
    return;
  }
  std::optional<objtools::LibraryModule> m = readObjectModule(*this, operand, *bytes);
  if (!m) return;
  if (modules.count(m->index.name)) {
    report.file(Severity::Error, Msg::AlreadyInLibrary, operand);
    return;
  }
  if (modules.size() >= kModuleLimit) {
    report.file(Severity::Error, Msg::PastLimit, operand);
    return;
  }
  registerModule(*this, std::move(*m), operand);
}

void Library::replace(const std::string& operand, const std::string& moduleName) {
  auto old = modules.find(moduleName);
  if (old == modules.end()) {
    report.module(Severity::Warning, Msg::NotInLibrary, path, moduleName);
    return;
  }
  std::optional<std::vector<std::uint8_t>> bytes = readOperand(report, operand);
  if (!bytes) return;
  std::optional<objtools::LibraryModule> m = readObjectModule(*this, operand, *bytes);
  if (!m) return;
  if (m->index.name != moduleName) {
    report.file(Severity::Error, Msg::DifferentName, operand);
    return;
  }
  objtools::LibraryModule saved = old->second;
  unregisterModule(*this, moduleName);
  if (!registerModule(*this, std::move(*m), operand)) registerModule(*this, std::move(saved), path);
}

void Library::remove(const std::string& moduleName) {
  if (!modules.count(moduleName)) {
    report.module(Severity::Error, Msg::NotInLibrary, path, moduleName);
    return;
  }
  unregisterModule(*this, moduleName);
}

bool Library::copy(const std::string& operand, const std::string& moduleName) {
  auto it = modules.find(moduleName);
  if (it == modules.end()) {
    report.module(Severity::Error, Msg::NotInLibrary, path, moduleName);
    return false;
  }
  if (platform::pathExists(operand)) report.file(Severity::Warning, Msg::Overwriting, operand);
  platform::ReplacingFile out;
  const std::vector<std::uint8_t>& image = it->second.image;
  if (!out.open(operand) ||
      std::fwrite(image.data(), 1, image.size(), out.stream()) != image.size() || !out.commit()) {
    report.file(Severity::Error, Msg::OpenFile, operand);
    return false;
  }
  return true;
}

}  // namespace sorvi
