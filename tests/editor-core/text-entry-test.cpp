/*
 * These tests cover the editing of one text at a time, from the UTF-8 helpers up to the entry that
 * is begun, typed into and then committed or cancelled. Beginning copies the target text into a
 * buffer in the session; typing and backspacing touch only that buffer, and the level's config
 * changes at commit alone. Limits count characters, not bytes, so multi-byte characters run
 * through the cases. Both ways of closing set the kind back to `None`, and only a commit that
 * changes the text records an undo step.
 */
#include <gtest/gtest.h>

#include "editing/text-entry.hpp"
#include "editor-fixture.hpp"

namespace zam {
namespace {

const std::string eAcute = "\xC3\xA9";            // é, two bytes
const std::string grinning = "\xF0\x9F\x98\x80";  // an emoji, four bytes
// One character short of the 15 a sign line may hold, so the next one typed decides whether the
// limit is right.
const std::string fourteen = "abcdefghijklmn";

TEST(TextEntry, CharactersAreTheBytesThatAreNotContinuationBytes) {
    struct Case {
        std::string text;
        std::size_t length;
    };
    // Malformed text is counted, not rejected: a lone \xE9 is no continuation byte and counts as
    // 1, while two stray \x80 bytes count as 0.
    for (const Case& c : {Case{"", 0}, Case{"abc", 3}, Case{eAcute, 1}, Case{"caf" + eAcute, 4}, Case{grinning, 1},
                          Case{"\x80\x80", 0}, Case{"\xE9", 1}}) {
        EXPECT_EQ(utf8Length(c.text), c.length) << c.text;
    }
}

TEST(TextEntry, AnEventIsTakenWholeOrRefusedWhole) {
    struct Case {
        std::string buffer;
        std::string typed;
        std::size_t limit;
        bool accepted;
    };
    // With 14 characters present, the four-byte emoji still fits a limit of 15, although the
    // buffer grows to 18 bytes. "op" would make 16 characters and is refused without its "o" being
    // kept. Empty text passes even at limit 0, since 0 characters do not exceed it.
    for (const Case& c :
         {Case{fourteen, "o", 15, true}, Case{fourteen + "o", "p", 15, false}, Case{fourteen, "op", 15, false},
          Case{fourteen, eAcute, 15, true}, Case{fourteen + "o", eAcute, 15, false}, Case{fourteen, grinning, 15, true},
          Case{"", std::string(127, 'x'), 127, true}, Case{"", std::string(128, 'x'), 127, false},
          Case{"", "", 0, true}}) {
        std::string buffer = c.buffer;
        EXPECT_EQ(appendWithinLimit(buffer, c.typed, c.limit), c.accepted) << c.buffer << " + " << c.typed;
        EXPECT_EQ(buffer, c.accepted ? c.buffer + c.typed : c.buffer);
    }
}

TEST(TextEntry, BackspaceRemovesOneWholeCharacter) {
    struct Case {
        std::string before;
        std::string after;
    };
    // Removal drops continuation bytes from the end and then the byte before them. So "ab\x80"
    // loses the stray byte together with the b, and a buffer of nothing but continuation bytes
    // must end up empty without reading past its start.
    for (const Case& c : {Case{"abc", "ab"}, Case{eAcute, ""}, Case{"a" + eAcute, "a"}, Case{"a" + grinning, "a"},
                          Case{"", ""}, Case{"ab\x80", "a"}, Case{"\x80\x80", ""}}) {
        std::string buffer = c.before;
        removeLastCharacter(buffer);
        EXPECT_EQ(buffer, c.after) << c.before;
    }
}

TEST(TextEntry, EachKindHasItsLimitAndTitle) {
    struct Case {
        TextEntryKind kind;
        std::size_t limit;
        std::string_view title;
    };
    // `None` has limit 0 and an empty title, so a closed entry has no room for any character.
    for (const Case& c : {Case{TextEntryKind::Maker, 127, "EDIT MAKER"}, Case{TextEntryKind::Email, 127, "EDIT EMAIL"},
                          Case{TextEntryKind::SignFirstLine, 15, "EDIT SIGN LINE 1"},
                          Case{TextEntryKind::SignSecondLine, 15, "EDIT SIGN LINE 2"},
                          Case{TextEntryKind::ThemeName, 127, "NEW GG THEME NAME"}, Case{TextEntryKind::None, 0, ""}}) {
        EXPECT_EQ(textEntryLimit(c.kind), c.limit);
        EXPECT_EQ(textEntryTitle(c.kind), c.title);
    }
}

// Gives each test a level with known texts. The second sign has an empty first line, so a test can
// type there from an empty buffer up to the limit.
struct EntryFixture : ::testing::Test {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 10, 10);

    void SetUp() override {
        LevelConfig& config = core.document.level.config;
        config.maker = "Ann";
        config.email = "ann@example.org";
        config.gg.signTexts = {{"North", "Gate"}, {"", "Exit"}};
        // The texts above are written straight into the config, so the history is started after
        // them and no test begins with an undo step or a modified document.
        startHistory(core.document);
    }
};

TEST_F(EntryFixture, BeginningCopiesTheTargetText) {
    struct Case {
        TextEntryKind kind;
        std::size_t signIndex;
        std::string buffer;
        std::size_t textSignIndex;
    };
    // The sign index is kept for sign lines only: `Email` with 3 stores 0. Index 5 lies beyond the
    // two records, so there is no text to copy; the entry still opens and the buffer keeps its old
    // content.
    for (const Case& c :
         {Case{TextEntryKind::Maker, 0, "Ann", 0}, Case{TextEntryKind::Email, 3, "ann@example.org", 0},
          Case{TextEntryKind::SignFirstLine, 0, "North", 0}, Case{TextEntryKind::SignSecondLine, 1, "Exit", 1},
          Case{TextEntryKind::SignFirstLine, 5, "left over", 5}, Case{TextEntryKind::ThemeName, 0, "", 0}}) {
        // Old content in the buffer shows whether beginning replaces it, which an empty buffer
        // could not reveal for `ThemeName`.
        core.session.textEntry.buffer = "left over";
        beginTextEntry(core, c.kind, c.signIndex);
        EXPECT_EQ(core.session.textEntry.kind, c.kind);
        EXPECT_EQ(core.session.textEntry.buffer, c.buffer);
        EXPECT_EQ(core.session.textEntry.signIndex, c.textSignIndex);
    }
    EXPECT_TRUE(core.document.undo.undoSteps.empty());
}

TEST_F(EntryFixture, TypingFollowsTheLimitOfTheOpenKind) {
    // This line starts empty, so 14 letters and the é make exactly 15 characters in 16 bytes, and
    // the x is one too many.
    beginTextEntry(core, TextEntryKind::SignFirstLine, 1);
    EXPECT_TRUE(appendText(core, fourteen));
    EXPECT_TRUE(appendText(core, eAcute));
    EXPECT_FALSE(appendText(core, "x"));
    EXPECT_EQ(core.session.textEntry.buffer, fourteen + eAcute);
    backspaceText(core);
    EXPECT_EQ(core.session.textEntry.buffer, fourteen);

    // Begins while the sign line is still open: the new entry replaces the old buffer and brings
    // its own limit. "Ann" plus 124 characters is 127, so nothing more fits.
    beginTextEntry(core, TextEntryKind::Maker);
    EXPECT_TRUE(appendText(core, std::string(124, 'x')));
    EXPECT_FALSE(appendText(core, "yz"));
    EXPECT_EQ(utf8Length(core.session.textEntry.buffer), 127u);
}

TEST_F(EntryFixture, CommittingAChangedTextIsOneUndoableEdit) {
    // The buffer goes from "Gate" to "Gat" and then to "Gate!".
    beginTextEntry(core, TextEntryKind::SignSecondLine, 0);
    backspaceText(core);
    appendText(core, "e!");
    EXPECT_TRUE(commitTextEntry(core));
    EXPECT_EQ(core.document.level.config.gg.signTexts[0].second, "Gate!");
    EXPECT_TRUE(core.document.modified);
    EXPECT_EQ(core.session.textEntry.kind, TextEntryKind::None);
    EXPECT_EQ(core.session.textEntry.buffer, "Gate!") << "the buffer stays until the next entry";
    EXPECT_TRUE(core.title.ends_with(" - modified"));
    EXPECT_EQ(core.document.undo.undoSteps.size(), 1u);
    EXPECT_TRUE(core.session.ggPreviewStale);
    // The step holds the config from before the edit, which is what undo has to bring back.
    EXPECT_EQ(core.document.undo.undoSteps.back().parts.config.gg.signTexts[0].second, "Gate");
}

TEST_F(EntryFixture, CommittingAnUnchangedTextRecordsNothing) {
    // Runs with both values of the flag, since a commit without a change must neither set it nor
    // clear it.
    for (const bool modified : {false, true}) {
        core.document.modified = modified;
        beginTextEntry(core, TextEntryKind::Maker);
        // Typing and deleting leaves "Ann" again, so what counts is the final text and not whether
        // keys were pressed.
        appendText(core, "x");
        backspaceText(core);
        EXPECT_FALSE(commitTextEntry(core));
        EXPECT_EQ(core.document.modified, modified);
        EXPECT_TRUE(core.document.undo.undoSteps.empty());
        EXPECT_EQ(core.session.textEntry.kind, TextEntryKind::None);
        EXPECT_TRUE(core.title.ends_with(modified ? " - modified" : " - ready"));
    }
}

TEST_F(EntryFixture, ASignLineWhoseRecordIsGoneStoresNothing) {
    beginTextEntry(core, TextEntryKind::SignFirstLine, 1);
    appendText(core, "Lost");
    // Removes the record while its entry is open, leaving index 1 without a target. Commit
    // therefore has to check the index again, close the entry and report that nothing was stored.
    core.document.level.config.gg.signTexts.resize(1);
    const LevelConfig before = core.document.level.config;
    EXPECT_FALSE(commitTextEntry(core));
    EXPECT_EQ(core.document.level.config, before);
    EXPECT_EQ(core.session.textEntry.kind, TextEntryKind::None);
    EXPECT_TRUE(core.document.undo.undoSteps.empty());
}

TEST_F(EntryFixture, CancellingStoresNothingAndEmptiesTheBuffer) {
    beginTextEntry(core, TextEntryKind::Email);
    appendText(core, "x");
    const LevelConfig before = core.document.level.config;
    cancelTextEntry(core);
    EXPECT_EQ(core.document.level.config, before);
    EXPECT_EQ(core.session.textEntry.kind, TextEntryKind::None);
    // Cancelling empties the buffer, whereas a commit leaves it filled until the next entry.
    EXPECT_TRUE(core.session.textEntry.buffer.empty());
    EXPECT_FALSE(core.document.modified);
    EXPECT_TRUE(core.title.ends_with(" - ready"));
}

}  // namespace
}  // namespace zam
