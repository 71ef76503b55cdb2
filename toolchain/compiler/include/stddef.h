/* stddef.h: the common definitions. int is 16 bits; a difference of two pointers, near or
   far, is an int (far pointers of one object share their segment). */
#ifndef _STDDEF_H
#define _STDDEF_H

typedef int ptrdiff_t;

#ifndef _SIZE_T
#define _SIZE_T
typedef unsigned int size_t;
#endif

#ifndef _WCHAR_T
#define _WCHAR_T
typedef unsigned short wchar_t;
#endif

#ifndef NULL
#define NULL 0
#endif

/* A member's offset from a null structure pointer; near, so no segment is cut off under
   /far. */
#if __STDC__
#define offsetof(type, member) ((size_t)&((type *)0)->member)
#else
#define offsetof(type, member) ((size_t)&((type __near *)0)->member)
#endif

#endif
