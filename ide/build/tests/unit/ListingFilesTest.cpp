// The compiler's listings moved from the project folder to the folders and extensions of
// the options: which flags and settings move what where, a file already at the
// destination replaced, and the defaults leaving everything in place.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "TempFolder.h"
#include "ostra/build/ListingFiles.h"

namespace {

namespace fs = std::filesystem;
using ostra::projectCcQezOption;
using ostra::build::MoveListingFiles;

// Every file under the folder, relative, after the move.
std::set<std::string> filesUnder(const fs::path& folder) {
  std::set<std::string> names;
  // Directories are left out, so an emptied or newly made folder does not show up in the
  // comparison.
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) names.insert(fs::relative(entry.path(), folder).string());
  return names;
}

struct ListingCase {
  const char* name;
  void (*set)(projectCcQezOption&);
  // The complete contents expected, so a listing copied instead of moved fails the case as well.
  std::set<std::string> after;
};

TEST(MoveListingFiles, MovesWhatTheOptionsPlaceElsewhere) {
  const ListingCase cases[] = {
      {"defaults: all three stay", [](projectCcQezOption& o) { o.errorList = o.prototypeList = o.preprocessList = 1; },
       {"m.ler", "m.pro", "m.i"}},
      {"empty extensions are the defaults",
       [](projectCcQezOption& o) {
         o.errorList = 1;
         // An empty extension counts as the default, ler, not as a name without one.
         o.errorListExt = "";
       },
       {"m.ler", "m.pro", "m.i"}},
      {"print folder takes the error list and the preprocessed output",
       [](projectCcQezOption& o) {
         // printPath does not apply to the prototype list, so m.pro stays although its flag is
         // set.
         o.errorList = o.prototypeList = o.preprocessList = 1;
         o.printPath = "lst";
       },
       {"lst/m.ler", "m.pro", "lst/m.i"}},
      {"prototype folder takes the prototype list",
       [](projectCcQezOption& o) {
         o.prototypeList = 1;
         // Written with ./ and a closing slash, while lst above has neither; both forms must name
         // a folder below the project.
         o.prototypePath = "./proto/";
       },
       {"m.ler", "proto/m.pro", "m.i"}},
      {"other extensions in the project folder",
       [](projectCcQezOption& o) {
         o.errorList = o.preprocessList = 1;
         o.errorListExt = "err";
         o.preprocessListExt = "pp";
       },
       {"m.err", "m.pro", "m.pp"}},
      {"a flag that is clear moves nothing",
       [](projectCcQezOption& o) {
         // Paths and an extension like those that move files above; with the flags of a new option
         // set they have no effect.
         o.printPath = "lst";
         o.prototypePath = "proto";
         o.errorListExt = "err";
       },
       {"m.ler", "m.pro", "m.i"}},
  };
  for (const ListingCase& c : cases) {
    TempFolder temp;
    const std::string folder = temp.path.string() + "/";
    for (const char* name : {"m.ler", "m.pro", "m.i"}) temp.write(name, name);
    projectCcQezOption o;
    c.set(o);
    // m.c is not written to disk, so the call has its path alone to find the three listings by.
    MoveListingFiles(o, folder + "m.c", folder);
    std::set<std::string> after = filesUnder(temp.path);
    EXPECT_EQ(after, c.after) << c.name;
  }
}

TEST(MoveListingFiles, ReplacesTheDestinationAndSkipsAMissingListing) {
  TempFolder temp;
  const std::string folder = temp.path.string() + "/";
  fs::create_directories(temp.path / "lst");
  temp.write("lst/m.ler", "old");
  temp.write("m.ler", "new");
  projectCcQezOption o;
  o.errorList = o.preprocessList = 1;  // no m.i was written
  o.printPath = "lst";
  MoveListingFiles(o, folder + "m.c", folder);
  // The content tells the two files apart, since the name would be there even if nothing had
  // moved.
  EXPECT_EQ(temp.read("lst/m.ler"), "new");
  // The exact set also shows that m.ler left the project folder and that the absent m.i produced
  // no file in lst.
  EXPECT_EQ(filesUnder(temp.path), (std::set<std::string>{"lst/m.ler"}));
}

}  // namespace
