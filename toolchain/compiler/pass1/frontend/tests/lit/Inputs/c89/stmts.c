/* Statement and operator forms for the front end: goto, continue, inline __asm, the __DI and __EI
   calls, compound assignments, the comma operator and nested initialisers. */
typedef struct point { int x, y; } point;
typedef point *ppoint;
__asm("\tnop\n");
static point origin;
int area(ppoint a, ppoint b);
int area(ppoint a, ppoint b)
{
  int dx, dy;
  dx = b->x - a->x;
  dy = (int)(b->y - a->y);
  if (dx < 0) dx = -dx; else if (dx == 0) goto done;
  return dx * dy;
done:
  return 0;
}
void busy(void)
{
  unsigned int n;
  __DI();
  for (n = 0; n < 10; ++n) {
    __asm("\tnop\n");
    if (n & 1) continue;
  }
  __EI();
  n = sizeof(point) + sizeof n;
  n = n ? n << 1 : ~n;
  n = (n, n + 1);
  n += 3; n -= 2; n *= 2; n /= 2; n %= 3; n <<= 1; n >>= 1; n &= 7; n |= 8; n ^= 1;
  n = !n && n || n;
  n = origin.x;
  {
    point p, *q;
    q = &p;
    q->y = p.x = origin.y;
  }
}
/* Three elements: adjacent literals join into "twothree", and the 0 is a null pointer. */
char *names[] = { "one", "two" "three", 0 };
struct point corners[2] = { { 0, 0 }, { 1, 1 } };
