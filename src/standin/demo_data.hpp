// A data set the stand-in serves from files, and the record it writes of what it received: the
// local demo's cloud is readable JSON, one file per route.
#pragma once

#include <filesystem>

#include "standin/cloud_standin.hpp"

namespace talvery::standin {

// Serves every `<METHOD>/<path>.json` file under `dir` as that route's reply (status 200).
// A file whose object holds "standin_by_member" answers by the text of that member in the
// request's JSON body (found at the top or one level down): its "replies" object maps values
// to bodies, "default" answers any other value (an empty list when absent).
// Throws std::runtime_error naming the file when one is not valid JSON.
// Returns the number of routes installed.
int serveDataSet(CloudStandin& standin, const std::filesystem::path& dir);

// The handler one route file installs (see serveDataSet), for a test that wraps a route of
// the data set. Throws std::runtime_error naming the file when it is not valid JSON.
Handler routeFileHandler(const std::filesystem::path& file);

// Writes every request received so far as JSON lines: method, path, query and body.
void writeRecord(const CloudStandin& standin, const std::filesystem::path& file);

}  // namespace talvery::standin
