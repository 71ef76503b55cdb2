// One build of a project at a time: a second taker of the same project is refused however
// the path is spelt, another project is not, and a released lock can be taken again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "ostra/build/ProjectBuildLock.h"

namespace {

using ostra::build::ProjectBuildLock;
using Outcome = ProjectBuildLock::Outcome;

TEST(ProjectBuildLock, OneHolderPerProjectFile) {
  TempFolder temp;
  const std::string project = temp.write("p.pid", "x");
  temp.write("q.pid", "x");
  std::filesystem::create_directory(temp.path / "sub");
  std::filesystem::create_symlink(temp.path, temp.path / "link");

  ProjectBuildLock first;
  ASSERT_EQ(first.Take(project), Outcome::Taken) << first.error();
  for (const std::string& spelling : {project, temp.file("sub/../p.pid"), temp.file("link/p.pid")}) {
    ProjectBuildLock second;
    EXPECT_EQ(second.Take(spelling), Outcome::HeldElsewhere) << spelling;
  }
  ProjectBuildLock other;
  EXPECT_EQ(other.Take(temp.file("q.pid")), Outcome::Taken);

  first.Release();
  ProjectBuildLock again;
  EXPECT_EQ(again.Take(project), Outcome::Taken);
}

}  // namespace
