# set-version.py FILE MAJOR MINOR: rewrites the product version of the program file's
# version record (the marker, then the file and the product version, 16-bit numbers).
import struct, sys
path, major, minor = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
data = bytearray(open(path, "rb").read())
at = data.index(b"\x7fJ5-VERSION-REC\x01") + 16 + 8
data[at:at + 4] = struct.pack("<HH", major, minor)
open(path, "wb").write(bytes(data))
