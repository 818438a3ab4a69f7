/*
 * Maps a kind of text entry to the string inside a config that it edits, with one switch serving
 * both the const and the mutable overload; the result points into the config passed in.
 */
#include "interface/text-entry-target.hpp"

namespace zam {

namespace {

template <typename Config, typename Text>
Text* targetIn(Config& config, TextEntryKind kind, std::size_t signIndex) {
    // Deduces const from Config, which lets both overloads share the index checks below. Resizing
    // the sign records may invalidate a pointer returned earlier.
    auto& signs = config.gg.signTexts;
    switch (kind) {
        case TextEntryKind::Maker: return &config.maker;
        case TextEntryKind::Email: return &config.email;
        case TextEntryKind::SignFirstLine: return signIndex < signs.size() ? &signs[signIndex].first : nullptr;
        case TextEntryKind::SignSecondLine: return signIndex < signs.size() ? &signs[signIndex].second : nullptr;
        case TextEntryKind::None:
        case TextEntryKind::ThemeName: return nullptr;
    }
    return nullptr;
}

}  // namespace

std::string* textEntryTarget(LevelConfig& config, TextEntryKind kind, std::size_t signIndex) {
    return targetIn<LevelConfig, std::string>(config, kind, signIndex);
}

const std::string* textEntryTarget(const LevelConfig& config, TextEntryKind kind, std::size_t signIndex) {
    return targetIn<const LevelConfig, const std::string>(config, kind, signIndex);
}

}  // namespace zam
