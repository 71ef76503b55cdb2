; Statement errors: each is reported with this file's name and line, and the load ends
; with the fatal error that the device file had errors.
#CORE "Zq-J5/100"
#CORE "Zq-J5/100"
#REVISION A2
#TARGET 5
#VERSION
#FROB
#ROM 1:0, 1:0FFFFH
#ROM 0
#EXTEND 1:0, 2
#INSTRUCTION extra
#CASE 12
#ENDCASE
#ENDDCL
