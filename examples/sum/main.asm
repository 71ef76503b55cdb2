; sum: adds the words of a table with a routine from a library and stops at DONE.
        TYPE    (M610)
        MODEL   SMALL, NEAR
        ROMWINDOW 0, 7FFFH

        STACKSEG 40H

        PUBLIC  RESULT
        PUBLIC  DONE
        EXTRN   DATA : _$$SP
        EXTRN   CODE : ADDWORDS

SUMRAM  SEGMENT DATA 2
        RSEG    SUMRAM
RESULT: DS      2

        CSEG    AT 0
        DW      _$$SP           ; reset: the stack pointer's first value
        DW      START           ; and where the program starts

        CSEG    AT 100H
START:  MOV     R0, #BYTE1 OFFSET WORDS ; the table's address, low byte
        MOV     R1, #BYTE2 OFFSET WORDS ; and high byte
        MOV     R2, #COUNT      ; number of words
        BL      ADDWORDS        ; ER0 = the sum
        ST      ER0, RESULT
DONE:   BAL     DONE

COUNT   EQU     5
WORDS:  DW      1000, 200, 30, 4, 0ABCDH
        END
