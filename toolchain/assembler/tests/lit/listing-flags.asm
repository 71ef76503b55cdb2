; The flags column (/SF) names the flags each instruction changes, a prefixed
; instruction by the instruction after its prefix; data has none. Bytes the linker
; fills are marked; PAGE starts a new page after its line; the segment list gives each
; segment's size and boundary. /NPW never breaks a line. NOLIST leaves out all
; but the lines with messages.
; RUN: rm -rf %t && split-file --no-leading-lines %s %t && cd %t
; RUN: not env DCL=%chips Kasmo f.asm /NO /S /SF /NPW > /dev/null
; RUN: FileCheck %s --input-file=f.prn --match-full-lines --strict-whitespace
;
; CHECK:## Loc. Object              [CZSOMH]     Line   Source Statements
; CHECK-EMPTY:
; CHECK-NEXT:                                            1           TYPE (M610)
; CHECK-NEXT:                                            2   code1   SEGMENT CODE
; CHECK-NEXT:                                            3   data1   SEGMENT DATA
; CHECK-NEXT:  --------------------------                4           RSEG code1
; CHECK-NEXT:00:0000 00-F0'00-00'        [------]        5   go:     B go
; CHECK-NEXT:00:0004 01 00               [-ZS---]        6           MOV R0, #1
; CHECK-NEXT:00:0006 11-80               [CZSO-H]        7           ADD R0, R1
; CHECK-NEXT:00:0008 1F-80               [CZS--H]        8           DAA R0
; CHECK-NEXT:00:000A 1A-90               [C-----]        9           SLL R0, #1
; CHECK-NEXT:00:000C 10-A0               [-Z----]       10           SB R0.1
; CHECK-NEXT:00:000E 29-F0               [CZ----]       11           DIV ER0, R2
; CHECK-NEXT:00:0010 2F-FE               [-ZSO-H]       12           INC [EA]
; CHECK-NEXT:00:0012 F7-EB               [----M-]       13           DI
; CHECK-NEXT:00:0014 00 E9               [CZSOMH]       14           MOV PSW, #0
; CHECK-NEXT:00:0016 8E-F4               [CZSOMH]       15           POP PSW
; CHECK-NEXT:00:0018 30-91               [-ZS---]       16           L R1, [EA]
; CHECK-NEXT:00:001A 31-91               [------]       17           ST R1, [EA]
; CHECK-NEXT:00:001C 9F-FE 30-91         [-ZS---]       18           L R1, DSR:[EA]
; CHECK-NEXT:00:0020 34-12                              19           DW 1234H
; CHECK-NEXT:                                           20           PAGE ; a comment long enough to pass the width of the page, which /NPW leaves whole
; CHECK-NEXT:{{.}}KASMO(M610)Relocatable Assembler, Ver.1.61.2    assemble list. page:   2 
; CHECK-NEXT: Title : 
; CHECK-NEXT:## Loc. Object              [CZSOMH]     Line   Source Statements
; CHECK-EMPTY:
; CHECK-NEXT:  --------------------------               21           RSEG data1
; CHECK-NEXT:00:0000                                    22   buf:    DS 3
; CHECK-NEXT:                                           25           NOP
; CHECK-NEXT: ** Error 51: CODE segment only
; CHECK-NEXT:                                           26           LIST
; CHECK-NEXT:                                           27           END
; CHECK:----- segment information -----
; CHECK-NEXT:S-ID symbol       segtyp physeg  size  bound reltype
; CHECK-NEXT:---- ------------ ------ ------ ------ ----- -------
; CHECK-NEXT:   1 code1 ...... CODE   #00       22H WORD  
; CHECK-NEXT:   2 data1 ...... DATA   #00        4H UNIT  
; CHECK-EMPTY:

;--- f.asm
        TYPE (M610)
code1   SEGMENT CODE
data1   SEGMENT DATA
        RSEG code1
go:     B go
        MOV R0, #1
        ADD R0, R1
        DAA R0
        SLL R0, #1
        SB R0.1
        DIV ER0, R2
        INC [EA]
        DI
        MOV PSW, #0
        POP PSW
        L R1, [EA]
        ST R1, [EA]
        L R1, DSR:[EA]
        DW 1234H
        PAGE ; a comment long enough to pass the width of the page, which /NPW leaves whole
        RSEG data1
buf:    DS 3
        NOLIST
hidden: DS 1
        NOP
        LIST
        END
