; The int routines: er0 op er2 into er0; er0 and er2 may change. Division truncates
; toward zero; a zero divisor gives the quotient FFFFh and the remainder the dividend;
; -32768 / -1 wraps to -32768 with the remainder 0.
        INCLUDE (rtcommon.inc)

        IF MODULE == M_IMUL || MODULE == M_UIMUL
; The low 16 bits of a product are the same for signed and unsigned operands.
        PUBLIC  NAME
$$J5_imul SEGMENT CODE
        RSEG    $$J5_imul
NAME:   PUSH    XR4
        MOV     R4, R1
        MUL     ER4, R2                 ; a1 * b0
        MOV     R6, R4
        MOV     R4, R0
        MUL     ER4, R3                 ; a0 * b1
        ADD     R6, R4
        MUL     ER0, R2                 ; a0 * b0
        ADD     R1, R6
        POP     XR4
        RT
        ENDIF

        IF MODULE == M_UDIV16
; $$udiv16: er0 / er2 unsigned: the quotient in er0, the remainder in er2; a zero
; divisor gives FFFFh and the dividend. Changes nothing else but the flags.
        PUBLIC  $$udiv16
$$J5_udiv16 SEGMENT CODE
        RSEG    $$J5_udiv16
$$udiv16:
        CMP     R3, #0
        BNE     wide
        CMP     R2, #0
        BEQ     zero
        DIV     ER0, R2                 ; a byte divisor: the core divides
        MOV     R3, #0
        RT
zero:   MOV     ER2, ER0
        MOV     ER0, #-1
        RT
; A divisor of 256 or more leaves a quotient below 256: eight steps of restoring
; division, the remainder r6:r5 starting from the dividend's high byte.
wide:   PUSH    XR4
        MOV     R4, R0
        MOV     R5, R1
        MOV     R6, #0
        MOV     R7, #8
step:   TB      R6.7                    ; Z clear: the shift carries out of 16 bits
        SLLC    R6, #1
        SLLC    R5, #1
        SLL     R4, #1
        BNE     take
        CMP     R5, R2
        CMPC    R6, R3
        BLT     next
take:   SUB     R5, R2
        SUBC    R6, R3
        OR      R4, #1
next:   ADD     R7, #-1
        BNE     step
        MOV     R0, R4
        MOV     R1, #0
        MOV     R2, R5
        MOV     R3, R6
        POP     XR4
        RT
        ENDIF

        IF MODULE == M_UIDIV
        PUBLIC  NAME
        EXTRN   CODE : $$udiv16
$$J5_uidiv SEGMENT CODE
        RSEG    $$J5_uidiv
NAME:   B       $$udiv16                ; returns to our caller
        ENDIF

        IF MODULE == M_UIMOD
        PUBLIC  NAME
        EXTRN   CODE : $$udiv16
$$J5_uimod SEGMENT CODE
        RSEG    $$J5_uimod
NAME:   PUSH    LR
        BL      $$udiv16
        MOV     ER0, ER2
        POP     PC
        ENDIF

        IF MODULE == M_IDIV
        PUBLIC  NAME
        EXTRN   CODE : $$udiv16
$$J5_idiv SEGMENT CODE
        RSEG    $$J5_idiv
NAME:   PUSH    LR
        PUSH    ER4
        MOV     R4, R1
        XOR     R4, R3                  ; bit 7: the quotient's sign
        MOV     R5, R2
        OR      R5, R3
        BNE     signs
        MOV     R4, #0                  ; a zero divisor: the quotient stays all ones
signs:  TB      R1.7
        BEQ     aplus
        XOR     R0, #0FFH
        XOR     R1, #0FFH
        ADD     ER0, #1
aplus:   TB      R3.7
        BEQ     bplus
        XOR     R2, #0FFH
        XOR     R3, #0FFH
        ADD     ER2, #1
bplus:   BL      $$udiv16
        TB      R4.7
        BEQ     done
        XOR     R0, #0FFH
        XOR     R1, #0FFH
        ADD     ER0, #1
done:   POP     ER4
        POP     PC
        ENDIF

        IF MODULE == M_IMOD
        PUBLIC  NAME
        EXTRN   CODE : $$udiv16
$$J5_imod SEGMENT CODE
        RSEG    $$J5_imod
NAME:   PUSH    LR
        PUSH    ER4
        MOV     R4, R1                  ; bit 7: the dividend's sign, the remainder's
        TB      R1.7
        BEQ     aplus
        XOR     R0, #0FFH
        XOR     R1, #0FFH
        ADD     ER0, #1
aplus:   TB      R3.7
        BEQ     bplus
        XOR     R2, #0FFH
        XOR     R3, #0FFH
        ADD     ER2, #1
bplus:   BL      $$udiv16
        MOV     ER0, ER2
        TB      R4.7
        BEQ     done
        XOR     R0, #0FFH
        XOR     R1, #0FFH
        ADD     ER0, #1
done:   POP     ER4
        POP     PC
        ENDIF

        END
