; A unit as the compiler writes it: one C function with its lines, block, argument,
; local, label and return offset, a global variable, a struct tag and a typedef.
        TYPE    (M610)
        MODEL   SMALL, NEAR
        ROMWINDOW 0, 7FFFH
        CVERSION 3.41.8
        CFILE 1 12 "main.c"

        PUBLIC  _main
        PUBLIC  _counter

CCODE   SEGMENT CODE
CDATA   SEGMENT DATA 2

        RSEG    CCODE
        CFUNCTION 1
_main:
        CBLOCK 1 1 3
        CLINEA 1 0 4 0 0
        MOV     R0, #1
        CLINEA 1 0 5 0 0
        ST      R0, _counter
        CARGUMENT 1 2 0 "arg" 2 0 1
        CLOCAL 1 2 2 1 "i" 2 0 1
        CRET 2
        CBLOCKEND 1 1 6
        CLINEA 1 0 6 0 0
_$L1:   RT
        CLABEL 1 "done"
        CFUNCTIONEND 1

        CGLOBAL 0 0 2 "counter" 2 0 1
        CGLOBAL 0 0 0 "main" 8 2 1 0 0 0 0 0 1
        CSTRUCTTAG 0 0 1 2 4 "point"
        CSTRUCTMEM 1 0 0 "x" 2 0 1
        CSTRUCTMEM 1 2 0 "y" 2 0 1
        CTYPEDEF 0 0 1 "count_t" 2 0 1

        RSEG    CDATA
_counter: DS    2
        END
