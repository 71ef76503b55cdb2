/*
 * Defines the general area's bounds, which begin with start above end.
 */
#include "target/DeviceAreas.h"

CGeneralAddress g_GeneralAreaStart(0x10000);
CGeneralAddress g_GeneralAreaEnd(0xFFFF);
