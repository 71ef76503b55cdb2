// The private folder of one source's compilation in the current folder (owner only, a
// unique name), so that two runs in one folder never meet each other's intermediate file.
// It goes with its contents on every way out of the scope, interruptions included (they
// only set a flag, so the stack unwinds).
#pragma once

#include <string>

namespace tarn {

class PrivateFolder {
 public:
  PrivateFolder() = default;
  ~PrivateFolder() { remove(); }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  // False when no folder could be made.
  bool create();
  const std::string& path() const { return path_; }
  // Removes the folder and what it holds; false when something stayed.
  bool remove();

 private:
  std::string path_;
};

}  // namespace tarn
