; The program of the simulator's run tests: a loop that counts R0 up, calls a
; subroutine that copies it to R1, and stores it.
        TYPE    (M610)
        ROMWINDOW 0, 7FFFH

        CSEG    AT 0
        DW      0E800H          ; SP at reset
        DW      START           ; PC at reset

        CSEG    AT 200H
START:  MOV     R0, #0
LOOP:   ADD     R0, #1
        BL      SUBR
AFTER:  ST      R0, 0E000H
        BAL     LOOP
SUBR:   MOV     R1, R0
        RT
        END
