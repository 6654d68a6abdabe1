// Undoing the content codings of a reply body: whole streams decode, every damaged or cut
// one is a decoding error rather than a shorter body.
#include "platform/http/content_coding.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <stdexcept>

#include "platform/http/errors.hpp"
#include "standin/gzip.hpp"

namespace talvery::http {
namespace {

const std::string kText = R"({"RET":0,"MEN":")" + std::string(3000, 'x') + R"("})";

std::string gz(std::string_view text) { return standin::gzipCompress(text); }

// The zlib wrapper the "deflate" coding names.
std::string zlibCompress(std::string_view text) {
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string out(size, '\0');
    if (compress(reinterpret_cast<Bytef*>(out.data()), &size,
                 reinterpret_cast<const Bytef*>(text.data()),
                 static_cast<uLong>(text.size())) != Z_OK) {
        throw std::runtime_error("compress");
    }
    out.resize(size);
    return out;
}

struct CodingCase {
    const char* name;
    std::string body;
    const char* contentEncoding;
    std::optional<std::string> expected;  // nullopt: a decoding error
};

class ContentCoding : public ::testing::TestWithParam<CodingCase> {};

// The bytes of a body as a decoder gets them off the wire, in pieces of `piece` bytes.
std::string decodeInPieces(const std::string& body, std::string_view contentEncoding,
                           std::size_t piece, std::size_t limit = SIZE_MAX) {
    ContentDecoder decoder(contentEncoding, limit);
    for (std::size_t at = 0; at < body.size(); at += piece) {
        decoder.feed(std::string_view(body).substr(at, piece));
    }
    return decoder.finish();
}

TEST_P(ContentCoding, DecodesWholeStreamsOnly) {
    const CodingCase& c = GetParam();
    if (c.expected) {
        EXPECT_EQ(decodeContent(c.body, c.contentEncoding), *c.expected);
    } else {
        EXPECT_THROW(decodeContent(c.body, c.contentEncoding), DecodingError);
    }
}

// A body comes in pieces of any size: one byte at a time splits every header, block, member
// boundary and trailer, and the outcome is the whole body's.
TEST_P(ContentCoding, DecodesTheSameInPiecesOfAnySize) {
    const CodingCase& c = GetParam();
    if (c.body.empty()) return;  // the client builds no decoder for an empty body
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
        SCOPED_TRACE(piece);
        if (c.expected) {
            EXPECT_EQ(decodeInPieces(c.body, c.contentEncoding, piece), *c.expected);
        } else {
            EXPECT_THROW(decodeInPieces(c.body, c.contentEncoding, piece), DecodingError);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, ContentCoding,
    ::testing::Values(
        CodingCase{"Gzip", gz(kText), "gzip", kText},
        CodingCase{"XGzipAnyCase", gz(kText), " X-GZIP ", kText},
        CodingCase{"GzipMembersOneAfterTheOther", gz("{\"A\":") + gz("1}"), "gzip", "{\"A\":1}"},
        CodingCase{"GzipTwiceUndoneLastFirst", gz(gz(kText)), "gzip, gzip", kText},
        CodingCase{"Identity", "texto", "identity", "texto"},
        CodingCase{"EmptyBodyWithGzip", "", "gzip", ""},
        CodingCase{"CutHalfWay", standin::gzipTruncated(kText), "gzip", std::nullopt},
        CodingCase{"WithoutItsTrailer", gz(kText).substr(0, gz(kText).size() - 8), "gzip",
                   std::nullopt},
        CodingCase{"InvalidBlock", standin::gzipBroken(kText), "gzip", std::nullopt},
        CodingCase{"WrongChecksum",
                   [] {
                       std::string b = gz(kText);
                       b[b.size() - 8] = static_cast<char>(b[b.size() - 8] ^ 0xFF);
                       return b;
                   }(),
                   "gzip", std::nullopt},
        CodingCase{"StrayBytesAfterTheEnd", gz(kText) + "lixo", "gzip", std::nullopt},
        CodingCase{"PlainTextCalledGzip", kText, "gzip", std::nullopt},
        CodingCase{"UnknownCoding", gz(kText), "br", std::nullopt},
        CodingCase{"Deflate", zlibCompress(kText), "deflate", kText},
        CodingCase{"DeflateFollowedByAnotherStream", zlibCompress(kText) + zlibCompress(kText),
                   "deflate", std::nullopt},
        CodingCase{"GzipOverDeflate", gz(zlibCompress(kText)), "deflate, gzip", kText},
        CodingCase{"IdentityBetweenCodings", gz(gz(kText)), "gzip, identity, gzip", kText},
        CodingCase{"FourCodings", gz(gz(gz(gz(kText)))), "gzip, gzip, gzip, gzip", kText},
        CodingCase{"FiveCodingsAreTooMany", gz(gz(gz(gz(gz(kText))))),
                   "gzip, gzip, gzip, gzip, gzip", std::nullopt},
        CodingCase{"OneStrayByteAfterTheEnd", gz(kText) + "\x1f", "gzip", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The limit counts every byte inflated, by every coding: the last one's output, which is the
// body, and the codings' under it, which a stack of them could make far larger than the body.
struct LimitCase {
    const char* name;
    std::string body;
    const char* contentEncoding;
    std::size_t limit;
    bool decodes;
};

class ContentCodingLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ContentCodingLimit, RefusesABodyPastItAsItComes) {
    const LimitCase& c = GetParam();
    for (const std::size_t piece : {std::size_t{1}, c.body.size()}) {
        SCOPED_TRACE(piece);
        if (c.decodes) {
            EXPECT_EQ(decodeInPieces(c.body, c.contentEncoding, piece, c.limit).size(), 300'000u);
        } else {
            try {
                decodeInPieces(c.body, c.contentEncoding, piece, c.limit);
                ADD_FAILURE() << "decoded past the limit";
            } catch (const DecodingError& e) {
                EXPECT_NE(std::string(e.what()).find(std::to_string(c.limit) + " bytes"),
                          std::string::npos)
                    << e.what();
            }
        }
    }
}

const std::string kBody(300'000, 'a');
const std::string kOnce = gz(kBody);
const std::string kTwice = gz(kOnce);

INSTANTIATE_TEST_SUITE_P(
    Limits, ContentCodingLimit,
    ::testing::Values(
        LimitCase{"AtTheLimit", kOnce, "gzip", kBody.size(), true},
        LimitCase{"OneByteOver", kOnce, "gzip", kBody.size() - 1, false},
        LimitCase{"StackedCountsTheInnerCodingToo", kTwice, "gzip, gzip",
                  kBody.size() + kOnce.size(), true},
        LimitCase{"StackedOverByTheInnerCoding", kTwice, "gzip, gzip",
                  kBody.size() + kOnce.size() - 1, false},
        LimitCase{"UncodedBodyAtTheLimit", kBody, "identity", kBody.size(), true},
        LimitCase{"UncodedBodyOver", kBody, "", kBody.size() - 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A stack of codings that inflates to 512 MiB from under a kilobyte ends at the limit, having
// held no more than the limit: the decoded bytes are never all there.
TEST(ContentCodingBomb, EndsAtTheLimit) {
    const std::string bomb = standin::gzipBomb(std::size_t{512} << 20, 2);
    EXPECT_LT(bomb.size(), 4096u);
    ContentDecoder decoder("gzip, gzip", std::size_t{4} << 20);
    EXPECT_THROW(decoder.feed(bomb), DecodingError);
}

}  // namespace
}  // namespace talvery::http
