#pragma once
// The commands of yoxatlas. Each returns the exit status: 0 done, 1 failure (one line on
// standard error).

#include <string>

namespace yoxatlas {

struct PackOptions {
    int size = 1024;      // bin side; with best: the largest side tried
    int heuristic = 2;    // placement rule (best area fit)
    bool rotate = false;  // items may be placed turned by 90 degrees
    bool best = false;    // every rule and order, smallest square
};

int Pack(const std::string& out, const std::string& dir, const PackOptions& options);
int List(const std::string& setFile);
int Split(const std::string& picture, const std::string& outDir);

// Placement rule by name ("area", "short-side", "long-side", "bottom-left", "contact") or
// number; -1 when unknown.
int HeuristicByName(const std::string& name);

}  // namespace yoxatlas
