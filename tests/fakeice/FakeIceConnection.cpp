/*
 * Answers the connection commands from one FakeConnectionModel, so a test fills the queues and
 * items beforehand and reads the recorded writes afterwards. Each handler takes its request fields
 * in wire order, since every read moves the request's cursor. The recorded writes, stop count and
 * reset mode change only while the call applies, yet the reply fields are written either way.
 */
#include "FakeIceConnection.h"


namespace {

FakeConnectionModel& model(FakeIce& ice) { return ice.model<FakeConnectionModel>(); }

uint8_t nextByte(std::deque<uint8_t>& bytes) {
  if (bytes.empty()) return 3;
  uint8_t b = bytes.front();
  bytes.pop_front();
  return b;
}

void pwonCancel(FakeIce&, FakeCall&) {}

void pwonCancelVamro(FakeIce& ice, FakeCall& c) {
  uint32_t constant = c.in.b2();
  ice.noteInTrail(FakeHexWord(constant));
  c.out.b1(nextByte(model(ice).handshakeBytes));
}

void resetSystem(FakeIce& ice, FakeCall& c) {
  uint32_t mode = c.in.b1();
  if (c.applies) model(ice).lastResetMode = static_cast<int>(mode);
  c.out.b1(nextByte(model(ice).resetBytes));
}

// An item the model lacks still answers with status 0 and an empty text, which is a lone zero
// length byte.
void siceinfRd(FakeIce& ice, FakeCall& c) {
  uint32_t item = c.in.b2();
  ice.noteInTrail(FakeHexWord(item));
  auto it = model(ice).items.find(static_cast<uint16_t>(item));
  c.out.text(it == model(ice).items.end() ? std::string() : it->second);
}

void iceinfRd(FakeIce& ice, FakeCall& c) {
  c.out.b2(model(ice).iceInfoFirst).b2(model(ice).iceInfoSecond).text(model(ice).iceInfoText);
}

void iceinfWr(FakeIce& ice, FakeCall& c) {
  uint16_t value = static_cast<uint16_t>(c.in.b2());
  uint32_t count = c.in.b1();
  std::vector<uint8_t> bytes;
  // The count comes from the request, so the isShort() test keeps the loop from running on after
  // the fields have ended.
  for (uint32_t i = 0; i < count && !c.in.isShort(); ++i) bytes.push_back(static_cast<uint8_t>(c.in.b1()));
  if (c.applies) model(ice).infoWrites.push_back({value, bytes});
}

void iceinfWrStp(FakeIce& ice, FakeCall& c) {
  if (c.applies) ++model(ice).infoWriteStops;
}

void targetIdGet(FakeIce& ice, FakeCall& c) {
  ice.noteInTrail(FakeHexWord(c.in.b2()));
  c.out.b4(model(ice).targetId[0]).b4(model(ice).targetId[1]);
}

void targetId128Get(FakeIce& ice, FakeCall& c) {
  ice.noteInTrail(FakeHexWord(c.in.b2()));
  for (uint32_t value : model(ice).targetId) c.out.b4(value);
}

const FakeCommand kCommands[] = {
    {kFakePwonCancel, "pwon_cancel", pwonCancel},
    {kFakePwonCancelVamro, "pwon_cancel_vamro", pwonCancelVamro},
    {kFakeResetSystem, "reset_system", resetSystem},
    {kFakeSiceinfRd, "siceinf_rd", siceinfRd},
    {kFakeTargetIdGet, "vamro_targetid_get", targetIdGet},
    {kFakeTargetId128Get, "vamro_targetid128_get", targetId128Get},
    {kFakeIceinfRd, "iceinf_rd", iceinfRd},
    {kFakeIceinfWr, "iceinf_wr", iceinfWr},
    {kFakeIceinfWrStp, "iceinf_wr_stp", iceinfWrStp},
};

}  // namespace

// The span points at kCommands, which has static storage, so pointers to its entries stay valid.
FakeCommandTable FakeConnectionCommands() { return kCommands; }
