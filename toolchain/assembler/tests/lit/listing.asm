; The print file: pages of the assembly list with their headers, the value, location
; and banner columns, long data and long lines continued, a line's messages under it,
; then the cross-reference and symbol lists, each on pages of its own. An SFR name is
; listed only when the source refers to it.
; RUN: rm -rf %t && split-file --no-leading-lines %s %t && cd %t
; RUN: env DCL=%chips Kasmo l.asm /NO /S /R /PL10 > /dev/null; test $? = 2
; RUN: FileCheck %s --input-file=l.prn --match-full-lines --strict-whitespace
;
; CHECK:KASMO(M610)Relocatable Assembler, Ver.1.61.2    assemble list. page:   1 
; CHECK-NEXT: Source File: l.asm
; CHECK-NEXT: Object File: -----
; CHECK-NEXT: Date  : {{[0-9]{4}/[0-9]{2}/[0-9]{2} (Sun|Mon|Tue|Wed|Thu|Fri|Sat)\.\[[ 0-9][0-9]:[0-9]{2}\]}}
; CHECK-NEXT: Title : golden
; CHECK-NEXT:## Loc. Object                   Line   Source Statements
; CHECK-EMPTY:
; CHECK-NEXT:                                    1           TYPE (M610)
; CHECK-NEXT:                                    2           TITLE "golden"
; CHECK-NEXT:-------- I N C L U D E ---------    3           INCLUDE (l.inc)
; CHECK-NEXT:{{.}}KASMO(M610)Relocatable Assembler, Ver.1.61.2    assemble list. page:   2 
; CHECK-NEXT: Title : golden
; CHECK-NEXT:## Loc. Object                   Line   Source Statements
; CHECK-EMPTY:
; CHECK-NEXT:    = 00000001H                     4   ONE     EQU 1
; CHECK-NEXT:                                    5   
; CHECK-NEXT:------  END OF INCLUDE  --------
; CHECK-NEXT:  --------------------------        6           CSEG
; CHECK-NEXT:00:0000 12 00                       7   start:  MOV R0, #12H
; CHECK-NEXT:00:0002 01 10                       8           ADD R0, #1
; CHECK-NEXT:{{.}}KASMO(M610)Relocatable Assembler, Ver.1.61.2    assemble list. page:   3 
; CHECK-NEXT: Title : golden
; CHECK-NEXT:## Loc. Object                   Line   Source Statements
; CHECK-EMPTY:
; CHECK-NEXT:00:0004 00-F0 00-00                 9           B start
; CHECK-NEXT:00:0008 01 02 03 04 05 06 07 08    10           DB 1,2,3,4,5,6,7,8,9,10
; CHECK-NEXT:00:0010 09 0A                     >>>   
; CHECK-NEXT:00:0012 2C 00                      11           MOV R0, #300
; CHECK-NEXT: ** Error 29: out of range
; CHECK-NEXT:00:0014 10-90 10-F0                12           L R0, PSWSF ; the comment of th
; CHECK-NEXT:{{.}}KASMO(M610)Relocatable Assembler, Ver.1.61.2    assemble list. page:   4 
; CHECK-NEXT: Title : golden
; CHECK-NEXT:## Loc. Object                   Line   Source Statements
; CHECK-EMPTY:
; CHECK-NEXT:                                        is line is long enough to be broken at 
; CHECK-NEXT:                                        the page width
; CHECK-NEXT:00:0018                            13   tail:
; CHECK-NEXT:                                   14           END
; CHECK-NEXT:{{.}}KASMO(M610)Relocatable Assembler, Ver.1.61.2    C-Ref list.    page:   5
; CHECK-EMPTY:
; CHECK-NEXT:symbol       lines ( #:definition line)
; CHECK-NEXT:------------ ------------------------------------------------------------------
; CHECK-NEXT:ONE ........ 4#
; CHECK-NEXT:PSWSF ...... (SFR) 12
; CHECK-NEXT:start ...... 7# 9
; CHECK-NEXT:tail ....... 13#
; CHECK-NEXT:{{.}}KASMO(M610)Relocatable Assembler, Ver.1.61.2    symbol list.   page:   6
; CHECK-EMPTY:
; CHECK-NEXT:----- symbol information -----
; CHECK-NEXT:symbol       type usgtyp physeg     value    ID
; CHECK-NEXT:------------ ---- ------ ------ ----------- ----
; CHECK-NEXT:ONE ........ loc  NUMBER ---           1H      0
; CHECK-NEXT:PSWSF ...... sfr  DATA   #00        F010H      0
; CHECK-NEXT:start ...... loc  CODE   #00           0H      0
; CHECK-NEXT:tail ....... loc  CODE   #00          18H      0
; CHECK-NEXT:{{.}}KASMO(M610)Relocatable Assembler, Ver.1.61.2    symbol list.   page:   7
; CHECK-EMPTY:
; CHECK-NEXT:----- segment information -----
; CHECK-NEXT:S-ID symbol       segtyp physeg  size  bound reltype
; CHECK-NEXT:---- ------------ ------ ------ ------ ----- -------
; CHECK-EMPTY:
; CHECK-EMPTY:
; CHECK-NEXT:{{.}}
; CHECK-NEXT:  Target       : M610 (Zq-J5/100)
; CHECK-NOT:DSR

;--- l.asm
        TYPE (M610)
        TITLE "golden"
        INCLUDE (l.inc)
        CSEG
start:  MOV R0, #12H
        ADD R0, #1
        B start
        DB 1,2,3,4,5,6,7,8,9,10
        MOV R0, #300
        L R0, PSWSF ; the comment of this line is long enough to be broken at the page width
tail:
        END
;--- l.inc
ONE     EQU 1
