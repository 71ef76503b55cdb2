#include "Filenames.h"

#include "Link.h"
#include "Messages.h"
#include "objtools/ToolCommon.h"
#include "platform/SameFile.h"

namespace trel {

namespace {

objtools::PathParts partsOf(const std::string& name) {
  objtools::PathParts p;
  objtools::split_path(name, p);
  return p;
}

const InputName* firstOf(const Link& link, InputKind kind) {
  for (const InputName& in : link.settings.inputs)
    if (in.kind == kind) return &in;
  return nullptr;
}

// A name whose missing parts come from the defaults.
std::string completed(const std::string& given, const objtools::PathParts& defaults) {
  objtools::PathParts p = partsOf(given);
  if (p.base.empty()) p.base = defaults.base;
  if (p.extension.empty()) p.extension = defaults.extension;
  return p.folder + p.base + p.extension;
}

std::string sibling(const objtools::PathParts& of, const char* extension) {
  return of.folder + of.base + extension;
}

void checkConflicts(Link& link) {
  for (const InputName& in : link.settings.inputs) {
    std::string file;
    if (in.kind == InputKind::Object)
      file = withDefaultExtension(in.name, ".obj");
    else if (in.kind == InputKind::InputLibrary || in.kind == InputKind::SearchLibrary)
      file = withDefaultExtension(in.name, ".lib");
    else
      continue;
    for (const std::string* out : {&link.absName, &link.mapName, &link.ablName}) {
      if (out->empty() || !platform::sameFile(file, *out)) continue;
      link.where.name = in.name;
      link_fatal(link, Msg::ConflictingContexts);
    }
  }
}

}  // namespace

std::string withDefaultExtension(const std::string& name, const char* extension) {
  return partsOf(name).extension.empty() ? name + extension : name;
}

void form_file_names(Link& link) {
  const InputName* first = nullptr;
  for (const InputName& in : link.settings.inputs)
    if (in.kind == InputKind::Object || in.kind == InputKind::InputLibrary) {
      first = &in;
      break;
    }
  objtools::PathParts input = partsOf(first ? first->name : std::string());
  const InputName* output = firstOf(link, InputKind::Output);
  if (output) {
    objtools::PathParts p = partsOf(output->name);
    link.absName = p.folder + (p.base.empty() ? input.base : p.base) + (p.extension.empty() ? ".abs" : p.extension);
  } else {
    link.absName = sibling(input, ".abs");
  }
  objtools::PathParts abs = partsOf(link.absName);
  const InputName* map = firstOf(link, InputKind::Map);
  objtools::PathParts mapDefaults{abs.folder, abs.base, ".map"};
  if (map) {
    objtools::PathParts p = partsOf(map->name);
    link.mapName = (p.folder.empty() ? abs.folder : p.folder) + completed(p.base + p.extension, mapDefaults);
  } else {
    link.mapName = sibling(abs, ".map");
  }
  if (link.settings.has(OPT_A)) {
    if (link.settings.ablName.empty()) {
      link.ablName = sibling(abs, ".abl");
    } else {
      objtools::PathParts p = partsOf(link.settings.ablName);
      link.ablName = (p.folder.empty() ? abs.folder : p.folder) + completed(p.base + p.extension, {abs.folder, abs.base, ".abl"});
    }
  }
  if (link.settings.has(OPT_Z)) link.diagName = sibling(abs, ".$j5");
  checkConflicts(link);
}

}  // namespace trel
