// A generated program of 100 units: 100,000 line entries (1,000 per unit, 4 code bytes
// each, in address order as a loader delivers them) and 50,000 symbols (30,000 locals,
// 20,000 publics). Measures the load and the look-ups a debugger makes per step.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "quarn/QuarnJ5.h"

namespace {

constexpr int kUnits = 100;
constexpr int kLinesPerUnit = 1000;
constexpr int kLocalsPerUnit = 300;
constexpr int kPublics = 20000;
constexpr DWORD kUnitBytes = kLinesPerUnit * 4;

std::string unitName(int u) { return "unit" + std::to_string(u); }
std::string fileName(int u) { return "src" + std::to_string(u) + ".asm"; }
DWORD unitBase(int u) { return static_cast<DWORD>(u) * kUnitBytes + 0x1000; }

symInfo symbol(const std::string& name, DWORD value) {
  symInfo s;
  s.type = SYM_CODE;
  s.value = value;
  s.name = name;
  return s;
}

void load(QuarnJ5& store) {
  store.startDbgInfo("/nonexistent/bench.abs");
  for (int u = 0; u < kUnits; ++u) {
    store.startUnit(unitName(u).c_str());
    store.setFileInfo(0, kLinesPerUnit, fileName(u).c_str());
    store.setContent(unitBase(u), unitBase(u) + kUnitBytes - 1);
    for (int l = 0; l < kLinesPerUnit; ++l) store.setAsmLineNo(0, l + 1, unitBase(u) + l * 4);
    for (int s = 0; s < kLocalsPerUnit; ++s)
      store.setLocalSym(symbol("loc" + std::to_string(u) + "_" + std::to_string(s), unitBase(u) + s * 8));
    store.endUnit();
  }
  for (int p = 0; p < kPublics; ++p) store.setPubSym(symbol("pub" + std::to_string(p), 0x1000 + p * 16));
  store.endDbgInfo();
}

QuarnJ5& loadedStore() {
  static std::unique_ptr<QuarnJ5> store = [] {
    auto s = std::make_unique<QuarnJ5>();
    load(*s);
    return s;
  }();
  return *store;
}

void BM_Load100kLines50kSymbols(benchmark::State& state) {
  for (auto _ : state) {
    QuarnJ5 store;
    load(store);
    benchmark::DoNotOptimize(store.getUnitAll());
  }
}
BENCHMARK(BM_Load100kLines50kSymbols)->Unit(benchmark::kMillisecond);

void BM_LineToAddress(benchmark::State& state) {
  QuarnJ5& store = loadedStore();
  std::mt19937 random(1);
  for (auto _ : state) {
    int u = static_cast<int>(random() % kUnits);
    benchmark::DoNotOptimize(store.findAddress(unitName(u).c_str(), fileName(u).c_str(), 1 + random() % kLinesPerUnit));
  }
}
BENCHMARK(BM_LineToAddress);

void BM_AddressToLine(benchmark::State& state) {
  QuarnJ5& store = loadedStore();
  std::mt19937 random(2);
  for (auto _ : state) benchmark::DoNotOptimize(store.findLine(0x1000 + random() % (kUnits * kUnitBytes)));
}
BENCHMARK(BM_AddressToLine);

void BM_PublicNameLookup(benchmark::State& state) {
  QuarnJ5& store = loadedStore();
  std::mt19937 random(3);
  for (auto _ : state) {
    std::string name = "pub" + std::to_string(random() % kPublics);
    benchmark::DoNotOptimize(store.findFirstSymName(name.c_str(), SYM_CLASS_PUBLIC | 0xFFFF, "*"));
  }
}
BENCHMARK(BM_PublicNameLookup);

// Every class, locals of every unit included: the search a watch expression makes.
void BM_AnyClassNameLookup(benchmark::State& state) {
  QuarnJ5& store = loadedStore();
  std::mt19937 random(4);
  for (auto _ : state) {
    std::string name = "loc" + std::to_string(random() % kUnits) + "_" + std::to_string(random() % kLocalsPerUnit);
    benchmark::DoNotOptimize(store.findFirstSymName(name.c_str(), 0xFFFFFFFF, "*"));
  }
}
BENCHMARK(BM_AnyClassNameLookup);

void BM_ValueLookup(benchmark::State& state) {
  QuarnJ5& store = loadedStore();
  std::mt19937 random(5);
  for (auto _ : state)
    benchmark::DoNotOptimize(store.findFirstSymValue(0x1000 + (random() % kPublics) * 16, SYM_CLASS_PUBLIC | 0x1));
}
BENCHMARK(BM_ValueLookup);

}  // namespace
