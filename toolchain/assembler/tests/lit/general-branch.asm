; Under /G a general branch takes its short form where it reaches and its long form
; elsewhere; a long GBcond lists its skip on the source line and the far jump on a line
; of its own. Labels after long branches move by their growth.
; RUN: rm -rf %t && split-file --no-leading-lines %s %t && cd %t
; RUN: env DCL=%chips Kasmo g.asm /NO /G /S | FileCheck %s --check-prefix=CON
; RUN: FileCheck %s --input-file=g.prn --match-full-lines --strict-whitespace
;
; CON:      branch optimization...
; CON-NEXT:   pass2...
; CON:        Errors   : 0
;
; CHECK:00:0000 8F-FE                       3   back:   NOP
; CHECK-NEXT:00:0002 FE CE                       4           GJMP back
; CHECK-NEXT:00:0004 00-F0 3C-01                 5           GJMP ahead
; CHECK-NEXT:00:0008 FB C8                       6           GBNE back
; CHECK-NEXT:00:000A 02-C8                       7           GBEQ away
; CHECK-NEXT:00:000C 00-F0 3E-01               >>>   
; CHECK-NEXT:00:0010                             8           DS 300
; CHECK-NEXT:00:013C 8F-FE                       9   ahead:  NOP
; CHECK-NEXT:00:013E 8F-FE                      10   away:   NOP
; CHECK:ahead ...... loc  CODE   #00         13CH      0
; CHECK-NEXT:away ....... loc  CODE   #00         13EH      0

;--- g.asm
        TYPE (M610)
        CSEG
back:   NOP
        GJMP back
        GJMP ahead
        GBNE back
        GBEQ away
        DS 300
ahead:  NOP
away:   NOP
        END
