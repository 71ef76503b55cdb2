/*
 * Evaluates a C expression and writes its result as a text table through a sink. The result class
 * decides the shape: one row for simple values, or further rows for the pointer chain, members or
 * elements, each found by building a longer expression and evaluating it again. Rows are put
 * together from padded cells, and those that begin a new line carry the line break in front.
 */
#include "macrorun/MacroWatchTable.h"

#include <bit>
#include <cctype>
#include <cstdint>
#include <vector>

#include "platform/Text.h"
#include "watch/WatchRowTexts.h"

namespace {

// Compared with the evaluator's resultClass, so the numbers are fixed: kScalar is 6 and so on up
// to kLabel at 13. A new name in the middle would shift the ones after it.
enum ResultClass { kValue = 5, kScalar, kPointer, kStruct, kStructPointer, kEnum, kArray, kFunction, kLabel };
enum BaseType {
  kChar = 21, kInt, kLong, kFloat, kDouble, kShort = 29, kLongDouble, kEnumType, kUnsignedChar = 33,
  kUnsignedInt, kUnsignedLong, kUnsignedShort
};
// The four widths add up to 87, which leaves 15 of the 102 dashes for the address.
constexpr std::size_t kExpressionWidth = 25, kValueWidth = 33, kTypeWidth = 17, kMemoryWidth = 12;

// Never shortens: a text longer than its column pushes the rest of the row to the right.
std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::uint32_t low32(std::uint64_t v) { return static_cast<std::uint32_t>(v); }
// Takes the low 32 bits as the float's bit pattern; it is not a numeric conversion.
float asFloat(std::uint64_t v) { return std::bit_cast<float>(low32(v)); }
double asDouble(std::uint64_t v) { return std::bit_cast<double>(v); }
bool contains(const CString& text, const char* part) { return text.str().find(part) != std::string::npos; }

// The character is added when it is printable: 41H gives (65 'A'), while 0AH gives (10).
std::string charForm(int number, unsigned char c) {
  return std::isprint(c) ? platform::format("(%d '%c')", number, c) : platform::format("(%d)", number);
}

// The decimal form after the first row's hexadecimal value, by base type.
std::string decimalForm(const watchResult& r) {
  const std::uint64_t v = r.value;
  // The value is cut to the width of its type before the sign is applied, since int, short and
  // enum have 16 bits here: FFFFH is (-1) as an int and (65535) as an unsigned int.
  switch (r.type) {
    case kChar: return charForm(static_cast<std::int8_t>(v), static_cast<unsigned char>(v));
    case kUnsignedChar: return charForm(static_cast<std::uint8_t>(v), static_cast<unsigned char>(v));
    case kInt:
    case kShort:
    case kEnumType: return platform::format("(%d)", static_cast<std::int16_t>(v));
    case kUnsignedInt:
    case kUnsignedShort: return platform::format("(%u)", static_cast<unsigned>(static_cast<std::uint16_t>(v)));
    case kUnsignedLong: return platform::format("(%u)", low32(v));
    default: return platform::format("(%d)", static_cast<std::int32_t>(low32(v)));
  }
}

std::string standardValue(const watchResult& r) { return platform::format("0x%X", low32(r.value)) + decimalForm(r); }

// The address counts bits. The mask keeps 27 of them, a 24-bit byte address and a bit number:
// 105H, or 261, is byte 20H, bit 5.
std::string bitAddressText(std::uint64_t bitAddress) {
  const DWORD b = static_cast<DWORD>(bitAddress) & 0x7FFFFFF;
  return WatchBitAddressText(b / 8, b % 8).str();
}

// Completes a row whose expression cell has already been written: value, type, memory, address.
std::string cells(const std::string& value, const watchResult& r, const std::string& address) {
  return padded(value, kValueWidth) + padded(r.typeText.str(), kTypeWidth) +
         padded(WatchMemoryText(r.memoryKind).str(), kMemoryWidth) + address;
}

// Tells subRowCells where a row comes from, as this decides on the floating form and the bit
// address.
enum class RowKind { Pointee, Member, MemberThroughPointer, Element };

// The cells of a pointer-chain, member or element row.
std::string subRowCells(const watchResult& r, RowKind kind) {
  std::string value = platform::format("0x%X", low32(r.value));
  // Values below 20H are control characters and get no character form.
  if (r.type == kChar && r.value >= 0x20) value += platform::format(" '%c'", static_cast<unsigned char>(r.value));
  // Pointees and direct members can be shown as floating numbers. Elements and members reached
  // through a pointer keep the hexadecimal bits. The class test stops a member of type pointer to
  // float from being read as a float.
  const bool floating = kind == RowKind::Pointee || (kind == RowKind::Member && r.resultClass != kPointer);
  if (floating && contains(r.typeText, "float"))
    value = platform::format("%g", static_cast<double>(asFloat(r.value)));
  else if (floating && contains(r.typeText, "double"))
    value = platform::format("%g", asDouble(r.value));
  const bool member = kind == RowKind::Member || kind == RowKind::MemberThroughPointer;
  // A colon in the type text marks a bit field, whose address counts bits.
  const std::string address = member && contains(r.typeText, ":")
                                  ? bitAddressText(r.address)
                                  : WatchAddressText(low32(r.address) & 0xFFFFFF).str();
  return cells(value, r, address);
}

std::string rowLabel(const std::string& label) { return "\r\n" + padded(label, kExpressionWidth); }

// Holds references to its arguments, so it must not outlive them; WriteWatchTable uses it within a
// single statement.
class TableWriter {
 public:
  TableWriter(CWatchSources& sources, const std::string& cannotEvaluate, const MacroTextSink& out)
      : m_sources(sources), m_cannot(cannotEvaluate), m_out(out) {}

  // False when the expression itself does not evaluate.
  bool write(const std::string& expression) {
    watchResult r;
    // Evaluated before the heading is written, so a failed expression logs just the message.
    if (!evaluate(expression, &r)) {
      m_out("\r\n" + m_cannot);
      return false;
    }
    table(expression, r);
    return true;
  }

 private:
  void table(const std::string& expression, const watchResult& r) {
    m_out("\r\n       Expression       |              Value             |      Type      |   Memory  |    Address");
    m_out("\r\n" + std::string(102, '-'));
    // The expression cell is written here, and each case below completes that same row.
    m_out("\r\n" + padded(expression, kExpressionWidth));
    switch (r.resultClass) {
      case kValue: return m_out(padded(standardValue(r), kValueWidth) + r.typeText.str());
      case kScalar:
        return m_out(cells(scalarValue(r), r, contains(r.typeText, ":") ? bitAddressText(r.address) : firstAddress(r)));
      case kPointer:
        m_out(cells(standardValue(r), r, firstAddress(r)));
        return pointerChain(expression);
      case kStruct:
      case kStructPointer:
        m_out(cells("", r, firstAddress(r)));
        return members(expression, r);
      case kEnum: {
        const std::string value =
            r.enumerator.IsEmpty()
                ? standardValue(r)
                : platform::format("%s (%d)", r.enumerator.GetString(), static_cast<std::int32_t>(low32(r.value)));
        return m_out(cells(value, r, firstAddress(r)));
      }
      case kArray: return elements(expression, r);
      case kFunction: return m_out(cells("", r, firstAddress(r)));
      case kLabel: {
        // A copy is needed to blank the type column, because r is const.
        watchResult untyped = r;
        untyped.typeText = "";
        return m_out(cells(standardValue(r), untyped, firstAddress(r)));
      }
      default: return;
    }
  }

  bool evaluate(const std::string& text, watchResult* r) {
    return m_sources.Evaluate(CString(text), m_sources.ProgramCounter(), EXP_MODE_C, r);
  }

  static std::string firstAddress(const watchResult& r) { return WatchAddressText(low32(r.address)).str(); }

  std::string scalarValue(const watchResult& r) {
    std::string value = standardValue(r);
    WORD access = 0;
    // For an address the sources know as an SFR, the access bits can replace the value: none at
    // all gives a dash, and none of those in 44H gives Write Only.
    if (m_sources.SfrAccess(low32(r.address), &access)) {
      if (access == 0) value = "-";
      else if (!(access & 0x44)) value = "Write Only";
    }
    // Comes last, so a floating type overrides both the integer form and the SFR texts.
    if (r.type == kFloat) value = platform::format("%e", static_cast<double>(asFloat(r.value)));
    if (r.type == kDouble || r.type == kLongDouble) value = platform::format("%e", asDouble(r.value));
    return value;
  }

  // Adds one star per pass until the result is no longer a pointer or cannot be evaluated. For p
  // of type int ** the rows are *p and **p.
  void pointerChain(const std::string& expression) {
    std::string sub = "*" + expression;
    for (;;) {
      m_out(rowLabel(" -" + sub));
      watchResult r;
      if (!evaluate(sub, &r)) return m_out(m_cannot);
      m_out(subRowCells(r, RowKind::Pointee));
      if (r.resultClass != kPointer) return;
      sub = "*" + sub;
    }
  }

  void members(const std::string& expression, const watchResult& owner) {
    const bool through = owner.resultClass == kStructPointer;
    const std::string join = through ? "->" : ".";
    for (POSITION pos = owner.members.GetHeadPosition(); pos;) {
      const std::string name = owner.members.GetNext(pos).str();
      m_out(rowLabel(" " + join + name));
      watchResult r;
      // A member that fails shows the message in its own row, and the remaining members still
      // follow.
      if (!evaluate(expression + join + name, &r)) {
        m_out(m_cannot);
        continue;
      }
      m_out(subRowCells(r, through ? RowKind::MemberThroughPointer : RowKind::Member));
    }
  }

  // The element rows are built first; the array's own row, which shows a char array's
  // string, comes before them.
  void elements(const std::string& expression, const watchResult& array) {
    std::vector<std::string> rows;
    std::string text;
    bool ended = false;
    for (int i = 0; i < array.dimension; ++i) {
      const std::string sub = expression + "[" + std::to_string(i) + "]";
      watchResult r;
      // An unreadable element gets no row, but leaves a question mark in the string if the string
      // has not ended yet.
      if (!evaluate(sub, &r)) {
        if (!ended) text += '?';
        continue;
      }
      rows.push_back(rowLabel(" " + sub) + subRowCells(r, RowKind::Element));
      const char c = static_cast<char>(r.value);
      // The zero ends the string but not the loop: O, K, 0, x gives "OK" and still four element
      // rows.
      if (c == 0) ended = true;
      if (!ended) text += c;
    }
    // A char array without a terminating zero shows no string, and neither do arrays of other
    // types.
    const std::string value = array.type == kChar && ended ? "\"" + text + "\"" : "";
    m_out(cells(value, array, firstAddress(array)));
    for (const std::string& row : rows) m_out(row);
  }

  CWatchSources& m_sources;
  const std::string& m_cannot;
  const MacroTextSink& m_out;
};

}  // namespace

bool WriteWatchTable(CWatchSources& sources, const std::string& expression, const std::string& cannotEvaluate,
                     const MacroTextSink& out) {
  return TableWriter(sources, cannotEvaluate, out).write(expression);
}
