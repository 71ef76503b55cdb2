// The colour settings: 67 slots with their profile keys and defaults. The Format page
// writes them in an order of its own: the source and disassembly colours, the memory
// windows', the trace colours with the location colour after the cursor, the watch and
// log colours, then the status, register and SFR colours, the memory-attribute colours
// and the interrupt colours.
#include <utility>
#include <vector>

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

// The runs of slots, first and last, in the order they are written.
const std::pair<int, int> kWriteOrder[] = {
    {COLOR_SLOT_ColorSrcChar, COLOR_SLOT_ColorDasmLabelChar},
    {COLOR_SLOT_ColorCodeAdrChar, COLOR_SLOT_ColorTraceSrcChar},
    {COLOR_SLOT_ColorTraceBack, COLOR_SLOT_ColorTraceCursor},
    {COLOR_SLOT_ColorTraceLocChar, COLOR_SLOT_ColorTraceLocChar},
    {COLOR_SLOT_ColorWatchChar, COLOR_SLOT_ColorLogBack},
    {COLOR_SLOT_ColorStatChar, COLOR_SLOT_ColorSfrCursor},
    {COLOR_SLOT_ColorDataCharNA, COLOR_SLOT_ColorInterruptAutoBack},
};

}  // namespace

COLORREF CNqBaseApp::DefaultColor(int slot) {
  const ColorDefault& d = kColorSlots[slot].byDefault;
  return d.sysIndex >= 0 ? GetSysColor(d.sysIndex) : d.value;
}

void CNqBaseApp::ReadColorSettings() {
  for (int slot = 0; slot < COLOR_SLOT_COUNT; ++slot)
    m_Colors[slot] = GetProfileInt(kSettingsSection, kColorSlots[slot].key, static_cast<int>(DefaultColor(slot)));
}

BOOL CNqBaseApp::WriteColorSettings() const {
  std::vector<std::pair<CString, int>> entries;
  for (auto [first, last] : kWriteOrder)
    for (int slot = first; slot <= last; ++slot)
      entries.emplace_back(kColorSlots[slot].key, static_cast<int>(m_Colors[slot]));
  return WriteProfileInts(kSettingsSection, entries);
}
