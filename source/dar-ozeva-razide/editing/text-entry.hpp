#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "document/editor-core.hpp"
#include "interface/text-entry-target.hpp"
#include "legacy-text.hpp"

namespace zam {

// Typed texts stay within the compiled level's field capacities, which keep one byte for the zero
// after a text: the long one for the maker, the email and a theme name, the short one for a sign line.
inline constexpr std::size_t longTextLimit = longTextCapacity - 1;
inline constexpr std::size_t signLineLimit = signLineCapacity - 1;

// Characters a text entry of this kind may hold; 0 for None.
std::size_t textEntryLimit(TextEntryKind kind);

// The overlay's title: "EDIT MAKER", "EDIT EMAIL", "EDIT SIGN LINE 1", "EDIT SIGN LINE 2",
// "NEW GG THEME NAME"; empty for None.
std::string_view textEntryTitle(TextEntryKind kind);

// UTF-8 characters in a text: the bytes that are not continuation bytes (10xxxxxx).
std::size_t utf8Length(std::string_view text);

// Appends `typed` when the result stays within `limit` characters; otherwise leaves `buffer` alone
// and returns false, so one input event is taken whole or not at all.
bool appendWithinLimit(std::string& buffer, std::string_view typed, std::size_t limit);

// Removes the last UTF-8 character: its continuation bytes and the byte before them.
void removeLastCharacter(std::string& buffer);

// Opens an entry on its target's text (a theme name starts empty; a missing sign record keeps the
// buffer as it was). Records no undo point. The window starts text input while an entry is open.
void beginTextEntry(EditorCore& core, TextEntryKind kind, std::size_t signIndex = 0);

// One text input event, taken whole within the entry's limit; false when refused.
bool appendText(EditorCore& core, std::string_view typed);

// Backspace: one whole character off the end.
void backspaceText(EditorCore& core);

// Return in a maker, email or sign line entry: stores the buffer when it differs from the target's
// text (recording one undo point and setting the modified flag), closes the entry and refreshes the
// title with the neutral status. Returns whether the text changed. Theme names are committed by
// createTheme instead.
bool commitTextEntry(EditorCore& core);

// Escape: closes the entry, empties the buffer, stores nothing; neutral title.
void cancelTextEntry(EditorCore& core);

}  // namespace zam
