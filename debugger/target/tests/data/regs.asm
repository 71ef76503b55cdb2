; The program of the simulator's register tests: its reset vectors give SP and START.
        TYPE    (M610)
        ROMWINDOW 0, 7FFFH

        CSEG    AT 0
        DW      0E800H          ; SP at reset
        DW      START           ; PC at reset

        CSEG    AT 200H
START:  MOV     R0, #12H
        BAL     START
        END
