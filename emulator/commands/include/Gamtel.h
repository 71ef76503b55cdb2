// The emulator command interface: one operation per emulator command. Each packs its
// arguments into a big-endian request (command code first), has the link exchange it,
// and unpacks the reply (16-bit status word first) into the caller's outputs.
//
// Every command returns the link result (1 success; 0 USB failure already shown; -10
// error reply; -20 bad reply; -30, -31 time-out or short write; -40 no link) and stores
// the emulator's status word through `status`. A failed exchange writes no output at
// all, status included. A reply too short for what its command reads, or announcing
// more elements than the caller's array holds, is a bad reply (-20); so is a request
// that would not fit the packet buffer, which is then not sent.
//
// Arrays: where a read names a request count m, at most m elements are stored and the
// count output receives the reply's own count (it may exceed m; callers check). Where
// no request bounds a read, the caller gives its array's capacity. Size codes (and the
// unit of the memory commands): low two bits 0 four bytes, 1 two, 2 one, 3 no value.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>

class CHolvet;

// A memory map range; the attribute is its bit number (0 to 13).
struct MAPDATA {
  uint32_t dwStart = 0;
  uint32_t dwEnd = 0;  // inclusive
  uint8_t byAttribute = 0;
};

// A real-time RAM watch address: number, size code, address.
struct ADRSINF_1 {
  uint16_t wNumber = 0;
  uint8_t bySize = 0;
  uint32_t dwAddress = 0;
};

struct ADRSINF_2 {
  uint8_t bySize = 0;
  uint32_t dwAddress = 0;
};

// A real-time RAM value; on the wire in the width its size code gives.
struct RTRDDATA {
  uint8_t byNumber = 0;
  uint8_t bySize = 0;
  uint32_t dwValue = 0;
};

struct RTWCHRDDATA {
  uint8_t bySize = 0;
  uint32_t dwValue = 0;
};

// A register code and its value.
struct WRDATA {
  uint16_t wCode = 0;
  uint32_t dwValue = 0;
};

struct BRKDATA {
  uint32_t dwAddress = 0;
  uint16_t wNumber = 0;
};

struct BRKNUM {
  uint16_t wNumber = 0;
  uint8_t byKind = 0;
};

// One trace element as the emulator delivers it.
struct EmuTraceRecord {
  uint32_t dwAddress = 0;
  uint16_t wData = 0;
  uint32_t dwValue = 0;
  uint8_t abyBytes[4] = {};
  uint16_t wWord = 0;
  uint8_t byByte = 0;
};

// The run control's break settings for `go` and `go_brk`; the run control gives the
// fields their meaning, this layer only orders them on the wire.
struct EmuBreakCondition {
  uint32_t dwFirst = 0;
  uint32_t dwSecond = 0;
  uint8_t abyCondition[4] = {};
};

struct EmuBreakParam {
  uint32_t dwAddress = 0;
  uint16_t wPassCount = 0;
  EmuBreakCondition conditions[4];
  uint16_t wDataPassCount = 0;
  uint16_t wDataPassCount2 = 0;
  uint8_t byMode = 0;
  uint8_t byEnables = 0;
};

// The trace mode settings of `trmode_set`, in wire order.
struct TRPARAM {
  uint32_t dwValue1 = 0;
  uint16_t wValue2 = 0;
  uint32_t dwValue3 = 0, dwValue4 = 0;
  uint16_t wValue5 = 0, wValue6 = 0;
  uint8_t byValue7 = 0, byValue8 = 0, byValue9 = 0;
  uint16_t wValue10 = 0;
  uint8_t byValue11 = 0, byValue12 = 0;
};

namespace gamtel {
enum class Op : uint8_t;
class Request;
class Reply;
}  // namespace gamtel

class CGamtel {
 public:
  // Creates the link for the model and transport pair: serial (1) for models 1 to 3, USB
  // (2) for models 1, 2, 3, 7, 8, and 5 or 6 as model 5. Any other pair has no link and
  // every command then returns -40.
  CGamtel(int32_t model, int32_t transport);
  // Works through the given link (a device opened elsewhere; tests).
  CGamtel(int32_t model, int32_t transport, std::unique_ptr<CHolvet> link);
  virtual ~CGamtel();
  CGamtel(const CGamtel&) = delete;
  CGamtel& operator=(const CGamtel&) = delete;

  // Link.
  int SetBaudrate(int32_t baud, const int32_t* baudList);  // -1: find the rate; list ends with 0
  int32_t GetBaudrate() const;
  int StartLink(int32_t port);  // serial: links and takes the emulator's packet size
  void StopLink();
  int CheckLink();
  uint32_t GetBufferSize() const { return m_dwBufferSize; }
  uint8_t* GetTxBuf() { return m_pTxBuf.get(); }
  uint8_t* GetRxBuf() { return m_pRxBuf.get(); }
  // A ready-made request; the reply goes to a buffer of replyCapacity bytes.
  int packet(const uint8_t* request, uint16_t length, uint8_t* reply, uint32_t replyCapacity,
             uint16_t* replyLength);
  int dummy(uint16_t* status);

  // Memory maps and memory.
  int miomap_rd(uint16_t* status, uint16_t* count, MAPDATA* maps, uint16_t capacity);
  int miomap_wr(uint16_t count, const MAPDATA* maps, uint16_t* status);
  int piomap_rd(uint16_t* status, uint16_t* count, MAPDATA* maps, uint16_t capacity);
  int piomap_wr(uint16_t count, const MAPDATA* maps, uint16_t* status);
  int giomap_rd(uint16_t* status, uint16_t* count, MAPDATA* maps, uint16_t capacity);
  int giomap_wr(uint16_t count, const MAPDATA* maps, uint16_t* status);
  int memmodel_rd(uint16_t* status, uint8_t* model);
  int mem_wr(uint16_t kind, uint32_t address, uint8_t unit, uint16_t count, const uint32_t* values,
             uint16_t* status);
  int memfl_strt(uint16_t kind, uint32_t start, uint32_t end, uint16_t unit, uint32_t pattern,
                 uint16_t* status);
  int memfl_chk(uint16_t* status, uint8_t* state);
  int memfl_trm(uint16_t* status, uint32_t* value);
  int mem_rd(uint16_t kind, uint32_t address, uint16_t count, uint8_t unit, uint16_t* status,
             uint16_t* countOut, uint32_t* values);
  int fuse_clr(uint16_t* status);
  int eebit_wr(uint16_t count, const MAPDATA* maps, uint16_t* status);
  int eebit_rd(uint8_t selector, uint16_t* status, uint8_t* value, uint16_t* count, MAPDATA* maps,
               uint16_t capacity);
  int eebit_clr(uint16_t* status);
  int mem_rd_ie(uint32_t address, uint16_t count, uint16_t* status, uint16_t* countOut,
                uint32_t* values);
  int mem_clr_ie(uint16_t* status);
  int sysram_wr(uint32_t address, uint16_t count, const uint8_t* bytes, uint16_t* status);
  // bytes holds count + 1: a 0 byte follows what was read.
  int sysram_rd(uint32_t address, uint16_t count, uint16_t* status, uint16_t* countOut,
                uint8_t* bytes);
  int sysram_cmp(uint32_t address, uint16_t value1, uint16_t value2, uint16_t value3,
                 uint16_t* status, uint32_t* result);

  // Real-time RAM.
  int ramad_set(uint16_t count, const ADRSINF_1* addresses, uint16_t* status);
  int ramad_rd(uint16_t count, const uint16_t* numbers, uint16_t* status, uint16_t* countOut,
               ADRSINF_2* addresses);
  int ramdt_rd(uint16_t count, const uint16_t* numbers, uint16_t* status, uint16_t* countOut,
               RTRDDATA* values);
  int ramadcnt_get(uint16_t* status, uint8_t* count);
  int realseg_set(uint8_t segment, uint16_t value1, uint16_t value2, uint16_t* status);
  int realram_rd(uint16_t value, uint16_t byteCount, uint8_t watchCount, const ADRSINF_2* watch,
                 uint16_t* status, uint16_t* countOut, uint8_t* bytes, uint8_t* valueCount,
                 RTWCHRDDATA* values);

  // Registers and program counter.
  int reg_wr(uint16_t count, const WRDATA* registers, uint16_t* status);
  int reg_rd(uint16_t count, const uint16_t* codes, uint16_t* status, uint16_t* countOut,
             WRDATA* registers);
  int pc_wr(uint32_t address, uint16_t* status);
  int pc_rd(uint16_t* status, uint32_t* address);

  // Run control and breaks.
  int go(const EmuBreakParam& param, int32_t clearFlag, uint16_t* status);
  int go_brk(uint16_t start, const EmuBreakParam& param, uint16_t* status);
  int go_qov(uint16_t* status);
  int go_qov_brkadr(uint32_t address, uint16_t* status);
  int stpin(uint16_t* status);
  int stpover(uint16_t* status);
  int stpin_inst(uint16_t count, uint16_t* status);
  int stpover_inst(uint16_t count, uint16_t* status);
  int term(uint16_t* status);
  int go_brkchk(uint16_t* status, uint8_t* state, uint32_t* value1, uint32_t* value2,
                uint32_t* value3, uint32_t* value4, uint16_t* word1, uint16_t* word2,
                uint16_t* word3);
  // The same outputs from the break report the emulator pushes (USB only).
  int go_brkchk_int(uint16_t* status, uint8_t* state, uint32_t* value1, uint32_t* value2,
                    uint32_t* value3, uint32_t* value4, uint16_t* word1, uint16_t* word2,
                    uint16_t* word3);
  int stp_brkchk(uint16_t* status, uint8_t* state, uint32_t* value1, uint32_t* value2,
                 uint32_t* value3, uint32_t* value4);
  int brk_set(uint16_t count, const uint32_t* addresses, uint16_t* status, uint16_t* countOut,
              uint16_t* numbers);
  int brk_clr(uint16_t count, const BRKDATA* breaks, uint16_t* status);
  int brkcnt_get(uint16_t* status, uint32_t* value);
  int brkcnt_clr(uint16_t* status);
  int brkstat_rd(uint16_t* status, uint32_t* breakStatus);
  int brksprt_rd(uint16_t* status, uint32_t* value);
  int brkcond_set(uint16_t condition, uint16_t* status);
  int brkcond_get(uint16_t* status, uint16_t* condition);
  int brknum_get(uint16_t* status, uint16_t* count, BRKNUM* breaks, uint16_t capacity);
  int xbrk_set(uint8_t first, uint8_t second, uint16_t* status);
  int xbrk_get(uint16_t* status, uint8_t* first, uint8_t* second);
  int pwon_cancel(uint16_t* status);
  int pwon_cancel_vamro(uint16_t* status, uint8_t* replyByte);
  int reset(uint16_t* status);
  int reset_system(uint8_t mode, uint16_t* status, uint8_t* replyByte);

  // Trace, synchronisation output and cycle counter.
  int trmem_rd(uint32_t start, uint16_t count, uint16_t* status, uint16_t* countOut,
               EmuTraceRecord* records);
  int trmem_rd_w27(uint32_t start, uint16_t count, uint16_t* status, uint16_t* countOut,
                   EmuTraceRecord* records);
  int tp_rd(uint16_t* status, uint32_t* pointer, uint8_t* overflow);
  int trovf_set(uint32_t value, uint16_t* status);
  int trovf_get(uint16_t* status, uint32_t* value);
  int trmem_srch(uint8_t mode, uint16_t value, uint32_t value1, uint32_t value2, uint32_t value3,
                 uint16_t* status, uint32_t* result);
  int tp_clr(uint16_t* status);
  int trmode_set(const TRPARAM& param, uint16_t* status);
  int trmode_get(uint16_t* status, uint16_t* first, uint16_t* second);
  int sync_set(uint16_t count1, const uint32_t* addresses1, uint16_t count2,
               const uint32_t* addresses2, uint16_t* status);
  int sync_get(uint16_t* status, uint16_t* count1, uint32_t* addresses1, uint16_t capacity1,
               uint16_t* count2, uint32_t* addresses2, uint16_t capacity2);
  int synccnt_get(uint16_t* status, uint16_t* value);
  int so_reset(uint16_t* status);
  int cc_rd(uint16_t* status, uint32_t* count, uint8_t* overflow);
  int cc_wr(uint32_t count, uint16_t* status);

  // Target settings.
  int usrreset_set(uint8_t mode, uint16_t* status);
  int usrreset_get(uint16_t* status, uint8_t* mode);
  int icemode_off(uint8_t mode, uint16_t* status);
  int osc_set(uint8_t setting, uint16_t* status);
  int osc_get(uint16_t* status, uint8_t* setting);
  int xt_set(uint8_t setting, uint16_t* status);
  int xt_get(uint16_t* status, uint8_t* setting);
  int micon_set(uint8_t chip, uint16_t* status);
  int micon_get(uint16_t* status, uint8_t* chip);
  int ap_rom_acc_set(uint8_t flag, uint16_t* status);
  int ap_rom_acc_get(uint16_t* status, uint8_t* flag);
  int sdsrinf_set(uint8_t byte, uint32_t value, uint16_t* status);
  int stckcnt_set(uint16_t value, uint32_t count,
                  uint16_t* status);  // sends the count's low 16 bits
  int RTOS(uint16_t setting, uint16_t* status);
  int EEPROM_speed_set(uint16_t speed, uint16_t* status);
  int EEPROM_speed_get(uint16_t* status, uint16_t* speed);
  int rsstat_get(uint16_t selector, uint16_t* status, uint16_t* value);
  int rsstat_set(uint16_t selector, uint8_t value, uint16_t* status);
  int firm_update_mode(uint16_t* status);

  // Emulator and target information. Texts get a 0 byte after them: capacity counts it.
  int siceinf_rd(uint16_t item, uint16_t* status, uint16_t* length, char* text, uint16_t capacity);
  int iceinf_wr(uint16_t value, uint8_t count, const uint8_t* bytes, uint16_t* status);
  int iceinf_rd(uint16_t* status, uint16_t* first, uint16_t* second, uint8_t* length, char* text,
                uint16_t capacity);
  int iceinf_wr_stp(uint16_t* status);
  int EEPROM_rd(uint32_t value1, uint32_t value2, uint16_t* status, uint8_t* length, uint8_t* bytes,
                uint16_t capacity);
  int vamro_targetid_get(uint16_t item, uint16_t* status, uint32_t* first, uint32_t* second);
  int vamro_targetid128_get(uint16_t item, uint16_t* status, uint32_t* id1, uint32_t* id2,
                            uint32_t* id3, uint32_t* id4);
  int vamro_targetinfo_set(uint16_t value1, uint16_t value2, uint32_t value3, uint8_t byte,
                           uint16_t* status);
  int lcd_info_get(uint16_t* status, uint16_t* first, uint16_t* second);
  // bytes holds count + 11.
  int lcd_data_rd(uint16_t value, uint16_t count, uint16_t* status, uint16_t* first,
                  uint16_t* countOut, uint8_t* bytes);

  // Flash memory and protection of the target chip.
  int chip_ers(uint16_t* status);
  int block_ers(uint32_t address, uint16_t* status, uint8_t* result);
  int scbit_wr(uint16_t* status);
  int scbit_ers(uint16_t* status);
  int vamro_secid_set(uint16_t count, const uint16_t* ids, uint16_t* status);
  int vamro_protect_chk(uint16_t* status, uint16_t* result);

  // Self test, emulator tests and port input/output.
  int slftest(uint8_t test, uint16_t* status);
  int slftest_chk(uint16_t* status, uint8_t* state);
  int vamro_t1(uint16_t* status, uint8_t* byte, uint16_t* first, uint16_t* second);
  int vamro_t2(uint16_t* status, uint8_t* byte, uint16_t* first, uint16_t* second);
  int vamro_t3(uint16_t* status, uint8_t* byte, uint16_t* first, uint16_t* second);
  int vamro_t4(uint16_t* status, uint8_t* byte, uint16_t* first, uint16_t* second);
  int vamro_t5(uint16_t* status, uint8_t* byte, uint16_t* first, uint16_t* second);
  int vamro_t6(uint16_t* status, uint8_t* byte, uint16_t* first, uint16_t* second);
  int vamro_t7(uint16_t* status, uint8_t* byte, uint16_t* first, uint16_t* second);
  int vamro_t8(uint16_t* status, uint8_t* byte, uint16_t* first, uint16_t* second);
  int vamro_t9(uint16_t* status, uint8_t* byte, uint16_t* first, uint16_t* second);
  int io_in(uint32_t address, uint8_t width, uint16_t* status, uint16_t* value);
  int io_out1(uint32_t address, uint8_t width, uint16_t count, const uint16_t* values,
              uint16_t* status);
  int io_out2(uint32_t address, uint8_t width, uint16_t count, const uint16_t* values,
              uint16_t* status);
  int io_out2_trm(uint16_t* status, uint8_t* result);

 private:
  // An output of a fixed-layout reply: where it goes and how wide it is there.
  struct Out {
    void* p;
    uint8_t size;
    Out(uint8_t* q) : p(q), size(1) {}
    Out(uint16_t* q) : p(q), size(2) {}
    Out(uint32_t* q) : p(q), size(4) {}
  };
  static void store(const Out& out, uint32_t value);
  // The fields of a fixed layout into outs, in order; false when the reply is too short.
  static bool readFields(gamtel::Reply& in, const char* layout, const Out* outs);

  // The request of op with its fixed-layout fields; coded fields follow through the writer.
  gamtel::Request begin(gamtel::Op op, std::initializer_list<uint32_t> fields = {});
  int send(const gamtel::Request& request, uint16_t* replyLength);
  int exchange(const gamtel::Request& request, uint16_t* status);  // no reply fields
  template <class Read>
  int exchange(const gamtel::Request& request, uint16_t* status, std::initializer_list<Out> zeroed,
               Read read);
  int query(gamtel::Op op, std::initializer_list<uint32_t> fields, uint16_t* status,
            std::initializer_list<Out> outs = {});
  int mapRead(gamtel::Op op, uint16_t* status, uint16_t* count, MAPDATA* maps, uint16_t capacity);
  int mapWrite(gamtel::Op op, uint16_t count, const MAPDATA* maps, uint16_t* status);
  int ioOut(gamtel::Op op, uint32_t address, uint8_t width, uint16_t count, const uint16_t* values,
            uint16_t* status);
  int traceRead(gamtel::Op op, uint32_t start, uint16_t count, uint16_t* status, uint16_t* countOut,
                EmuTraceRecord* records);
  void allocate(uint32_t size);

  uint32_t m_dwBufferSize = 0;
  std::unique_ptr<uint8_t[]> m_pTxBuf;
  std::unique_ptr<uint8_t[]> m_pRxBuf;
  int32_t m_nBaud = -1;
  const int32_t* m_pBaudList = nullptr;
  int32_t m_nTransport;
  int32_t m_nModel;
  std::unique_ptr<CHolvet> m_pLink;
};
