; Support routines that compiled functions call around their bodies: the stack probe
; chst, the call through a pointer indr, and regpush and regpop, which save and restore
; the callee-saved registers of a function compiled in the register push routine mode.
        INCLUDE (rtcommon.inc)

        IF MODULE == M_CHST
; chst: er0 holds the bytes that the calling function is about to take. When sp minus
; er0 stays at or above the lowest address of the stack segment (recorded by the
; start-up in $$stack_limit) it returns with every register as it was; otherwise it
; stops at $$stack_overflow, a branch to itself where a debugger or a test sees it.
        PUBLIC  NAME
        PUBLIC  $$stack_overflow
        EXTRN   DATA : $$stack_limit
$$J5_chst SEGMENT CODE
        RSEG    $$J5_chst
NAME:   PUSH    XR4
        MOV     ER4, SP
        ADD     ER4, #4                 ; sp at the call
        SUB     R4, R0
        SUBC    R5, R1
        BLT     over                    ; more than the whole address space below sp
        L       ER6, $$stack_limit
        CMP     ER4, ER6
        BLT     over
        POP     XR4
        RT
over:   POP     XR4
$$stack_overflow:
        BAL     $
        ENDIF

        IF MODULE == M_INDR
; indr: the caller pushed the callee's address (its segment first in the large model)
; and keeps its arguments in r0-r3 and above; lr already returns to the caller. Popping
; the address into pc leaves every register to the callee.
        PUBLIC  NAME
$$J5_indr SEGMENT CODE
        RSEG    $$J5_indr
NAME:   POP     PC
        ENDIF

        IF MODULE == M_REGPUSH
; regpush: called right after the function pushed lr. Saves er4, er6, er8, er10, bp and
; fp (12 bytes) and points fp at them, so the function's arguments lie at fp + 12 + RA
; and its frame below fp.
        PUBLIC  NAME
$$J5_regpush SEGMENT CODE
        RSEG    $$J5_regpush
NAME:   PUSH    QR8
        PUSH    XR4
        MOV     FP, SP
        RT
        ENDIF

        IF MODULE == M_REGPOP
; regpop: the function's epilogue branches here with its result in r0-r3. Drops the
; frame from fp, restores what regpush saved and returns through the lr that the
; function pushed.
        PUBLIC  NAME
$$J5_regpop SEGMENT CODE
        RSEG    $$J5_regpop
NAME:   MOV     SP, FP
        POP     XR4
        POP     QR8
        POP     PC
        ENDIF

        END
