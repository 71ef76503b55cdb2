// An output file that replaces its target only when it is complete: the text goes to a
// uniquely named temporary file in the target's folder, which is renamed over the target
// on commit. Until then the old target stays untouched; an abandoned file is removed.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

class ReplacingFile {
 public:
  ReplacingFile() = default;
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Creates the temporary file for the target; false when that fails.
  bool open(const std::string& target);
  bool isOpen() const { return m_stream != nullptr; }
  std::FILE* stream() const { return m_stream; }
  const std::string& target() const { return m_target; }
  // The temporary file's name while the file is open (a crash handler removes it).
  const std::string& tempPath() const { return m_temp; }

  // Flushes, closes and renames over the target; false on any failure (the temporary is removed).
  bool commit();
  // Closes and removes the temporary file; the target is left as it was.
  void discard();

 private:
  std::FILE* m_stream = nullptr;
  std::string m_target;
  std::string m_temp;
};

}  // namespace platform
