#pragma once
// Which data the program follows: the catalogue's patch-and-set and the lineups' set, as they
// appear in the addresses on the hosts; and how fresh the data of a run is.

#include <cstdint>
#include <string>

struct DataSet {
    std::string catalogue = "10.19-2020.S4"; // in the catalogue documents' folder
    std::string lineups = "set4"; // in the lineup list's and name scripts' paths

    bool operator==(const DataSet&) const = default;
};

// The set the run's data is for, when it was fetched (seconds since 1970, UTC), and whether it
// came from the copies kept at an earlier start because the network failed.
struct DataFreshness {
    std::string catalogue; // empty while nothing is known
    std::int64_t fetchedAt = 0;
    bool offline = false;
};
