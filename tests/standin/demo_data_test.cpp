// The stand-in's data set from files: routes by folder, replies by a request member, the record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "json/json.hpp"
#include "platform/http/client.hpp"
#include "standin/cloud_standin.hpp"
#include "standin/demo_data.hpp"

namespace talvery::standin {
namespace {

namespace fs = std::filesystem;

class DataSet : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name together keep test processes running at the same time out of
        // each other's folders.
        dir_ = fs::temp_directory_path() / ("standin-data-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears leftovers of an earlier run but does not create the folder. The test for a
        // missing folder depends on that.
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    void file(const std::string& rel, const std::string& text) {
        const fs::path p = dir_ / rel;
        fs::create_directories(p.parent_path());
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before serveDataSet reads it.
        std::ofstream(p) << text;
    }

    http::Response post(const std::string& path, const std::string& body) {
        http::Client client;
        http::Request req(http::Method::Post, path);
        req.setBody(body, "application/json");
        return client.execute(standin_.baseUrl(), req);
    }

    fs::path dir_;
    CloudStandin standin_;
};

TEST_F(DataSet, EachFileIsTheReplyOfItsRouteAndExactPathsBeatTemplates) {
    file("POST/{rotina}/{funcao}.json", R"({"RET":0,"OBJ":[]})");
    file("POST/PRODUTO/CONSULTAR_PDV.json", "{ \"RET\": 0, \"OBJ\": {\"pro_cd_produto\": 3} }\n");
    file("POST/README.txt", "not a route");
    // Counts the routes served: two JSON files, with the README left out.
    EXPECT_EQ(serveDataSet(standin_, dir_), 2);

    // The file has spaces and a line end, but the reply is compact, so the stored text is not sent
    // byte for byte.
    EXPECT_EQ(post("PRODUTO/CONSULTAR_PDV", "{}").content, R"({"RET":0,"OBJ":{"pro_cd_produto":3}})");
    EXPECT_EQ(post("GRUPO/CONSULTAR", "{}").content, R"({"RET":0,"OBJ":[]})");
}

TEST_F(DataSet, ARouteAnswersByTheRequestMember) {
    // The number 2 in the request selects the reply under the text key "2". The member is also
    // found inside OBJ and inside an array's object, and 9, which has no entry, gets the default.
    file("POST/PRODUTO/CONSULTAR_PDV.json", R"({"standin_by_member":"pro_cd_produto",
        "replies":{"1":{"OBJ":"um"},"2":{"OBJ":"dois"}},"default":{"RET":1}})");
    serveDataSet(standin_, dir_);

    EXPECT_EQ(post("PRODUTO/CONSULTAR_PDV", R"({"pro_cd_produto":2})").content, R"({"OBJ":"dois"})");
    EXPECT_EQ(post("PRODUTO/CONSULTAR_PDV", R"({"OBJ":{"pro_cd_produto":1}})").content,
              R"({"OBJ":"um"})");
    EXPECT_EQ(post("PRODUTO/CONSULTAR_PDV", R"([{"pro_cd_produto":1}])").content, R"({"OBJ":"um"})");
    EXPECT_EQ(post("PRODUTO/CONSULTAR_PDV", R"({"pro_cd_produto":9})").content, R"({"RET":1})");
}

TEST_F(DataSet, ABrokenFileIsNamedAndAMissingFolderRefused) {
    // Has to come before the first call of file(), which creates the folder.
    EXPECT_THROW(serveDataSet(standin_, dir_), std::runtime_error);
    file("POST/A/B.json", "{\"RET\":");
    try {
        serveDataSet(standin_, dir_);
        FAIL() << "a broken file was served";
    } catch (const std::runtime_error& e) {
        // The message must contain the file name, so that one bad file can be found in a large
        // set.
        EXPECT_NE(std::string(e.what()).find("B.json"), std::string::npos) << e.what();
    }
}

TEST_F(DataSet, TheRecordHoldsEveryRequestAsAJsonLine) {
    // The body sent below contains a backslash and an n, not a real line break.
    file("POST/A/B.json", R"({"RET":0})");
    serveDataSet(standin_, dir_);
    post("A/B", R"({"x":"linha\ncom quebra"})");
    post("A/B", "{}");
    fs::create_directories(dir_);
    writeRecord(standin_, dir_ / "record.jsonl");

    std::ifstream in(dir_ / "record.jsonl");
    std::string line;
    std::vector<json::Value> lines;
    while (std::getline(in, line)) lines.push_back(json::parse(line));
    // One line per request, so the escaped break in the first body must not split its record.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].find("method")->text(), "POST");
    EXPECT_EQ(lines[0].find("path")->text(), "A/B");
    EXPECT_EQ(lines[0].find("body")->text(), R"({"x":"linha\ncom quebra"})");
}

}  // namespace
}  // namespace talvery::standin
