; The char routines: r0 op r1 into r0, signed where C needs it; er0 may change.
; A zero divisor gives the quotient FFh and the remainder the dividend, as the core's
; own divide does; -128 / -1 wraps to -128 with the remainder 0.
        INCLUDE (rtcommon.inc)

        IF MODULE == M_CMUL
        PUBLIC  NAME
$$J5_cmul SEGMENT CODE
        RSEG    $$J5_cmul
NAME:   MUL     ER0, R1
        RT
        ENDIF

        IF MODULE == M_CDIV
        PUBLIC  NAME
$$J5_cdiv SEGMENT CODE
        RSEG    $$J5_cdiv
NAME:   CMP     R1, #0
        BNE     divide
        MOV     R0, #0FFH
        RT
divide: PUSH    ER2
        MOV     R2, R1
        MOV     R3, R0
        XOR     R3, R2                  ; bit 7: the quotient's sign
        TB      R0.7
        BEQ     aplus
        NEG     R0
aplus:   TB      R2.7
        BEQ     bplus
        NEG     R2
bplus:   MOV     R1, #0
        DIV     ER0, R2                 ; magnitudes: 128 / 1 still fits
        TB      R3.7
        BEQ     done
        NEG     R0
done:   POP     ER2
        RT
        ENDIF

        IF MODULE == M_CMOD
        PUBLIC  NAME
$$J5_cmod SEGMENT CODE
        RSEG    $$J5_cmod
NAME:   CMP     R1, #0
        BNE     divide
        RT                              ; the remainder is the dividend
divide: PUSH    ER2
        MOV     R2, R1
        MOV     R3, R0                  ; bit 7: the dividend's sign, the remainder's
        TB      R0.7
        BEQ     aplus
        NEG     R0
aplus:   TB      R2.7
        BEQ     bplus
        NEG     R2
bplus:   MOV     R1, #0
        DIV     ER0, R2
        MOV     R0, R2
        TB      R3.7
        BEQ     done
        NEG     R0
done:   POP     ER2
        RT
        ENDIF

        END
