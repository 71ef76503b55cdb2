// The colour settings: 67 slots with their profile keys and defaults. The profile keeps
// them in an order of its own, which differs from the slot order in two places: the
// trace location colour follows the trace cursor, and the two "Normal" interrupt colours
// come before the two "Auto" ones.
#include <array>

#include "shell/NqBaseApp.h"
#include "shell/VexoProfile.h"

namespace {

struct ColorSlotInfo {
  const char* key;
  ColorDefault byDefault;
};

const ColorSlotInfo kColorSlots[COLOR_SLOT_COUNT] = {
#define VEXO_COLOR_SLOT_INFO(key, def) {#key, def},
    VEXO_COLOR_SLOTS(VEXO_COLOR_SLOT_INFO)
#undef VEXO_COLOR_SLOT_INFO
};

// The slots in the order the profile stores them.
std::array<int, COLOR_SLOT_COUNT> storedOrder() {
  std::array<int, COLOR_SLOT_COUNT> order{};
  int n = 0;
  auto put = [&](int slot) { order[n++] = slot; };
  for (int slot = 0; slot < COLOR_SLOT_COUNT; ++slot) {
    if (slot == COLOR_SLOT_ColorTraceLocChar || slot == COLOR_SLOT_ColorInterruptAutoChar) continue;
    put(slot);
    if (slot == COLOR_SLOT_ColorTraceCursor) put(COLOR_SLOT_ColorTraceLocChar);
    if (slot == COLOR_SLOT_ColorInterruptNormalBack) put(COLOR_SLOT_ColorInterruptAutoChar);
  }
  return order;
}

}  // namespace

COLORREF CNqBaseApp::DefaultColor(int slot) {
  const ColorDefault& d = kColorSlots[slot].byDefault;
  return d.sysIndex >= 0 ? GetSysColor(d.sysIndex) : d.value;
}

void CNqBaseApp::ReadColorSettings() {
  for (int slot = 0; slot < COLOR_SLOT_COUNT; ++slot)
    m_Colors[slot] = GetProfileInt(kSettingsSection, kColorSlots[slot].key, static_cast<int>(DefaultColor(slot)));
}

void CNqBaseApp::WriteColorSettings() const {
  for (int slot : storedOrder())
    WriteProfileInt(kSettingsSection, kColorSlots[slot].key, static_cast<int>(m_Colors[slot]));
}
