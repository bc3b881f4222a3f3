// The formats a game can be kept in: Lumora's own .wzq, SGF and Piskvork's .psq. Which format a
// file has, and reading and writing any of them as bytes; no files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "game/board.h"
#include "game/records/savefile_format.h"
#include "platform/file_error.h"

namespace lumora::records {

enum class RecordFormat { Wzq, Sgf, Psq };

// The format a file name's extension names, in any case: ".wzq", ".sgf", ".psq"; nothing for any
// other name.
std::optional<RecordFormat> formatFromExtension(const std::string& path);

// The format of a file whose name does not tell it, from its first bytes: SGF when, after a UTF-8
// byte order mark and white space, it starts with "(" and ";", .psq when it starts with
// "Piskvorky", .wzq otherwise. No valid .wzq starts either way (its opening flag byte would be
// ";" or "i"), so every .wzq is still read as one.
RecordFormat formatFromContents(std::span<const std::uint8_t> bytes);

// The format a save writes: the one the name's extension names, otherwise the one chosen (the
// save dialog's file type).
RecordFormat formatForSave(const std::string& path, RecordFormat chosen);

// The most bytes of a file of the format that are ever read.
std::size_t maxRecordBytes(RecordFormat format);

// The game in a file's bytes, as parseSavedGame, parseSgf or parsePsq read it.
std::variant<SavedGame, platform::FileError> parseRecord(RecordFormat format,
                                                         std::span<const std::uint8_t> bytes);

// The file's bytes for the game in progress, or why the format cannot hold it.
std::variant<std::vector<std::uint8_t>, platform::FileError> encodeRecord(RecordFormat format,
                                                                          const GameState& state);

}  // namespace lumora::records
