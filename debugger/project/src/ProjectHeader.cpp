#include "project/ProjectHeader.h"

#include <cctype>

#include "platform/Path.h"
#include "platform/Process.h"
#include "platform/RegistryStore.h"
#include "platform/ui/UiService.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"

namespace project {

namespace {

constexpr const char* kProduct = "VEXO";
constexpr const char* kOtherDebuggerKey = "TezDebugSystem\\";
// The store has no unnamed values: the program is the key's "Program".
constexpr const char* kOtherDebuggerValue = "Program";

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The classes 1 to 6 that cannot share a file.
bool DifferentEmulator(int file, int app) {
  auto exactlyOne = [&](int c) { return (file == c) != (app == c); };
  return (file == 1 && (app == 2 || app == 3)) || (app == 1 && (file == 2 || file == 3)) || exactlyOne(4) ||
         exactlyOne(5) || exactlyOne(6);
}

// A question of the header; while a macro runs its text goes to the log and the box's
// default answer is taken.
int Ask(CNqBaseApp& app, UINT id, UINT type, int defaultAnswer, const CString& text = CString()) {
  if (app.m_bMacroRunning) {
    text.IsEmpty() ? app.ShowMessageId(id, type, static_cast<UINT>(-1)) : app.ShowMessage(text, type, static_cast<UINT>(-1));
    return defaultAnswer;
  }
  return text.IsEmpty() ? app.ShowMessageId(id, type, static_cast<UINT>(-1))
                        : app.ShowMessage(text, type, static_cast<UINT>(-1));
}

// The other debugger runs on its own: nothing waits for it and its end leaves no process
// behind. A program that does not start is as good as none registered.
bool StartOtherDebugger(const std::string& program, const std::string& projectPath) {
  return platform::startDetached({program, projectPath}, std::string());
}

}  // namespace

bool IsPlainProductName(const std::string& name) {
  if (name.empty() || name.size() > 31) return false;
  for (unsigned char c : name)
    if (!std::isalnum(c) && c != '_' && c != '-') return false;
  return true;
}

ProjectHeader CurrentHeader(const CNqBaseApp& app) {
  ProjectHeader h;
  h.family = app.m_nDebugMode != 0 ? 4 : app.m_nCoreFamily;
  h.targetClass = app.m_nTargetClass;
  h.product = kProduct;
  h.chip = app.m_strTargetMcuName.str();
  h.version = kFormatVersion;
  return h;
}

std::vector<BYTE> EncodeHeader(const ProjectHeader& header) {
  PayloadWriter w;
  w.Byte(header.family);
  w.Byte(header.targetClass);
  w.Text(header.product, "the product name");
  w.Text(header.chip, "the target chip name");
  w.Word(header.version);
  return w.Bytes();
}

void DecodeHeader(RecordBody& body, ProjectHeader& header) {
  body.Byte(header.family);
  body.Byte(header.targetClass);
  body.Text(header.product);
  body.Text(header.chip);
  body.Word(header.version);
}

HeaderVerdict CheckHeader(CNqBaseApp& app, const ProjectHeader& h, const std::string& path, bool allowOtherDebugger) {
  const HeaderVerdict refused{0, false};
  if (h.family != 4 && h.family != 5 &&
      Ask(app, IDS_PROJECT_UNSUPPORTED_FAMILY, MB_OKCANCEL | MB_ICONQUESTION, IDOK) == IDCANCEL)
    return refused;
  if ((h.targetClass == 0 || h.targetClass > 6) &&
      Ask(app, IDS_PROJECT_UNSUPPORTED_EMULATOR, MB_OKCANCEL | MB_ICONQUESTION, IDOK) == IDCANCEL)
    return refused;
  const int f = h.targetClass, c = app.m_nTargetClass;
  if (DifferentEmulator(f, c)) {
    app.ShowMessageId(IDS_PROJECT_OTHER_EMULATOR, MB_ICONSTOP, static_cast<UINT>(-1));
    return refused;
  }
  if (((f == 2 && c == 3) || (f == 3 && c == 2)) && app.m_bUnmatchedDebugmode &&
      Ask(app, IDS_PROJECT_ICE_MISMATCH, MB_YESNO | MB_ICONQUESTION, IDYES) != IDYES)
    return refused;
  if (!h.product.empty() && !SameIgnoringCase(h.product, kProduct)) {
    if (!allowOtherDebugger) {
      app.ShowMessageId(IDS_PROJECT_OTHER_DEBUGGER, MB_ICONSTOP | MB_SYSTEMMODAL, static_cast<UINT>(-1));
      return refused;
    }
    if (Ask(app, IDS_PROJECT_START_OTHER_DEBUGGER, MB_YESNO | MB_ICONQUESTION, IDYES) != IDYES) return refused;
    std::optional<std::string> program;
    if (IsPlainProductName(h.product))
      program = platform::RegistryStore::currentUser().readValue(kOtherDebuggerKey + h.product, kOtherDebuggerValue);
    if (!program || program->empty() || !StartOtherDebugger(*program, path))
      app.ShowMessageId(IDS_PROJECT_DEBUGGER_NOT_FOUND, MB_ICONSTOP | MB_SYSTEMMODAL, static_cast<UINT>(-1));
    return HeaderVerdict{-1, false};
  }
  HeaderVerdict verdict;
  if (!h.chip.empty() && h.chip != app.m_strTargetMcuName.str()) {
    const CString text = app.LoadResourceString(IDS_TARGET_CHIP_MISMATCH) + "\n  Project  : " + h.chip.c_str() +
                         "\n  Emulator : " + app.m_strTargetMcuName;
    if (Ask(app, IDS_TARGET_CHIP_MISMATCH, MB_YESNO | MB_ICONQUESTION, IDYES, text) != IDYES) return refused;
    verdict.chipMismatch = true;
  }
  if (h.version > kFormatVersion) {
    app.ShowMessageId(IDS_PROJECT_WRONG_VERSION, MB_ICONSTOP | MB_SYSTEMMODAL, static_cast<UINT>(-1));
    return refused;
  }
  return verdict;
}

}  // namespace project
