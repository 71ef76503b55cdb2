// What the command tests share: a command object linked over a serial port to the fake
// emulator, which answers each command frame with the reply the test sets, and a way to
// run a command with every output preset to a marker so that untouched outputs show.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <mutex>
#include <tuple>
#include <vector>

#include "FakeEmulator.h"
#include "QuietLinkClock.h"
#include "Gamtel.h"
#include "TestSupport.h"

using Bytes = std::vector<uint8_t>;
// The result, the status word, then every output in argument order.
using Values = std::vector<int64_t>;

// Markers of outputs no command wrote.
constexpr uint8_t kMark8 = 0xEE;
constexpr uint16_t kMark16 = 0xEEEE;
constexpr uint32_t kMark32 = 0xEEEEEEEE;

template <class T>
constexpr T mark() {
  return sizeof(T) == 1 ? kMark8 : sizeof(T) == 2 ? kMark16 : kMark32;
}

// Calls f(&status, &outputs...) with all of them marked; gives {result, status, outputs...}.
template <class... T, class F>
Values run(F f) {
  uint16_t status = kMark16;
  std::tuple<T...> outs{mark<T>()...};
  int result = std::apply([&](T&... o) { return f(&status, &o...); }, outs);
  Values v{result, status};
  std::apply([&](T&... o) { (v.push_back(o), ...); }, outs);
  return v;
}

// Appends the n elements of an array output, field by field.
template <class T, class Fields>
void append(Values& v, const T* items, std::size_t n, Fields fields) {
  for (std::size_t i = 0; i < n; ++i) fields(v, items[i]);
}

// Array outputs start marked too.
template <class T>
void markAll(T* items, std::size_t n) {
  std::memset(static_cast<void*>(items), kMark8, n * sizeof(T));
}

struct SerialGamtel : ::testing::Test {
  PrivateSettings settings;
  RecordingHost host;
  FakeEmulator emulator{9600};
  int32_t rates[2] = {9600, 0};
  CGamtel gamtel{1, 1, QuietSerialLink(1, emulator)};

  void SetUp() override {
    ASSERT_FALSE(emulator.path().empty());
    settings.set("Software\\Vorne\\Holvet\\Ports", "COM3", emulator.path());
    gamtel.SetBaudrate(9600, rates);
    ASSERT_EQ(gamtel.StartLink(3), 1);
  }
  // The emulator answers the next command frames with reply as data of kind kind.
  void answer(const Bytes& reply, char kind = 'F') {
    emulator.setResponder([reply, kind](const FakeEmulator::Frame& f) {
      return FakeEmulator::frame(f.sequence, kind, reply);
    });
  }
  Bytes lastRequest() const {
    std::vector<FakeEmulator::Frame> sent = emulator.commandFrames();
    return sent.empty() ? Bytes{} : sent.back().data;
  }
};
