// gzip compression of reply bodies, for replies the stand-in is told to send compressed.
#pragma once

#include <string>
#include <string_view>

namespace talvery::standin {

std::string gzipCompress(std::string_view data);

}  // namespace talvery::standin
