// Undoing the content codings of a reply body: whole streams decode, every damaged or cut
// one is a decoding error rather than a shorter body.
#include "platform/http/content_coding.hpp"

#include <gtest/gtest.h>

#include "platform/http/errors.hpp"
#include "standin/gzip.hpp"

namespace talvery::http {
namespace {

const std::string kText = R"({"RET":0,"MEN":")" + std::string(3000, 'x') + R"("})";

std::string gz(std::string_view text) { return standin::gzipCompress(text); }

struct CodingCase {
    const char* name;
    std::string body;
    const char* contentEncoding;
    std::optional<std::string> expected;  // nullopt: a decoding error
};

class ContentCoding : public ::testing::TestWithParam<CodingCase> {};

TEST_P(ContentCoding, DecodesWholeStreamsOnly) {
    const CodingCase& c = GetParam();
    if (c.expected) {
        EXPECT_EQ(decodeContent(c.body, c.contentEncoding), *c.expected);
    } else {
        EXPECT_THROW(decodeContent(c.body, c.contentEncoding), DecodingError);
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
        CodingCase{"UnknownCoding", gz(kText), "br", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvery::http
