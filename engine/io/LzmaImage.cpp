/*
 * Decodes raw LZMA data from memory through liblzma, with the filter settings taken from the first
 * five bytes. The output vector is itself the decode buffer: it grows when full, each pass writes
 * behind the bytes already produced, and at the end it is cut to the produced length. On failure
 * the caller gets it back empty.
 */
#include "engine/io/LzmaImage.h"

#include <lzma.h>

#include <algorithm>
#include <cstdlib>

namespace KX {

bool DecodeLzmaImage(const uint8_t* data, size_t size, std::vector<uint8_t>& output, uint64_t maxOutput) {
    output.clear();
    if (!data || size < 5) return false;
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
    if (lzma_properties_decode(&filters[0], nullptr, data, 5) != LZMA_OK) return false;
    // The dictionary never needs to be larger than what may be produced.
    auto* options = static_cast<lzma_options_lzma*>(filters[0].options);
    const uint64_t dictCap = std::max<uint64_t>(maxOutput, LZMA_DICT_SIZE_MIN);
    if (options->dict_size > dictCap) options->dict_size = static_cast<uint32_t>(dictCap);

    lzma_stream stream = LZMA_STREAM_INIT;
    const lzma_ret init = lzma_raw_decoder(&stream, filters);
    // The options were allocated by lzma_properties_decode and the decoder no longer needs them
    // once set up, so they are released here whether or not the setup worked.
    std::free(filters[0].options);
    if (init != LZMA_OK) return false;

    stream.next_in = data + 5;
    stream.avail_in = size - 5;
    bool ok = false;
    size_t produced = 0;
    for (;;) {
        if (produced == output.size()) {
            if (output.size() >= maxOutput) break;
            // Starts at 64 KiB and doubles, capped by the limit: with maxOutput 100000 the buffer
            // is 65536 bytes, then 100000.
            const size_t grown =
                static_cast<size_t>(std::min<uint64_t>(maxOutput, std::max<uint64_t>(output.size() * 2, 64 * 1024)));
            output.resize(grown);
        }
        stream.next_out = output.data() + produced;
        stream.avail_out = output.size() - produced;
        const lzma_ret ret = lzma_code(&stream, LZMA_RUN);
        produced = output.size() - stream.avail_out;
        if (ret == LZMA_STREAM_END) {
            ok = true;
            break;
        }
        if (ret != LZMA_OK) break;
        // Raw data without an end marker: all input used and room left means done.
        if (stream.avail_in == 0 && stream.avail_out > 0) {
            ok = true;
            break;
        }
    }
    lzma_end(&stream);
    output.resize(ok ? produced : 0);
    return ok && produced > 0;
}

}  // namespace KX
