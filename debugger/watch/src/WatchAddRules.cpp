/*
 * Decides which controls of the add dialog are enabled, and which attribute and size are ticked,
 * from the evaluated expression. Rules::apply branches on the class of the result, and the helpers
 * for symbols, device symbols and registers branch again on its type. They write straight into the
 * caller's state, so a control that no rule names keeps the value it came with. A last test can
 * still switch OK off in debug mode, going by the location that the branches have set.
 */
#include "watch/WatchAddRules.h"

#include <initializer_list>

// Indexed by WatchAddControl, as are the enabled flags, so the order here must match that
// enumeration. The dialog walks both with one index.
const UINT kWatchAddControlIds[WAC_CONTROLS] = {1501, 1081, 1087, 1321, 1500, 1101, 1106, 1110, 1511,
                                                1410, 1502, 1499, 1417, 1275, 1278, 1424, 1};

namespace {

constexpr int kCodeSpace = 1, kDataSpace = 2, kBitSpace = 3, kNumber = 6, kTable = 9, kTbit = 10, kNvdata = 11,
              kNvbit = 12, kNone = 13;

class Rules {
 public:
  Rules(const WatchAddFacts& facts, WatchAddState& state) : f(facts), s(state) {}

  void apply();

 private:
  void set(std::initializer_list<WatchAddControl> controls, bool on) {
    for (WatchAddControl c : controls) s.enabled[c] = on;
  }
  void attribute(bool on) { set({WAC_ATTR_FRAME, WAC_CODE, WAC_DATA}, on); }
  void size(bool on) { set({WAC_SIZE_FRAME, WAC_BYTE, WAC_WORD, WAC_DOUBLE}, on); }
  void count(bool on) { set({WAC_COUNT_LABEL, WAC_COUNT, WAC_COUNT_RANGE}, on); }
  void radix(bool on) { set({WAC_RADIX_FRAME, WAC_HEX, WAC_DEC, WAC_BIN}, on); }
  void allOff() {
    attribute(false), size(false), count(false), radix(false);
    set({WAC_REVERSE, WAC_BIT}, false);
  }
  void onlyRadix() { allOff(), radix(true); }
  // A bit has neither size nor radix to choose, so both groups are on just while the bit flag is
  // clear.
  void byBit() { size(!s.bit), radix(!s.bit); }
  void ok(bool on) { s.enabled[WAC_OK] = on; }
  // Sets both the value and the tick that the dialog shows. Assigning addressAttr alone, as some
  // branches do, changes the value without ticking a button.
  void tickAttr(int attr) { s.addressAttr = s.tickedAttr = attr; }
  void tickSize(int size) { s.dataSize = s.tickedSize = size; }
  // The frame and the one attribute that the symbol's space allows.
  void onlyAttr(int attr) {
    tickAttr(attr);
    set({WAC_ATTR_FRAME}, true);
    set({WAC_CODE}, attr == 0);
    set({WAC_DATA}, attr == 1);
  }
  // Real-time watching takes data memory without bit, count or reverse. OK is left to the caller.
  void realTimeData() {
    tickAttr(1);
    s.bit = 0;
    set({WAC_ATTR_FRAME, WAC_DATA}, true);
    set({WAC_CODE}, false);
    count(false);
    set({WAC_REVERSE, WAC_BIT}, false);
    size(true);
    // Has to follow size(true), which would enable the double size again.
    if (f.iceType == 2 || f.iceType == 3) set({WAC_DOUBLE}, false);
    radix(true);
  }
  void asmSymbol(int type);
  void deviceSymbol(int type);
  void registerItem(int type);

  const WatchAddFacts& f;
  WatchAddState& s;
  // Where the item lives, taken from memoryKind and overridden by several branches. Zero blocks OK
  // in debug mode.
  int location = 0;
};

void Rules::apply() {
  if (!f.result) {
    // Returning here also skips the debug test, which has nothing to add once OK is off.
    allOff(), ok(false);
    return;
  }
  const watchResult& r = *f.result;
  location = r.memoryKind;
  const bool rt = f.realTime != 0;
  switch (r.resultClass) {
    case 1:
      if (rt) {
        realTimeData(), ok(true);
        break;
      }
      attribute(true), count(true), set({WAC_REVERSE, WAC_BIT}, true), byBit(), ok(true);
      // In debug mode a number counts as a data address just when the data attribute is chosen.
      // Otherwise location 0 makes the closing test switch OK off.
      if (f.debugMode != 0 && s.addressAttr != 1) location = 0;
      break;
    case 2: asmSymbol(r.type); break;
    case 3: deviceSymbol(r.type); break;
    case 4: registerItem(r.type); break;
    case 6:
      tickAttr(1);
      if (!rt) {
        onlyRadix(), ok(true);
      } else {
        realTimeData();
        if (r.memoryKind == 1) ok(true);
      }
      break;
    case 5: case 7: case 8: case 9: case 10: case 11: case 12: case 13: case 14:
      if (rt) allOff(), ok(false);
      else onlyRadix(), ok(true);
      break;
    default: ok(false); break;
  }
  // Must stay last, because the branches above may already have switched OK on.
  if (f.debugMode != 0 && location == 0) ok(false);
}

void Rules::asmSymbol(int type) {
  const bool rt = f.realTime != 0;
  switch (type) {
    case kCodeSpace:
    case kTable:
      location = 0;
      if (rt) {
        s.addressAttr = 0, allOff(), ok(false);
        return;
      }
      onlyAttr(0), count(true), set({WAC_REVERSE, WAC_BIT}, true), byBit(), ok(true);
      return;
    case kDataSpace:
    case kNvdata:
      if (rt) return realTimeData(), ok(true);
      onlyAttr(1), count(true), set({WAC_REVERSE, WAC_BIT}, true), byBit(), ok(true);
      return;
    case kNone:
    case 20:
    case 22:
      if (rt) return realTimeData(), ok(true);
      attribute(true), count(true), set({WAC_REVERSE, WAC_BIT}, true), byBit(), ok(true);
      return;
    // A symbol that stands for a number names no memory, so there is nothing to set, yet it can be
    // added. Its row shows the value alone.
    case kNumber: allOff(), ok(true); return;
    case kBitSpace:
    case kNvbit:
      // The symbol is a bit by nature, so the flag is forced on and outside real time the box is
      // locked, together with size and radix.
      s.bit = 1;
      if (rt) {
        s.addressAttr = 1, allOff();
        return;
      }
      onlyAttr(1), count(true), set({WAC_REVERSE}, true), size(false), radix(false), set({WAC_BIT}, false), ok(true);
      return;
    case kTbit:
      location = 0;
      s.bit = 1;
      if (rt) {
        s.addressAttr = 1, allOff(), ok(false);
        return;
      }
      onlyAttr(0), count(true), set({WAC_REVERSE}, true), size(false), radix(false), set({WAC_BIT}, false), ok(true);
      return;
    default: ok(false); return;
  }
}

void Rules::deviceSymbol(int type) {
  // Device symbols outside the data and bit spaces count as location 0, so debug mode refuses
  // them.
  if (type != kDataSpace && type != kBitSpace) location = 0;
  if (type == kCodeSpace || type == kBitSpace) {
    radix(false), count(false), size(false);
  } else {
    radix(true);
    if (f.sfrFound && f.sfrAccess != 0) {
      // The size follows what the register can deliver. Access 0x44 on a word register ticks word
      // and leaves byte and word open; 0x04 alone ticks byte and locks the choice. The double size
      // is off in both cases.
      const bool wordRead = f.sfrAccess & 0x40, byteRead = f.sfrAccess & 0x04;
      if (f.wordSfr && wordRead) {
        tickSize(1);
        if (byteRead) set({WAC_SIZE_FRAME, WAC_BYTE, WAC_WORD}, true);
        else size(false);
      } else {
        tickSize(0);
        if (wordRead) set({WAC_SIZE_FRAME, WAC_BYTE, WAC_WORD}, true);
        else size(false);
      }
      set({WAC_DOUBLE}, false);
    }
  }
  attribute(false), set({WAC_REVERSE, WAC_BIT}, false);
  // Comes after the block above because it replaces the count setting made there: a count makes
  // sense just for a register in an area, outside real time.
  count(!f.realTime && f.countArea);
  ok(!(type == kBitSpace && f.realTime));
}

void Rules::registerItem(int type) {
  if (f.realTime) {
    location = 1, allOff(), ok(false);
    return;
  }
  switch (type) {
    // Every path in this method sets a location other than 0, so the closing debug test never
    // blocks a register.
    case 14: location = 3, onlyRadix(), ok(true); return;
    case 15:
    case 17:
    case 18:
    case 19:
      location = 1;
      // Type 15 is the one where the user chooses between code and data; the row builder reads the
      // others as data without looking at the attribute.
      attribute(type == 15);
      count(false), set({WAC_REVERSE, WAC_BIT}, false);
      set({WAC_SIZE_FRAME, WAC_BYTE, WAC_WORD}, true), set({WAC_DOUBLE}, false);
      radix(true), ok(true);
      return;
    case 16: location = 3, allOff(), ok(true); return;
    default: location = 1, ok(true); return;
  }
}

}  // namespace

// The state is both input and output: fill it with the present control state before the call and
// show it afterwards.
void ApplyWatchAddRules(const WatchAddFacts& facts, WatchAddState& state) { Rules(facts, state).apply(); }
