#include "editing/document-edit.hpp"

#include <gtest/gtest.h>

#include "editor-fixture.hpp"

namespace zam {
namespace {

// Every edit records its undo point before changing anything and leaves flag and title consistent;
// a recomputed edit that returns to the saved state is no longer modified.
TEST(DocumentEdit, RecordsOnceSettlesTheModifiedFlagAndRetitles) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 8, 8);
    auto& ambient = core.document.level.config.rules.ambient;
    const auto saved = ambient;

    EditStep recomputed;
    recomputed.modified = ModifiedRule::Recompute;
    editDocument(core, recomputed, [&] { ambient = static_cast<std::uint8_t>(saved + 1); });
    EXPECT_TRUE(core.document.modified);
    EXPECT_TRUE(core.title.ends_with(" - modified"));
    ASSERT_EQ(core.document.undo.undoSteps.size(), 1u);
    EXPECT_EQ(core.document.undo.undoSteps.back().parts.config.rules.ambient, saved) << "taken before the change";

    editDocument(core, recomputed, [&] { ambient = saved; });
    EXPECT_FALSE(core.document.modified) << "stepped back to the saved value";
    EXPECT_TRUE(core.title.ends_with(" - ready"));
    EXPECT_EQ(core.document.undo.undoSteps.size(), 2u);

    EditStep set;
    set.status = "parallax selected";
    editDocument(core, set, [] {});
    EXPECT_TRUE(core.document.modified) << "a set edit counts whatever it changed";
    EXPECT_TRUE(core.title.ends_with(" - parallax selected"));

    bool taken = false;
    for (int move = 0; move < 3; ++move) editDocument(core, gestureStep(taken), [] {});
    EXPECT_TRUE(taken);
    EXPECT_EQ(core.document.undo.undoSteps.size(), 4u) << "one undo point for the whole gesture";
}

}  // namespace
}  // namespace zam
