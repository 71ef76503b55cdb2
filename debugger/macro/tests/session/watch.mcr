LOD variables.abs /R
SBP look
G
WATCH one
WATCH pts
WATCH name
WATCH full
WATCH ppv
WATCH ratio
DDM value
WATCH value = 5
WATCH nothing_of_that_name
