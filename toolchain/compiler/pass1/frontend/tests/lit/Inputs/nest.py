# Writes a source that opens the given number of nested include files n1.h, n2.h ...
import sys

depth = int(sys.argv[1])
for level in range(1, depth + 1):
    with open("n%d.h" % level, "w") as f:
        f.write('#include "n%d.h"\n' % (level + 1) if level < depth else "int deepest;\n")
print('#include "n1.h"')
