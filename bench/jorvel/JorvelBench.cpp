// Reads of the LCD picture through libJorvel while a writer process publishes a frame every
// 6 ms, as the debugger does: reads per second, the slowest read (the longest wait for the
// lock) and the torn pictures, which must be none.
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "LcdWriter.h"
#include "lcdreader/LcdImage.h"
#include "platform/DynamicLibrary.h"

namespace {

constexpr std::uint16_t kLength = 1024;
constexpr int kReads = 100000;

[[noreturn]] void writeEvery6ms(int ready) {
  LcdWriter writer;
  if (!writer.create()) ::_exit(1);
  std::uint8_t frame = 0;
  writer.writeFrame(kLength, frame, frame);
  if (::write(ready, "c", 1) != 1) ::_exit(1);
  timespec next {};
  ::clock_gettime(CLOCK_MONOTONIC, &next);
  for (;;) {
    next.tv_nsec += 6000000;
    if (next.tv_nsec >= 1000000000) {
      next.tv_nsec -= 1000000000;
      ++next.tv_sec;
    }
    ::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    ++frame;
    writer.writeFrame(kLength, frame, frame);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string bin = argc > 1 ? argv[1] : ".";
  ::setenv("J5_LCD_NAME_SUFFIX", ("_bench" + std::to_string(::getpid())).c_str(), 1);
  int ready[2];
  if (::pipe(ready) != 0) return 1;
  const pid_t writer = ::fork();
  if (writer == 0) writeEvery6ms(ready[1]);
  char c = 0;
  if (::read(ready[0], &c, 1) != 1) return 1;

  platform::DynamicLibrary jorvel;
  if (!jorvel.loadFrom(bin, "Jorvel")) {
    std::fprintf(stderr, "%s\n", jorvel.error().c_str());
    return 1;
  }
  auto open = jorvel.function<int (*)()>("OpenMmfFile");
  auto read = jorvel.function<int (*)(unsigned char*, int, int*)>("ReadLcdData_Mmf");
  auto close = jorvel.function<int (*)()>("CloseMmfFile");
  if (!open || !open()) return 1;

  std::vector<unsigned char> image(lcdimage::kDataOffset + kLength);
  int torn = 0, failed = 0;
  std::chrono::nanoseconds slowest{0};
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kReads; ++i) {
    int copied = 0;
    const auto before = std::chrono::steady_clock::now();
    const int got = read(image.data(), static_cast<int>(image.size()), &copied);
    slowest = std::max(slowest, std::chrono::steady_clock::now() - before);
    if (!got) {
      ++failed;
      continue;
    }
    const unsigned char frame = image[lcdimage::kLengthSize];
    if (!std::all_of(image.begin() + 2, image.end(), [&](unsigned char b) { return b == frame; })) ++torn;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  close();
  ::kill(writer, SIGKILL);
  ::waitpid(writer, nullptr, 0);
  platform::SharedMemory::removeIfAbandoned(lcdimage::memoryName());
  platform::SharedMemory::removeIfAbandoned(lcdimage::lockName());
  std::printf("%.0f %.3f %d %d\n", kReads / seconds,
              std::chrono::duration<double, std::milli>(slowest).count(), torn, failed);
  return torn == 0 ? 0 : 1;
}
