// The texture packs: pictures encoded as PNG, masked, stored with the game's
// pack writer.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

#include "files/key_stream.h"
#include "files/texture_packs.h"
#include "tools/mkdata/game_files.h"
#include "tools/mkdata/decoration_looks.h"
#include "tools/mkdata/pictures.h"
#include "tools/mkdata/xorshift.h"
#include "tools/mkdata/text.h"

namespace mkdata {

// Failed slots stay empty, and the return value is false if any picture failed. One failure does
// not stop the other pictures; each error is printed under the mutex so lines do not interleave.
bool picture_pngs(const std::vector<picture_spec>& list, std::vector<std::vector<uint8_t>>* pngs)
{
    if (!text_init()) return false;
    pngs->assign(list.size(), {});
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    std::mutex report;
    // The large atlases dominate; pictures are made on several threads, each
    // into its own slot, so the output does not depend on the order.
    auto worker = [&] {
        // next++ is atomic, so each index is claimed by exactly one thread; a thread stops once
        // the index it claims passes the end.
        for (size_t i = next++; i < list.size(); i = next++) {
            canvas c;
            std::string error;
            if (!make_checked_picture(list[i], &c, &error)) {
                std::lock_guard<std::mutex> lock(report);
                std::fprintf(stderr, "mkdata: %s\n", error.c_str());
                ok = false;
                continue;
            }
            (*pngs)[i] = encode_png(c);
            if ((*pngs)[i].empty()) {
                std::lock_guard<std::mutex> lock(report);
                std::fprintf(stderr, "mkdata: %s: cannot encode the picture\n", list[i].name.c_str());
                ok = false;
            }
        }
    };
    // hardware_concurrency may return 0; the max keeps at least one thread, and the min caps the
    // count at eight.
    unsigned n = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (unsigned k = 0; k < n; ++k) threads.emplace_back(worker);
    for (std::thread& t : threads) t.join();
    return ok;
}

// The pack numbers map to the lists as general to pack1, book to pack3 and animation to pack2. Any
// other number gives an empty list. bytes is written only when every picture was made and masked.
bool texture_pack_file(int pack, std::vector<uint8_t>* bytes)
{
    static const std::vector<picture_spec> none;
    const std::vector<picture_spec>& list = pack == files::pack_general ? pack1_pictures()
                                            : pack == files::pack_book  ? pack3_pictures()
                                            : pack == files::pack_animation ? pack2_pictures()
                                                                        : none;
    std::vector<std::vector<uint8_t>> pngs;
    if (!picture_pngs(list, &pngs)) return false;
    // Each picture takes two draws, in list order. The first is stored in its record; the top byte
    // of the second masks the PNG in place. A fixed seed per pack keeps the file the same from run
    // to run.
    xorshift32 random{0x504B0000u + static_cast<uint32_t>(pack)};
    std::vector<files::pack_picture> pictures;
    for (size_t i = 0; i < list.size(); ++i) {
        files::pack_picture p{list[i].name, files::image_masked_png, 1, random.next(), std::move(pngs[i])};
        if (!files::scramble_png(p.blob.data(), p.blob.size(), static_cast<uint8_t>(random.next() >> 24))) {
            std::fprintf(stderr, "mkdata: %s: cannot mask the picture\n", list[i].name.c_str());
            return false;
        }
        pictures.push_back(std::move(p));
    }
    *bytes = files::make_texture_pack(pictures);
    return true;
}

}  // namespace mkdata
