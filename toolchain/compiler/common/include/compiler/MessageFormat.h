// Message texts are printf formats ("%s", "%c", "%hd", "%u", "%hu", "%.4x" ...). Their
// operands are passed as values that know their kind, so a format and its operands can
// never disagree in a way that reads the wrong type: a missing operand prints as empty
// or 0, a surplus one is ignored.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace compiler {

class MessageArg {
 public:
  MessageArg(std::string_view text) : text_(text), is_text_(true) {}
  MessageArg(const char* text) : text_(text ? text : ""), is_text_(true) {}
  MessageArg(const std::string& text) : text_(text), is_text_(true) {}
  MessageArg(char c) : number_(static_cast<unsigned char>(c)) {}
  MessageArg(int n) : number_(n) {}
  MessageArg(unsigned n) : number_(n) {}
  MessageArg(long n) : number_(n) {}
  MessageArg(unsigned long n) : number_(static_cast<long long>(n)) {}
  MessageArg(std::uint16_t n) : number_(n) {}
  MessageArg(std::int16_t n) : number_(n) {}

  bool is_text() const { return is_text_; }
  const std::string& text() const { return text_; }
  long long number() const { return number_; }

 private:
  std::string text_;
  long long number_ = 0;
  bool is_text_ = false;
};

using MessageArgs = std::initializer_list<MessageArg>;

std::string format_message(const char* format, MessageArgs args);

}  // namespace compiler
