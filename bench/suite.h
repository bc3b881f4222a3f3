// The suite of saved positions the benchmarks read: the files named, folders read for their .wzq
// files, and each loaded as the program loads a saved game.
#pragma once

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/game_view.h"
#include "game/records/savefile.h"

namespace lumora::bench {

// The files among `args` and the .wzq files of the folders among them, sorted.
inline std::vector<std::string> suiteFiles(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    for (const std::string& arg : args) {
        if (std::filesystem::is_directory(arg)) {
            for (const auto& entry : std::filesystem::directory_iterator(arg))
                if (entry.path().extension() == ".wzq") files.push_back(entry.path().string());
        } else {
            files.push_back(arg);
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The saved game at `path` into `state`; on failure the error goes to stderr and false comes back.
inline bool loadPosition(const std::string& path, GameState& state) {
    NullView view;
    if (const auto error = records::loadGame(path, state, view)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error->message.c_str());
        return false;
    }
    return true;
}

}  // namespace lumora::bench
