// Words are separated by blanks and tabs; a word that starts with "/" is an option unless
// it names a path (platform/CommandLine.h). Option letters compare without regard to case, while the
// names they carry keep the user's spelling.
#include "Command.h"

#include <cctype>
#include <cstdint>
#include <cstring>

#include "objtools/ResponseFile.h"
#include "objtools/ToolCommon.h"
#include "platform/CommandLine.h"
#include "platform/Path.h"

namespace pelx {
namespace {

constexpr std::size_t kTextLimit = 32767;
constexpr std::size_t kNameLimit = 255;

bool hasControl(const std::string& s) {
  for (unsigned char c : s)
    if (c <= 32 || c == 127) return true;
  return false;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

Msg gatherText(const std::vector<std::string>& args, std::string& text, std::vector<std::string>& responseFiles) {
  bool response = false;
  for (const std::string& arg : args) {
    if (arg.starts_with("@")) {
      std::string name = arg.substr(1);
      if (response) return Msg::SecondResponse;
      response = true;
      if (name.size() > kNameLimit) return Msg::ResponseTooLong;
      if (hasControl(name)) return Msg::InvalidResponse;
      if (!objtools::appendResponseFile(name, text)) return Msg::OpenResponse;
      responseFiles.emplace_back(objtools::responseFileName(name));
      text += ' ';
    } else {
      text += arg;
      text += ' ';
    }
    if (text.size() > kTextLimit) return Msg::Overflow;
  }
  return Msg::None;
}

// The numbers and addresses of /R and /AL.
struct AddressReader {
  const std::string& text;
  std::size_t pos;

  bool ends(char c) const { return c == ' ' || c == '\t' || c == ';' || c == '(' || c == ')' || c == ',' || c == ':'; }

  bool punct(char c) {
    if (pos < text.size() && text[pos] == c) {
      ++pos;
      return true;
    }
    return false;
  }

  Msg number(std::uint64_t& value) {
    std::size_t start = pos;
    while (pos < text.size() && !ends(text[pos])) ++pos;
    std::string word = text.substr(start, pos - start);
    if (word.empty()) return Msg::BadSyntax;
    int base = 10;
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
      base = 16;
      word = word.substr(2);
    } else if (word.size() > 1 && (word.back() == 'H' || word.back() == 'h')) {
      base = 16;
      word.pop_back();
    }
    value = 0;
    for (char c : word) {
      unsigned char u = static_cast<unsigned char>(c);
      if (base == 16 ? !std::isxdigit(u) : !std::isdigit(u)) return Msg::BadSyntax;
      value = value * static_cast<unsigned>(base) + static_cast<unsigned>(std::isdigit(u) ? c - '0' : std::toupper(u) - 'A' + 10);
      if (value > 0xFFFFFFFFull) value = 0x100000000ull;
    }
    return Msg::None;
  }

  // offset | segment ":" offset
  Msg address(std::uint32_t& linear) {
    std::uint64_t first = 0, offset = 0;
    if (Msg m = number(first); m != Msg::None) return m;
    if (!punct(':')) {
      if (first > 0xFFFF) return Msg::InvalidRange;
      linear = static_cast<std::uint32_t>(first);
      return Msg::None;
    }
    if (Msg m = number(offset); m != Msg::None) return m;
    if (first > 0xFF || offset > 0xFFFF) return Msg::InvalidRange;
    linear = static_cast<std::uint32_t>(first * 0x10000 + offset);
    return Msg::None;
  }

  // "(" address { "," address } ")" and then a blank or the end.
  Msg list(std::uint32_t* values, int count) {
    if (!punct('(')) return Msg::BadSyntax;
    for (int i = 0; i < count; ++i) {
      if (i > 0 && !punct(',')) return Msg::BadSyntax;
      if (Msg m = address(values[i]); m != Msg::None) return m;
    }
    if (!punct(')')) return Msg::BadSyntax;
    if (pos < text.size() && text[pos] != ' ' && text[pos] != '\t') return Msg::BadSyntax;
    return Msg::None;
  }
};

struct WordReader {
  Settings& s;
  std::size_t pos = 0;

  Msg range() {
    if (s.targetGiven || s.passGiven) return Msg::BadSyntax;
    std::uint32_t v[2];
    AddressReader r{s.text, pos};
    if (Msg m = r.list(v, 2); m != Msg::None) return m;
    pos = r.pos;
    if (s.ranges.size() >= kRangeLimit) return Msg::TooManyRanges;
    if (v[0] >= v[1]) return Msg::InvalidRange;
    s.rangeGiven = true;
    return addRange(s.ranges, {v[0], v[1]});
  }

  Msg allocation() {
    if (s.inputs.empty()) return Msg::NoInputBeforeAl;
    InputFile& f = s.inputs.back();
    if (f.allocated) return Msg::SecondAl;
    std::uint32_t v[3];
    AddressReader r{s.text, pos};
    if (Msg m = r.list(v, 3); m != Msg::None) return m;
    pos = r.pos;
    if (v[0] >= v[1]) return Msg::InvalidRange;
    f.allocated = true;
    f.allocation = {v[0], v[1]};
    f.destination = v[2];
    return Msg::None;
  }

  Msg output(const std::string& name) {
    if (s.outputGiven) return Msg::BadSyntax;
    s.outputGiven = true;
    if (name.size() > kNameLimit) return Msg::OutputTooLong;
    if (name.empty()) return Msg::OutputNotGiven;
    objtools::PathParts parts;
    if (objtools::split_path(name, parts) != 0) return Msg::InvalidOutput;
    if (parts.base.size() > 30) return Msg::OutputBaseTooLong;
    s.outFolder = parts.folder;
    s.outBase = parts.base;
    return Msg::None;
  }

  Msg option(const std::string& word) {
    std::string key = upper(word);
    std::string rest = word.size() > 1 ? word.substr(1) : "";
    if (key == "OS" || key == "OH") {
      if (s.formatGiven) return Msg::BadSyntax;
      s.formatGiven = true;
      s.sRecords = key == "OS";
      return Msg::None;
    }
    if (key.starts_with("R")) return range();
    if (key.starts_with("T")) {
      if (s.targetGiven || s.rangeGiven || rest.size() > 19) return Msg::BadSyntax;
      s.targetGiven = true;
      s.target = upper(rest);
      return Msg::None;
    }
    if (key.starts_with("P")) {
      if (s.passGiven || s.rangeGiven) return Msg::BadSyntax;
      if (hasControl(rest)) return Msg::InvalidPass;
      if (rest.size() > kNameLimit) return Msg::PassTooLong;
      s.passGiven = true;
      s.pass = rest;
      return Msg::None;
    }
    if (key.starts_with("F")) return output(rest);
    if (key == "AL") return allocation();
    if (key == "NM") {
      s.keepEnd = true;
      return Msg::None;
    }
    return Msg::BadSyntax;
  }

  Msg input(const std::string& name) {
    if (s.inputs.size() >= kInputLimit) return Msg::TooManyInputs;
    if (name.size() > kNameLimit) return Msg::FileNameTooLong;
    objtools::PathParts parts;
    if (objtools::split_path(name, parts) != 0) return Msg::OpenInputName;
    if (platform::equalsNoCase(parts.extension, ".XNV") || platform::equalsNoCase(parts.extension, ".SNV"))
      return Msg::NvFile;
    if (s.inputs.empty()) s.outBase = parts.base;
    InputFile f;
    f.name = name;
    s.inputs.push_back(f);
    return Msg::None;
  }

  bool blank(char c) const { return c == ' ' || c == '\t'; }

  Msg words() {
    const std::string& t = s.text;
    while (true) {
      while (pos < t.size() && blank(t[pos])) ++pos;
      if (pos >= t.size()) return Msg::None;
      std::size_t start = pos;
      while (pos < t.size() && !blank(t[pos])) ++pos;
      std::string whole = t.substr(start, pos - start);
      if (t[start] != '/' || !platform::isOptionWord(whole)) {
        if (Msg m = input(whole); m != Msg::None) return m;
        continue;
      }
      // An option word ends at a blank, "/" or in front of "("; the folder names of /F
      // and /P run to the blank, since "/" separates their folders.
      pos = start + 1;
      bool carriesPath = pos < t.size() && std::strchr("FfPp", t[pos]) != nullptr;
      while (pos < t.size() && !blank(t[pos]) && ((t[pos] != '/' || carriesPath) && t[pos] != '(')) ++pos;
      if (Msg m = option(t.substr(start + 1, pos - start - 1)); m != Msg::None) return m;
    }
  }
};

}  // namespace

Msg readCommand(const std::vector<std::string>& args, Settings& settings) {
  if (Msg m = gatherText(args, settings.text, settings.responseFiles); m != Msg::None) return m;
  WordReader words{settings};
  if (Msg m = words.words(); m != Msg::None) return m;
  if (settings.inputs.empty()) return Msg::NoInputs;
  if (!settings.targetGiven && !settings.rangeGiven) return Msg::NoTargetOrRange;
  if (settings.outBase.size() > 30) return Msg::OutputBaseTooLong;
  if (settings.outFolder.size() + settings.outBase.size() + 6 >= 256) return Msg::OutputTooLong;
  return Msg::None;
}

}  // namespace pelx
