/* stdarg.h: variable argument lists.
   A function with "..." takes all its arguments on the stack, the first at the lowest
   address, each in a whole number of words: an argument's place follows the one before
   it by its size rounded up to even. The stack lies in near memory, so the list is read
   through a near pointer in every memory model. */
#ifndef _STDARG_H
#define _STDARG_H

#if __STDC__
#define _VA_NEAR
#else
#define _VA_NEAR __near
#endif

typedef char _VA_NEAR *va_list;

#define _VA_SIZE(type) ((sizeof(type) + 1) & ~1)

#define va_start(ap, last) ((void)((ap) = (va_list)&(last) + _VA_SIZE(last)))
#define va_arg(ap, type) (*(type _VA_NEAR *)(((ap) += _VA_SIZE(type)) - _VA_SIZE(type)))
#define va_end(ap) ((void)0)

#endif
