// The set-up and clean-up of a CTest run's shared PostgreSQL cluster: `start <state file>`
// leaves the cluster running and describes it in the file, `stop <state file>` ends it.
#include <cstring>
#include <exception>
#include <iostream>

#include "support/postgres_cluster.hpp"

int main(int argc, char** argv) {
    using talvery::test::PostgresCluster;
    const bool start = argc == 3 && std::strcmp(argv[1], "start") == 0;
    const bool stop = argc == 3 && std::strcmp(argv[1], "stop") == 0;
    if (!start && !stop) {
        std::cerr << "usage: " << argv[0] << " start|stop <state file>\n";
        return 2;
    }
    try {
        if (start) {
            PostgresCluster::startShared(argv[2]);
        } else {
            PostgresCluster::stopShared(argv[2]);
        }
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
