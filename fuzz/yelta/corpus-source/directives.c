/*
 * Under the name f.c this file includes itself, so inclusion nests.
 */
#include "f.c"
#asm
 nop
#endasm
#pragma Asm
#endasm
#pragma Endasm
#ifdef X
#else
#endif
