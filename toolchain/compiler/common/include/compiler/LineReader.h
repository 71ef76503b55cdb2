// The line reader that the compiler passes read their sources, headers and response files
// through: fixed-size blocks from a file handle, assembled into logical lines. A carriage
// return before a line feed is dropped, a final Ctrl-Z of the file is not text, zero bytes
// are skipped, trigraphs are replaced and backslash-newline joins the next physical line,
// each as the reader's configuration asks. Every physical line, as it stood in the file, is
// handed to the owner's hook (the list file echoes it).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace compiler {

class LineReaderHooks {
 public:
  virtual ~LineReaderHooks() = default;
  // One physical line as read (before trigraphs and splicing), with its line feed when it
  // had one and without a carriage return before it.
  virtual void physical_line(std::string_view) {}
  // A backslash-newline just joined the next physical line; `logical` is the line so far.
  virtual void spliced(std::string_view) {}
  // The logical line would pass 65535 bytes. Must not return.
  [[noreturn]] virtual void line_too_long() = 0;
  // The file could not be read. Must not return.
  [[noreturn]] virtual void read_failed() = 0;
};

struct LineReaderConfig {
  std::size_t block_size = 2047;
  bool trigraphs = true;
  bool splices = true;
  bool final_ctrl_z = true;  // a Ctrl-Z as the file's last byte is no text
};

class LineReader {
 public:
  static constexpr std::size_t kMaxLine = 65535;  // the line buffer, its line feed and zero included

  enum class OpenResult { Ok, CannotOpen, CannotMeasure, NotAFile };

  LineReader(const LineReaderConfig& config, LineReaderHooks& hooks);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  OpenResult open(const std::string& path);
  // False when closing the handle failed.
  bool close();
  bool is_open() const { return fd_ >= 0; }
  std::uint32_t file_length() const { return length_; }

  // Reads the next block; false when the read brought no byte (an empty file at the first).
  bool read_block();
  // True while bytes remain in the block or in the file.
  bool input_left() const { return pos_ < block_len_ || left_ > 0; }
  // Assembles the next logical line: it ends in a line feed and a zero byte, or in a zero
  // byte alone at the very end of the file.
  char* read_line();
  char* line() { return line_.data(); }
  std::size_t line_length() const { return line_.size(); }
  // Characters taken from the file so far.
  std::uint32_t offset() const { return offset_; }

 private:
  bool refill();
  void store(char c);

  LineReaderConfig config_;
  LineReaderHooks& hooks_;
  int fd_ = -1;
  std::uint32_t length_ = 0;
  std::uint32_t left_ = 0;  // bytes of the file not yet read into the block
  std::string block_;
  std::size_t block_len_ = 0;
  std::size_t pos_ = 0;
  std::uint32_t offset_ = 0;
  std::string line_;      // the logical line
  std::string physical_;  // the physical line as read
};

}  // namespace compiler
