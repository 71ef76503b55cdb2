// The write-back table behind the scripted emulator (kind 7), with its commands heard.
#include <gtest/gtest.h>

#include "ChangeWriteBackCases.h"
#include "EmulatorDataProbe.h"
#include "resources/VexoResourceSet.h"

TEST(ChangeWriteBack, EmulatorCases) {
  CVexoResourceSet resources{StringLanguage::English};
  AfxSetResourceSet(&resources);
  RunWriteBackCases([](const DataMemorySetup& setup) { return std::make_unique<EmulatorDataProbe>(setup); });
  AfxSetResourceSet(nullptr);
}
