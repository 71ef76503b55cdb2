// The texts the link layer shows, by their numbers in the debugger's string table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum LinkMessage : uint32_t {
  kMsgBridgeLoad = 0,  // the bridge message has no table number
  kMsgTimeout = 8002,
  kMsgOpenDevice = 8007,
  kMsgCloseDevice = 8008,
  kMsgOpenPipe = 8009,
  kMsgClosePipe = 8010,
  kMsgBulkOut = 8011,
  kMsgBulkIn = 8012,
  kMsgIllegalData = 8013,
};

// Shows the message with "%1", "%2" ... (or the one "%s") replaced by the arguments.
void ShowLinkMessage(LinkMessage id, const std::vector<std::string>& args = {});
