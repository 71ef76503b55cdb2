#include "platform/ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "DiskSync.h"
#include "LiveTemporaries.h"
#include "platform/Path.h"

namespace platform {

int (*g_syncDescriptor)(int fd) = ::fsync;

namespace {

// The names of the live temporaries, for a signal handler to remove. A slot is claimed
// (Free -> Filling), its name written, then published (Live); the handler only reads
// Live slots, so it never sees half a name. With every slot taken a temporary is simply
// not listed.
enum SlotState : int { Free, Filling, Live };
struct TemporarySlot {
  std::atomic<int> state{Free};
  char name[PATH_MAX];
};
TemporarySlot g_temporaries[16];

int listTemporary(const std::string& name) {
  if (name.size() >= PATH_MAX) return -1;
  for (int i = 0; i < 16; ++i) {
    int expected = Free;
    if (!g_temporaries[i].state.compare_exchange_strong(expected, Filling)) continue;
    std::memcpy(g_temporaries[i].name, name.c_str(), name.size() + 1);
    g_temporaries[i].state.store(Live);
    return i;
  }
  return -1;
}

void unlistTemporary(int& slot) {
  if (slot >= 0) g_temporaries[slot].state.store(Free);
  slot = -1;
}

// The temporary's name: ".~", the target's name and a unique ending. The target's name is
// cut where the whole would pass the longest name a folder holds, so the temporary fits
// wherever the target does.
std::string temporaryPattern(const std::string& target) {
  constexpr std::size_t kAdded = 2 + 7;  // ".~" and ".XXXXXX"
  std::string name = fileNameOf(target);
  if (name.size() + kAdded > NAME_MAX) name.resize(NAME_MAX - kAdded);
  return folderOf(target) + ".~" + name + ".XXXXXX";
}

// A name longer than its folder takes: the temporary, cut to fit, would open, and only
// the rename at the end would fail.
bool tooLongForFolder(const std::string& target) {
  const std::string folder = folderOf(target);
  const long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  return fileNameOf(target).size() > static_cast<std::size_t>(limit > 0 ? limit : NAME_MAX);
}

bool isNonRegular(const std::string& name) {
  struct stat st;
  return ::stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

// The rename lives in the folder's entries: without this a crash may still show the old
// name, or none. A folder that cannot be opened or synced leaves the renamed file in place.
void syncFolderOf(const std::string& target) {
  std::string folder = folderOf(target);
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  g_syncDescriptor(fd);
  ::close(fd);
}

}  // namespace

void removeLiveTemporaries() {
  for (TemporarySlot& slot : g_temporaries)
    if (slot.state.load() == Live) ::unlink(slot.name);
}

ReplacingFile::~ReplacingFile() { discard(); }

bool ReplacingFile::open(const std::string& target) {
  discard();
  m_writeError = 0;
  m_target = nativePath(target);
  if (isNonRegular(m_target) || tooLongForFolder(m_target)) return false;
  std::string pattern = temporaryPattern(m_target);
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) return false;
  m_slot = listTemporary(pattern);
  // mkstemp creates the file private to the user; outputs get the usual permissions.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  m_stream = ::fdopen(fd, "wb");
  m_temp = pattern;
  if (!m_stream) {
    ::close(fd);
    discard();
    return false;
  }
  return true;
}

bool ReplacingFile::commit() {
  if (!m_stream) return false;
  // A write that failed before the flush left ferror set, and its errno may be gone.
  errno = 0;
  if (std::fflush(m_stream) != 0 || std::ferror(m_stream) || g_syncDescriptor(::fileno(m_stream)) != 0)
    m_writeError = errno != 0 ? errno : EIO;
  bool ok = std::fclose(m_stream) == 0 && m_writeError == 0;
  m_stream = nullptr;
  if (ok) ok = ::rename(m_temp.c_str(), m_target.c_str()) == 0;
  if (ok) syncFolderOf(m_target);
  if (!ok) ::unlink(m_temp.c_str());
  m_temp.clear();
  unlistTemporary(m_slot);
  return ok;
}

void ReplacingFile::discard() {
  if (m_stream) {
    std::fclose(m_stream);
    m_stream = nullptr;
  }
  if (!m_temp.empty()) {
    ::unlink(m_temp.c_str());
    m_temp.clear();
  }
  unlistTemporary(m_slot);
}

}  // namespace platform
