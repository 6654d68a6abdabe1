// The end state of a table as the tests compare it: one text per row, columns joined by "|",
// SQL NULL as "<null>".
#pragma once

#include <string>
#include <vector>

#include "platform/database/connection.hpp"

namespace talvery::model::test {

inline std::vector<std::string> tableRows(db::Connection& conn, const std::string& sql) {
    const auto r = conn.exec(sql);
    std::vector<std::string> out;
    for (int i = 0; i < r.rows(); ++i) {
        std::string row;
        for (int c = 0; c < r.columns(); ++c) {
            if (c > 0) row += "|";
            row += r.isNull(i, c) ? std::string("<null>") : r.getText(i, c);
        }
        out.push_back(row);
    }
    return out;
}

}  // namespace talvery::model::test
