; An assembler unit with its debug information: a local label and lines.
        TYPE    (M610)
        MODEL   SMALL, NEAR
        ROMWINDOW 0, 7FFFH
        STACKSEG 40H
        EXTRN   CODE : _main
        EXTRN   DATA : _$$SP

        CSEG    AT 0
        DW      _$$SP
        DW      START

ACODE   SEGMENT CODE
        RSEG    ACODE
START:  BL      _main
LOOP:   BAL     LOOP
        END
