#include "Libsearch.h"

#include <algorithm>
#include <optional>
#include <set>
#include <unordered_map>

#include "Filenames.h"
#include "Link.h"
#include "Messages.h"
#include "PASS1.h"
#include "objtools/LibraryFile.h"
#include "platform/Path.h"

namespace trel {

using objtools::RecordReader;
using objtools::RecordStatus;
using objtools::RecordView;

namespace {

struct OpenLibrary {
  std::string path;
  std::vector<std::uint8_t> data;
  objtools::LibraryHeader header;
  std::vector<objtools::LibraryIndexEntry> index;
  std::unordered_map<std::string, std::size_t> definer;  // public name -> first module in index order
};

// The first record must be the library header.
objtools::LibraryHeader readHeader(Link& link, const std::string& path, std::span<const std::uint8_t> data) {
  RecordReader reader(data, 0, linkerLengthLimit);
  RecordView rec;
  RecordStatus status = reader.next(rec);
  if (status != RecordStatus::Ok && status != RecordStatus::End) refuse_record(link, status, path);
  objtools::LibraryHeader header;
  if (status == RecordStatus::End || !objtools::parseLibraryHeader(rec, header)) {
    link.where.name = path;
    link_fatal(link, Msg::NotALibrary);
  }
  return header;
}

void checkFormat(Link& link, const std::string& path, const objtools::LibraryHeader& header) {
  if (header.format == objtools::kLibraryFormat) return;
  link.where.name = path;
  link_fatal(link, Msg::IllegalLibraryType);
}

// The index records from the index offset up to the first record of another type.
std::vector<objtools::LibraryIndexEntry> readIndex(Link& link, const std::string& path, std::span<const std::uint8_t> data,
                                                   std::uint32_t indexOffset) {
  std::vector<objtools::LibraryIndexEntry> index;
  RecordReader reader(data, indexOffset, linkerLengthLimit);
  RecordView rec;
  for (;;) {
    RecordStatus status = reader.next(rec);
    if (status == RecordStatus::End) break;
    if (status != RecordStatus::Ok) refuse_record(link, status, path);
    if (rec.type != objtools::LIBRARY_INDEX_RECORD) break;
    objtools::LibraryIndexEntry entry;
    if (objtools::parseIndexRecord(rec.body, entry) == objtools::IndexProblem::Malformed) bad_module(link, path);
    index.push_back(std::move(entry));
  }
  return index;
}

void readAllModules(Link& link, const std::string& path, std::span<const std::uint8_t> data) {
  std::size_t offset = objtools::kLibraryHeaderSize;
  for (;;) {
    RecordReader reader(data, offset, linkerLengthLimit);
    RecordView rec;
    RecordStatus status = reader.next(rec);
    if (status == RecordStatus::End) return;
    if (status != RecordStatus::Ok) refuse_record(link, status, path);
    if (rec.type != objtools::MODULE_HEADER_RECORD) return;
    offset = read_module(link, data, offset, path);
  }
}

std::string inFolder(const std::string& folder, const std::string& name) {
  return platform::isFolderSeparator(folder.back()) ? folder + name : folder + "/" + name;
}

// A library folder of the tool set keeps the run-time libraries of each core and variant
// in a folder of their own: "Zq-J5-100/sw" for the small model with a ROM window, "J5/ln"
// for the core J5 in the large model without one. Empty before the first module is read.
std::string variantFolder(const Link& link) {
  if (!link.header.seen) return {};
  const char* core = link.header.coreId == 1 ? "Zq-J5-100" : "J5";
  return std::string(core) + "/" + (link.header.model == 4 ? "l" : "s") + (link.memory.noRomWin ? "n" : "w");
}

// Where a library of the fourth field is: its name, else in each folder of SORVI, each
// followed by its folder of the program's variant.
std::vector<std::string> sorviFolders(const Link& link) {
  std::vector<std::string> folders;
  const std::string variant = variantFolder(link);
  std::string current;
  for (char c : link.sorvi + ";") {
    if (c == ';' || c == ' ' || c == '\t') {
      if (!current.empty()) {
        folders.push_back(current);
        if (!variant.empty()) folders.push_back(inFolder(current, variant));
      }
      current.clear();
    } else {
      current += c;
    }
  }
  return folders;
}

std::optional<std::string> findLibrary(const Link& link, const std::string& name) {
  if (platform::isRegularFile(name)) return name;
  for (const std::string& folder : sorviFolders(link))
    if (platform::isRegularFile(inFolder(folder, name))) return inFolder(folder, name);
  return std::nullopt;
}

// The default run-time library: here, in the library folders given, or in SORVI.
std::optional<std::string> findDefaultLibrary(const Link& link, const std::string& name) {
  std::vector<std::string> candidates{name};
  for (const InputName& in : link.settings.inputs)
    if (in.kind == InputKind::LibraryFolder) candidates.push_back(in.name + name);
  for (const std::string& folder : sorviFolders(link)) candidates.push_back(inFolder(folder, name));
  for (const std::string& c : candidates)
    if (auto found = platform::findFileCaseBlind(c); found && platform::isRegularFile(*found)) return found;
  return std::nullopt;
}

void addDefaultLibraries(Link& link) {
  if (!link.settings.has(OPT_CC)) return;
  std::vector<std::string> names{"longj5.lib"};
  if (!link.settings.has(OPT_NFP)) names.push_back(link.header.floatAny ? "floatj5.lib" : "doublej5.lib");
  for (const std::string& name : names)
    if (auto path = findDefaultLibrary(link, name)) link.settings.inputs.push_back({InputKind::SearchLibrary, *path});
}

bool searchable(const Link& link, const LinkSymbol& s) {
  return s.kind == SymbolKind::External && !s.hasFlag(EXT_SEARCHED) &&
         (!link.settings.has(OPT_EXC) || s.hasFlag(EXT_REFERENCED));
}

LinkSymbol* nextExternal(Link& link) {
  LinkSymbol* found = nullptr;
  link.symbols.forEach([&](LinkSymbol& s) {
    if (!found && searchable(link, s)) found = &s;
  });
  return found;
}

OpenLibrary openSearchLibrary(Link& link, const std::string& name) {
  std::string plain = withDefaultExtension(name, ".lib");
  std::optional<std::string> path = findLibrary(link, plain);
  if (!path) {
    link.where.name = plain;
    link_fatal(link, Msg::CannotOpenFile);
  }
  OpenLibrary lib;
  lib.path = *path;
  lib.data = load_input_file(link, lib.path);
  lib.header = readHeader(link, lib.path, lib.data);
  lib.index = readIndex(link, lib.path, lib.data, lib.header.indexOffset);
  for (std::size_t i = 0; i < lib.index.size(); ++i)
    for (const std::string& p : lib.index[i].publics) lib.definer.emplace(p, i);
  return lib;
}

LinkedLibrary& linkedListOf(Link& link, const std::string& path) {
  for (LinkedLibrary& l : link.linkedLibraries)
    if (l.path == path) return l;
  link.linkedLibraries.push_back({path, {}});
  return link.linkedLibraries.back();
}

// Links the first module that defines the name; false when none does.
bool linkDefiner(Link& link, std::vector<OpenLibrary>& libraries, const std::string& name,
                 std::set<std::pair<std::size_t, std::uint32_t>>& linked) {
  for (std::size_t l = 0; l < libraries.size(); ++l) {
    OpenLibrary& lib = libraries[l];
    checkFormat(link, lib.path, lib.header);
    auto it = lib.definer.find(name);
    if (it == lib.definer.end()) continue;
    std::uint32_t offset = lib.index[it->second].moduleOffset;
    // An index that names a public the module does not define must not link it twice.
    if (!linked.insert({l, offset}).second) return false;
    if (offset >= lib.data.size()) bad_module(link, lib.path);
    read_module(link, lib.data, offset, lib.path);
    linkedListOf(link, lib.path).modules.push_back({offset, static_cast<std::uint16_t>(link.modules.size() - 1)});
    return true;
  }
  return false;
}

}  // namespace

void read_input_library(Link& link, const std::string& name, const std::vector<std::string>& modules) {
  std::vector<std::uint8_t> data = load_input_file(link, name);
  objtools::LibraryHeader header = readHeader(link, name, data);
  checkFormat(link, name, header);
  if (modules.empty()) return readAllModules(link, name, data);
  std::vector<objtools::LibraryIndexEntry> index = readIndex(link, name, data, header.indexOffset);
  for (const std::string& module : modules) {
    auto it = std::find_if(index.begin(), index.end(), [&](const auto& e) { return e.name == module; });
    if (it == index.end() || it->moduleOffset >= data.size()) {
      link.where.name = module;
      link_fatal(link, Msg::ModuleNotFound);
    }
    read_module(link, data, it->moduleOffset, name);
  }
}

void search_libraries(Link& link) {
  addDefaultLibraries(link);
  if (!nextExternal(link)) return;
  std::vector<OpenLibrary> libraries;
  for (const InputName& in : link.settings.inputs)
    if (in.kind == InputKind::SearchLibrary) libraries.push_back(openSearchLibrary(link, in.name));
  std::set<std::pair<std::size_t, std::uint32_t>> linked;
  // Every external before the cursor has been searched, so after a module is linked the
  // walk starts again at chain 0 only to see the externals that module added.
  bool again = true;
  while (again) {
    again = false;
    for (std::size_t c = 0; c < kHashChains && !again; ++c) {
      const std::vector<LinkSymbol*>& chain = link.symbols.chain(c);
      for (std::size_t i = 0; i < chain.size() && !again; ++i) {
        LinkSymbol* ext = chain[i];
        if (!searchable(link, *ext)) continue;
        ext->linkFlags |= EXT_SEARCHED;
        std::string name = ext->name;  // the entry may turn into the definition
        again = linkDefiner(link, libraries, name, linked);
      }
    }
  }
}

}  // namespace trel
