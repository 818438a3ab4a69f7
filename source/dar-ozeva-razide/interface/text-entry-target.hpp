#pragma once

#include <cstddef>
#include <string>

#include "document/editor-session.hpp"
#include "level-model.hpp"

namespace zam {

// The config text an entry edits: the maker, the email, or a line of sign record `signIndex`. None
// for ThemeName and None, and for a sign record that does not exist.
std::string* textEntryTarget(LevelConfig& config, TextEntryKind kind, std::size_t signIndex);
const std::string* textEntryTarget(const LevelConfig& config, TextEntryKind kind, std::size_t signIndex);

}  // namespace zam
