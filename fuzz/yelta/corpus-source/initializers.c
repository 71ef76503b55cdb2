int b[2] = {{{1}}};
int c = {1, 2};
struct S { int x; struct { char c[2]; } in; int y : 3; } s = {1, {"abcd"}, 5, 6};
struct S s2 = {1, "ab", 2};
union U { int i; char c; } u = {1, 2};
char q[][3] = {"ab", "cd", {'x'}};
int d[2] = {1,};
int e[2][2] = {1, 2, 3, 4, 5};
struct E {int z;} ee[] = {1, 2, {3}};
int *pp = &a[0];
int f(void) { struct S t = {1, {"a"}, 2}; int w[] = {1, 2, 3}; char cc[] = "xyz"; union U v = {7}; int k = {3}; return k; }
int g = (1, 2);
int h = sizeof(struct S);
int i = ;
int j = {;
int k = {1, {2, 3}};
int l[2] = {1 2};
const int k = 5;
const char t[] = "ab";
static char *lit = "text";
char __far *fp = (char __far *)0x12345L;
int use(void) { static int s = 1; int r = k + t[1]; return r + s; }
