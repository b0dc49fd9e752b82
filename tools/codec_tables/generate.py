#!/usr/bin/env python3
"""Writes files/codec_tables.cpp: five tables of 256 different groups of three
characters, no group in two tables. Run once by hand; the output is committed
and must never change, or fields written before can no longer be read.

    python3 tools/codec_tables/generate.py > files/codec_tables.cpp
"""

ALPHABET = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
SEED = 0x5EED_C0DE_7AB1E5


def splitmix64(state):
    while True:
        state = (state + 0x9E3779B97F4A7C15) & 0xFFFFFFFFFFFFFFFF
        z = state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & 0xFFFFFFFFFFFFFFFF
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & 0xFFFFFFFFFFFFFFFF
        yield z ^ (z >> 31)


def main():
    rng = splitmix64(SEED)
    used = set()
    tables = []
    for _ in range(5):
        groups = []
        while len(groups) < 256:
            r = next(rng)
            g = "".join(ALPHABET[(r >> (8 * i)) % 62] for i in range(3))
            if g in used:
                continue
            used.add(g)
            groups.append(g)
        tables.append(groups)

    print("// Generated once by tools/codec_tables/generate.py from a fixed seed; do not")
    print("// edit. The game, Satchel and the sample-data generator share these tables:")
    print("// fields written with one set cannot be read with another.")
    print('#include "files/codec.h"')
    print()
    print("namespace files {")
    print()
    print("const char codec_tables[codec_table_count][codec_table_size] = {")
    for groups in tables:
        text = "".join(groups)
        for i in range(0, len(text), 96):
            end = "," if i + 96 >= len(text) else ""
            print(f'    "{text[i:i + 96]}"{end}')
    print("};")
    print()
    print("}  // namespace files")


if __name__ == "__main__":
    main()
