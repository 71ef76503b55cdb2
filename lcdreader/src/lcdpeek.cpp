// lcdpeek: shows the LCD picture the debugger publishes, read through libJorvel as an
// outside viewer reads it: the data length N, the emulator's reply header in hex and a
// checksum of the data.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "lcdreader/LcdImage.h"
#include "platform/DynamicLibrary.h"

namespace {

using OpenFn = int (*)();
using ReadFn = int (*)(unsigned char*, int, int*);
using CloseFn = int (*)();

}  // namespace

int main() {
  platform::DynamicLibrary jorvel;
  if (!jorvel.load("Jorvel")) {
    std::fprintf(stderr, "lcdpeek: %s\n", jorvel.error().c_str());
    return 2;
  }
  auto open = jorvel.function<OpenFn>("OpenMmfFile");
  auto read = jorvel.function<ReadFn>("ReadLcdData_Mmf");
  auto close = jorvel.function<CloseFn>("CloseMmfFile");
  if (!open || !read || !close) {
    std::fprintf(stderr, "lcdpeek: %s lacks the LCD reader's functions\n", jorvel.path().c_str());
    return 2;
  }
  if (!open()) {
    std::fprintf(stderr, "lcdpeek: no LCD picture: the debugger is not publishing one\n");
    return 1;
  }
  // One read of the whole memory: N, header and data come from the same picture.
  std::vector<unsigned char> image(lcdimage::kMemorySize);
  int copied = 0;
  const int got = read(image.data(), static_cast<int>(image.size()), &copied);
  close();
  if (!got) {
    std::fprintf(stderr, "lcdpeek: the LCD picture could not be read\n");
    return 1;
  }
  const std::size_t n = image[0] | (image[1] << 8);
  std::printf("N: %zu\n", n);
  std::printf("header:");
  for (std::size_t i = lcdimage::kLengthSize; i < lcdimage::kDataOffset; ++i) std::printf(" %02X", image[i]);
  std::printf("\n");
  if (n > image.size() - lcdimage::kDataOffset) {
    std::fprintf(stderr, "lcdpeek: N is larger than the shared memory holds\n");
    return 1;
  }
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < n; ++i) sum += image[lcdimage::kDataOffset + i];
  std::printf("checksum: %04X\n", static_cast<unsigned>(sum & 0xFFFF));
  return 0;
}
