// gzip compression of reply bodies, for replies the stand-in is told to send compressed,
// whole, cut short or damaged.
#pragma once

#include <string>
#include <string_view>

namespace talvery::standin {

std::string gzipCompress(std::string_view data);
// The compressed form of `data` cut off after half its bytes.
std::string gzipTruncated(std::string_view data);
// The compressed form of `data` with its first deflate block marked with the reserved block
// type, which every inflater refuses.
std::string gzipBroken(std::string_view data);

}  // namespace talvery::standin
