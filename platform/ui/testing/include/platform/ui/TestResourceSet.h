// A resource set for the framework's tests: frame 7 with Run (F5, disabled while busy)
// and Force break (Shift+F5) in its accelerators, and the numbered-lines view's pop-up
// menu 900.
#pragma once

#include "platform/ui/Resources.h"

constexpr UINT kTestFrameId = 7;
constexpr UINT kTestRunId = 32802;
constexpr UINT kTestBreakId = 32803;

class CTestResourceSet : public CResourceSet {
 public:
  const MenuDef* FindMenu(UINT id) const override;
  const AcceleratorDef* FindAccelerators(UINT id) const override;
  const ToolBarDef* FindToolBar(UINT) const override { return nullptr; }
  const char* FindString(UINT id) const override { return id == kTestFrameId ? "TEST" : nullptr; }
};
