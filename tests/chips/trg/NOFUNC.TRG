; Target information without any function section; the emulator settings and the core
; only.
[QOV]
IDREG=NOFUNC
[CORE]
FAMILY_ID=J5
