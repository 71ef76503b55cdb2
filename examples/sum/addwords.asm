; addwords: ER0 = the sum of the R2 words from address ER0 on; changes ER2 and ER4.
        TYPE    (M610)
        MODEL   SMALL, NEAR
        ROMWINDOW 0, 7FFFH

        PUBLIC  ADDWORDS

LIBCODE SEGMENT CODE
        RSEG    LIBCODE
ADDWORDS:
        LEA     [ER0]           ; EA walks the table
        MOV     ER0, #0         ; the sum
NEXT:   L       ER4, [EA+]
        ADD     ER0, ER4
        ADD     R2, #-1
        BNZ     NEXT
        RT
        END
