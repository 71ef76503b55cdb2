LOD call.abs /R
SBP weigh
G
DPC
DBS
STP
DPC
DBS
STPOV , 3
D R0
D ER2
RBP *
DBP
G , @last:$$main$call@
DPC
DDM result
G /TO=10
DBS
DPC
