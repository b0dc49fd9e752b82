// psasm IN.txt OUT.bin: assembles a pixel shader's text form into bytecode.
#include <cstdio>
#include <string>

#include "tools/psasm/psasm.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: psasm IN.txt OUT.bin\n");
        return 2;
    }
    FILE* in = fopen(argv[1], "rb");
    if (!in) {
        fprintf(stderr, "psasm: cannot open %s\n", argv[1]);
        return 1;
    }
    std::string text;
    char buffer[4096];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, got);
    fclose(in);

    const psasm::assembly a = psasm::assemble(text);
    if (!a.ok) {
        fprintf(stderr, "%s: %s\n", argv[1], a.error.c_str());
        return 1;
    }
    // Tokens are little-endian on disk, as they are in memory on the machines we build for.
    FILE* out = fopen(argv[2], "wb");
    if (!out) {
        fprintf(stderr, "psasm: cannot write %s\n", argv[2]);
        return 1;
    }
    const size_t wrote = fwrite(a.tokens.data(), 4, a.tokens.size(), out);
    if (fclose(out) != 0 || wrote != a.tokens.size()) {
        fprintf(stderr, "psasm: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
