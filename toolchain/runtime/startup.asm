; The C start-up. The reset takes sp from code word 0, which holds "_$$SP" (the byte
; after the stack segment), and pc from word 2, where the main module's reset vector
; names $$start_up. The start-up then
;   1. clears the static data that the linker placed in data segment 0, from
;      "_$$DATASTART" up to "_$$DATAEND" (C wants it to start at zero);
;   2. records the lowest address of the stack segment in $$stack_limit for chst;
;   3. copies every INIT_INFO entry (source and destination offsets, byte count, source
;      and destination segments: 8 bytes), in whatever order the linker placed the
;      modules' parts of $$init_info;
;   4. calls the modules' initialisation moves in $$content_of_init, which /CC combines
;      with $$end_of_init and its "rt" (the start-up needs /CC, or the same two /COMB
;      groups: $$content_of_init $$end_of_init and $$init_info $$init_info_end);
;   5. leaves DSR 0 and calls main with sp back at "_$$SP"; should main return, it stops
;      at a branch to itself.
; Its own parts of the combined segments are empty. Nothing is on the stack while the
; data is cleared, so a stack inside the cleared span loses nothing.
        INCLUDE (rtcommon.inc)

        IF MODULE == M_STARTUP
        PUBLIC  $$start_up
        PUBLIC  $$stack_limit
        EXTRN   DATA : _$$SP
        EXTRN   DATA : _$$DATASTART
        EXTRN   DATA : _$$DATAEND
        EXTRN   CODE : _main

; An empty part of the stack segment: its name gives the whole segment's address.
        STACKSEG 0

        IF LMODEL
$$content_of_init SEGMENT CODE ANY
$$end_of_init SEGMENT CODE ANY
        ELSE
$$content_of_init SEGMENT CODE #0
$$end_of_init SEGMENT CODE #0
        ENDIF
$$init_info SEGMENT TABLE 2 ANY
$$init_info_end SEGMENT TABLE 2 ANY
; The reset vector holds a 16-bit address: the start-up lies in code segment 0.
$$J5_start_up SEGMENT CODE #0
$$J5_start_up_data SEGMENT DATA 2 #0

        CSEG    AT 0
        DW      _$$SP

        RSEG    $$J5_start_up_data
$$stack_limit:
        DS      2

        RSEG    $$end_of_init
        RT

        RSEG    $$J5_start_up
$$start_up:
; 1. er2 = the bytes to clear, from ea on. A 16-bit value that is no address comes
; through ea and the stack, as the immediate forms hold 8 bits.
        LEA     OFFSET _$$DATASTART
        PUSH    EA
        POP     ER4
        LEA     OFFSET _$$DATAEND
        PUSH    EA
        POP     ER2
        SUB     R2, R4
        SUBC    R3, R5
        LEA     [ER4]
        MOV     R0, #0
        MOV     R6, R2
        OR      R6, R3
        BEQ     cleared
clear:  ST      R0, [EA+]
        ADD     ER2, #-1
        BNE     clear
cleared:
; 2.
        MOV     R0, #BYTE1 OFFSET $STACK
        MOV     R1, #BYTE2 OFFSET $STACK
        ST      ER0, $$stack_limit
; 3. er8 the next entry, er10 the bytes of entries left, r12 their segment. /CC
; appends $$init_info_end to $$init_info, so the difference of the two names is the
; size of all the modules' parts; a link without that combination runs no entry.
        LEA     OFFSET $$init_info
        PUSH    EA
        POP     ER8
        LEA     OFFSET $$init_info_end
        PUSH    EA
        POP     ER10
        SUB     R10, R8
        SUBC    R11, R9
        BLT     moves
        MOV     R12, #SEG $$init_info
        BAL     more
entry:  LEA     [ER8]
        L       ER0, R12:[EA+]          ; source offset
        L       ER2, R12:[EA+]          ; destination offset
        L       ER4, R12:[EA+]          ; byte count
        L       ER6, R12:[EA+]          ; source segment, destination segment
        ADD     ER8, #8
        ADD     ER10, #-8
        MOV     R13, R4
        OR      R13, R5
        BEQ     more
        LEA     [ER0]
copy:   L       R13, R6:[EA+]
        ST      R13, R7:[ER2]
        ADD     ER2, #1
        ADD     ER4, #-1
        BNE     copy
more:   MOV     R13, R10
        OR      R13, R11
        BNE     entry
; 4. The moves, combined by /CC with $$end_of_init and its "rt". A link whose
; $$content_of_init is empty and uncombined leaves it at address 0: no call then.
moves:  LEA     OFFSET $$content_of_init
        PUSH    EA
        POP     ER0
        OR      R0, R1
        BEQ     moved
        BL      $$content_of_init
moved:
; 5.
        MOV     R0, #0
        ST      R0, DSR
        BL      _main
        BAL     $

        ENDIF
        END
