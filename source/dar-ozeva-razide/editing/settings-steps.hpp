#pragma once

#include "document/editor-core.hpp"
#include "interface/settings-fields.hpp"

namespace zam {

// Carries out a planned step on the document: ChangeConfig and ClearParallax as edits with their
// undo point, BeginTextEntry by opening the entry. ChooseParallax needs the window's file dialog and
// is left to the caller. Returns the step's effect.
SettingEffect applySettingStep(EditorCore& core, SettingStep step);

// The minus (d = -1) or plus (d = +1) step of the selected Rules row.
SettingEffect stepRule(EditorCore& core, int d);

// The step of the selected GG row; the theme row cycles through the installation's themes.
SettingEffect stepGgSetting(EditorCore& core, int d);

}  // namespace zam
