; Linked with helper.asm: a vector,
; relocated code and data, a call out,
; a communal
; and a part the linker leaves out.
        TYPE (M610)
        MODEL SMALL, NEAR
        NOROMWIN
        PUBLIC _main _counter
        EXTRN CODE: _helper
buf     COMM DATA 4
        CSEG AT 0
        DW _main
MAINCODE SEGMENT CODE
        RSEG MAINCODE
_main:
        MOV ER0, #SIZE MAINDATA
        ST ER0, _counter
        BL _helper
        L ER0, buf
loop:   BAL loop
UNUSED SEGMENT CODE
        RSEG UNUSED
spare:  B spare
MAINDATA SEGMENT DATA 2
        RSEG MAINDATA
_counter: DS 2
        END
