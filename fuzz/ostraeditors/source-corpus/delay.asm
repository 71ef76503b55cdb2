; delay: waits DELAY_COUNT turns of a loop.
        TYPE    (M610)
        MODEL   SMALL, NEAR
        ROMWINDOW 0, 7FFFH

DELAY_COUNT     EQU     1000

        PUBLIC  DELAY

DELAYCODE SEGMENT CODE
        RSEG    DELAYCODE
DELAY:  PUSH    ER0
        MOV     R0, #LOW_COUNT
        MOV     R1, #HIGH_COUNT
WAIT:   ADD     ER0, #-1
        BNZ     WAIT
        POP     ER0
        RT

LOW_COUNT       EQU     BYTE1 DELAY_COUNT
HIGH_COUNT      EQU     BYTE2 DELAY_COUNT
        END
