; The second module: it moves behind main.asm's code.
        TYPE (M610)
        MODEL SMALL, NEAR
        NOROMWIN
        PUBLIC _helper
HCODE SEGMENT CODE
        RSEG HCODE
_helper:
        MOV R0, #5
        RT
        END
