// The field encodings of the project file and the three passes over them: a writer that
// appends fields, a reader bounded by its record, and the same reader printing every field
// it reads. Record layouts (PidLayout.h) are written once against this face, so the
// writer, the reader and the dump cannot drift apart. A field that a file's version lacks
// is not read and takes its value for that version.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "platform/afx/CString.h"

namespace ostra::pid {

inline constexpr std::uint32_t kFormatVersion = 0x0170;

// The versions in which a field is present: from `from` on, below `below`.
struct Gate {
  std::uint32_t from = 0;
  std::uint32_t below = 0x10000;
  bool has(std::uint32_t version) const { return version >= from && version < below; }
};
inline constexpr Gate always{};
inline constexpr Gate since(std::uint32_t version) { return {version, 0x10000}; }
inline constexpr Gate above(std::uint32_t version) { return {version + 1, 0x10000}; }
inline constexpr Gate before(std::uint32_t version) { return {0, version}; }

class PidWriter {
 public:
  static constexpr bool kReads = false;
  std::uint32_t version() const { return kFormatVersion; }
  bool ok() const { return m_ok; }
  const std::vector<std::uint8_t>& bytes() const { return m_bytes; }

  bool flag(const char*, int& value, Gate = always, int = 0) {
    put(static_cast<std::uint8_t>(value));
    return true;
  }
  bool word(const char*, std::uint32_t& value) { return putLittle(value, 2); }
  bool dword(const char*, std::uint32_t& value) { return putLittle(value, 4); }
  bool bstr(const char*, CString& text, Gate = always, const char* = "") { return putText(text, 1); }
  bool wstr(const char*, CString& text, Gate = always, const char* = "") { return putText(text, 2); }
  // Decimal text kept as a number of 8 or 16 bits, as the C library's atoi reads it.
  bool bnum(const char*, CString& text) { return put(static_cast<std::uint8_t>(decimalValue(text))), true; }
  bool wnum(const char*, CString& text) {
    std::uint32_t v = static_cast<std::uint16_t>(decimalValue(text));
    return putLittle(v, 2);
  }
  bool unusedByte(const char*, Gate gate) {
    if (gate.has(version())) put(0);
    return true;
  }
  // A count of `width` bytes; false (and the file refused) when the list does not fit it.
  bool count(const char*, std::uint32_t& n, int width) {
    if (width < 4 && n >= (1u << (8 * width))) return m_ok = false;
    return putLittle(n, width);
  }
  void beginItem(std::uint32_t) {}
  void endItem() {}

 private:
  static long decimalValue(const CString& text);
  void put(std::uint8_t b) { m_bytes.push_back(b); }
  bool putLittle(std::uint32_t v, int width) {
    for (int i = 0; i < width; ++i) put(static_cast<std::uint8_t>(v >> (8 * i)));
    return true;
  }
  bool putText(const CString& text, int width) {
    auto length = static_cast<std::uint32_t>(text.GetLength());
    if (length >= (1u << (8 * width))) return m_ok = false;
    putLittle(length, width);
    m_bytes.insert(m_bytes.end(), text.str().begin(), text.str().end());
    return true;
  }

  std::vector<std::uint8_t> m_bytes;
  bool m_ok = true;
};

// Reads the fields of one payload; the first field that runs past the end stops the
// record, and every later field leaves its value alone. With a dump text it prints each
// field as "  name: value".
class PidReader {
 public:
  static constexpr bool kReads = true;
  PidReader(const std::uint8_t* begin, const std::uint8_t* end, std::uint32_t version, std::string* dump = nullptr)
      : m_begin(begin), m_at(begin), m_end(end), m_version(version), m_dump(dump) {}

  std::uint32_t version() const { return m_version; }
  bool ok() const { return m_failure.empty(); }
  const std::string& failure() const { return m_failure; }
  std::size_t consumed() const { return static_cast<std::size_t>(m_at - m_begin); }
  // Where the failing field starts, from the payload's start.
  std::size_t failureOffset() const { return m_failureOffset; }

  bool flag(const char* name, int& value, Gate gate = always, int absent = 0) {
    if (!gate.has(m_version)) return absentField(name, value = absent, gate);
    std::uint32_t v = 0;
    if (!take(name, v, 1)) return false;
    value = static_cast<int>(v);
    print(name, std::to_string(value));
    return true;
  }
  bool word(const char* name, std::uint32_t& value) { return number(name, value, 2); }
  bool dword(const char* name, std::uint32_t& value) { return number(name, value, 4); }
  bool bstr(const char* name, CString& text, Gate gate = always, const char* absent = "") {
    return string(name, text, 1, gate, absent);
  }
  bool wstr(const char* name, CString& text, Gate gate = always, const char* absent = "") {
    return string(name, text, 2, gate, absent);
  }
  bool bnum(const char* name, CString& text) { return decimal(name, text, 1); }
  bool wnum(const char* name, CString& text) { return decimal(name, text, 2); }
  bool unusedByte(const char* name, Gate gate) {
    std::uint32_t v = 0;
    if (!gate.has(m_version)) return false;
    if (!take(name, v, 1)) return false;
    print(name, std::to_string(v) + " (not used)");
    return true;
  }
  bool count(const char* name, std::uint32_t& n, int width) { return number(name, n, width); }
  void beginItem(std::uint32_t index) {
    if (m_dump) *m_dump += m_indent + "[" + std::to_string(index) + "]\n";
    m_indent += "  ";
  }
  void endItem() { m_indent.resize(m_indent.size() - 2); }

 private:
  bool take(const char* name, std::uint32_t& value, int width) {
    if (!ok()) return false;
    if (m_end - m_at < width) return fail(name, "runs past the record");
    value = 0;
    for (int i = 0; i < width; ++i) value |= static_cast<std::uint32_t>(m_at[i]) << (8 * i);
    m_at += width;
    return true;
  }
  bool number(const char* name, std::uint32_t& value, int width) {
    std::uint32_t v = 0;
    if (!take(name, v, width)) return false;
    value = v;
    print(name, platform::format(width == 1 ? "%u" : width == 2 ? "0x%04X" : "0x%08X", v));
    return true;
  }
  bool string(const char* name, CString& text, int width, Gate gate, const char* absent) {
    if (!gate.has(m_version)) {
      if (absent) text = absent;
      return absentField(name, text, gate);
    }
    std::uint32_t length = 0;
    const std::uint8_t* start = m_at;
    if (!take(name, length, width)) return false;
    if (static_cast<std::uint32_t>(m_end - m_at) < length) {
      m_at = start;
      return fail(name, "text runs past the record");
    }
    text = CString(reinterpret_cast<const char*>(m_at), static_cast<int>(length));
    m_at += length;
    print(name, quoted(text.str()));
    return true;
  }
  bool decimal(const char* name, CString& text, int width) {
    std::uint32_t v = 0;
    if (!take(name, v, width)) return false;
    text = std::to_string(v);
    print(name, text.str());
    return true;
  }
  template <class T>
  bool absentField(const char* name, const T& value, Gate gate) {
    if constexpr (std::is_same_v<T, CString>)
      print(name, quoted(value.str()) + absentNote(gate));
    else
      print(name, std::to_string(value) + absentNote(gate));
    return false;
  }
  static std::string absentNote(Gate gate) {
    return gate.from ? platform::format(" (absent before 0x%04X)", gate.from)
                     : platform::format(" (absent from 0x%04X)", gate.below);
  }
  static std::string quoted(const std::string& text);
  bool fail(const char* name, const char* what) {
    m_failureOffset = consumed();
    m_failure = std::string(name) + ": " + what;
    return false;
  }
  void print(const char* name, const std::string& value) {
    if (m_dump) *m_dump += m_indent + name + ": " + value + "\n";
  }

  const std::uint8_t* m_begin;
  const std::uint8_t* m_at;
  const std::uint8_t* m_end;
  std::uint32_t m_version;
  std::string* m_dump;
  std::string m_indent = "  ";
  std::string m_failure;
  std::size_t m_failureOffset = 0;
};

}  // namespace ostra::pid
