LOD call.abs /R
SBP square
G
DTM 3
DTM BACK 40
DTM BACK 7 /D
