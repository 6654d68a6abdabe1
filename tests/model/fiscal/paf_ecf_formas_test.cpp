// The digest unit and the register's field forms without a database: the stored text format,
// streams and files, the mark sets with their skip rule, the fill forms and number patterns.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "core/text.hpp"
#include "core/utf8.hpp"
#include "model/fiscal/md5.hpp"
#include "model/fiscal/paf_ecf.hpp"
#include "service/utils/utils.hpp"

namespace talvery::model::test {
namespace {

// The same bytes on each run. As 31 is odd, 256 bytes in a row hold each value once, starting 7,
// 38, 69, so zero bytes, line ends and high bytes are all present.
std::string bytes(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 31 + 7) % 256);
    return s;
}

// The digest of a buffer in one go, against which pieces, streams and files are compared.
std::string hexOf(std::string_view s) { return Md5Hex(Md5OfBuffer(s.data(), s.size())); }

struct TextDigest {
    const char* name;
    const char* texto;
    const char* digest;
};

void PrintTo(const TextDigest& c, std::ostream* os) { *os << c.name; }

class StoredTextFormat : public ::testing::TestWithParam<TextDigest> {};

// Half of the UTF-16 bytes is as many bytes as the text has code units: "A" is 41 00 and digests
// 41, "AB" digests 41 00, and "abc" digests 61 00 62. An odd count therefore ends in the middle of
// a character.
TEST_P(StoredTextFormat, DigestsTheFirstHalfOfTheUtf16Bytes) {
    EXPECT_EQ(TPAFECF::EncriptaStringMD5(GetParam().texto), GetParam().digest);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StoredTextFormat,
    ::testing::Values(TextDigest{"Empty", "", "D41D8CD98F00B204E9800998ECF8427E"},
                      TextDigest{"A", "A", "7FC56270E7A70FA81A5935B72EACBE29"},
                      TextDigest{"AB", "AB", "8214D1003F68A7D9B0356C0CBD7EEE1A"},
                      TextDigest{"Abc", "abc", "70350F6027BCE3713F6B76473084309B"}),
    [](const auto& info) { return std::string(info.param.name); });

// Fixes the algorithm on plain bytes, apart from the stored text format, which gives another
// digest for the same "abc".
TEST(Md5, BufferIsRfc1321) { EXPECT_EQ(hexOf("abc"), "900150983CD24FB0D6963F7D28E17F72"); }

TEST(Md5, TextCountsCharactersAsUtf16LowByteFirst) {
    // "ÇÇ": two code units, so its first two bytes, C7 00.
    EXPECT_EQ(TPAFECF::EncriptaStringMD5("ÇÇ"), hexOf(std::string("\xC7\x00", 2)));
    // Only the first half counts.
    EXPECT_EQ(TPAFECF::EncriptaStringMD5("PRODUTO-AAAA"),
              TPAFECF::EncriptaStringMD5("PRODUTO-ZZZZ"));
    // The twelve characters give twelve digested bytes, the first six characters. "AAAA-P" and
    // "ZZZZ-P" differ, while both texts of the pair before start with "PRODUT".
    EXPECT_NE(TPAFECF::EncriptaStringMD5("AAAA-PRODUTO"),
              TPAFECF::EncriptaStringMD5("ZZZZ-PRODUTO"));
}

TEST(Md5, PiecesGiveTheWholeDigest) {
    const std::string all = bytes(10'000);
    Md5Context context;
    Md5Begin(context);
    // 777 is no multiple of MD5's 64-byte block, so pieces cross block borders and part of a block
    // has to be carried over. The min keeps the last piece, 676 bytes, inside the buffer.
    for (std::size_t at = 0; at < all.size(); at += 777) {
        Md5Add(context, all.data() + at, std::min<std::size_t>(777, all.size() - at));
    }
    EXPECT_EQ(Md5Hex(Md5End(context)), hexOf(all));
    // The context is ready again after its end.
    Md5Begin(context);
    Md5Add(context, "abc", 3);
    EXPECT_EQ(Md5Hex(Md5End(context)), "900150983CD24FB0D6963F7D28E17F72");
}

TEST(Md5, StreamFromItsMiddleDigestsItWholeAndKeepsItsPosition) {
    const std::string all = bytes(10'000);
    std::istringstream stream(all);
    // Starts halfway, so a digest taken from the current position would cover just 5,000 bytes and
    // differ.
    stream.seekg(5'000);
    EXPECT_EQ(Md5Hex(Md5OfStream(stream)), hexOf(all));
    EXPECT_EQ(stream.tellg(), std::istream::pos_type(5'000));
}

TEST(Md5, FileDigestIsItsBytesDigest) {
    const std::string all = bytes(9'000);
    // The process number in the name keeps test runs going on at the same time from using each
    // other's file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("md5_test_" + std::to_string(::getpid()) + ".bin");
    std::ofstream(path, std::ios::binary)
        .write(all.data(), static_cast<std::streamsize>(all.size()));
    EXPECT_EQ(Md5Hex(Md5OfFile(path)), hexOf(all));
    std::filesystem::remove(path);
    // The file is gone by now: one that can't be opened raises and does not give the digest of
    // nothing.
    EXPECT_THROW(Md5OfFile(path), Md5Error);
}

TEST(Md5, TheFileBlockIsSixteenTheDigestBytesAndZerosUpTo128Characters) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("md5_bloco_" + std::to_string(::getpid()) + ".txt");
    std::ofstream(path, std::ios::binary) << "abc";
    const std::string bloco = TPAFECF::EncriptaMD5(path);
    // Removed before the checks, so a failing one leaves no file behind; the last check then uses
    // the path as a missing file.
    std::filesystem::remove(path);

    // 90 01 50 98 3C D2 4F B0 D6 96 3F 7D 28 E1 7F 72, each byte as the character of its code.
    const std::string digest =
        "\xC2\x90\x01P\xC2\x98<\xC3\x92O\xC2\xB0\xC3\x96\xC2\x96?}(\xC3\xA1\x7Fr";
    EXPECT_EQ(bloco, "\x10" + digest + std::string(111, '\0'));
    ASSERT_FALSE(bloco.empty());
    EXPECT_EQ(bloco.front(), '\x10');
    EXPECT_EQ(utf8::characterCount(bloco), 128u);
    // One length character, 16 digest characters and 111 zeros make 128 characters. Seven digest
    // bytes are 80 or above and take two bytes each in UTF-8, hence 135 bytes.
    EXPECT_EQ(bloco.size(), 135u);
    EXPECT_THROW(TPAFECF::EncriptaMD5(path), Md5Error);
}

// The form is held as a callable, so functions with different arguments share one table and run
// inside the test, not when the table is built.
struct FormCase {
    const char* name;
    std::function<std::string()> form;
    const char* expected;
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

class FieldForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(FieldForms, GiveTheRegistersText) { EXPECT_EQ(GetParam().form(), GetParam().expected); }

// After a deletion the next character is passed over unchecked, so "12..3" loses one point and
// gives "12.3". Zero fill goes in front of the sign: -1.5 in seven places with three decimals is
// "00-1500". Z cuts to the rightmost digits, whereas P pads but never cuts, so a column that must
// not overflow needs Corta first. Widths count characters, not bytes: "AÇÃO" gets two blanks to
// reach six. 2.675 gives 2,68 although its binary value lies just below the half, and -0.001 loses
// its sign.
INSTANTIATE_TEST_SUITE_P(
    Forms, FieldForms,
    ::testing::Values(
        FormCase{"SetASkipsAfterADeletion", [] { return TPAFECF::TiraVirgulaPonto("12..3"); },
                 "12.3"},
        FormCase{"SetBSkipsAfterADeletion", [] { return TPAFECF::Removecaracteres("12..3"); },
                 "12.3"},
        FormCase{"SetCSkipsAfterADeletion", [] { return RemoveMarcas("12..3", Marcas::C); },
                 "12.3"},
        FormCase{"SetACnpj", [] { return TPAFECF::TiraVirgulaPonto(" 12.345.678/0001-90 "); },
                 "12345678000190"},
        FormCase{"SetAColonAndBackslash", [] { return TPAFECF::TiraVirgulaPonto("1:2\\3"); },
                 "123"},
        FormCase{"SetBKeepsColon", [] { return TPAFECF::Removecaracteres("1:2,3"); }, "1:23"},
        FormCase{"SetCKeepsBackslash", [] { return RemoveMarcas("1\\2:3", Marcas::C); }, "1\\23"},
        FormCase{"NegativeN73", [] { return utils::FormataNumeroZeros(7, 3, -1.5); }, "00-1500"},
        FormCase{"V12", [] { return FormaV(1234.50, 12); }, "000000123450"},
        FormCase{"ZKeepsTheRightmost", [] { return utils::CompletaZerosEsquerda("1234567", 4); },
                 "4567"},
        FormCase{"PPads", [] { return FormaP(" UN ", 6); }, "UN    "},
        FormCase{"PNeverCuts", [] { return FormaP("CARTAO DE CREDITO PARCELADO", 25); },
                 "CARTAO DE CREDITO PARCELADO"},
        FormCase{"PCountsCharacters", [] { return FormaP("AÇÃO", 6); }, "AÇÃO  "},
        FormCase{"Completa", [] { return TPAFECF::Completa(" 7 ", '0', 3); }, "700"},
        FormCase{"PreencheBranco", [] { return TPAFECF::PreencheBranco("UN    ", '?'); }, "UN????"},
        FormCase{"D8", [] { return FormaD8(TDate(*tryEncodeDate(2026, 3, 5))); }, "20260305"},
        FormCase{"T6", [] { return FormaT6(TTime(*tryEncodeTime(7, 8, 9, 0))); }, "070809"},
        FormCase{"CutCountsCharacters", [] { return Corta("ÇÃOXYZ", 3); }, "ÇÃO"},
        FormCase{"UpperCaseAccents", [] { return Maiusculas("gás ação ÿ 1/2"); }, "GÁS AÇÃO Ÿ 1/2"},
        FormCase{"TwoDecimals", [] { return text::formatTwoDecimals(17, ','); }, "17,00"},
        FormCase{"TwoDecimalsRoundsTheShownDigits",
                 [] { return text::formatTwoDecimals(2.675, ','); }, "2,68"},
        FormCase{"TwoDecimalsCarries", [] { return text::formatTwoDecimals(999.995, ','); },
                 "1000,00"},
        FormCase{"TwoDecimalsNoNegativeZero", [] { return text::formatTwoDecimals(-0.001, ','); },
                 "0,00"},
        FormCase{"TwoDecimalsSmall", [] { return text::formatTwoDecimals(0.05, ','); }, "0,05"},
        FormCase{"Grouped", [] { return text::formatGroupedTwoDecimals(1234.5, ',', '.'); },
                 "1.234,50"},
        FormCase{"GroupedMillions",
                 [] { return text::formatGroupedTwoDecimals(-1234567.891, ',', '.'); },
                 "-1.234.567,89"},
        FormCase{"GroupedSmall", [] { return text::formatGroupedTwoDecimals(17, ',', '.'); },
                 "17,00"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvery::model::test
