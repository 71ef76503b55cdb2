#include "SivroProgram.h"

#include <cstdio>
#include <fstream>
#include <vector>

#include "SourceRun.h"

std::string intelHex(uint32_t address, const std::string& bytes) {
  std::string text;
  char line[64];
  for (std::size_t at = 0; at < bytes.size(); at += 16) {
    const std::size_t n = std::min<std::size_t>(16, bytes.size() - at);
    const uint32_t where = address + static_cast<uint32_t>(at);
    unsigned sum = static_cast<unsigned>(n + (where >> 8 & 0xFF) + (where & 0xFF));
    std::snprintf(line, sizeof line, ":%02X%04X00", static_cast<unsigned>(n), where & 0xFFFF);
    text += line;
    for (std::size_t i = 0; i < n; ++i) {
      const auto byte = static_cast<uint8_t>(bytes[at + i]);
      std::snprintf(line, sizeof line, "%02X", byte);
      text += line;
      sum += byte;
    }
    std::snprintf(line, sizeof line, "%02X\r\n", (0x100 - (sum & 0xFF)) & 0xFF);
    text += line;
  }
  return text;
}

SivroProgram::SivroProgram(const std::string& source, const std::string& hexPath) {
  kasmo::test::SourceRun run("        TYPE (M610)\n" + source + "\n        END\n", {"/NPR", "/NO"});
  // Warnings are expected (the standby register is written as a plain address).
  if (run.messages().find('E') != std::string::npos) messages = run.output();
  std::string hex;
  for (const kasmo::ContentRecord& r : run.a.content.finished)
    hex += intelHex(r.address, std::string(r.bytes.begin(), r.bytes.end()));
  hex += ":00000001FF\r\n";
  std::ofstream(hexPath, std::ios::binary) << hex;
  for (const kasmo::SymbolRecord& symbol : run.a.sym.records)
    if (!symbol.name.empty()) labels[symbol.name] = symbol.val.value;
}
