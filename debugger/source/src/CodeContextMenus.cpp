/*
 * Works out which commands of the source and disassembly context menus are greyed, and where such
 * a menu opens. Facts about the line and the target become a list of command ids, which
 * LoadGreyedPopup applies to the freshly loaded menu.
 */
#include "source/CodeContextMenus.h"

#include "platform/ui/DocView.h"
#include "platform/ui/MenuPopup.h"
#include "shell/NqBaseApp.h"

namespace {

// An id may be added by several conditions. Duplicates do no harm, since greying an item twice
// leaves it grey.
void greyWhen(std::vector<UINT>& greyed, bool condition, std::initializer_list<UINT> ids) {
  if (!condition) return;
  for (UINT id : ids) greyed.push_back(id);
}

}  // namespace

std::vector<UINT> SourceMenuGreyed(const SourceMenuFacts& f) {
  std::vector<UINT> greyed;
  // Execute to cursor, Toggle, Validate/Invalidate and Disassembly need code on the line.
  greyWhen(greyed, f.noCode, {32831, 32836, 33011, 32835});
  greyWhen(greyed, f.noBreakpoint, {33011});
  greyWhen(greyed, f.running, {32831, 32836, 33011, 33008, 32832, 32835, 32988, 32839, 33009});
  greyWhen(greyed, f.noHardwareBreaks, {32836, 33011, 32837, 32988});
  greyWhen(greyed, f.noExecutedMarks, {32988});
  greyWhen(greyed, f.noHighlight, {33009});
  return greyed;
}

std::vector<UINT> DasmMenuGreyed(const DasmMenuFacts& f) {
  std::vector<UINT> greyed;
  greyWhen(greyed, f.notExecutable, {32842, 32848});
  greyWhen(greyed, f.noBreakpoint, {33012});
  greyWhen(greyed, f.noHardwareBreaks, {32848, 33012, 32849, 32986});
  greyWhen(greyed, f.noDebugInfo, {32846});
  greyWhen(greyed, f.noExecutedMarks, {32986});
  greyWhen(greyed, f.noHighlight, {33010});
  return greyed;
}

std::optional<CPoint> ContextMenuPlace(CView& view, CPoint screen, int width, int height, CPoint* client) {
  // Windows passes -1, -1 when the menu is opened from the keyboard. There is no point to convert
  // then, and *client keeps what the caller put there.
  if (screen.x == -1 && screen.y == -1) return screen;
  *client = screen;
  view.ScreenToClient(client);
  // The far edges are exclusive: with width 100, x = 99 is inside and x = 100 is not.
  if (client->x < 0 || client->y < 0 || client->x >= width || client->y >= height) return std::nullopt;
  return screen;
}

bool HasNoHardwareBreaks(const CNqBaseApp& app) { return app.m_nDebugMode != 0 && app.m_nHwBreakLimit == 0; }

// Items are greyed only after a successful load; on FALSE no item has been touched.
BOOL LoadGreyedPopup(UINT menuId, const std::vector<UINT>& greyed, CMenu* menu) {
  if (!LoadPopupMenu(menuId, 0, menu)) return FALSE;
  for (UINT id : greyed) menu->EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
  return TRUE;
}
