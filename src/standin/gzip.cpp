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
    Deflater() {
        if (deflateInit2(&stream_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, kMemoryLevel,
                         Z_DEFAULT_STRATEGY) != Z_OK) {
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

}  // namespace

std::string gzipCompress(std::string_view data) {
    Deflater deflater;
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
