// Pass 1 of the link: every module of the input list (object files, libraries given as
// input) is read in command-line order into the symbol table, libraries are searched for
// the modules that define what is still unresolved, the memory description and target
// are checked, and unresolved externals are reported.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "objtools/ObjectRecord.h"

namespace trel {

struct Link;

// The whole of pass 1; returns only when no fatal error occurred.
void pass1_run(Link& link);

// Reads the module whose MODULE_HEADER_RECORD starts at `offset` of `data` (the contents
// of `file`) up to its MODULE_END_RECORD, adding it to the module list; returns the offset
// behind its end record.
std::size_t read_module(Link& link, std::span<const std::uint8_t> data, std::size_t offset,
                        const std::string& file);

// The whole contents of an input file; fatal error 2 when it cannot be read.
std::vector<std::uint8_t> load_input_file(Link& link, const std::string& name);

// The length limit of the linker's reader: index and memory records may be longer.
std::size_t linkerLengthLimit(std::uint8_t type);

// Reports a record the reader refused: fatal error 6, 7 or 8 with the file's name.
[[noreturn]] void refuse_record(Link& link, objtools::RecordStatus status, const std::string& file);
// Fatal error 6 for a record whose contents the linker cannot take.
[[noreturn]] void bad_module(Link& link, const std::string& file);

}  // namespace trel
