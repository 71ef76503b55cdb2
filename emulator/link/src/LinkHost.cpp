/*
 * Turns a message number and its arguments into text and hands the text to the current host. The
 * application object is the host when it implements CLinkHost; otherwise one shared plain host
 * prints to stderr and answers 1.
 */
#include "LinkHost.h"

#include <cstdio>

#include "LinkMessages.h"
#include "platform/ui/CWinApp.h"

namespace {

struct MessageText {
  LinkMessage id;
  const char* text;
};

const MessageText kMessages[] = {
    {kMsgBridgeLoad, "Failed to load Ashling DLL %s."},
    {kMsgTimeout, "Communications error: timeout error."},
    {kMsgOpenDevice, "USB : Failure to open the device"},
    {kMsgCloseDevice, "USB : Cannot close device"},
    {kMsgOpenPipe, "Cannot open EP%1"},
    {kMsgClosePipe, "USB : Cannot close pipe"},
    {kMsgBulkOut, "USB : Failure to bulk out"},
    {kMsgBulkIn, "USB : Failure to bulk in"},
    {kMsgIllegalData, "Illegal data received : %1 (%2)"},
};

std::string fillIn(const std::string& text, const std::vector<std::string>& args) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char next = i + 1 < text.size() ? text[i + 1] : '\0';
    // For "%2" the index is 1, and "%s" shares index 0 with "%1". A placeholder without a matching
    // argument stays in the text as written: "Cannot open EP%1" with {"2"} gives "Cannot open
    // EP2".
    std::size_t arg = next == 's' ? 0 : static_cast<std::size_t>(next - '1');
    if (text[i] == '%' && (next == 's' || (next >= '1' && next <= '9')) && arg < args.size()) {
      out += args[arg];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

int CPlainLinkHost::ShowMessage(uint32_t id, const std::string& text, uint32_t style) {
  (void)style;
  std::fprintf(stderr, "Holvet: %s (%u)\n", text.c_str(), static_cast<unsigned>(id));
  return 1;
}

CLinkHost& GetLinkHost() {
  static CPlainLinkHost plain;
  if (auto* host = dynamic_cast<CLinkHost*>(AfxGetApp())) return *host;
  return plain;
}

// A number that is not in kMessages shows nothing.
void ShowLinkMessage(LinkMessage id, const std::vector<std::string>& args) {
  for (const MessageText& m : kMessages) {
    if (m.id == id) {
      GetLinkHost().ShowMessage(id, fillIn(m.text, args), kMbIconExclamation);
      return;
    }
  }
}
