; The program of the absolute file reader's chain test: reset vectors, code in a
; relocatable segment, a data segment and a communal area, with public and external
; symbols.
        TYPE    (M610)
        MODEL   SMALL, NEAR
        ROMWINDOW 0, 7FFFH

        STACKSEG 40H
        PUBLIC  START
        PUBLIC  COUNTER
        EXTRN   DATA : _$$SP

BUF     COMM    DATA 4

PROGRAM SEGMENT CODE
VARS    SEGMENT DATA 2

        CSEG    AT 0
        DW      _$$SP
        DW      START

        RSEG    PROGRAM
START:  MOV     R0, #12H
        ST      R0, COUNTER
        BL      STEP
        BAL     START
STEP:   ADD     R0, #1
        RT

        RSEG    VARS
COUNTER: DS     2
        END
