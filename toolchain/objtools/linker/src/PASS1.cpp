#include "PASS1.h"


#include "Filenames.h"
#include "Libsearch.h"
#include "Link.h"
#include "Memcheck.h"
#include "Messages.h"
#include "Outmap.h"
#include "Symdef.h"
#include "objtools/ObjectRecord.h"
#include "platform/InputFile.h"
#include "platform/Path.h"

namespace trel {

using objtools::BodyReader;
using objtools::RecordReader;
using objtools::RecordStatus;
using objtools::RecordView;

namespace {

constexpr std::string_view kStandard = "STANDARD";

struct ModuleHeader {
  std::string name;
  std::uint8_t familyId, coreId;
  std::string target;
  std::uint8_t translator;
  std::uint16_t version;
  std::uint8_t model, format, modelFlags, floatFlag;
  std::uint8_t cversion[3];
};

ModuleHeader parseHeader(Link& link, std::span<const std::uint8_t> body) {
  BodyReader r(body);
  ModuleHeader h;
  h.name = std::string(r.name());
  h.familyId = r.byte();
  h.coreId = r.byte();
  h.target = std::string(r.name());
  h.translator = r.byte();
  h.version = r.word();
  h.model = r.byte();
  h.format = r.byte();
  h.modelFlags = r.byte();
  h.floatFlag = r.byte();
  for (std::uint8_t& b : h.cversion) b = r.byte();
  if (!r.ok()) bad_module(link, link.currentFile);
  return h;
}

void checkHeader(Link& link, const ModuleHeader& h) {
  if (h.familyId != 4) link_fatal(link, Msg::InvalidFamilyId);
  if (h.translator != 1 && h.translator != 3) link_fatal(link, Msg::IllegalTranslatorId);
  if (h.format != 3) link_fatal(link, Msg::IllegalObjectFormat);
  if (h.translator == 1 && (h.version >> 8) * 100 + (h.version & 0xFF) > 9999) link_fatal(link, Msg::VersionsNotCompatible);
  LinkHeader& l = link.header;
  if (!l.seen) {
    l = LinkHeader{true, h.name, h.familyId, h.coreId, h.target, h.translator, h.version, h.model, h.format, h.floatFlag, 0};
  } else {
    if (h.coreId != l.coreId) link_fatal(link, Msg::InvalidCoreId);
    if (h.target != link.machineName && h.target != kStandard && !link.machineName.empty() && link.machineName != kStandard)
      link_fatal(link, Msg::InconsistentMachineName);
    if (h.model != l.model) link_fatal(link, Msg::InconsistentMemoryModel);
  }
  if (link.machineName.empty() || (link.machineName == kStandard && h.target != kStandard)) link.machineName = h.target;
  l.floatAny |= h.floatFlag;
}

void ensureMapOpen(Link& link) {
  if (link.mapOpen) return;
  if (!link.mapFile.open(link.mapName)) {
    link.where.name = link.mapName;
    link_fatal(link, Msg::CannotOpenFile);
  }
  link.mapOpen = true;
  write_map_header(link);
}

struct ModuleWalk {
  Link& link;
  std::uint16_t index;
  std::string target;
  std::uint16_t contentSegment = 0;
  bool contentSeen = false;
};

// One record of a module in pass 1; false at the module's end.
bool takeRecord(ModuleWalk& m, const RecordView& rec) {
  Link& link = m.link;
  switch (rec.type) {
    case objtools::MODULE_END_RECORD: return false;
    case objtools::CONTENT_RECORD: {
      BodyReader r(rec.body);
      r.skip(5);
      m.contentSegment = r.word();
      r.skip(1);
      if (!r.ok()) bad_module(link, link.currentFile);
      m.contentSeen = true;
      return true;
    }
    case objtools::FIXUP_RECORD:
      if (!m.contentSeen) bad_module(link, link.currentFile);
      add_references(link, m.index, m.contentSegment, rec.body);
      return true;
    case objtools::SEGMENT_DEFINITION_RECORD: add_segment_entries(link, m.index, rec.body); return true;
    case objtools::PUBLIC_DEFINITION_RECORD: add_public_entries(link, m.index, rec.body); return true;
    case objtools::COMMUNAL_DEFINITION_RECORD: add_communal_entries(link, m.index, rec.body); return true;
    case objtools::EXTERNAL_DEFINITION_RECORD: add_external_entries(link, m.index, rec.body); return true;
    case objtools::MEMORY_DEFINITION_RECORD: take_memory_description(link, m.target, rec.body); return true;
    case 0x10: case 0x11: case 0x12: case 0x13: case 0x20: case 0x22: case 0x30: case 0x34: case 0xC0:
      return true;
    default: bad_module(link, link.currentFile);
  }
}

}  // namespace

std::size_t linkerLengthLimit(std::uint8_t type) {
  bool mayBeLong = type == objtools::LIBRARY_INDEX_RECORD || type == objtools::MEMORY_DEFINITION_RECORD;
  return mayBeLong ? objtools::kLongestRecordLength : objtools::kMaxRecordLength;
}

void bad_module(Link& link, const std::string& file) {
  link.where.name = file;
  link_fatal(link, Msg::BadModule);
}

void refuse_record(Link& link, RecordStatus status, const std::string& file) {
  link.where.name = file;
  switch (status) {
    case RecordStatus::TooLong: link_fatal(link, Msg::RecordTooLong);
    case RecordStatus::BadChecksum: link_fatal(link, Msg::ChecksumError);
    default: link_fatal(link, Msg::BadModule);
  }
}

std::vector<std::uint8_t> load_input_file(Link& link, const std::string& name) {
  std::vector<std::uint8_t> data;
  platform::ReadStatus status = platform::readInputFile(name, data);
  if (status == platform::ReadStatus::TooLarge) link_fatal(link, Msg::InsufficientMemory);
  if (status != platform::ReadStatus::Ok) {
    link.where.name = name;
    link_fatal(link, Msg::CannotOpenFile);
  }
  return data;
}

std::size_t read_module(Link& link, std::span<const std::uint8_t> data, std::size_t offset, const std::string& file) {
  check_interrupt(link);
  link.currentFile = file;
  ensureMapOpen(link);
  RecordReader reader(data, offset, linkerLengthLimit);
  RecordView rec;
  RecordStatus status = reader.next(rec);
  if (status != RecordStatus::Ok) refuse_record(link, status, file);
  if (rec.type != objtools::MODULE_HEADER_RECORD) bad_module(link, file);
  ModuleHeader h = parseHeader(link, rec.body);
  link.currentModule = h.name;
  checkHeader(link, h);
  if (link.modules.size() >= 0xFFFF) link_fatal(link, Msg::InsufficientMemory);
  ModuleWalk walk{link, static_cast<std::uint16_t>(link.modules.size()), h.target};
  link.modules.push_back({walk.index, h.model, h.name, file, offset});
  link.moduleExternals.emplace_back();
  write_module_line(link, h.name, file, h.cversion, h.version);
  for (;;) {
    status = reader.next(rec);
    if (status != RecordStatus::Ok) refuse_record(link, status, file);
    if (!takeRecord(walk, rec)) break;
  }
  return reader.offset();
}

namespace {

void createOutputs(Link& link) {
  auto create = [&](platform::ReplacingFile& file, const std::string& name, const std::string& shown) {
    if (file.open(name)) return;
    link.where.name = shown;
    link_fatal(link, Msg::CannotOpenFile);
  };
  create(link.absFile, link.absName, link.absName);
  if (link.settings.has(OPT_A)) create(link.ablFile, link.ablName, link.ablName);
  if (link.settings.has(OPT_Z)) {
    platform::ReplacingFile diag;
    create(diag, link.diagName, "??.$J5");
    if (!diag.commit()) {
      link.where.name = "??.$J5";
      link_fatal(link, Msg::CannotOpenFile);
    }
  }
}

void readInputs(Link& link) {
  const std::vector<InputName>& inputs = link.settings.inputs;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    if (inputs[i].kind == InputKind::Object) {
      std::string file = withDefaultExtension(inputs[i].name, ".obj");
      std::vector<std::uint8_t> data = load_input_file(link, file);
      read_module(link, data, 0, file);
    } else if (inputs[i].kind == InputKind::InputLibrary) {
      std::vector<std::string> modules;
      for (std::size_t j = i + 1; j < inputs.size() && inputs[j].kind == InputKind::ModuleName; ++j)
        modules.push_back(inputs[j].name);
      read_input_library(link, inputs[i].name, modules);
    }
  }
}

bool linkerDefinedName(const std::string& name) {
  return name == "_$$SP" || name == "_$$WINVAL" || name == "_$$ROMWINSTART" || name == "_$$ROMWINEND";
}

void reportUnresolved(Link& link) {
  link.symbols.forEach([&](LinkSymbol& s) {
    if (s.kind != SymbolKind::External || linkerDefinedName(s.name)) return;
    if (link.settings.has(OPT_EXC) && !s.hasFlag(EXT_REFERENCED)) return;
    link.where.name = s.name;
    link_error(link, Msg::UnresolvedExternal);
  });
}

}  // namespace

void pass1_run(Link& link) {
  if (link.settings.has(OPT_ROMWIN)) {
    link.memory.romWinStart = link.settings.romWinStart;
    link.memory.romWinEnd = link.settings.romWinEnd;
    link.romWindowSet = true;
  }
  createOutputs(link);
  linkPrint(link, " Loading segments and symbols...");
  readInputs(link);
  search_libraries(link);
  check_link_target(link);
  reportUnresolved(link);
  merge_command_areas(link);
}

}  // namespace trel
