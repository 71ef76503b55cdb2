; blink: toggles port 0 bit 0 with a delay loop on the M610 chip.
        TYPE    (M610)
        MODEL   SMALL, NEAR
        ROMWINDOW 0, 7FFFH

STACK_SIZE      EQU     100H
DELAY_COUNT     EQU     1000

        STACKSEG STACK_SIZE

        PUBLIC  START
        EXTRN   CODE : DELAY

BLINKRAM SEGMENT DATA 2
        RSEG    BLINKRAM
COUNTER: DS     2

        CSEG    AT 0
        DW      START           ; reset vector

        CSEG    AT 100H
START:  MOV     ER0, #0
        ST      ER0, COUNTER
LOOP:   L       R2, P0
        XOR     R2, #1
        ST      R2, P0
        L       ER0, COUNTER
        ADD     ER0, #1
        ST      ER0, COUNTER
        BL      DELAY
        BAL     LOOP

MESSAGE: DB     "blink", 0
        END
