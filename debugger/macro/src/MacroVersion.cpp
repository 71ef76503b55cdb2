// VERSION: the debugger's and its libraries' versions, the target chip, the emulator and
// its files, and the link the debugger talks over.
#include "Gamtel.h"
#include "files/DclInfo.h"
#include "frame/AboutDialog.h"
#include "macro/MacroJ5Base.h"
#include "macrorun/MacroBodyFamilies.h"
#include "macrorun/MacroLog.h"
#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/TargetResources.h"

namespace {

// The slot of the body table that AddVersionBody fills.
constexpr int kCodeVersion = 1200;

// The libraries the command names, by the About box's names, with the command's labels.
struct VersionLabel {
  // Must equal the name in an About box row exactly, or the library gets no line.
  const char* aboutName;
  // A format string whose single %s takes the version text.
  const char* label;
};
// The order here is the order in the log.
const VersionLabel kLibraryLabels[] = {
    {"AMBREL.DLL", "\r\nAmbrel.DLL : Ver.%s"},   {"QUARN.DLL", "\r\nQuarn.DLL : Ver.%s"},
    {"LUMEVO.DLL", "\r\nLumevo.DLL     : Ver.%s"}, {"TAVIKA.DLL", "\r\nTavika.DLL   : Ver.%s"},
    {"GAMTEL.DLL", "\r\nGamtel.DLL   : Ver.%s"}, {"HOLVET.DLL", "\r\nHolvet.DLL   : Ver.%s"},
};

// The USB case has no further lines. For mode 1 the rate comes from g_pGamtel when it exists,
// otherwise from the application's setting.
std::string linkLines(const CNqBaseApp& app) {
  if (app.m_nComMode != 1) return "\r\nComm Mode    : USB";
  const long baud = g_pGamtel ? g_pGamtel->GetBaudrate() : app.m_nBaudrate;
  // Ports 1 to 9 are named, so 3 gives COM3; other numbers leave the field empty.
  const std::string port = app.m_nPort >= 1 && app.m_nPort <= 9 ? platform::format("COM%d", app.m_nPort) : "";
  return platform::format("\r\nComm Mode    : %s\r\nBaud rate    : %ld\r\nCOM port     : %s",
                          app.LoadResourceString(IDS_COMM_MODE_COM_PORT).str().c_str(), baud, port.c_str());
}

void version(CMainFrame& frame, MacroInfo&) {
  const CNqBaseApp& app = *GetNqBaseApp();
  std::string text = platform::format("\r\nVexo         : Ver.%s", J5_FILE_VERSION);
  const auto rows = AboutLibraryRows(app.m_nIceType, app.m_strProgramFolder.str());
  // The labels form the outer loop, so they and not the About box set the order; a library without
  // a row is left out.
  for (const VersionLabel& library : kLibraryLabels)
    for (const auto& [name, value] : rows)
      if (name == library.aboutName) text += platform::format(library.label, value.c_str());
  const std::string chip = app.m_strTargetMcuName.str();
  // With no DCL information loaded, a default DclVersion is shown instead.
  const DclVersion dcl = g_pDclInfo ? g_pDclInfo->version : DclVersion{};
  // The TCD version packs two bytes and is printed in hexadecimal, so 0105H reads 1.05; the DCL
  // version has separate decimal parts. The chip name also forms the DCL file name.
  text += platform::format(
      "\r\nTarget       : %s\r\nICE          : %s\r\nICE Version  : %s\r\nFirm Version : %s\r\nTCD File     : %s"
      "\r\nTCD Version  : %X.%02X\r\nDCL File     : %s.DCL\r\nDCL Version  : %d.%02d",
      chip.c_str(), app.m_strIceName.str().c_str(), app.m_strHardwareVersion.str().c_str(),
      app.m_strFirmwareVersion.str().c_str(), app.m_strTcdFile.str().c_str(), app.m_wTcdVersion >> 8,
      app.m_wTcdVersion & 0xFF, chip.c_str(), dcl.major, dcl.minor);
  MacroLogText(frame, text + linkLines(app));
}

}  // namespace

void AddVersionBody(MacroBodyTable& bodies) { bodies[kCodeVersion] = version; }
