??=define X 1
int a = X; /* c \
 d */ x*/*c*/y;
"str\x41" '\377' 0x9C40 1e40f
#line 10 "n.c"
__LINE__
