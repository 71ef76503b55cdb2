// The include files a source uses, read from its object file's source-file records (type
// 0x12 subtype 2 and type 0x13 subtype 0x0A: a count, then entries of file number, a
// value the environment does not read and a name). The source's include map becomes what
// the object names; include files that no source uses any more leave the project.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ostra/OstraProject.h"
#include "ostra/build/BuildEngine.h"

namespace ostra::build {

struct SourceFileNames {
  std::vector<std::string> names;   // of the entries with a file number other than 0
  std::vector<std::string> damage;  // one line for each record that was skipped
};

// The names of every source-file record of an object file's bytes. A record whose entry
// runs past its end is skipped whole; a record the record reader refuses ends the walk.
SourceFileNames ReadSourceFileNames(std::span<const std::uint8_t> object);

// False when the object cannot be read (message 7012); damage goes to the output.
bool ReadObjectDependencies(OstraProject& project, BuildEngine& engine, const std::string& objectPath,
                            srcFileStatusInfo& source);

}  // namespace ostra::build
