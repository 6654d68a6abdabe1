// gzip compression of reply bodies through zlib.
#include "standin/gzip.hpp"

#include <zlib.h>

#include "core/error.hpp"

namespace talvery::standin {

namespace {

// zlib writes a gzip header and trailer when the window bits carry this offset.
constexpr int kGzipWindowBits = MAX_WBITS + 16;
constexpr int kMemoryLevel = 8;
// zlib writes the plain gzip header: magic, method, flags, time, extra flags, system.
constexpr std::size_t kGzipHeaderSize = 10;
// The two block-type bits after the final-block bit of a deflate block header; both set is
// the reserved type.
constexpr unsigned char kReservedBlockType = 0x06;

class Deflater {
  public:
    explicit Deflater(int level = Z_DEFAULT_COMPRESSION, int strategy = Z_DEFAULT_STRATEGY) {
        if (deflateInit2(&stream_, level, Z_DEFLATED, kGzipWindowBits, kMemoryLevel, strategy) !=
            Z_OK) {
            throw Error("zlib: deflateInit2 falhou");
        }
    }
    ~Deflater() { deflateEnd(&stream_); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
    z_stream* get() { return &stream_; }

  private:
    z_stream stream_{};
};

std::string compressWhole(std::string_view data, int level) {
    Deflater deflater(level);
    z_stream* zs = deflater.get();
    std::string out(deflateBound(zs, static_cast<uLong>(data.size())), '\0');
    zs->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs->avail_in = static_cast<uInt>(data.size());
    zs->next_out = reinterpret_cast<Bytef*>(out.data());
    zs->avail_out = static_cast<uInt>(out.size());
    if (deflate(zs, Z_FINISH) != Z_STREAM_END) throw Error("zlib: deflate falhou");
    out.resize(zs->total_out);
    return out;
}

}  // namespace

std::string gzipCompress(std::string_view data) {
    return compressWhole(data, Z_DEFAULT_COMPRESSION);
}

std::string gzipBomb(std::size_t inflatedSize, int layers) {
    constexpr std::size_t kZeroChunk = 1024 * 1024;
    constexpr std::size_t kOutChunk = 64 * 1024;
    const std::string zeros(kZeroChunk, '\0');
    // Run-length matches only: as small as the best compression of zeros, several times faster.
    Deflater deflater(Z_BEST_COMPRESSION, Z_RLE);
    z_stream* zs = deflater.get();
    std::string out;
    char buffer[kOutChunk];
    std::size_t left = inflatedSize;
    int rc = Z_OK;
    do {
        const std::size_t take = left < kZeroChunk ? left : kZeroChunk;
        left -= take;
        zs->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        zs->avail_in = static_cast<uInt>(take);
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        do {
            zs->next_out = reinterpret_cast<Bytef*>(buffer);
            zs->avail_out = static_cast<uInt>(kOutChunk);
            rc = deflate(zs, flush);
            if (rc == Z_STREAM_ERROR) throw Error("zlib: deflate falhou");
            out.append(buffer, kOutChunk - zs->avail_out);
        } while (zs->avail_out == 0);
    } while (left > 0);
    if (rc != Z_STREAM_END) throw Error("zlib: deflate falhou");
    for (int layer = 1; layer < layers; ++layer) out = compressWhole(out, Z_BEST_COMPRESSION);
    return out;
}

std::string gzipTruncated(std::string_view data) {
    std::string out = gzipCompress(data);
    out.resize(out.size() / 2);
    return out;
}

std::string gzipBroken(std::string_view data) {
    std::string out = gzipCompress(data);
    out[kGzipHeaderSize] = static_cast<char>(out[kGzipHeaderSize] | kReservedBlockType);
    return out;
}

}  // namespace talvery::standin
