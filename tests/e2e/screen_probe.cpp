// The mean colour of a rectangle of a screenshot, for end-to-end scripts to
// tell which screen a picture shows.
//   screen_probe FILE LEFT TOP RIGHT BOTTOM
//       R G B, each 0 to 255, averaged over the pixels from (LEFT, TOP) up to
//       but not including (RIGHT, BOTTOM)
#include <cstdio>
#include <cstdlib>

#include <stb_image.h>  // the system's stb library

int main(int argc, char** argv)
{
    if (argc != 6) {
        fprintf(stderr, "usage: screen_probe FILE LEFT TOP RIGHT BOTTOM\n");
        return 2;
    }
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(argv[1], &w, &h, &channels, 3);
    if (!pixels) {
        fprintf(stderr, "%s: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    const int left = atoi(argv[2]), top = atoi(argv[3]), right = atoi(argv[4]), bottom = atoi(argv[5]);
    if (left < 0 || top < 0 || right > w || bottom > h || left >= right || top >= bottom) {
        fprintf(stderr, "the rectangle is not inside the %d x %d picture\n", w, h);
        stbi_image_free(pixels);
        return 1;
    }
    unsigned long long sum[3] = {0, 0, 0};
    for (int y = top; y < bottom; y++)
        for (int x = left; x < right; x++)
            for (int c = 0; c < 3; c++) sum[c] += pixels[3 * (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) + c];
    const unsigned long long n = static_cast<unsigned long long>(right - left) * static_cast<unsigned long long>(bottom - top);
    printf("%llu %llu %llu\n", sum[0] / n, sum[1] / n, sum[2] / n);
    stbi_image_free(pixels);
    return 0;
}
