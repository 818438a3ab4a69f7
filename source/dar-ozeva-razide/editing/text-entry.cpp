/*
 * Keeps one text being typed in the session's textEntry, apart from the document until it is
 * committed. beginTextEntry sets the kind and fills the buffer, appendText and backspaceText
 * change the buffer, and commitTextEntry or cancelTextEntry ends the entry by setting the kind
 * back to None. Limits count UTF-8 characters, not bytes.
 */
#include "editing/text-entry.hpp"

#include "editing/document-edit.hpp"
#include "interface/editor-title.hpp"

namespace zam {

namespace {

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

void closeTextEntry(EditorCore& core) {
    core.session.textEntry.kind = TextEntryKind::None;
    refreshTitle(core, neutralStatus(core));
}

}  // namespace

std::size_t textEntryLimit(TextEntryKind kind) {
    // There is no default label, so a compiler can warn when a new kind is not handled; the return
    // after the switch covers values outside the enumeration.
    switch (kind) {
        case TextEntryKind::Maker:
        case TextEntryKind::Email:
        case TextEntryKind::ThemeName: return longTextLimit;
        case TextEntryKind::SignFirstLine:
        case TextEntryKind::SignSecondLine: return signLineLimit;
        case TextEntryKind::None: return 0;
    }
    return 0;
}

std::string_view textEntryTitle(TextEntryKind kind) {
    switch (kind) {
        case TextEntryKind::Maker: return "EDIT MAKER";
        case TextEntryKind::Email: return "EDIT EMAIL";
        case TextEntryKind::SignFirstLine: return "EDIT SIGN LINE 1";
        case TextEntryKind::SignSecondLine: return "EDIT SIGN LINE 2";
        case TextEntryKind::ThemeName: return "NEW GG THEME NAME";
        case TextEntryKind::None: return {};
    }
    return {};
}

std::size_t utf8Length(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text)
        if (!isContinuationByte(c)) ++count;
    return count;
}

bool appendWithinLimit(std::string& buffer, std::string_view typed, std::size_t limit) {
    // Both lengths are counted before anything is appended, so a refusal never leaves half of the
    // typed text behind.
    if (utf8Length(buffer) + utf8Length(typed) > limit) return false;
    buffer += typed;
    return true;
}

// For "aé" (bytes 61 C3 A9) the loop drops A9 and the last line drops C3, leaving "a". The second
// empty test matters when the buffer was empty or held only continuation bytes.
void removeLastCharacter(std::string& buffer) {
    while (!buffer.empty() && isContinuationByte(buffer.back())) buffer.pop_back();
    if (!buffer.empty()) buffer.pop_back();
}

void beginTextEntry(EditorCore& core, TextEntryKind kind, std::size_t signIndex) {
    EditorSession& session = core.session;
    session.textEntry.kind = kind;
    const bool signLine = kind == TextEntryKind::SignFirstLine || kind == TextEntryKind::SignSecondLine;
    // The index has a meaning only for sign lines; other kinds store 0.
    session.textEntry.signIndex = signLine ? signIndex : 0;
    if (kind == TextEntryKind::ThemeName) {
        session.textEntry.buffer.clear();
    } else if (const std::string* text = textEntryTarget(core.document.level.config, kind, signIndex)) {
        session.textEntry.buffer = *text;
    }
}

bool appendText(EditorCore& core, std::string_view typed) {
    EditorSession& session = core.session;
    return appendWithinLimit(session.textEntry.buffer, typed, textEntryLimit(session.textEntry.kind));
}

void backspaceText(EditorCore& core) { removeLastCharacter(core.session.textEntry.buffer); }

bool commitTextEntry(EditorCore& core) {
    const EditorSession& session = core.session;
    const std::string* target =
        textEntryTarget(core.document.level.config, session.textEntry.kind, session.textEntry.signIndex);
    // Compared before the edit, so committing an unchanged text records no undo point.
    const bool changes = target && *target != session.textEntry.buffer;
    if (changes) {
        // The target is looked up again inside the edit, so the write does not rely on a pointer
        // taken before editDocument ran.
        editDocument(core, EditStep{}, [&] {
            *textEntryTarget(core.document.level.config, session.textEntry.kind, session.textEntry.signIndex) =
                session.textEntry.buffer;
        });
    }
    // Must come last: it sets the kind to None, which the lookups above still need.
    closeTextEntry(core);
    return changes;
}

void cancelTextEntry(EditorCore& core) {
    core.session.textEntry.buffer.clear();
    closeTextEntry(core);
}

}  // namespace zam
