#include "files/SavingFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/Path.h"
#include "platform/ReplacingFile.h"

namespace {

ScopedSaveFaults* g_pSaveFaults = nullptr;

bool injectedWriteFailure(int* error) {
  if (!g_pSaveFaults || ++g_pSaveFaults->m_nWrites != g_pSaveFaults->m_nFailingWrite) return false;
  *error = g_pSaveFaults->m_nError;
  return true;
}

}  // namespace

ScopedSaveFaults::ScopedSaveFaults(int failingWrite, int error, bool failRename)
    : m_nFailingWrite(failingWrite), m_nError(error), m_bFailRename(failRename) {
  g_pSaveFaults = this;
}

ScopedSaveFaults::~ScopedSaveFaults() { g_pSaveFaults = nullptr; }

CSavingFile::CSavingFile() : m_pFile(std::make_unique<platform::ReplacingFile>()) {}

CSavingFile::~CSavingFile() = default;

bool CSavingFile::Open(const std::string& target) {
  std::string native = platform::nativePath(target);
  if (platform::pathExists(native) && (!platform::isRegularFile(native) || ::access(native.c_str(), W_OK) != 0))
    return false;
  return m_pFile->open(native);
}

bool CSavingFile::IsOpen() const { return m_pFile->isOpen(); }

void CSavingFile::Write(std::string_view text) {
  int error = 0;
  if (injectedWriteFailure(&error)) throw SaveWriteError{error};
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), m_pFile->stream()) != text.size())
    throw SaveWriteError{errno != 0 ? errno : EIO};
}

CSavingFile::Outcome CSavingFile::Commit(int* error) {
  if (g_pSaveFaults && g_pSaveFaults->m_bFailRename) {
    // As a failed rename leaves it: the temporary removed, the target untouched.
    m_pFile->discard();
    return Outcome::RenameFailed;
  }
  if (m_pFile->commit()) return Outcome::Replaced;
  if (!m_pFile->writeFailed()) return Outcome::RenameFailed;
  *error = m_pFile->writeError();
  return Outcome::WriteFailed;
}

void CSavingFile::Discard() { m_pFile->discard(); }
