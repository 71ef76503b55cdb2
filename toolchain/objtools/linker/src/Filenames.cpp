/*
 * Derives the link's output names from the command and refuses a link that would overwrite one of
 * its own inputs. form_file_names settles the absolute file first, because the map, ABL and
 * diagName names borrow its folder and base. The helpers split a name into folder, base and
 * extension and fill in the empty parts. checkConflicts has to come last, since it reads the
 * finished names out of link.
 */
#include "Filenames.h"

#include "Link.h"
#include "Messages.h"
#include "objtools/ToolCommon.h"
#include "platform/OutputCheck.h"

namespace trel {

namespace {

objtools::PathParts partsOf(const std::string& name) {
  objtools::PathParts p;
  objtools::split_path(name, p);
  return p;
}

// Gives null when the command has no input of this kind. The pointer goes into
// link.settings.inputs, so it holds only until that vector changes.
const InputName* firstOf(const Link& link, InputKind kind) {
  for (const InputName& in : link.settings.inputs)
    if (in.kind == kind) return &in;
  return nullptr;
}

// A name whose missing parts come from the defaults.
std::string completed(const std::string& given, const objtools::PathParts& defaults) {
  // The folder is not taken from the defaults; callers that want one put it in front themselves.
  objtools::PathParts p = partsOf(given);
  if (p.base.empty()) p.base = defaults.base;
  if (p.extension.empty()) p.extension = defaults.extension;
  return p.folder + p.base + p.extension;
}

std::string sibling(const objtools::PathParts& of, const char* extension) {
  return of.folder + of.base + extension;
}

// The input named as the user wrote it, and the file it reads.
std::vector<std::pair<std::string, std::string>> inputFiles(const Link& link) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const InputName& in : link.settings.inputs) {
    // The extension is filled in before the comparison: an object given as main reads main.obj,
    // and that is the name an output could hit.
    if (in.kind == InputKind::Object)
      files.emplace_back(in.name, withDefaultExtension(in.name, ".obj"));
    else if (in.kind == InputKind::InputLibrary || in.kind == InputKind::SearchLibrary)
      files.emplace_back(in.name, withDefaultExtension(in.name, ".lib"));
  }
  for (const std::string& name : link.settings.responseFiles) files.emplace_back(name, name);
  return files;
}

void checkConflicts(Link& link) {
  std::vector<std::string> outputs;
  // A name that was not formed is empty and takes no part in the comparison.
  for (const std::string* out : {&link.absName, &link.mapName, &link.ablName})
    if (!out->empty()) outputs.push_back(*out);
  for (const auto& [shown, file] : inputFiles(link)) {
    // One file under two names either way round; the message names the input.
    if (!platform::replacesInput(file, outputs)) continue;
    link.where.name = shown;
    link_fatal(link, Msg::ConflictingContexts);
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
    // An output name keeps its own folder, even an empty one: with src/main.obj as input, the
    // output prog gives prog.abs, while no output name gives src/main.abs.
    link.absName = p.folder + (p.base.empty() ? input.base : p.base) + (p.extension.empty() ? ".abs" : p.extension);
  } else {
    link.absName = sibling(input, ".abs");
  }
  objtools::PathParts abs = partsOf(link.absName);
  const InputName* map = firstOf(link, InputKind::Map);
  objtools::PathParts mapDefaults{abs.folder, abs.base, ".map"};
  if (map) {
    objtools::PathParts p = partsOf(map->name);
    // The folder falls back to that of the absolute file: beside src/main.abs, a map given as list
    // becomes src/list.map.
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
