// Every command against the fake emulator: the request it sends for its arguments, and
// the outputs and result it takes from a reply. The same table then shows that a reply
// one byte short is a bad reply that writes no output at all.
#include "GamtelFixture.h"

namespace {

using G = CGamtel;

struct Case {
  const char* name;
  std::function<Values(CGamtel&)> call;
  Bytes request;  // command code first
  Bytes reply;    // status word first
  Values expected;
};

Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

void mapFields(Values& v, const MAPDATA& m) { v.insert(v.end(), {m.dwStart, m.dwEnd, m.byAttribute}); }

const MAPDATA kMaps[2] = {{0x1000, 0x1FFF, 5}, {0x10000, 0x1FFFF, 13}};
const Bytes kMapBytes = {0, 0, 0x10, 0, 0, 0, 0x1F, 0xFF, 5, 0, 1, 0, 0, 0, 1, 0xFF, 0xFF, 13};

using MapRead = int (CGamtel::*)(uint16_t*, uint16_t*, MAPDATA*, uint16_t);
using MapWrite = int (CGamtel::*)(uint16_t, const MAPDATA*, uint16_t*);

Case mapRead(const char* name, MapRead op, uint8_t code) {
  return {name,
          [op](G& g) {
            MAPDATA maps[3];
            markAll(maps, 3);
            Values v = run<uint16_t>([&](auto s, auto n) { return (g.*op)(s, n, maps, 3); });
            append(v, maps, 3, mapFields);
            return v;
          },
          {0x00, code}, cat({{0, 0, 0, 2}, kMapBytes}),
          {1, 0, 2, 0x1000, 0x1FFF, 5, 0x10000, 0x1FFFF, 13, kMark32, kMark32, kMark8}};
}

Case mapWrite(const char* name, MapWrite op, uint16_t code) {
  return {name, [op](G& g) { return run<>([&](auto s) { return (g.*op)(2, kMaps, s); }); },
          cat({{static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code), 0, 2}, kMapBytes}),
          {0x60, 0x01}, {1, 0x6001}};
}

// A command with no reply fields; the status word comes back whatever it is.
template <class F>
Case plain(const char* name, F f, Bytes request) {
  return {name, [f](G& g) { return run<>([&](auto s) { return f(g, s); }); }, std::move(request),
          {0x60, 0x12}, {1, 0x6012}};
}

EmuBreakParam breakParam() {
  EmuBreakParam p;
  p.dwAddress = 0x00010000;
  p.wPassCount = 3;
  for (uint32_t i = 0; i < 4; ++i)
    p.conditions[i] = {0xA000 + i, 0xB000 + i, {1, 2, 3, static_cast<uint8_t>(4 + i)}};
  p.wDataPassCount = 0x0102;
  p.wDataPassCount2 = 0x0304;
  p.byMode = 5;
  p.byEnables = 6;
  return p;
}

// The break settings on the wire up to the second flag byte.
Bytes breakParamBytes() {
  Bytes out = {0, 1, 0, 0, 0, 3};
  for (uint8_t i = 0; i < 4; ++i)
    out = cat({out, {0, 0, 0xA0, i, 0, 0, 0xB0, i, 1, 2, 3, static_cast<uint8_t>(4 + i)}});
  return cat({out, {1, 2, 5, 6}});
}

void traceFields(Values& v, const EmuTraceRecord& r) {
  v.insert(v.end(), {r.dwAddress, r.wData, r.dwValue, r.abyBytes[0], r.abyBytes[1], r.abyBytes[2],
                     r.abyBytes[3], r.wWord, r.byByte});
}

template <std::size_t N>
void appendBytes(Values& v, const uint8_t (&bytes)[N]) {
  v.insert(v.end(), bytes, bytes + N);
}

// vamro_t1 .. vamro_t9 and their codes.
using TestRead = int (CGamtel::*)(uint16_t*, uint8_t*, uint16_t*, uint16_t*);
Case testRead(const char* name, TestRead op, uint8_t code) {
  return {name, [op](G& g) { return run<uint8_t, uint16_t, uint16_t>([&](auto... o) { return (g.*op)(o...); }); },
          {0x0F, code}, {0, 0, 7, 0x12, 0x34, 0x56, 0x78}, {1, 0, 7, 0x1234, 0x5678}};
}

std::vector<Case> cases() {
  std::vector<Case> c = {
      {"dummy", [](G& g) { return run<>([&](auto s) { return g.dummy(s); }); }, {0xFF, 0xFF}, {0, 7}, {1, 7}},
      mapRead("miomap_rd", &G::miomap_rd, 0x10),
      mapWrite("miomap_wr", &G::miomap_wr, 0x0012),
      mapRead("piomap_rd", &G::piomap_rd, 0x20),
      mapWrite("piomap_wr", &G::piomap_wr, 0x0022),
      mapRead("giomap_rd", &G::giomap_rd, 0x30),
      mapWrite("giomap_wr", &G::giomap_wr, 0x0032),
      {"memmodel_rd", [](G& g) { return run<uint8_t>([&](auto s, auto m) { return g.memmodel_rd(s, m); }); },
       {0x00, 0x40}, {0x60, 0x01, 2}, {1, 0x6001, 2}},
      plain("mem_wr unit 0", [](G& g, uint16_t* s) { const uint32_t v[] = {0x12345678, 0x9ABCDEF0}; return g.mem_wr(0x3021, 0x00012345, 0, 2, v, s); },
            {0x05, 0x00, 0x30, 0x21, 0, 1, 0x23, 0x45, 0, 0, 2, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0}),
      plain("mem_wr unit 1", [](G& g, uint16_t* s) { const uint32_t v[] = {0x1234, 0xABCD}; return g.mem_wr(0x3011, 0x00012345, 1, 2, v, s); },
            {0x05, 0x00, 0x30, 0x11, 0, 1, 0x23, 0x45, 1, 0, 2, 0x12, 0x34, 0xAB, 0xCD}),
      plain("mem_wr unit 2", [](G& g, uint16_t* s) { const uint32_t v[] = {0x12, 0xAB}; return g.mem_wr(0x3001, 0x10, 2, 2, v, s); },
            {0x05, 0x00, 0x30, 0x01, 0, 0, 0, 0x10, 2, 0, 2, 0x12, 0xAB}),
      plain("mem_wr unit 3 sends the count only", [](G& g, uint16_t* s) { const uint32_t v[] = {1, 2}; return g.mem_wr(0x3001, 0x10, 3, 2, v, s); },
            {0x05, 0x00, 0x30, 0x01, 0, 0, 0, 0x10, 3, 0, 2}),
      plain("memfl_strt unit 1", [](G& g, uint16_t* s) { return g.memfl_strt(0x3001, 0x100, 0x1FF, 1, 0xBEEF, s); },
            {0x05, 0x02, 0x30, 0x01, 0, 0, 1, 0, 0, 0, 1, 0xFF, 0, 1, 0xBE, 0xEF}),
      plain("memfl_strt unit 0", [](G& g, uint16_t* s) { return g.memfl_strt(0x3011, 0x100, 0x1FF, 0, 0x01020304, s); },
            {0x05, 0x02, 0x30, 0x11, 0, 0, 1, 0, 0, 0, 1, 0xFF, 0, 0, 1, 2, 3, 4}),
      plain("memfl_strt unit 2", [](G& g, uint16_t* s) { return g.memfl_strt(0x3011, 0x100, 0x1FF, 2, 0xBEEF, s); },
            {0x05, 0x02, 0x30, 0x11, 0, 0, 1, 0, 0, 0, 1, 0xFF, 0, 2, 0xEF}),
      plain("memfl_strt unit 3", [](G& g, uint16_t* s) { return g.memfl_strt(0x3023, 0x100, 0x1FF, 3, 0xBEEF, s); },
            {0x05, 0x02, 0x30, 0x23, 0, 0, 1, 0, 0, 0, 1, 0xFF, 0, 3}),
      {"memfl_chk", [](G& g) { return run<uint8_t>([&](auto s, auto v) { return g.memfl_chk(s, v); }); },
       {0x05, 0x04}, {0, 0, 1}, {1, 0, 1}},
      {"memfl_trm", [](G& g) { return run<uint32_t>([&](auto s, auto v) { return g.memfl_trm(s, v); }); },
       {0x05, 0x06}, {0, 0, 0x12, 0x34, 0x56, 0x78}, {1, 0, 0x12345678}},
      {"mem_rd unit 1",
       [](G& g) {
         uint32_t v[4];
         markAll(v, 4);
         Values out = run<uint16_t>([&](auto s, auto n) { return g.mem_rd(0x3011, 0x1000, 4, 1, s, n, v); });
         out.insert(out.end(), v, v + 4);
         return out;
       },
       {0x05, 0x10, 0x30, 0x11, 0, 0, 0x10, 0, 0, 4, 1}, {0, 0, 0, 3, 0, 0x11, 0x80, 0x22, 0xFF, 0x33},
       {1, 0, 3, 0x11, 0x8022, 0xFF33, kMark32}},
      {"mem_rd unit 2",
       [](G& g) {
         uint32_t v[2];
         markAll(v, 2);
         Values out = run<uint16_t>([&](auto s, auto n) { return g.mem_rd(0x3001, 0x20, 2, 2, s, n, v); });
         out.insert(out.end(), v, v + 2);
         return out;
       },
       {0x05, 0x10, 0x30, 0x01, 0, 0, 0, 0x20, 0, 2, 2}, {0, 0, 0, 2, 0xAB, 0xCD}, {1, 0, 2, 0xAB, 0xCD}},
      {"mem_rd unit 0",
       [](G& g) {
         uint32_t v[1];
         markAll(v, 1);
         Values out = run<uint16_t>([&](auto s, auto n) { return g.mem_rd(0x3023, 0x20, 1, 0, s, n, v); });
         out.push_back(v[0]);
         return out;
       },
       {0x05, 0x10, 0x30, 0x23, 0, 0, 0, 0x20, 0, 1, 0}, {0, 0, 0, 1, 1, 2, 3, 4}, {1, 0, 1, 0x01020304}},
      plain("fuse_clr", [](G& g, uint16_t* s) { return g.fuse_clr(s); }, {0x05, 0x08}),
      mapWrite("eebit_wr", &G::eebit_wr, 0x050A),
      {"eebit_rd",
       [](G& g) {
         MAPDATA m[2];
         markAll(m, 2);
         Values v = run<uint8_t, uint16_t>([&](auto s, auto b, auto n) { return g.eebit_rd(2, s, b, n, m, 2); });
         append(v, m, 2, mapFields);
         return v;
       },
       {0x05, 0x0C, 2}, cat({{0, 0, 7, 0, 1}, Bytes(kMapBytes.begin(), kMapBytes.begin() + 9)}),
       {1, 0, 7, 1, 0x1000, 0x1FFF, 5, kMark32, kMark32, kMark8}},
      plain("eebit_clr", [](G& g, uint16_t* s) { return g.eebit_clr(s); }, {0x05, 0x0E}),
      {"mem_rd_ie",
       [](G& g) {
         uint32_t v[3];
         markAll(v, 3);
         Values out = run<uint16_t>([&](auto s, auto n) { return g.mem_rd_ie(0x00020000, 3, s, n, v); });
         out.insert(out.end(), v, v + 3);
         return out;
       },
       {0x17, 0x00, 0, 2, 0, 0, 0, 0, 0, 3}, {0, 0, 0, 0, 0, 2, 1, 0xFE}, {1, 0, 2, 1, 0xFE, kMark32}},
      plain("mem_clr_ie", [](G& g, uint16_t* s) { return g.mem_clr_ie(s); }, {0x17, 0x02}),
      plain("sysram_wr", [](G& g, uint16_t* s) { const uint8_t b[] = {1, 2, 3}; return g.sysram_wr(0x00400000, 3, b, s); },
            {0x0F, 0x10, 0, 0x40, 0, 0, 0, 3, 1, 2, 3}),
      {"sysram_rd",
       [](G& g) {
         uint8_t b[5];
         markAll(b, 5);
         Values v = run<uint16_t>([&](auto s, auto n) { return g.sysram_rd(0x00400010, 3, s, n, b); });
         appendBytes(v, b);
         return v;
       },
       {0x0F, 0x12, 0, 0x40, 0, 0x10, 0, 3}, {0, 0, 0x41, 0x42, 0x43}, {1, 0, 3, 0x41, 0x42, 0x43, 0, kMark8}},
      {"sysram_cmp", [](G& g) { return run<uint32_t>([&](auto s, auto r) { return g.sysram_cmp(0x00401000, 1, 2, 3, s, r); }); },
       {0x0F, 0x14, 0, 0x40, 0x10, 0, 0, 1, 0, 2, 0, 3}, {0, 0, 0, 0, 0, 1}, {1, 0, 1}},
      plain("ramad_set", [](G& g, uint16_t* s) { const ADRSINF_1 a[] = {{1, 2, 0xF000}, {2, 1, 0xF002}}; return g.ramad_set(2, a, s); },
            {0x05, 0x20, 0, 2, 0, 1, 2, 0, 0, 0xF0, 0, 0, 2, 1, 0, 0, 0xF0, 2}),
      {"ramad_rd",
       [](G& g) {
         const uint16_t numbers[] = {1, 2};
         ADRSINF_2 a[2];
         markAll(a, 2);
         Values v = run<uint16_t>([&](auto s, auto n) { return g.ramad_rd(2, numbers, s, n, a); });
         append(v, a, 2, [](Values& o, const ADRSINF_2& e) { o.insert(o.end(), {e.bySize, e.dwAddress}); });
         return v;
       },
       {0x05, 0x22, 0, 2, 0, 1, 0, 2}, {0, 0, 0, 2, 2, 0, 0, 0xF0, 0, 1, 0, 0, 0xF0, 2}, {1, 0, 2, 2, 0xF000, 1, 0xF002}},
      {"ramdt_rd sizes 2, 1, 0",
       [](G& g) {
         const uint16_t numbers[] = {1, 2, 3};
         RTRDDATA d[3];
         markAll(d, 3);
         Values v = run<uint16_t>([&](auto s, auto n) { return g.ramdt_rd(3, numbers, s, n, d); });
         append(v, d, 3, [](Values& o, const RTRDDATA& e) { o.insert(o.end(), {e.byNumber, e.bySize, e.dwValue}); });
         return v;
       },
       {0x05, 0x24, 0, 3, 0, 1, 0, 2, 0, 3}, {0, 0, 0, 3, 1, 2, 0x7F, 2, 1, 0x12, 0x34, 3, 0, 1, 2, 3, 4},
       {1, 0, 3, 1, 2, 0x7F, 2, 1, 0x1234, 3, 0, 0x01020304}},
      {"ramadcnt_get", [](G& g) { return run<uint8_t>([&](auto s, auto n) { return g.ramadcnt_get(s, n); }); },
       {0x05, 0x26}, {0, 0, 5}, {1, 0, 5}},
      plain("realseg_set", [](G& g, uint16_t* s) { return g.realseg_set(3, 0x1234, 0x5678, s); }, {0x05, 0x28, 3, 0x12, 0x34, 0x56, 0x78}),
      {"realram_rd",
       [](G& g) {
         const ADRSINF_2 watch[] = {{1, 0xF000}, {2, 0xF002}};
         uint8_t bytes[4];
         markAll(bytes, 4);
         RTWCHRDDATA w[2];
         markAll(w, 2);
         uint16_t s = kMark16, n = kMark16;
         uint8_t vc = kMark8;
         int r = g.realram_rd(1, 4, 2, watch, &s, &n, bytes, &vc, w);
         Values v = {r, s, n};
         appendBytes(v, bytes);
         v.push_back(vc);
         append(v, w, 2, [](Values& o, const RTWCHRDDATA& e) { o.insert(o.end(), {e.bySize, e.dwValue}); });
         return v;
       },
       {0x05, 0x2A, 0, 1, 0, 4, 2, 1, 0, 0, 0xF0, 0, 2, 0, 0, 0xF0, 2},
       {0, 0, 0, 3, 0xAA, 0xBB, 0xCC, 2, 1, 0x12, 0x34, 2, 0x56},
       {1, 0, 3, 0xAA, 0xBB, 0xCC, kMark8, 2, 1, 0x1234, 2, 0x56}},
      plain("reg_wr", [](G& g, uint16_t* s) { const WRDATA r[] = {{0x10, 0x1234}, {0x11, 0xFFFFFFFF}}; return g.reg_wr(2, r, s); },
            {0x05, 0x40, 0, 2, 0, 0x10, 0, 0, 0x12, 0x34, 0, 0x11, 0xFF, 0xFF, 0xFF, 0xFF}),
      {"reg_rd",
       [](G& g) {
         const uint16_t codes[] = {0x10, 0x11};
         WRDATA r[2];
         markAll(r, 2);
         Values v = run<uint16_t>([&](auto s, auto n) { return g.reg_rd(2, codes, s, n, r); });
         append(v, r, 2, [](Values& o, const WRDATA& e) { o.insert(o.end(), {e.wCode, e.dwValue}); });
         return v;
       },
       {0x05, 0x42, 0, 2, 0, 0x10, 0, 0x11}, {0, 0, 0, 2, 0, 0x10, 0, 0, 0x12, 0x34, 0, 0x11, 0, 0, 0, 5},
       {1, 0, 2, 0x10, 0x1234, 0x11, 5}},
      plain("pc_wr", [](G& g, uint16_t* s) { return g.pc_wr(0x00012344, s); }, {0x05, 0x30, 0, 1, 0x23, 0x44}),
      {"pc_rd", [](G& g) { return run<uint32_t>([&](auto s, auto a) { return g.pc_rd(s, a); }); },
       {0x05, 0x32}, {0x60, 0x05, 0, 1, 0x23, 0x44}, {1, 0x6005, 0x12344}},
      plain("go, clear flag 0", [](G& g, uint16_t* s) { return g.go(breakParam(), 0, s); },
            cat({{0x01, 0x00}, breakParamBytes(), {3, 4, 1}})),
      plain("go, clear flag set", [](G& g, uint16_t* s) { return g.go(breakParam(), 1, s); },
            cat({{0x01, 0x00}, breakParamBytes(), {3, 4, 0}})),
      plain("go_brk", [](G& g, uint16_t* s) { return g.go_brk(0x1234, breakParam(), s); },
            cat({{0x01, 0x10, 0x12, 0x34}, breakParamBytes()})),
      plain("go_qov", [](G& g, uint16_t* s) { return g.go_qov(s); }, {0x01, 0x01}),
      plain("go_qov_brkadr", [](G& g, uint16_t* s) { return g.go_qov_brkadr(0x00012345, s); }, {0x01, 0x02, 0, 1, 0x23, 0x45}),
      plain("stpin", [](G& g, uint16_t* s) { return g.stpin(s); }, {0x01, 0x20}),
      plain("stpover", [](G& g, uint16_t* s) { return g.stpover(s); }, {0x01, 0x22}),
      plain("stpin_inst", [](G& g, uint16_t* s) { return g.stpin_inst(5, s); }, {0x01, 0x30, 0, 5}),
      plain("stpover_inst", [](G& g, uint16_t* s) { return g.stpover_inst(0x106, s); }, {0x01, 0x32, 1, 6}),
      plain("term", [](G& g, uint16_t* s) { return g.term(s); }, {0x01, 0x40}),
      {"go_brkchk",
       [](G& g) {
         return run<uint8_t, uint32_t, uint32_t, uint32_t, uint32_t, uint16_t, uint16_t, uint16_t>(
             [&](auto... o) { return g.go_brkchk(o...); });
       },
       {0x01, 0x50}, {0, 0, 1, 0, 0, 0x10, 0, 0, 0, 0x10, 2, 0, 0, 0, 4, 0x80, 0, 0, 8, 0, 1, 0, 2, 0, 3},
       {1, 0, 1, 0x1000, 0x1002, 4, 0x80000008, 1, 2, 3}},
      {"stp_brkchk",
       [](G& g) { return run<uint8_t, uint32_t, uint32_t, uint32_t, uint32_t>([&](auto... o) { return g.stp_brkchk(o...); }); },
       {0x01, 0x52}, {0, 0, 2, 0, 0, 0x10, 0, 0, 0, 0x10, 2, 0, 0, 0, 4, 0, 0, 0, 8}, {1, 0, 2, 0x1000, 0x1002, 4, 8}},
      {"brk_set",
       [](G& g) {
         const uint32_t a[] = {0x100, 0x200, 0x300};
         uint16_t numbers[3];
         markAll(numbers, 3);
         Values v = run<uint16_t>([&](auto s, auto n) { return g.brk_set(3, a, s, n, numbers); });
         v.insert(v.end(), numbers, numbers + 3);
         return v;
       },
       {0x03, 0x00, 0, 3, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0}, {0, 0, 0, 3, 0, 1, 0, 2, 0, 3}, {1, 0, 3, 1, 2, 3}},
      plain("brk_clr", [](G& g, uint16_t* s) { const BRKDATA b[] = {{0x100, 1}, {0x200, 2}}; return g.brk_clr(2, b, s); },
            {0x03, 0x02, 0, 2, 0, 0, 1, 0, 0, 1, 0, 0, 2, 0, 0, 2}),
      {"brkcnt_get", [](G& g) { return run<uint32_t>([&](auto s, auto v) { return g.brkcnt_get(s, v); }); },
       {0x03, 0x04}, {0, 0, 0, 0, 1, 2}, {1, 0, 0x102}},
      plain("brkcnt_clr", [](G& g, uint16_t* s) { return g.brkcnt_clr(s); }, {0x03, 0x06}),
      {"brkstat_rd", [](G& g) { return run<uint32_t>([&](auto s, auto v) { return g.brkstat_rd(s, v); }); },
       {0x03, 0x20}, {0, 0, 0x80, 0, 0, 1}, {1, 0, 0x80000001}},
      {"brksprt_rd", [](G& g) { return run<uint32_t>([&](auto s, auto v) { return g.brksprt_rd(s, v); }); },
       {0x03, 0x22}, {0, 0, 0, 0, 0, 9}, {1, 0, 9}},
      plain("brkcond_set", [](G& g, uint16_t* s) { return g.brkcond_set(0x8001, s); }, {0x03, 0x30, 0x80, 0x01}),
      {"brkcond_get", [](G& g) { return run<uint16_t>([&](auto s, auto v) { return g.brkcond_get(s, v); }); },
       {0x03, 0x32}, {0, 0, 0x80, 0x01}, {1, 0, 0x8001}},
      {"brknum_get",
       [](G& g) {
         BRKNUM b[3];
         markAll(b, 3);
         Values v = run<uint16_t>([&](auto s, auto n) { return g.brknum_get(s, n, b, 3); });
         append(v, b, 3, [](Values& o, const BRKNUM& e) { o.insert(o.end(), {e.wNumber, e.byKind}); });
         return v;
       },
       {0x03, 0x40}, {0, 0, 0, 2, 0, 1, 2, 0, 5, 1}, {1, 0, 2, 1, 2, 5, 1, kMark16, kMark8}},
      plain("xbrk_set", [](G& g, uint16_t* s) { return g.xbrk_set(1, 2, s); }, {0x0E, 0x10, 1, 2}),
      {"xbrk_get", [](G& g) { return run<uint8_t, uint8_t>([&](auto... o) { return g.xbrk_get(o...); }); },
       {0x0E, 0x12}, {0, 0, 1, 2}, {1, 0, 1, 2}},
      plain("pwon_cancel", [](G& g, uint16_t* s) { return g.pwon_cancel(s); }, {0x00, 0xFF}),
      {"pwon_cancel_vamro", [](G& g) { return run<uint8_t>([&](auto s, auto b) { return g.pwon_cancel_vamro(s, b); }); },
       {0x00, 0xFD, 0x00, 0x12}, {0, 0, 0x5A}, {1, 0, 0x5A}},
      plain("reset", [](G& g, uint16_t* s) { return g.reset(s); }, {0x07, 0x00}),
      {"reset_system", [](G& g) { return run<uint8_t>([&](auto s, auto b) { return g.reset_system(2, s, b); }); },
       {0x07, 0x06, 2}, {0, 0, 1}, {1, 0, 1}},
      {"trmem_rd",
       [](G& g) {
         EmuTraceRecord r[2];
         markAll(r, 2);
         Values v = run<uint16_t>([&](auto s, auto n) { return g.trmem_rd(0x100, 2, s, n, r); });
         append(v, r, 2, traceFields);
         return v;
       },
       {0x0D, 0x00, 0, 0, 1, 0, 0, 2}, {0, 0, 0, 1, 0, 1, 0x23, 0x45, 0, 0x80, 0, 0, 0xF0, 0, 0x11, 0x22, 0x33, 0x44},
       {1, 0, 1, 0x12345, 0x80, 0xF000, 0x11, 0x22, 0x33, 0x44, kMark16, kMark8, kMark32, kMark16, kMark32, kMark8,
        kMark8, kMark8, kMark8, kMark16, kMark8}},
      {"trmem_rd_w27",
       [](G& g) {
         EmuTraceRecord r[1];
         markAll(r, 1);
         Values v = run<uint16_t>([&](auto s, auto n) { return g.trmem_rd_w27(0x3FFFF, 1, s, n, r); });
         append(v, r, 1, traceFields);
         return v;
       },
       {0x0D, 0x0E, 0, 3, 0xFF, 0xFF, 0, 1}, {0, 0, 0, 1, 0, 1, 0x23, 0x45, 0, 0x80, 0, 0, 0xF0, 0, 0xAB, 0xCD, 7, 1},
       {1, 0, 1, 0x12345, 0x80, 0xF000, 0, 7, 0, 0, 0xABCD, 1}},
      {"tp_rd", [](G& g) { return run<uint32_t, uint8_t>([&](auto... o) { return g.tp_rd(o...); }); },
       {0x0D, 0x02}, {0, 0, 0, 0, 0x12, 0x34, 1}, {1, 0, 0x1234, 1}},
      plain("trovf_set", [](G& g, uint16_t* s) { return g.trovf_set(0x10, s); }, {0x0D, 0x04, 0, 0, 0, 0x10}),
      {"trovf_get", [](G& g) { return run<uint32_t>([&](auto s, auto v) { return g.trovf_get(s, v); }); },
       {0x0D, 0x06}, {0, 0, 0, 0, 0, 0x10}, {1, 0, 0x10}},
      {"trmem_srch", [](G& g) { return run<uint32_t>([&](auto s, auto r) { return g.trmem_srch(1, 0x0203, 0x10, 0x20, 0x30, s, r); }); },
       {0x0D, 0x08, 1, 2, 3, 0, 0, 0, 0x10, 0, 0, 0, 0x20, 0, 0, 0, 0x30}, {0, 0, 0, 0, 0, 5}, {1, 0, 5}},
      plain("tp_clr", [](G& g, uint16_t* s) { return g.tp_clr(s); }, {0x0D, 0x0A}),
      plain("trmode_set",
            [](G& g, uint16_t* s) {
              const TRPARAM p = {0x01020304, 0x0506, 0x0708090A, 0x0B0C0D0E, 0x0F10, 0x1112, 0x13, 0x14, 0x15, 0x1617, 0x18, 0x19};
              return g.trmode_set(p, s);
            },
            {0x0D, 0x0B, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}),
      {"trmode_get", [](G& g) { return run<uint16_t, uint16_t>([&](auto... o) { return g.trmode_get(o...); }); },
       {0x0D, 0x0C}, {0, 0, 0, 1, 0, 2}, {1, 0, 1, 2}},
      plain("sync_set", [](G& g, uint16_t* s) { const uint32_t a[] = {0x100, 0x200}, b[] = {0x300}; return g.sync_set(2, a, 1, b, s); },
            {0x0E, 0x00, 0, 2, 0, 0, 1, 0, 0, 0, 2, 0, 0, 1, 0, 0, 3, 0}),
      {"sync_get",
       [](G& g) {
         uint32_t a[2], b[2];
         markAll(a, 2);
         markAll(b, 2);
         uint16_t s = kMark16, n = kMark16, k = kMark16;
         int r = g.sync_get(&s, &n, a, 2, &k, b, 2);
         return Values{r, s, n, a[0], a[1], k, b[0], b[1]};
       },
       {0x0E, 0x02}, {0, 0, 0, 1, 0, 0, 1, 0, 0, 2, 0, 0, 2, 0, 0, 0, 3, 0}, {1, 0, 1, 0x100, kMark32, 2, 0x200, 0x300}},
      {"synccnt_get", [](G& g) { return run<uint16_t>([&](auto s, auto v) { return g.synccnt_get(s, v); }); },
       {0x0E, 0x04}, {0, 0, 1, 2}, {1, 0, 0x102}},
      plain("so_reset", [](G& g, uint16_t* s) { return g.so_reset(s); }, {0x0E, 0x06}),
      {"cc_rd", [](G& g) { return run<uint32_t, uint8_t>([&](auto... o) { return g.cc_rd(o...); }); },
       {0x0C, 0x00}, {0, 0, 0, 1, 0, 0, 1}, {1, 0, 0x10000, 1}},
      plain("cc_wr", [](G& g, uint16_t* s) { return g.cc_wr(0x12345678, s); }, {0x0C, 0x02, 0x12, 0x34, 0x56, 0x78}),
      plain("usrreset_set", [](G& g, uint16_t* s) { return g.usrreset_set(1, s); }, {0x07, 0x02, 1}),
      {"usrreset_get", [](G& g) { return run<uint8_t>([&](auto s, auto v) { return g.usrreset_get(s, v); }); },
       {0x07, 0x04}, {0, 0, 1}, {1, 0, 1}},
      plain("icemode_off", [](G& g, uint16_t* s) { return g.icemode_off(2, s); }, {0x07, 0x08, 2}),
      plain("osc_set", [](G& g, uint16_t* s) { return g.osc_set(3, s); }, {0x07, 0x10, 3}),
      {"osc_get", [](G& g) { return run<uint8_t>([&](auto s, auto v) { return g.osc_get(s, v); }); },
       {0x07, 0x12}, {0, 0, 3}, {1, 0, 3}},
      plain("xt_set", [](G& g, uint16_t* s) { return g.xt_set(1, s); }, {0x07, 0x20, 1}),
      {"xt_get", [](G& g) { return run<uint8_t>([&](auto s, auto v) { return g.xt_get(s, v); }); },
       {0x07, 0x22}, {0, 0, 1}, {1, 0, 1}},
      plain("micon_set", [](G& g, uint16_t* s) { return g.micon_set(0x21, s); }, {0x0B, 0x00, 0x21}),
      {"micon_get", [](G& g) { return run<uint8_t>([&](auto s, auto v) { return g.micon_get(s, v); }); },
       {0x0B, 0x02}, {0, 0, 0x21}, {1, 0, 0x21}},
      plain("ap_rom_acc_set", [](G& g, uint16_t* s) { return g.ap_rom_acc_set(1, s); }, {0x0B, 0x10, 1}),
      {"ap_rom_acc_get", [](G& g) { return run<uint8_t>([&](auto s, auto v) { return g.ap_rom_acc_get(s, v); }); },
       {0x0B, 0x12}, {0, 0, 1}, {1, 0, 1}},
      plain("sdsrinf_set", [](G& g, uint16_t* s) { return g.sdsrinf_set(1, 0x12345678, s); }, {0x0A, 0x01, 1, 0x12, 0x34, 0x56, 0x78}),
      plain("stckcnt_set sends the count's low half", [](G& g, uint16_t* s) { return g.stckcnt_set(0x0102, 0x00030004, s); },
            {0x0A, 0x02, 1, 2, 0, 4}),
      plain("RTOS", [](G& g, uint16_t* s) { return g.RTOS(1, s); }, {0x10, 0x00, 0, 1}),
      plain("EEPROM_speed_set", [](G& g, uint16_t* s) { return g.EEPROM_speed_set(2, s); }, {0x11, 0x06, 0, 2}),
      {"EEPROM_speed_get", [](G& g) { return run<uint16_t>([&](auto s, auto v) { return g.EEPROM_speed_get(s, v); }); },
       {0x11, 0x07}, {0, 0, 0, 2}, {1, 0, 2}},
      {"rsstat_get", [](G& g) { return run<uint16_t>([&](auto s, auto v) { return g.rsstat_get(3, s, v); }); },
       {0x12, 0x00, 0, 3}, {0, 0, 0xAB, 0xCD}, {1, 0, 0xABCD}},
      plain("rsstat_set", [](G& g, uint16_t* s) { return g.rsstat_set(3, 1, s); }, {0x12, 0x02, 0, 3, 1}),
      plain("firm_update_mode", [](G& g, uint16_t* s) { return g.firm_update_mode(s); }, {0x14, 0x00}),
      {"siceinf_rd",
       [](G& g) {
         char t[6];
         markAll(t, 6);
         Values v = run<uint16_t>([&](auto s, auto n) { return g.siceinf_rd(0x3F00, s, n, t, 6); });
         v.insert(v.end(), reinterpret_cast<uint8_t*>(t), reinterpret_cast<uint8_t*>(t) + 6);
         return v;
       },
       {0x0A, 0x00, 0x3F, 0x00}, {0, 0, 3, 'J', '5', 'Q'}, {1, 0, 3, 'J', '5', 'Q', 0, kMark8, kMark8}},
      plain("iceinf_wr", [](G& g, uint16_t* s) { const uint8_t b[] = {1, 2, 3}; return g.iceinf_wr(0x0102, 3, b, s); },
            {0x11, 0x00, 1, 2, 3, 1, 2, 3}),
      {"iceinf_rd",
       [](G& g) {
         char t[4];
         markAll(t, 4);
         Values v = run<uint16_t, uint16_t, uint8_t>([&](auto s, auto a, auto b, auto n) { return g.iceinf_rd(s, a, b, n, t, 4); });
         v.insert(v.end(), reinterpret_cast<uint8_t*>(t), reinterpret_cast<uint8_t*>(t) + 4);
         return v;
       },
       {0x11, 0x04}, {0, 0, 0, 1, 0, 2, 2, 'A', 'B'}, {1, 0, 1, 2, 2, 'A', 'B', 0, kMark8}},
      plain("iceinf_wr_stp", [](G& g, uint16_t* s) { return g.iceinf_wr_stp(s); }, {0x11, 0x08}),
      {"EEPROM_rd",
       [](G& g) {
         uint8_t b[4];
         markAll(b, 4);
         Values v = run<uint8_t>([&](auto s, auto n) { return g.EEPROM_rd(0x10, 0x20, s, n, b, 4); });
         appendBytes(v, b);
         return v;
       },
       {0x11, 0x02, 0, 0, 0, 0x10, 0, 0, 0, 0x20}, {0, 0, 2, 0xAB, 0xCD}, {1, 0, 2, 0xAB, 0xCD, 0, kMark8}},
      {"vamro_targetid_get", [](G& g) { return run<uint32_t, uint32_t>([&](auto s, auto a, auto b) { return g.vamro_targetid_get(1, s, a, b); }); },
       {0x0A, 0x03, 0, 1}, {0, 0, 0, 0, 0, 1, 0, 0, 0, 2}, {1, 0, 1, 2}},
      {"vamro_targetid128_get",
       [](G& g) {
         return run<uint32_t, uint32_t, uint32_t, uint32_t>(
             [&](auto s, auto a, auto b, auto c, auto d) { return g.vamro_targetid128_get(2, s, a, b, c, d); });
       },
       {0x0A, 0x05, 0, 2}, {0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0xFF, 0, 0, 4}, {1, 0, 1, 2, 3, 0xFF000004}},
      plain("vamro_targetinfo_set", [](G& g, uint16_t* s) { return g.vamro_targetinfo_set(1, 2, 3, 4, s); },
            {0x0A, 0x04, 0, 1, 0, 2, 0, 0, 0, 3, 4}),
      {"lcd_info_get", [](G& g) { return run<uint16_t, uint16_t>([&](auto... o) { return g.lcd_info_get(o...); }); },
       {0x15, 0x00}, {0, 0, 0, 0x60, 0, 0x20}, {1, 0, 0x60, 0x20}},
      {"lcd_data_rd takes 11 bytes beyond the count",
       [](G& g) {
         uint8_t b[14];
         markAll(b, 14);
         Values v = run<uint16_t, uint16_t>([&](auto s, auto f, auto n) { return g.lcd_data_rd(1, 2, s, f, n, b); });
         appendBytes(v, b);
         return v;
       },
       {0x15, 0x02, 0, 1, 0, 2}, {0, 0, 0, 0x10, 0, 2, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
       {1, 0, 0x10, 2, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, kMark8}},
      plain("chip_ers", [](G& g, uint16_t* s) { return g.chip_ers(s); }, {0x12, 0x10}),
      {"block_ers", [](G& g) { return run<uint8_t>([&](auto s, auto r) { return g.block_ers(0x8000, s, r); }); },
       {0x12, 0x12, 0, 0, 0x80, 0}, {0, 0, 1}, {1, 0, 1}},
      plain("scbit_wr", [](G& g, uint16_t* s) { return g.scbit_wr(s); }, {0x12, 0x20}),
      plain("scbit_ers", [](G& g, uint16_t* s) { return g.scbit_ers(s); }, {0x12, 0x22}),
      plain("vamro_secid_set carries no count", [](G& g, uint16_t* s) { const uint16_t id[] = {0x1111, 0x2222, 0x3333}; return g.vamro_secid_set(3, id, s); },
            {0x12, 0x30, 0x11, 0x11, 0x22, 0x22, 0x33, 0x33}),
      {"vamro_protect_chk", [](G& g) { return run<uint16_t>([&](auto s, auto r) { return g.vamro_protect_chk(s, r); }); },
       {0x12, 0x32}, {0, 0, 0, 1}, {1, 0, 1}},
      plain("slftest", [](G& g, uint16_t* s) { return g.slftest(1, s); }, {0x0F, 0x00, 1}),
      {"slftest_chk", [](G& g) { return run<uint8_t>([&](auto s, auto v) { return g.slftest_chk(s, v); }); },
       {0x0F, 0x02}, {0, 0, 2}, {1, 0, 2}},
      testRead("vamro_t1", &G::vamro_t1, 0x20),
      testRead("vamro_t2", &G::vamro_t2, 0x22),
      testRead("vamro_t3", &G::vamro_t3, 0x24),
      testRead("vamro_t4", &G::vamro_t4, 0x2B),
      testRead("vamro_t5", &G::vamro_t5, 0x26),
      testRead("vamro_t6", &G::vamro_t6, 0x28),
      testRead("vamro_t7", &G::vamro_t7, 0x2A),
      testRead("vamro_t8", &G::vamro_t8, 0x2C),
      testRead("vamro_t9", &G::vamro_t9, 0x2D),
      {"io_in width 0", [](G& g) { return run<uint16_t>([&](auto s, auto v) { return g.io_in(0xF000, 0, s, v); }); },
       {0x13, 0x00, 0, 0, 0xF0, 0, 0}, {0, 0, 0x12, 0x34}, {1, 0, 0x1234}},
      {"io_in width 1", [](G& g) { return run<uint16_t>([&](auto s, auto v) { return g.io_in(0xF000, 1, s, v); }); },
       {0x13, 0x00, 0, 0, 0xF0, 0, 1}, {0, 0, 0x56}, {1, 0, 0x56}},
      {"io_in width 2 reads nothing", [](G& g) { return run<uint16_t>([&](auto s, auto v) { return g.io_in(0xF000, 2, s, v); }); },
       {0x13, 0x00, 0, 0, 0xF0, 0, 2}, {0, 0}, {1, 0, kMark16}},
      plain("io_out1 width 0", [](G& g, uint16_t* s) { const uint16_t v[] = {0x1234, 0x5678}; return g.io_out1(0xF000, 0, 2, v, s); },
            {0x13, 0x02, 0, 0, 0xF0, 0, 0, 0, 2, 0x12, 0x34, 0x56, 0x78}),
      plain("io_out1 width 1 sends low bytes", [](G& g, uint16_t* s) { const uint16_t v[] = {0x1234, 0x5678}; return g.io_out1(0xF000, 1, 2, v, s); },
            {0x13, 0x02, 0, 0, 0xF0, 0, 1, 0, 2, 0x34, 0x78}),
      plain("io_out2 width 2 sends no values", [](G& g, uint16_t* s) { const uint16_t v[] = {0x1234}; return g.io_out2(0xF000, 2, 1, v, s); },
            {0x13, 0x04, 0, 0, 0xF0, 0, 2, 0, 1}),
      {"io_out2_trm", [](G& g) { return run<uint8_t>([&](auto s, auto v) { return g.io_out2_trm(s, v); }); },
       {0x13, 0x06}, {0, 0, 1}, {1, 0, 1}},
  };
  return c;
}

}  // namespace

TEST_F(SerialGamtel, EveryCommandSendsItsRequestAndReadsItsReply) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    answer(c.reply);
    EXPECT_EQ(c.call(gamtel), c.expected);
    EXPECT_EQ(lastRequest(), c.request);
  }
}

TEST_F(SerialGamtel, ReplyOneByteShortIsBadAndWritesNothing) {
  CGamtel unlinked(4, 1);  // no link: shows what the outputs hold when nothing is written
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    Values untouched = c.call(unlinked);
    ASSERT_EQ(untouched.at(0), -40);
    untouched[0] = -20;
    answer(Bytes(c.reply.begin(), c.reply.end() - 1));
    EXPECT_EQ(c.call(gamtel), untouched);
  }
}
