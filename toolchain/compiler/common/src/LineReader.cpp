#include "compiler/LineReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace compiler {

namespace {

constexpr char kCtrlZ = 0x1A;

// The replacement of each trigraph by its third character; 0 where none.
struct TrigraphTable {
  char replacement[256] = {};
  TrigraphTable() {
    const char* pairs = "=#([/\\)]'^<{!|>}-~";
    for (const char* p = pairs; *p; p += 2) replacement[static_cast<unsigned char>(p[0])] = p[1];
  }
};
const TrigraphTable kTrigraphs;

}  // namespace

LineReader::LineReader(const LineReaderConfig& config, LineReaderHooks& hooks)
    : config_(config), hooks_(hooks) {
  block_.resize(config_.block_size + 1);
  line_.reserve(1024);
  physical_.reserve(1024);
}

LineReader::~LineReader() { close(); }

LineReader::OpenResult LineReader::open(const std::string& path) {
  close();
  // Without O_NONBLOCK the open of a fifo would wait for a writer; a regular file reads
  // the same either way, and anything else is refused below.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return OpenResult::CannotOpen;
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return OpenResult::CannotMeasure;
  }
  // A folder, a device or a pipe has no length to read up to.
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return OpenResult::NotAFile;
  }
  if (st.st_size > 0xFFFFFFFFLL) {
    ::close(fd);
    return OpenResult::CannotMeasure;
  }
  fd_ = fd;
  length_ = left_ = static_cast<std::uint32_t>(st.st_size);
  block_len_ = pos_ = 0;
  offset_ = 0;
  return OpenResult::Ok;
}

bool LineReader::close() {
  if (fd_ < 0) return true;
  bool ok = ::close(fd_) == 0;
  fd_ = -1;
  left_ = 0;
  block_len_ = pos_ = 0;
  return ok;
}

bool LineReader::read_block() {
  std::size_t want = left_ < config_.block_size ? left_ : config_.block_size;
  ssize_t got;
  do {
    got = want ? ::read(fd_, block_.data(), want) : 0;
  } while (got < 0 && errno == EINTR);
  if (got < 0) hooks_.read_failed();
  std::size_t n = static_cast<std::size_t>(got);
  // A file that shrank while it was read ends where its bytes end.
  left_ = n == 0 ? 0 : left_ - static_cast<std::uint32_t>(n);
  if (config_.final_ctrl_z && n > 0 && left_ == 0 && block_[n - 1] == kCtrlZ) {
    --n;
    --length_;
  }
  block_len_ = n;
  block_[n] = '\0';
  pos_ = 0;
  return got > 0;
}

bool LineReader::refill() {
  if (left_ == 0) return false;
  read_block();
  return block_len_ > 0 || left_ > 0;
}

void LineReader::store(char c) {
  // The line feed and the zero byte must still fit.
  if (line_.size() + 3 > kMaxLine) hooks_.line_too_long();
  line_.push_back(c);
}

char* LineReader::read_line() {
  line_.clear();
  physical_.clear();
  std::size_t physicalStart = 0;  // where the current physical line begins in the logical one
  for (;;) {
    if (pos_ == block_len_) {
      if (!refill()) break;
      continue;
    }
    char c = block_[pos_++];
    ++offset_;
    if (c == '\0') continue;
    if (c == '\n') {
      if (!line_.empty() && line_.size() > physicalStart && line_.back() == '\r') line_.pop_back();
      if (!physical_.empty() && physical_.back() == '\r') physical_.pop_back();
      physical_.push_back('\n');
      hooks_.physical_line(physical_);
      physical_.clear();
      const std::size_t n = line_.size();
      bool splice = config_.splices && n > physicalStart && line_[n - 1] == '\\' && !(n >= 2 && line_[n - 2] == '\\');
      if (splice) {
        line_.pop_back();
        physicalStart = line_.size();
        hooks_.spliced(line_);
        continue;
      }
      line_.push_back('\n');
      return line_.data();
    }
    physical_.push_back(c);
    if (config_.trigraphs) {
      char r = kTrigraphs.replacement[static_cast<unsigned char>(c)];
      const std::size_t n = line_.size();
      if (r && n >= physicalStart + 2 && line_[n - 1] == '?' && line_[n - 2] == '?') {
        line_.resize(n - 2);
        store(r);
        continue;
      }
    }
    store(c);
  }
  // The end of the file: the line has no line feed, and the lexer sees the end of text.
  if (!physical_.empty()) hooks_.physical_line(physical_);
  return line_.data();
}

}  // namespace compiler
