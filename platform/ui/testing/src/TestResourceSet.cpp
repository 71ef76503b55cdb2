/*
 * Serves fixed menus and one accelerator table to tests, looked up by id, with null for an unknown
 * id. The pointers handed out lead into constant tables that last for the whole program.
 */
#include "platform/ui/TestResourceSet.h"

#include "platform/ui/NumberedLinesView.h"

namespace {

constexpr MenuItemDef kPopupItems[] = {
    {CNumberedLinesView::kCopyId, "&Copy", nullptr, 0},
    {0, nullptr, nullptr, 0},
    {CNumberedLinesView::kMarkId, "&Mark", nullptr, 0},
};
// The trailing number is the length of the item array, written by hand; change both together.
constexpr MenuItemDef kPopup[] = {{0, "POPUP", kPopupItems, 3}};
constexpr MenuItemDef kRunItems[] = {{kTestRunId, "&Execute\tF5", nullptr, 0}, {kTestBreakId, "&Force break", nullptr, 0}};
constexpr MenuItemDef kFrameMenu[] = {{0, "&Run", kRunItems, 2}};
constexpr MenuDef kMenus[] = {{CNumberedLinesView::kMenuId, kPopup, 1}, {kTestFrameId, kFrameMenu, 1}};
// F5 and Shift+F5 send the same ids as the two entries of kRunItems.
constexpr AccelDef kAccels[] = {{FVIRTKEY, VK_F5, kTestRunId}, {FVIRTKEY | FSHIFT, VK_F5, kTestBreakId}};
constexpr AcceleratorDef kAcceleratorTable = {kTestFrameId, kAccels, 2};

}  // namespace

const MenuDef* CTestResourceSet::FindMenu(UINT id) const {
  for (const MenuDef& menu : kMenus)
    if (menu.id == id) return &menu;
  return nullptr;
}

const AcceleratorDef* CTestResourceSet::FindAccelerators(UINT id) const {
  return id == kTestFrameId ? &kAcceleratorTable : nullptr;
}
