/*
 * Empties the global program path and name so that a test does not see its predecessor's, writes
 * the input files, and flattens boxes and symbols into one string each for a single comparison.
 */
#include "ProgramFileFixture.h"

#include <algorithm>
#include <fstream>

#include "platform/Text.h"

ProgramFileFixture::ProgramFileFixture() {
  app->SetLogSink(&textLog);
  g_strProgramPath.Empty();
  g_strProgramName.Empty();
}

ProgramFileFixture::~ProgramFileFixture() {
  g_strProgramPath.Empty();
}

std::string WithLineEnds(const std::string& text, const std::string& lineEnd) {
  std::string out;
  // A "\r" already in the text stays, so text with CR LF ends must lose its CRs first.
  for (char c : text) out += c == '\n' ? lineEnd : std::string(1, c);
  return out;
}

std::string ProgramFileFixture::write(const std::string& name, const std::string& text,
                                      const std::string& lineEnd) const {
  // Binary mode keeps the stream from changing the line ends just chosen.
  std::ofstream(dir / name, std::ios::binary) << WithLineEnds(text, lineEnd);
  return path(name);
}

std::string ProgramFileFixture::boxes() const {
  std::string all;
  for (const CScriptedUiService::Box& box : ui.Boxes()) all += (all.empty() ? "" : " | ") + box.text;
  return all;
}

std::string ProgramFileFixture::symbols() {
  std::vector<std::string> names;
  CAsmDbgInfo& store = app->m_DbgInfo;
  for (BOOL found = store.findFirstSymName("*", 0xFFFFFFFF, ""); found; found = store.findNextSymName())
  {
    symInfo s = store.getSymNameInfo();
    names.push_back(platform::format("%s:%u:%u:%X", s.name.GetString(), s.type, s.segment, static_cast<unsigned>(s.value)));
  }
  // Sorted so that the result does not depend on the order the store returns.
  std::sort(names.begin(), names.end());
  std::string all;
  for (const std::string& name : names) all += (all.empty() ? "" : " ") + name;
  return all;
}
