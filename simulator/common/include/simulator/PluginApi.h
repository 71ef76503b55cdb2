// What the simulator's plug-in contracts share: the export mark of an entry point and the
// binding of a table of entry points by name from a loaded plug-in.
//
// Each contract lists its entry points once, as J5_<FAMILY>_ENTRY_POINTS(X), and the
// table type, its binding and its names all come from that list.
#pragma once

#include "platform/DynamicLibrary.h"

#define J5_PLUGIN_EXPORT __attribute__((visibility("default")))

namespace sim {

// Looks up `name`; the entry stays null when the plug-in lacks it.
template <typename Fn>
bool bindEntryPoint(const platform::DynamicLibrary& library, const char* name, Fn& entry) {
  entry = library.function<Fn>(name);
  return entry != nullptr;
}

}  // namespace sim

// Members of a table: one pointer per entry point, of the declared function's type.
#define J5_ENTRY_POINT_MEMBER(prefix, name) decltype(&::prefix##name) name = nullptr;
// One look-up per entry point; counts those found.
#define J5_ENTRY_POINT_BIND(prefix, name) found += ::sim::bindEntryPoint(library, #prefix #name, name);
// The members of a table and its bind(), which returns how many entry points were found.
#define J5_ENTRY_POINT_TABLE(LIST)                          \
  LIST(J5_ENTRY_POINT_MEMBER)                               \
  int bind(const platform::DynamicLibrary& library) {       \
    int found = 0;                                          \
    LIST(J5_ENTRY_POINT_BIND)                               \
    return found;                                           \
  }
