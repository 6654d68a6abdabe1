// gzip compression of reply bodies, for replies the stand-in is told to send compressed,
// whole, cut short or damaged.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace talvery::standin {

std::string gzipCompress(std::string_view data);
// The compressed form of `data` cut off after half its bytes.
std::string gzipTruncated(std::string_view data);
// The compressed form of `data` with its first deflate block marked with the reserved block
// type, which every inflater refuses.
std::string gzipBroken(std::string_view data);
// `inflatedSize` zero bytes in `layers` gzip codings, one over the other ("gzip, gzip" for two),
// made without ever holding the zeros: a body of a few hundred bytes that inflates to as much
// as asked.
std::string gzipBomb(std::size_t inflatedSize, int layers);

}  // namespace talvery::standin
