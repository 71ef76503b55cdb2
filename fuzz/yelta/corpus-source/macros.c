/* Stringizes, pastes and nests macro calls: C(x,y) gives xy, F(F(1)) gives 1. */
#define S(a) #a
#define C(a,b) a##b
#define F(x) x
char *s = S("q\n"); C(x,y) F(F(1))
#if defined(F) && 1/0
#endif
