#!/usr/bin/env python3
"""Writes a file of SIZE seeded random bytes as ORIGINAL and cuts it into parts of PART bytes in FOLDER, named as
the program names them (NAME.0, NAME.1, ... in decimal); prints the number of parts."""
import os
import random
import sys

original, folder, name, size, part, seed = sys.argv[1:7]
size, part = int(size), int(part)
data = random.Random(int(seed)).randbytes(size)
with open(original, "wb") as out:
    out.write(data)
count = 0
for at in range(0, size, part):
    with open(os.path.join(folder, f"{name}.{count}"), "wb") as out:
        out.write(data[at : at + part])
    count += 1
print(count)
