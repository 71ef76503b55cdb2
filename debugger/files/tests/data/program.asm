; The program file tests' program: code in segment 0 and in segment 1, a table, and public
; symbols of several kinds, converted by Wyst into each program file form.
        TYPE (M620)
        MODEL LARGE
        ROMWINDOW 0, 6FFFH
        PUBLIC START BACK FARAWAY LIMIT TABLE1
LIMIT   EQU 1234H
        CSEG AT 0
        DW 0EF00H, START
        CSEG AT 100H
START:  MOV R0, #5
        CMP R0, #5
        GBNE FARAWAY
BACK:   BAL BACK
        CSEG AT 200H
TABLE1: DB 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20
FARSEG  SEGMENT CODE #1
        RSEG FARSEG
FARAWAY: CMP R0, #6
        GBEQ BACK
        END
