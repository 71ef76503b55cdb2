// The commands of fixed layout: each names its row and hands over its fields in the
// row's order; the table gives their widths.
#include "GamtelPacket.h"

using gamtel::Op;

int CGamtel::memmodel_rd(uint16_t* s, uint8_t* model) {
  return query(Op::memmodel_rd, {}, s, {model});
}
int CGamtel::memfl_chk(uint16_t* s, uint8_t* state) { return query(Op::memfl_chk, {}, s, {state}); }
int CGamtel::memfl_trm(uint16_t* s, uint32_t* value) {
  return query(Op::memfl_trm, {}, s, {value});
}
int CGamtel::fuse_clr(uint16_t* s) { return query(Op::fuse_clr, {}, s); }
int CGamtel::eebit_clr(uint16_t* s) { return query(Op::eebit_clr, {}, s); }
int CGamtel::mem_clr_ie(uint16_t* s) { return query(Op::mem_clr_ie, {}, s); }
int CGamtel::sysram_cmp(uint32_t address, uint16_t v1, uint16_t v2, uint16_t v3, uint16_t* s,
                        uint32_t* result) {
  return query(Op::sysram_cmp, {address, v1, v2, v3}, s, {result});
}

int CGamtel::ramadcnt_get(uint16_t* s, uint8_t* count) {
  return query(Op::ramadcnt_get, {}, s, {count});
}
int CGamtel::realseg_set(uint8_t segment, uint16_t v1, uint16_t v2, uint16_t* s) {
  return query(Op::realseg_set, {segment, v1, v2}, s);
}

int CGamtel::pc_wr(uint32_t address, uint16_t* s) { return query(Op::pc_wr, {address}, s); }
int CGamtel::pc_rd(uint16_t* s, uint32_t* address) { return query(Op::pc_rd, {}, s, {address}); }

int CGamtel::go_qov(uint16_t* s) { return query(Op::go_qov, {}, s); }
int CGamtel::go_qov_brkadr(uint32_t address, uint16_t* s) {
  return query(Op::go_qov_brkadr, {address}, s);
}
int CGamtel::stpin(uint16_t* s) { return query(Op::stpin, {}, s); }
int CGamtel::stpover(uint16_t* s) { return query(Op::stpover, {}, s); }
int CGamtel::stpin_inst(uint16_t count, uint16_t* s) { return query(Op::stpin_inst, {count}, s); }
int CGamtel::stpover_inst(uint16_t count, uint16_t* s) {
  return query(Op::stpover_inst, {count}, s);
}
int CGamtel::term(uint16_t* s) { return query(Op::term, {}, s); }
int CGamtel::go_brkchk(uint16_t* s, uint8_t* state, uint32_t* v1, uint32_t* v2, uint32_t* v3,
                       uint32_t* v4, uint16_t* w1, uint16_t* w2, uint16_t* w3) {
  return query(Op::go_brkchk, {}, s, {state, v1, v2, v3, v4, w1, w2, w3});
}
int CGamtel::stp_brkchk(uint16_t* s, uint8_t* state, uint32_t* v1, uint32_t* v2, uint32_t* v3,
                        uint32_t* v4) {
  return query(Op::stp_brkchk, {}, s, {state, v1, v2, v3, v4});
}
int CGamtel::brkcnt_get(uint16_t* s, uint32_t* value) {
  return query(Op::brkcnt_get, {}, s, {value});
}
int CGamtel::brkcnt_clr(uint16_t* s) { return query(Op::brkcnt_clr, {}, s); }
int CGamtel::brkstat_rd(uint16_t* s, uint32_t* value) {
  return query(Op::brkstat_rd, {}, s, {value});
}
int CGamtel::brksprt_rd(uint16_t* s, uint32_t* value) {
  return query(Op::brksprt_rd, {}, s, {value});
}
int CGamtel::brkcond_set(uint16_t condition, uint16_t* s) {
  return query(Op::brkcond_set, {condition}, s);
}
int CGamtel::brkcond_get(uint16_t* s, uint16_t* condition) {
  return query(Op::brkcond_get, {}, s, {condition});
}
int CGamtel::xbrk_set(uint8_t first, uint8_t second, uint16_t* s) {
  return query(Op::xbrk_set, {first, second}, s);
}
int CGamtel::xbrk_get(uint16_t* s, uint8_t* first, uint8_t* second) {
  return query(Op::xbrk_get, {}, s, {first, second});
}
int CGamtel::pwon_cancel(uint16_t* s) { return query(Op::pwon_cancel, {}, s); }
int CGamtel::pwon_cancel_vamro(uint16_t* s, uint8_t* reply) {
  return query(Op::pwon_cancel_vamro, {0x0012}, s, {reply});  // the emulator expects this word
}
int CGamtel::reset(uint16_t* s) { return query(Op::reset, {}, s); }
int CGamtel::reset_system(uint8_t mode, uint16_t* s, uint8_t* reply) {
  return query(Op::reset_system, {mode}, s, {reply});
}

int CGamtel::tp_rd(uint16_t* s, uint32_t* pointer, uint8_t* overflow) {
  return query(Op::tp_rd, {}, s, {pointer, overflow});
}
int CGamtel::trovf_set(uint32_t value, uint16_t* s) { return query(Op::trovf_set, {value}, s); }
int CGamtel::trovf_get(uint16_t* s, uint32_t* value) {
  return query(Op::trovf_get, {}, s, {value});
}
int CGamtel::trmem_srch(uint8_t mode, uint16_t value, uint32_t v1, uint32_t v2, uint32_t v3,
                        uint16_t* s, uint32_t* result) {
  return query(Op::trmem_srch, {mode, value, v1, v2, v3}, s, {result});
}
int CGamtel::tp_clr(uint16_t* s) { return query(Op::tp_clr, {}, s); }
int CGamtel::trmode_set(const TRPARAM& p, uint16_t* s) {
  return query(Op::trmode_set,
               {p.dwValue1, p.wValue2, p.dwValue3, p.dwValue4, p.wValue5, p.wValue6, p.byValue7,
                p.byValue8, p.byValue9, p.wValue10, p.byValue11, p.byValue12},
               s);
}
int CGamtel::trmode_get(uint16_t* s, uint16_t* first, uint16_t* second) {
  return query(Op::trmode_get, {}, s, {first, second});
}
int CGamtel::synccnt_get(uint16_t* s, uint16_t* value) {
  return query(Op::synccnt_get, {}, s, {value});
}
int CGamtel::so_reset(uint16_t* s) { return query(Op::so_reset, {}, s); }
int CGamtel::cc_rd(uint16_t* s, uint32_t* count, uint8_t* overflow) {
  return query(Op::cc_rd, {}, s, {count, overflow});
}
int CGamtel::cc_wr(uint32_t count, uint16_t* s) { return query(Op::cc_wr, {count}, s); }

int CGamtel::usrreset_set(uint8_t mode, uint16_t* s) { return query(Op::usrreset_set, {mode}, s); }
int CGamtel::usrreset_get(uint16_t* s, uint8_t* mode) {
  return query(Op::usrreset_get, {}, s, {mode});
}
int CGamtel::icemode_off(uint8_t mode, uint16_t* s) { return query(Op::icemode_off, {mode}, s); }
int CGamtel::osc_set(uint8_t setting, uint16_t* s) { return query(Op::osc_set, {setting}, s); }
int CGamtel::osc_get(uint16_t* s, uint8_t* setting) { return query(Op::osc_get, {}, s, {setting}); }
int CGamtel::xt_set(uint8_t setting, uint16_t* s) { return query(Op::xt_set, {setting}, s); }
int CGamtel::xt_get(uint16_t* s, uint8_t* setting) { return query(Op::xt_get, {}, s, {setting}); }
int CGamtel::micon_set(uint8_t chip, uint16_t* s) { return query(Op::micon_set, {chip}, s); }
int CGamtel::micon_get(uint16_t* s, uint8_t* chip) { return query(Op::micon_get, {}, s, {chip}); }
int CGamtel::ap_rom_acc_set(uint8_t flag, uint16_t* s) {
  return query(Op::ap_rom_acc_set, {flag}, s);
}
int CGamtel::ap_rom_acc_get(uint16_t* s, uint8_t* flag) {
  return query(Op::ap_rom_acc_get, {}, s, {flag});
}
int CGamtel::sdsrinf_set(uint8_t byte, uint32_t value, uint16_t* s) {
  return query(Op::sdsrinf_set, {byte, value}, s);
}
int CGamtel::stckcnt_set(uint16_t value, uint32_t count, uint16_t* s) {
  return query(Op::stckcnt_set, {value, count & 0xFFFF}, s);
}
int CGamtel::RTOS(uint16_t setting, uint16_t* s) { return query(Op::RTOS, {setting}, s); }
int CGamtel::EEPROM_speed_set(uint16_t speed, uint16_t* s) {
  return query(Op::EEPROM_speed_set, {speed}, s);
}
int CGamtel::EEPROM_speed_get(uint16_t* s, uint16_t* speed) {
  return query(Op::EEPROM_speed_get, {}, s, {speed});
}
int CGamtel::rsstat_get(uint16_t selector, uint16_t* s, uint16_t* value) {
  return query(Op::rsstat_get, {selector}, s, {value});
}
int CGamtel::rsstat_set(uint16_t selector, uint8_t value, uint16_t* s) {
  return query(Op::rsstat_set, {selector, value}, s);
}
int CGamtel::firm_update_mode(uint16_t* s) { return query(Op::firm_update_mode, {}, s); }

int CGamtel::iceinf_wr_stp(uint16_t* s) { return query(Op::iceinf_wr_stp, {}, s); }
int CGamtel::vamro_targetid_get(uint16_t item, uint16_t* s, uint32_t* first, uint32_t* second) {
  return query(Op::vamro_targetid_get, {item}, s, {first, second});
}
int CGamtel::vamro_targetid128_get(uint16_t item, uint16_t* s, uint32_t* id1, uint32_t* id2,
                                   uint32_t* id3, uint32_t* id4) {
  return query(Op::vamro_targetid128_get, {item}, s, {id1, id2, id3, id4});
}
int CGamtel::vamro_targetinfo_set(uint16_t v1, uint16_t v2, uint32_t v3, uint8_t byte,
                                  uint16_t* s) {
  return query(Op::vamro_targetinfo_set, {v1, v2, v3, byte}, s);
}
int CGamtel::lcd_info_get(uint16_t* s, uint16_t* first, uint16_t* second) {
  return query(Op::lcd_info_get, {}, s, {first, second});
}

int CGamtel::chip_ers(uint16_t* s) { return query(Op::chip_ers, {}, s); }
int CGamtel::block_ers(uint32_t address, uint16_t* s, uint8_t* result) {
  return query(Op::block_ers, {address}, s, {result});
}
int CGamtel::scbit_wr(uint16_t* s) { return query(Op::scbit_wr, {}, s); }
int CGamtel::scbit_ers(uint16_t* s) { return query(Op::scbit_ers, {}, s); }
int CGamtel::vamro_protect_chk(uint16_t* s, uint16_t* result) {
  return query(Op::vamro_protect_chk, {}, s, {result});
}

int CGamtel::slftest(uint8_t test, uint16_t* s) { return query(Op::slftest, {test}, s); }
int CGamtel::slftest_chk(uint16_t* s, uint8_t* state) {
  return query(Op::slftest_chk, {}, s, {state});
}
#define J5_VAMRO_TEST(n)                                                                   \
  int CGamtel::vamro_t##n(uint16_t* s, uint8_t* byte, uint16_t* first, uint16_t* second) { \
    return query(Op::vamro_t##n, {}, s, {byte, first, second});                            \
  }
J5_VAMRO_TEST(1)
J5_VAMRO_TEST(2)
J5_VAMRO_TEST(3)
J5_VAMRO_TEST(4)
J5_VAMRO_TEST(5)
J5_VAMRO_TEST(6)
J5_VAMRO_TEST(7)
J5_VAMRO_TEST(8)
J5_VAMRO_TEST(9)
#undef J5_VAMRO_TEST
int CGamtel::io_out2_trm(uint16_t* s, uint8_t* result) {
  return query(Op::io_out2_trm, {}, s, {result});
}
