// Reads an openings file: one opening a line, stones as "dx,dy" offsets from the centre in the
// order played; '#' starts a comment.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ai/master/types.h"

namespace lumora::master::bench {

inline std::vector<std::vector<Point>> readOpenings(const std::string& path) {
    std::vector<std::vector<Point>> openings;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::vector<Point> stones;
        std::string word;
        while (words >> word) {
            Point p;
            char comma = 0;
            std::istringstream pair(word);
            if (pair >> p.x >> comma >> p.y && comma == ',') stones.push_back(p);
        }
        if (!stones.empty()) openings.push_back(stones);
    }
    return openings;
}

}  // namespace lumora::master::bench
