// COMLOG, SENDFUNC, LOAD_ICD and TST_VEXOPT: the communication log switched on and off,
// one raw request sent to the emulator, an ICD file found and loaded, and the option test
// that does nothing.
#include <optional>
#include <string>
#include <vector>

#include "Gamtel.h"
#include "macro/MacroJ5Base.h"
#include "macrorun/MacroBodyFamilies.h"
#include "macrorun/MacroFileNames.h"
#include "macrorun/MacroLog.h"
#include "platform/Path.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"

namespace {

constexpr int kCodeCommLog = 1204, kCodeSendPacket = 1205, kCodeLoadIcd = 3000, kCodeTestOption = 4000;
constexpr int kKindOn = 270, kKindValue = 317;
// The request buffer of one packet; so much the reply may fill too.
constexpr std::size_t kPacketCapacity = 4096;

CNqBaseApp& app() { return *GetNqBaseApp(); }

// COMLOG [ON|OFF]: ON opens the file afresh (an open one is closed first); OFF closes it.
void commLog(CMainFrame&, MacroInfo& info) {
  if (info.params.IsEmpty()) return;
  app().SetCommunicationLog(info.params[0].kind == kKindOn ? TRUE : FALSE);
}

// SENDFUNC value...: the low byte of each number, in order, as one request. More bytes
// than the request buffer holds are refused and nothing is sent.
void sendPacket(CMainFrame& frame, MacroInfo& info) {
  std::vector<uint8_t> request;
  for (int i = 0; i < info.params.GetSize(); ++i)
    if (info.params[i].kind == kKindValue) request.push_back(static_cast<uint8_t>(info.params[i].value));
  if (request.empty() || !g_pGamtel) return;
  if (request.size() > kPacketCapacity) return MacroLogError(frame, IDS_VALUE_OUT_OF_RANGE);
  std::vector<uint8_t> reply(kPacketCapacity);
  uint16_t replyLength = 0;
  g_pGamtel->packet(request.data(), static_cast<uint16_t>(request.size()), reply.data(),
                    static_cast<uint32_t>(reply.size()), &replyLength);
}

bool containsIcdExtension(const std::string& name) {
  return name.find(".icd") != std::string::npos || name.find(".ICD") != std::string::npos;
}

// The file under the name, or under a spelling that differs only in case.
std::optional<std::string> existing(const std::string& path) { return platform::findFileCaseBlind(path); }

// Below the script's folder, then beside the program, else in "../Icd/" beside the
// program's folder. A name used as written is taken so, found or not.
std::string icdFilePath(const CString& scriptFolder, const std::string& programFolder, const std::string& name) {
  const std::string inScriptFolder = MacroFilePath(scriptFolder, name.c_str()).str();
  if (std::optional<std::string> path = existing(inScriptFolder)) return *path;
  if (IsMacroPathAsWritten(name.c_str())) return inScriptFolder;
  const std::string relative = platform::nativePath(name), inIcdFolder = programFolder + "../Icd/" + relative;
  for (const std::string& candidate : {programFolder + relative, inIcdFolder})
    if (std::optional<std::string> path = existing(candidate)) return *path;
  return inIcdFolder;
}

// LOAD_ICD name: ".ICD" added unless the name holds the extension. The search names its
// folders, so the current folder stays as it is.
void loadIcd(CMainFrame& frame, MacroInfo& info) {
  if (info.params.IsEmpty() || !info.params[0].text) return;
  std::string name = info.params[0].text;
  if (!containsIcdExtension(name)) name += ".ICD";
  frame.LoadIcdFile(CString(icdFilePath(frame.m_strMacroFolder, app().m_strProgramFolder.str(), name)));
}

void testOption(CMainFrame&, MacroInfo&) {}

}  // namespace

void AddPacketAndIcdBodies(MacroBodyTable& bodies) {
  bodies[kCodeCommLog] = commLog;
  bodies[kCodeSendPacket] = sendPacket;
  bodies[kCodeLoadIcd] = loadIcd;
  bodies[kCodeTestOption] = testOption;
}
