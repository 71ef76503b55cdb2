; Target information of M630 (M630.dcl) for the debugger on the simulator: every function
; the simulator offers, the small memory model, the memory maps and the segment list of
; the C run-time library, which Step in runs whole when "C library is stepped over always"
; is set. The software interrupt vectors at 80H lie in the code memory like the others.
[SIMFUNC]
TRACE=ENABLE
IEBIT=ENABLE
RAMDM=ENABLE
PASCNTBRK=ENABLE
RTRAMREAD=ENABLE
MAPCHANGE=ENABLE

[MEMORYMODEL]
MEMMODEL=SMALL
MEMMODEL_NOTDEPEND_ON_MEMSIZE=FALSE

; Code memory: 32 KB of system code.
[MMAP]
NUMBER=1
STARTADRS1=0000H
ENDADRS1=7FFFH
ATTRIBUTE1=SC,UC
DEFAULT1=SC

; Data memory: the RAM and the SFRs.
[PMAP]
NUMBER=2
STARTADRS1=0E000H
ENDADRS1=0EFFFH
ATTRIBUTE1=SD,UD
DEFAULT1=SD
STARTADRS2=0F000H
ENDADRS2=0FFFFH
ATTRIBUTE2=SFR
DEFAULT2=SFR

[LIBRARIES]
STEPIN_SKIP_SEG=J5RUNTIME.SEG

[CORE]
FAMILY_ID=J5

[SIMULATOR]
PERIPHERAL_NUM=0
MEMORY_NAME=fennet.dll
DBG_NAME=grisk.dll
