// The inputs that no reader of a user's file may take for a file, each under a name with
// the caller's extension: a folder, /dev/zero (a reader that reads it grows for ever), a
// fifo nobody writes and /dev/stdin on a pipe nobody writes (a blocking open or read waits
// there for ever: a reader that does not hang proves it does not block), and a file above
// the input bound (sparse, so it costs no disk).
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/InputFile.h"

class RefusedInputs {
 public:
  struct Input {
    const char* kind;
    std::string path;
    bool regular;  // a regular file, refused only for its size
  };

  RefusedInputs(const std::filesystem::path& folder, const std::string& extension) {
    namespace fs = std::filesystem;
    auto name = [&](const char* stem) { return (folder / (stem + extension)).string(); };
    fs::create_directories(name("folder"));
    fs::create_symlink("/dev/zero", name("zero"));
    ::mkfifo(name("fifo").c_str(), 0600);
    fs::create_symlink("/dev/stdin", name("stdin"));
    std::filesystem::resize_file(writeEmpty(name("large")), platform::kInputFileLimit + 1);
    m_inputs = {{"a folder", name("folder"), false},
                {"/dev/zero", name("zero"), false},
                {"a fifo", name("fifo"), false},
                {"/dev/stdin", name("stdin"), false},
                {"a file above the bound", name("large"), true}};
    // Standard input is a pipe whose writer stays open and silent while the inputs live.
    m_savedStdin = ::dup(0);
    if (::pipe(m_pipe) == 0) ::dup2(m_pipe[0], 0);
  }
  ~RefusedInputs() {
    if (m_savedStdin >= 0)
      ::dup2(m_savedStdin, 0);
    else
      ::close(0);
    for (int fd : {m_savedStdin, m_pipe[0], m_pipe[1]})
      if (fd >= 0) ::close(fd);
  }
  RefusedInputs(const RefusedInputs&) = delete;
  RefusedInputs& operator=(const RefusedInputs&) = delete;

  const std::vector<Input>& all() const { return m_inputs; }

 private:
  static std::string writeEmpty(const std::string& path) {
    ::close(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
    return path;
  }

  std::vector<Input> m_inputs;
  int m_savedStdin = -1;
  int m_pipe[2] = {-1, -1};
};
