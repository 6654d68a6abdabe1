// The host-rules check reads the server's parsed rules: a trust method is reported to the
// cloud and reaches the error log; without one "STATUS" false goes out and nothing else.
#include <gtest/gtest.h>

#include <string>

#include "roles_fixture.hpp"

namespace talvery::service::roles::test {
namespace {

struct HbaCase {
    const char* label;
    const char* extra;  // lines put before the cluster's own rules
    bool trust;
};

const HbaCase kHbaCases[] = {
    {"no_trust_line", "", false},
    {"loopback_trust_line", "host all all 127.0.0.1/32 trust\n", true},
    {"trust_line_with_trailing_comment", "host all all 127.0.0.1/32 trust # temporary\n", true},
    {"commented_out_trust_line", "#host all all 127.0.0.1/32 trust\n", false},
    {"trust_as_a_database_name", "host trust all 10.9.9.9/32 scram-sha-256\n", false},
    {"local_socket_trust_line", "local all all trust\n", true},
    // The server does not know the method in capitals: the line is refused, not trusted.
    {"trust_in_capitals_is_no_method", "host all all 127.0.0.1/32 TRUST\n", false},
};

class PgHbaTrustTest : public RolesTest, public ::testing::WithParamInterface<HbaCase> {
  protected:
    void TearDown() override { cluster().writeHba(cluster().defaultHba()); }
};

TEST_P(PgHbaTrustTest, ReportsTrustFromTheParsedRules) {
    const HbaCase& c = GetParam();
    cluster().writeHba(std::string(c.extra) + cluster().defaultHba());

    VerificarPgHbaTrust(conn_, porta);

    const auto sent = standin.received("POST", "TALVERY_PDV/STATUS_TRUST");
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(json::parse(sent[0].body),
              json::parse(std::string(R"({"STATUS":)") + (c.trust ? "true" : "false") + "}"));
    if (c.trust) {
        ASSERT_EQ(errors.size(), 1U);
        EXPECT_EQ(errors[0], kMsgPgHbaTrust);
    } else {
        EXPECT_TRUE(errors.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Hba, PgHbaTrustTest, ::testing::ValuesIn(kHbaCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace talvery::service::roles::test
