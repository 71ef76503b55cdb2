// The include files a source uses, read from its object file's source-file records (type
// 0x12 subtype 2 and type 0x13 subtype 0x0A: a count, then entries of file number, a
// value the environment does not read and a name). The source's include map becomes what
// the object names; include files that no source uses any more leave the project.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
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

// A name of an object's records as the project keeps it.
struct ObjectInclude {
  std::string full;  // absolute, in its long form when the file exists
  CString key;       // of the include table
  bool system = false;  // in one of the system include folders
};

// What one object names, each file once; the includes belong to the scan that read them.
struct ObjectIncludes {
  std::vector<const ObjectInclude*> includes;
  std::vector<std::string> damage;
};

// The dependency scan of one build. The names that objects give are resolved once a
// build: a thousand objects naming the same headers need not look for them a thousand times.
class DependencyScan {
 public:
  DependencyScan(OstraProject& project, BuildEngine& engine) : m_project(project), m_engine(engine) {}

  // The include files the object names; false when it cannot be read.
  bool Read(const std::string& objectPath, ObjectIncludes& found);
  // Makes the source's include map what the object named (its damage goes to the output)
  // and has the source remember the object as it was read (stamp taken before the read).
  void Apply(const std::string& objectPath, const FileStamp& stamp, const ObjectIncludes& found,
             srcFileStatusInfo& source);
  // Read, then Apply; false when the object cannot be read (message 7012).
  bool Scan(const std::string& objectPath, srcFileStatusInfo& source);

 private:
  struct Resolved {
    ObjectInclude include;
    std::size_t* lastRead = nullptr;  // the read that last met the file, under any name
  };
  Resolved& resolve(const std::string& name);

  OstraProject& m_project;
  BuildEngine& m_engine;
  std::unordered_map<std::string, Resolved> m_resolved;          // by name
  std::unordered_map<std::string, std::size_t> m_lastReadOfKey;  // by include key
  std::size_t m_reads = 0;
};

// One scan on its own (a scan of a build of its own).
bool ReadObjectDependencies(OstraProject& project, BuildEngine& engine, const std::string& objectPath,
                            srcFileStatusInfo& source);

}  // namespace ostra::build
