// The folders of the tool set as an installed tree lays them out below its tool base: bin
// (the programs), inc (the C headers), dcl (the device definitions), lib (the run-time
// libraries) and trg (the debugger's target information). The per-user store names other
// folders for the first four; an absent or empty setting gives the tool base's own, as the
// launcher fills its placeholders and as a tool takes them when its variable is absent.
#pragma once

#include <string>
#include <string_view>

#include "platform/RegistryStore.h"

namespace platform {

enum class ToolFolder { Programs, Includes, DeviceDefinitions, Libraries };

// The folder that holds bin, inc, dcl and lib: the program's folder, or its parent when
// that folder is named bin (in any case). No trailing "/".
std::string toolBase(std::string_view programFolder);

// The setting (Software\Vorne\Tarn ExePath or IncPath, Software\Vorne\Dolvo DclPath or
// LibPath), or base/bin, /inc, /dcl or /lib when it is absent or empty; its first
// "%J5TOOLBASE%" is replaced by the base.
std::string toolFolder(ToolFolder which, const RegistryStore& settings, std::string_view base);

// The same for the running program, with the current user's store.
std::string toolFolder(ToolFolder which);

// The running program's tool base followed by "/" and the name of a folder below it.
std::string toolBaseFolder(std::string_view name);

}  // namespace platform
