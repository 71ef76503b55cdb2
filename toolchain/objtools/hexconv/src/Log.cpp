#include "Log.h"

#include <cstdarg>
#include <cstdio>

namespace pelx {
namespace {

constexpr const char* kIndent = "                    ";

__attribute__((format(printf, 2, 3))) void add(std::string& out, const char* format, ...) {
  char buf[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  out += buf;
}

// The text in pieces of `width` characters, the first after `head`, the others indented.
void addPieces(std::string& out, const std::string& head, const std::string& text, std::size_t width) {
  for (std::size_t i = 0; i == 0 || i < text.size(); i += width)
    out += (i == 0 ? head : kIndent) + text.substr(i, width) + "\n";
}

void addRange(std::string& out, std::uint32_t start, std::uint32_t end) {
  add(out, "%02lXH:%04lXH  %02lXH:%04lXH\n", static_cast<unsigned long>(start >> 16),
      static_cast<unsigned long>(start & 0xFFFF), static_cast<unsigned long>(end >> 16),
      static_cast<unsigned long>(end & 0xFFFF));
}

void addAddress(std::string& out, const char* head, std::uint32_t a) {
  add(out, "%s%02lXH:%04lXH\n", head, static_cast<unsigned long>(a >> 16), static_cast<unsigned long>(a & 0xFFFF));
}

const char* formatName(bool sRecords) { return sRecords ? "Motorola S" : "Extended Intel Hex"; }

void addInputs(std::string& out, const Settings& s) {
  out += "\n\n*** INPUT FILES ***\n";
  for (std::size_t i = 0; i < s.inputs.size(); ++i) {
    const InputFile& f = s.inputs[i];
    if (i > 0) out += "\n";
    addPieces(out, "File Name         : ", f.name, 60);
    add(out, "Format            : %s\n", formatName(f.kind == objtools::HexKind::SRecord));
    out += "Address Range     : ";
    addRange(out, f.lowest, f.highest);
    out += "\n";
    if (f.allocated) {
      out += ">Allocation Range : ";
      addRange(out, f.allocation.start, f.allocation.end);
      addAddress(out, " Destination      : ", f.destination);
    }
  }
}

void addOutputs(std::string& out, const Settings& s, const RunResult& r) {
  out += "\n*** OUTPUT FILES ***\n";
  addPieces(out, "File Names        : ", r.imageName, 60);
  addPieces(out, kIndent, r.copyName, 60);
  add(out, "Format            : %s\n", formatName(s.sRecords));
  out += "Address Range     : ";
  for (std::size_t i = 0; i < s.ranges.size(); ++i) {
    if (i > 0) out += kIndent;
    addRange(out, s.ranges[i].start, s.ranges[i].end);
  }
  if (s.ranges.empty()) out += "\n";
}

}  // namespace

std::string formatLog(const Settings& s, const RunResult& r, const std::tm& now) {
  std::string out;
  add(out, "%s, Ver.%d.%02d\n%s\n\n", "PELX HEX Converter", 1, 20, "Copyright (C) Vorne");
  char when[64];
  std::strftime(when, sizeof when, "%a %b %e %H:%M:%S %Y", &now);
  add(out, "%s\n\n", when);
  out += "\n*** The Result of PELX ***\n";
  if (r.ok) {
    out += "Status            : OK\n";
    add(out, "Total Checksum    : %010lX\n", static_cast<unsigned long>(r.checksum));
  } else {
    out += "Status            : NG\n";
    add(out, "Error No          : %s\n", messageText(r.lastError).substr(0, 4).c_str());
  }
  add(out, "Target Name       : %s\n", s.targetGiven ? s.target.c_str() : "-");
  out += "\n\n*** COMMAND LINE ***\n";
  for (std::size_t i = 0; i < s.text.size(); i += 80) out += s.text.substr(i, 80) + "\n";
  if (!r.ok) return out;
  addInputs(out, s);
  addOutputs(out, s, r);
  out += "\n<End of Log>";
  return out;
}

}  // namespace pelx
