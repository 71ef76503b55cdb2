; café µs
mov r0, #1
