/*
 * Turns a minus or plus on a settings row into a change of the document. stepRule and
 * stepGgSetting plan the step from the selected row and the current config; applySettingStep
 * carries it out and hands back its effect, so that the caller can act on what is left to it.
 */
#include "editing/settings-steps.hpp"

#include "editing/document-edit.hpp"
#include "editing/text-entry.hpp"

namespace zam {

namespace {

// The path, the copy, the level's JPEG and the rule go together, so that none of them still speaks
// of a parallax image.
void clearParallax(EditorDocument& document) {
    document.project.parallaxPath.clear();
    document.parallaxCopy.reset();
    document.level.parallaxJpeg.clear();
    document.level.config.rules.parallax = false;
}

}  // namespace

SettingEffect applySettingStep(EditorCore& core, SettingStep step) {
    EditorDocument& document = core.document;
    switch (step.effect) {
        case SettingEffect::ChangeConfig: {
            EditStep recomputed;
            recomputed.modified = ModifiedRule::Recompute;
            editDocument(core, recomputed, [&] {
                document.level.config = std::move(step.config);
                // Runs once the new config is in place, within the same edit, so one undo takes
                // back both.
                followParallaxRule(document);
                // Fewer sign records leave fewer GG rows; the selection stays on one of them.
                const std::size_t rows = ggRowCount(document.level.config);
                // With the selection on row 8 and 6 rows left, it moves to row 5, the last one.
                if (core.session.cursor.ggRow >= rows) core.session.cursor.ggRow = rows - 1;
            });
            break;
        }
        case SettingEffect::ClearParallax: {
            EditStep untitled;
            untitled.retitles = false;
            editDocument(core, untitled, [&] { clearParallax(document); });
            break;
        }
        case SettingEffect::BeginTextEntry: beginTextEntry(core, step.entry, step.signIndex); break;
        case SettingEffect::ChooseParallax:
        case SettingEffect::None: break;
    }
    // Only the config was moved out of the step, so its effect can still be read.
    return step.effect;
}

SettingEffect stepRule(EditorCore& core, int d) {
    const EditorDocument& document = core.document;
    return applySettingStep(core, planRuleStep(core.session.cursor.ruleRow, d, document.level.config,
                                               document.project.parallaxPath, !bytesOf(document.parallaxCopy).empty()));
}

SettingEffect stepGgSetting(EditorCore& core, int d) {
    return applySettingStep(core, planGgStep(core.session.cursor.ggRow, d, core.document.level.config, core.ggThemes));
}

}  // namespace zam
