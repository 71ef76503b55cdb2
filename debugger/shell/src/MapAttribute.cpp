// Memory-map attributes as the target information file gives them: one bit from 0x2
// ("system code") to 0x2000 ("ROM window"); anything else counts as "not available".
#include "shell/NqBaseApp.h"

WORD CNqBaseApp::NormalizeMapAttribute(WORD attribute) {
  bool singleBit = (attribute & (attribute - 1)) == 0;
  return singleBit && attribute >= 2 && attribute <= 0x2000 ? attribute : 1;
}
