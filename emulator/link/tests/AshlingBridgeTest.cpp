/*
 * Drives CHolvet through a bridge library loaded at run time, with a fake library in place of the
 * real one. The first test checks packets, refused replies and paired initialisation; the second
 * checks what happens when the library cannot be loaded. RecordingHost collects the messages the
 * link would show.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "Holvet.h"
#include "platform/Path.h"
#include "TestSupport.h"

namespace {

const char kBridgeKey[] = "SOFTWARE\\Ashling MicroSystems Ltd.\\ASHZQJ5\\InstDir";
using Bytes = std::vector<uint8_t>;

}  // namespace

TEST(AshlingBridge, PacketsGoThroughTheConfiguredLibrary) {
  PrivateSettings settings;
  RecordingHost host;
  settings.set(kBridgeKey, "InstDir", FAKE_BRIDGE_PATH);
  void* self = dlopen(FAKE_BRIDGE_PATH, RTLD_NOW);  // the same instance as the link's
  ASSERT_NE(self, nullptr);
  // The counters live in the library, so they are read through a function found in this same
  // loaded instance.
  auto counts = reinterpret_cast<void (*)(int*, int*)>(dlsym(self, "FakeBridgeCounts"));
  int init = 0, deinit = 0;
  {
    CHolvet link(3, 1);
    counts(&init, &deinit);
    EXPECT_EQ(init, 1);
    EXPECT_TRUE(host.messages.empty());
    struct Case {
      Bytes request;
      int expected;
      Bytes reply;
    };
    const Case cases[] = {
        {{1, 2, 3}, 1, {0, 0, 3, 2, 1}},
        {{0xFE}, -10, {}},
        {{0xFF}, -10, {}},  // longer than the buffer: refused, not trusted
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.expected);
      uint8_t reply[8];
      // Starts at a wrong value, so the empty replies expected below prove that a failed packet
      // sets the length to 0.
      uint16_t length = 99;
      EXPECT_EQ(link.packet(c.request.data(), static_cast<uint16_t>(c.request.size()), reply, sizeof reply, &length),
                c.expected);
      EXPECT_EQ(Bytes(reply, reply + length), c.reply);
    }
  }
  // The link is gone by now, but the test's own handle keeps the library loaded, so its counters
  // can still be read.
  counts(&init, &deinit);
  EXPECT_EQ(deinit, 1);
  dlclose(self);
}

TEST(AshlingBridge, MissingLibraryIsOneMessageThenErrorForEveryPacket) {
  PrivateSettings settings;
  RecordingHost host;
  settings.set(kBridgeKey, "InstDir", "/nonexistent/ASHZQJ5.DLL");
  CHolvet link(3, 2);
  EXPECT_EQ(host.messages, std::vector<std::string>{"Failed to load Ashling DLL /nonexistent/ASHZQJ5.DLL."});
  uint8_t request[] = {1}, reply[8];
  uint16_t length = 0;
  EXPECT_EQ(link.packet(request, 1, reply, sizeof reply, &length), -10);
  EXPECT_EQ(link.packet(request, 1, reply, sizeof reply, &length), -10);
  // The count is still one after two packets: the load failure was reported at construction and is
  // not repeated.
  EXPECT_EQ(host.messages.size(), 1u);

  // Without the setting the library is looked for beside the program.
  PrivateSettings none;
  CHolvet beside(3, 1);
  EXPECT_EQ(host.messages.back(), "Failed to load Ashling DLL " + platform::programFolder() + "ASHZQJ5.DLL.");
}
