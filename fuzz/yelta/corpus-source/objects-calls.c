/* Small functions each hold one code shape: member and subscript access, increments, bit-field
   stores, direct and indirect calls, and struct, floating and narrowed returns. */
struct T { int u, v; };
struct S { int a; char b; int c; struct T t; int arr[3]; } s, *ps, sa[4];
struct B { unsigned pad : 4; unsigned f : 2; } bits;
int arr[10], i, x, y, v;
int *p;
void address(void) { p = &x; p = &s.c; p = &arr[2]; }
void members(void) { y = s.c; y = ps->c; y = s.t.v; y = ps->t.v; y = sa[i].c; }
void subscripts(void) { y = arr[i]; x = i[arr]; }
void increments(void) { y = x++ + x; ++x; y = *p++; }
/* f is two bits wide: 3 sets both, 0 clears both, and v keeps only its low two. */
void fields(void) { bits.f = 1; bits.f = 3; bits.f = 0; bits.f = v; y = bits.f; }
struct R { int a, b; } r;
int f(char a, int b, char c);
int __noreg n(int a, int b);
void v(void);
struct R sr(int k);
int (*fp)(int);
int x, y;
char c;
void split(void) { y = f(c, 2, 3); }
void noreg(void) { y = n(1, 2); v(); }
void structure(void) { r = sr(4); }
void copied(void) { y = x + f(1, 2, 3); }
void pointer(void) { y = fp(5); }
struct R gr;
struct R sf(void) { return gr; }
double df(double x) { return x; }
char cf(long l) { return l; }
/* Where int has 16 bits, 70000 narrows to 4464. */
int big(void) { return 70000; }
void use(void) { double d; d = df(1.0); }
