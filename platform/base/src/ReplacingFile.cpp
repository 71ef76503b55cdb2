#include "platform/ReplacingFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "DiskSync.h"
#include "HeldTemporary.h"
#include "LiveTemporaries.h"
#include "platform/Path.h"

namespace platform {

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

// The file a save writes: the target, or the file its symbolic links lead to, so that the
// link stays and the file it names gets the new text. Empty for a loop of links.
std::string linkedFile(std::string path) {
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char link[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), link, sizeof link - 1);
    if (n <= 0) return path;
    const std::string to(link, static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    path = to[0] == '/' || slash == std::string::npos ? to : path.substr(0, slash + 1) + to;
  }
  return {};
}

// The new file's permissions: the old file's, else the usual ones of a new file (mkstemp
// makes it private to the user).
mode_t modeFor(const struct stat* old) {
  if (old) return old->st_mode & 07777;
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

void closeDescriptor(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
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
  m_written = linkedFile(m_target);
  struct stat old;
  const bool exists = !m_written.empty() && ::stat(m_written.c_str(), &old) == 0;
  if (m_written.empty() || (exists && !S_ISREG(old.st_mode)) || tooLongForFolder(m_written)) return false;
  std::string pattern = temporaryPattern(m_written);
  // What a killed save of this target left behind goes before a new one is made.
  removeStaleTemporaries(pattern);
  const int fd = createHeldTemporary(pattern);
  if (fd < 0) return false;
  m_slot = listTemporary(pattern);
  m_temp = pattern;
  ::fchmod(fd, modeFor(exists ? &old : nullptr));
  // The stream writes through a copy of the descriptor; the descriptor itself keeps the
  // temporary held until it is renamed or removed.
  m_held = fd;
  const int streamFd = ::dup(fd);
  m_stream = streamFd >= 0 ? ::fdopen(streamFd, "wb") : nullptr;
  if (!m_stream) {
    if (streamFd >= 0) ::close(streamFd);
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
  if (ok) ok = ::rename(m_temp.c_str(), m_written.c_str()) == 0;
  if (ok) syncFolderOf(m_written);
  if (!ok) ::unlink(m_temp.c_str());
  m_temp.clear();
  closeDescriptor(m_held);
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
  closeDescriptor(m_held);
  unlistTemporary(m_slot);
}

}  // namespace platform
