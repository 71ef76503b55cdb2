// What a build does, on the build engine's worker thread: which sources are out of date
// (the object, or the preprocessed output, older than the source or one of its includes,
// those of its include map and those its object names; equal times are up to date),
// compiling and assembling them in the order of the project tree, reading each object's
// includes after (unless the object is the one the include map was read from, unchanged),
// linking when the relink flag is set or an object or library is newer than the absolute
// file (link inputs in the Library folder's order), and converting to HEX when the target
// asks for it and the HEX file is older. A tool step whose errors, or whose warnings
// under stop-by-warning, end the build sets the engine's stop mark.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ostra/OstraProject.h"
#include "ostra/build/BuildEngine.h"
#include "ostra/build/FileTimes.h"
#include "ostra/build/ObjectDependencies.h"

namespace ostra::build {

class BuildPlan {
 public:
  // Runs one tool step; the engine's RunStep unless a test puts its own in.
  using StepRunner = std::function<StepResult(const StepPlan&)>;

  BuildPlan(OstraProject& project, BuildEngine& engine);
  void SetStepRunner(StepRunner runner) { m_runStep = std::move(runner); }

  // True when the build ended as planned or was cancelled; false when it stopped on an
  // error (a message or the tools' output says which).
  bool BuildProject();
  // Always compiles (assembles) the source, which must be a source of the project (its
  // absolute path or project-relative key).
  bool BuildCFile(const std::string& source);
  bool BuildAsmFile(const std::string& source);

  // Paths of the build's files, absolute, for a source and for the project.
  std::string ObjectPath(const srcFileStatusInfo& source, const projectCcQezOption& options) const;
  std::string AbsFilePath(const projectTargetOption& target) const;
  std::string HexPath(const projectTargetOption& target) const;

 private:
  struct Source {
    srcFileStatusInfo* record = nullptr;
    const projectCcQezOption* options = nullptr;
    bool isC = false;
    bool preprocessOnly = false;  // a C source with preprocessList: no object
    std::string object;           // absolute; empty when preprocessOnly
  };
  // What deciding on a source learnt of its object, for the scan that follows.
  struct ObjectSeen {
    FileStamp stamp;
    bool tableCurrent = false;  // the include map was read from the object as it is
    bool read = false;          // the object was read to decide
    ObjectIncludes includes;
  };
  enum class SourceEnd { Continue, Stopped, Cancelled };

  // A file in a folder of the options, the folder created when missing.
  std::string fileIn(const CString& folderOption, const std::string& name) const;
  bool sourcesInTreeOrder(std::vector<Source>& sources);
  bool refuseSameObjects(const std::vector<Source>& sources);
  // Each build reads the files' times and resolves the objects' names afresh.
  void beginBuild();
  // -1: the message is shown; 0 up to date; 1 out of date.
  int outOfDate(const Source& source, ObjectSeen& seen);
  SourceEnd compileAndAssemble(const Source& source, bool fileBuild);
  // compiled: the C source of a compile step, whose listings are then moved.
  bool runSourceStep(const StepPlan& plan, const projectCcQezOption& options, const std::string& compiled = {});
  // seen: what the decision on a source that stayed up to date learnt; null after a rebuild.
  bool readDependencies(const Source& source, const ObjectSeen* seen);
  // -1: the message is shown; 0 no link; 1 link.
  int linkNeeded(const projectTargetOption& target, const std::vector<Source>& sources);
  bool link(const projectTargetOption& target);
  bool convertToHex(const projectTargetOption& target);
  bool buildOneFile(const std::string& source, bool isC);
  const projectTargetOption* targetOptions();
  void message(int id, const std::string& arg);

  OstraProject& m_project;
  BuildEngine& m_engine;
  StepRunner m_runStep;
  std::string m_strObjects;
  std::optional<DependencyScan> m_scan;
  IncludeTimes m_includeTimes;
};

}  // namespace ostra::build
