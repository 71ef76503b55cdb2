// Inside the command interface: the command table's row type, the request writer and the
// reply reader, and the one exchange every command goes through.
//
// Fields are big-endian, one, two or four bytes wide, with no gaps. The writer refuses
// (and remembers) a field that would pass the packet buffer's end; the reader never
// reads past the reply's length, and a read that would is a bad reply.
#pragma once

#include <cassert>
#include <cstdint>
#include <initializer_list>

#include "Gamtel.h"
#include "Holvet.h"

namespace gamtel {

// When the reply fields are read: A always; G when the status word is 0, or 1 on any
// model but 5; Z when it is 0. A refused G or Z row sets its counts to 0.
enum class Rule : uint8_t { kA, kG, kZ };

// clang-format off
enum class Op : uint8_t {
  dummy, miomap_rd, miomap_wr, piomap_rd, piomap_wr, giomap_rd, giomap_wr, memmodel_rd, mem_wr,
  memfl_strt, memfl_chk, memfl_trm, mem_rd, fuse_clr, eebit_wr, eebit_rd, eebit_clr, mem_rd_ie,
  mem_clr_ie, sysram_wr, sysram_rd, sysram_cmp, ramad_set, ramad_rd, ramdt_rd, ramadcnt_get,
  realseg_set, realram_rd, reg_wr, reg_rd, pc_wr, pc_rd, go, go_brk, go_qov, go_qov_brkadr, stpin,
  stpover, stpin_inst, stpover_inst, term, go_brkchk, stp_brkchk, brk_set, brk_clr, brkcnt_get,
  brkcnt_clr, brkstat_rd, brksprt_rd, brkcond_set, brkcond_get, brknum_get, xbrk_set, xbrk_get,
  pwon_cancel, pwon_cancel_vamro, reset, reset_system, trmem_rd, trmem_rd_w27, tp_rd, trovf_set,
  trovf_get, trmem_srch, tp_clr, trmode_set, trmode_get, sync_set, sync_get, synccnt_get,
  so_reset, cc_rd, cc_wr, usrreset_set, usrreset_get, icemode_off, osc_set, osc_get, xt_set,
  xt_get, micon_set, micon_get, ap_rom_acc_set, ap_rom_acc_get, sdsrinf_set, stckcnt_set, RTOS,
  EEPROM_speed_set, EEPROM_speed_get, rsstat_get, rsstat_set, firm_update_mode, siceinf_rd,
  iceinf_wr, iceinf_rd, iceinf_wr_stp, EEPROM_rd, vamro_targetid_get, vamro_targetid128_get,
  vamro_targetinfo_set, lcd_info_get, lcd_data_rd, chip_ers, block_ers, scbit_wr, scbit_ers,
  vamro_secid_set, vamro_protect_chk, slftest, slftest_chk, vamro_t1, vamro_t2, vamro_t3,
  vamro_t4, vamro_t5, vamro_t6, vamro_t7, vamro_t8, vamro_t9, io_in, io_out1, io_out2,
  io_out2_trm, count
};
// clang-format on

// One command. Fixed-layout rows give their request and reply fields as digit strings
// (field widths in order); rows with counts, arrays or choices have null layouts and
// their own code.
struct Command {
  Op op;
  uint16_t code;
  Rule rule;
  int32_t timeout;  // ms the reply may take; 0: the link's own
  const char* request;
  const char* reply;
};

const Command& command(Op op);

// The wire width of a value by its size code; 0 for none.
inline uint32_t sizeWidth(uint32_t sizeCode) {
  static const uint8_t kWidth[4] = {4, 2, 1, 0};
  return kWidth[sizeCode & 3];
}

// The width of a value sent with a unit of the write commands: 0 B4, 1 B2, 2 B1, else none.
inline uint32_t unitWidth(uint32_t unit) { return unit < 3 ? sizeWidth(unit) : 0; }

// Total bytes of a layout string.
uint32_t layoutSize(const char* layout);

class Request {
 public:
  Request(Op op, uint8_t* buffer, uint32_t capacity);
  Request& put(uint32_t width, uint32_t value);
  Request& b1(uint32_t v) { return put(1, v); }
  Request& b2(uint32_t v) { return put(2, v); }
  Request& b4(uint32_t v) { return put(4, v); }
  Request& map(const MAPDATA& m) { return b4(m.dwStart).b4(m.dwEnd).b1(m.byAttribute); }

  Op op() const { return m_op; }
  bool ok() const { return m_bFits; }
  const uint8_t* data() const { return m_pBuf; }
  uint16_t length() const { return static_cast<uint16_t>(m_dwLength); }

 private:
  Op m_op;
  uint8_t* m_pBuf;
  uint32_t m_dwCapacity;
  uint32_t m_dwLength = 0;
  bool m_bFits = true;
};

class Reply {
 public:
  Reply(const uint8_t* data, uint32_t length) : m_pData(data), m_dwLength(length) {}
  // Reads start after the status word.
  uint16_t statusWord() const { return static_cast<uint16_t>(m_pData[0] << 8 | m_pData[1]); }
  bool fits(uint64_t bytes) const { return bytes <= m_dwLength - m_dwPos; }
  uint32_t remaining() const { return m_dwLength - m_dwPos; }
  // The next field of width bytes; 0 and a spoilt reply past the end.
  uint32_t get(uint32_t width);
  uint32_t b1() { return get(1); }
  uint32_t b2() { return get(2); }
  uint32_t b4() { return get(4); }
  // The field of width bytes at offset from here, without moving.
  uint32_t peek(uint32_t offset, uint32_t width) const;
  MAPDATA map();
  bool spoilt() const { return m_bSpoilt; }

  static constexpr uint32_t kMapSize = 9;

 private:
  const uint8_t* m_pData;
  uint32_t m_dwLength;
  uint32_t m_dwPos = 2;
  bool m_bSpoilt = false;
};

// A counted array: a count field of countWidth bytes, then elements of size bytes, each
// handed to each(i). At most limit elements are taken; with exact, a count above limit
// spoils the reply instead. The count goes to *count. False, with nothing read or
// handed over, when the reply is too short.
template <class Each>
bool readCounted(Reply& in, uint32_t countWidth, uint32_t size, uint32_t limit, bool exact,
                 uint32_t* count, Each each) {
  if (!in.fits(countWidth)) return false;
  uint32_t n = in.peek(0, countWidth);
  if (exact && n > limit) return false;
  uint32_t taken = n < limit ? n : limit;
  if (!in.fits(countWidth + uint64_t{taken} * size)) return false;
  in.get(countWidth);
  for (uint32_t i = 0; i < taken; ++i) each(i);
  *count = n;
  return true;
}

// Whether a row reads its reply fields for this status word.
bool accepts(Rule rule, uint16_t statusWord, int32_t model);

}  // namespace gamtel

// The common pattern: optional time-out, the exchange, then the status word and, when the
// row's rule accepts it, read(reply) -> false for a reply too short. A refused row sets
// the outputs in zeroed to 0. Nothing is written unless the whole reply is good.
template <class Read>
int CGamtel::exchange(const gamtel::Request& request, uint16_t* status,
                      std::initializer_list<Out> zeroed, Read read) {
  const gamtel::Command& c = gamtel::command(request.op());
  uint16_t length = 0;
  int result = send(request, &length);
  if (result != kLinkOk) return result;
  if (length < 2) return kLinkBadReply;
  gamtel::Reply in(m_pRxBuf.get(), length);
  uint16_t word = in.statusWord();
  if (gamtel::accepts(c.rule, word, m_nModel)) {
    if (!read(in) || in.spoilt()) return kLinkBadReply;
  } else {
    for (const Out& o : zeroed) store(o, 0);
  }
  *status = word;
  return kLinkOk;
}
