/*
 * Makes a uniquely named folder in the current folder and deletes it with its contents, keeping
 * the path if deletion fails so that remove can be called again.
 */
#include "PrivateFolder.h"

#include <stdlib.h>

#include <filesystem>

namespace tarn {

bool PrivateFolder::create() {
  char name[] = "~$tarn.XXXXXX";
  if (!::mkdtemp(name)) return false;
  path_ = name;
  return true;
}

bool PrivateFolder::remove() {
  if (path_.empty()) return true;
  std::error_code error;
  std::filesystem::remove_all(path_, error);
  if (error) return false;
  path_.clear();
  return true;
}

}  // namespace tarn
