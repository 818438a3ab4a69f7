/*
 * Looks up sidebar rows in the constexpr descriptor tables, so a row's label and its kind come
 * from the same entry. GG rows past the fixed ones have no entry of their own: they share
 * signLineRow and get their label by arithmetic.
 */
#include "row-descriptors.hpp"

namespace zam {

std::size_t ggRowCount(std::size_t signCount) {
    return ggFixedRowCount + 2 * signCount;
}

const RowDescriptor& ggRowDescriptor(std::size_t row) {
    return row < ggFixedRowCount ? ggFixedRows[row] : signLineRow;
}

std::string_view objectToolName(std::size_t row) {
    return row < objectToolRows.size() ? objectToolRows[row].label : std::string_view{};
}

std::string_view ruleRowLabel(int row) {
    return row >= 0 && row < ruleRowCount ? ruleRows[static_cast<std::size_t>(row)].label : std::string_view{};
}

std::string ggRowLabel(std::size_t row) {
    if (row < ggFixedRowCount) return std::string(ggFixedRows[row].label);
    const std::size_t signRow = row - ggFixedRowCount;
    return "Sign " + std::to_string(signRow / 2 + 1) + (signRow % 2 == 0 ? " line 1" : " line 2");
}

std::optional<RowKind> selectedSettingKind(const EditorCore& core) {
    const SettingsCursor& cursor = core.session.cursor;
    switch (core.session.editorMode) {
        case EditorMode::Rules:
            if (cursor.ruleRow < 0 || cursor.ruleRow >= ruleRowCount) return std::nullopt;
            return ruleRows[static_cast<std::size_t>(cursor.ruleRow)].kind;
        case EditorMode::GG:
            return ggRowDescriptor(cursor.ggRow).kind;
        case EditorMode::Terrain:
        case EditorMode::Objects:
            break;
    }
    return std::nullopt;
}

}  // namespace zam
