// The memory description of the link in pass 1: the first module made for a real target
// gives it, every later one must agree with it (or, under /PDIF, adds its ranges with a
// warning), and the ROM window of every module must fit the link's.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace trel {

struct Link;

// A module's MEMORY_DEFINITION_RECORD; `target` is the target name of its header.
void take_memory_description(Link& link, std::string_view target, std::span<const std::uint8_t> body);

// After all modules: fatal errors 23 and 25 when no module named a target or a window.
void check_link_target(Link& link);

// Merges the /ROM, /RAM, /NVRAM and /NVRAMP areas into the description.
void merge_command_areas(Link& link);

}  // namespace trel
