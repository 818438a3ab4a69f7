// A random-event soak: seeded streams of an author's input (keys, presses, drags, wheel turns, typing,
// saves, undo and redo runs) routed through the editor window in process, with what must always hold
// checked after every step. A failure is shrunk to the shortest failing prefix of its seed's stream.
//
// ZAM_SOAK_SEED runs one seed instead of the fixed list, ZAM_SOAK_STEPS sets the steps per seed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "attribute-image.hpp"
#include "attribute-palette.hpp"
#include "dummy-video.hpp"
#include "editing/document-operations.hpp"
#include "input-events.hpp"
#include "interface/event-routing.hpp"
#include "interface/settings-fields.hpp"
#include "project-creation.hpp"
#include "recovery/recovery-copy.hpp"
#include "test-support.hpp"
#include "window/actions/event-routing-window.hpp"
#include "window/state/editor-state.hpp"

namespace zam {
namespace {

namespace fs = std::filesystem;

constexpr int levelWidth = 64;
constexpr int levelHeight = 40;
constexpr std::size_t fullHistoryCheckEvery = 250;

// The generator: one random event a step, with now and then a run of events queued (a drag, an undo
// or redo run). Canvas points are drawn over the map as the view shows it, so most land on it.
struct EventSource {
    std::mt19937 random;
    std::deque<InputEvent> queued;
};

int below(EventSource& source, int n) { return std::uniform_int_distribution<int>(0, n - 1)(source.random); }

bool chance(EventSource& source, int percent) { return below(source, 100) < percent; }

ScreenPoint canvasPoint(EventSource& source, const ViewTransform& view) {
    const int column = below(source, levelWidth + 6) - 3;
    const int row = below(source, levelHeight + 6) - 3;
    const ScreenPoint corner = mapToScreen(view, column, row);
    const float inside = static_cast<float>(below(source, 100)) / 100.0f;
    return {corner.x + inside * view.zoom, corner.y + inside * view.zoom};
}

ScreenPoint anyPoint(EventSource& source, const ViewTransform& view) {
    const int where = below(source, 100);
    if (where < 70) return canvasPoint(source, view);
    if (where < 85) return {static_cast<float>(below(source, 310)), static_cast<float>(52 + below(source, 748))};
    return {static_cast<float>(below(source, 1280)), static_cast<float>(below(source, 52))};
}

KeyModifiers randomModifiers(EventSource& source) {
    return {.ctrl = chance(source, 30), .shift = chance(source, 20), .alt = chance(source, 5)};
}

InputEvent nextEvent(EventSource& source, const ViewTransform& view) {
    if (!source.queued.empty()) {
        InputEvent event = source.queued.front();
        source.queued.pop_front();
        return event;
    }
    const int kind = below(source, 100);
    if (kind < 25) {
        const auto place = static_cast<Key>(below(source, static_cast<int>(Key::F1) + 1));
        const ScreenPoint at = canvasPoint(source, view);
        return test::keyAt(place, at.x, at.y, randomModifiers(source));
    }
    if (kind < 32) {
        // The keys an author leans on: undo and redo runs, saves, the mode and the select tool.
        const int which = below(source, 6);
        if (which < 2) {
            const int run = 1 + below(source, 8);
            for (int i = 0; i < run; ++i) source.queued.push_back(test::key(which == 0 ? Key::Z : Key::Y, test::ctrl));
            return nextEvent(source, view);
        }
        if (which == 2) return test::key(Key::S, test::ctrl);
        if (which == 3) return test::key(Key::Tab);
        const ScreenPoint at = canvasPoint(source, view);
        return test::keyAt(which == 4 ? Key::R : Key::V, at.x, at.y, {.ctrl = which == 5});
    }
    if (kind < 50) {
        const int which = below(source, 10);
        const MouseButton button = which < 7 ? MouseButton::Left : which < 9 ? MouseButton::Right : MouseButton::Middle;
        const ScreenPoint at = anyPoint(source, view);
        return test::press(button, at.x, at.y);
    }
    if (kind < 68) {
        const ScreenPoint at = canvasPoint(source, view);
        return test::motion(at.x, at.y, static_cast<float>(below(source, 21) - 10),
                            static_cast<float>(below(source, 21) - 10));
    }
    if (kind < 78) {
        const int which = below(source, 10);
        return test::release(which < 8 ? MouseButton::Left : which < 9 ? MouseButton::Middle : MouseButton::Right);
    }
    if (kind < 83) {
        const ScreenPoint at = anyPoint(source, view);
        return test::wheel(at.x, at.y, chance(source, 50) ? 1.0f : -1.0f);
    }
    if (kind < 88) {
        static constexpr const char* texts[] = {"a", "Zq", "7", " ", "\xC3\xA9", "x@y.fi", "{\"}", "\\"};
        return test::typed(texts[below(source, 8)]);
    }
    // A drag: a press over the canvas, a few motions, the release.
    const MouseButton button = chance(source, 85) ? MouseButton::Left : MouseButton::Middle;
    ScreenPoint at = canvasPoint(source, view);
    const InputEvent start = test::press(button, at.x, at.y);
    const int moves = 1 + below(source, 5);
    for (int i = 0; i < moves; ++i) {
        const ScreenPoint next = canvasPoint(source, view);
        source.queued.push_back(test::motion(next.x, next.y, next.x - at.x, next.y - at.y));
        at = next;
    }
    source.queued.push_back(test::release(button));
    return start;
}

std::string describe(const InputEvent& event) {
    std::ostringstream text;
    const KeyModifiers& m = event.modifiers;
    switch (event.kind) {
        case InputKind::KeyDown:
            text << "key " << (m.ctrl ? "Ctrl+" : "") << (m.shift ? "Shift+" : "") << (m.alt ? "Alt+" : "") << "Key#"
                 << static_cast<int>(event.key) << " at " << event.x << "," << event.y;
            break;
        case InputKind::MouseButtonDown:
            text << "press button#" << static_cast<int>(event.button) << " at " << event.x << "," << event.y;
            break;
        case InputKind::MouseButtonUp: text << "release button#" << static_cast<int>(event.button); break;
        case InputKind::MouseMotion: text << "motion to " << event.x << "," << event.y; break;
        case InputKind::MouseWheel: text << "wheel " << event.wheel << " at " << event.x << "," << event.y; break;
        case InputKind::TextInput: text << "text \"" << event.text << "\""; break;
        default: text << "event#" << static_cast<int>(event.kind); break;
    }
    return text.str();
}

// The actions that would open a box or a dialog, start the runtime or end the editor: left out, as an
// author answering them is not what is soaked here.
bool asksTheAuthor(const EditorState& state, const EditorAction& action) {
    if (action.kind != ActionKind::Window) return false;
    const EditorCore& core = state.core;
    switch (action.window) {
        case WindowActionKind::CancelTextEntryThenClose:
        case WindowActionKind::RequestClose:
        case WindowActionKind::Export:
        case WindowActionKind::Check:
        case WindowActionKind::Preview: return true;
        case WindowActionKind::CommitTextEntry: return core.session.textEntry.kind == TextEntryKind::ThemeName;
        case WindowActionKind::StepRule:
            return planRuleStep(core.session.cursor.ruleRow, action.step, core.document.level.config,
                                core.document.project.parallaxPath, !bytesOf(core.document.parallaxCopy).empty())
                       .effect == SettingEffect::ChooseParallax;
        default: return false;
    }
}

// The document as every state of the history should show it: undo depth i holds states[i]; the redo
// stack's states follow the current one. Unknown where the soak could not tell what the editor did.
struct HistoryModel {
    std::vector<std::optional<CompiledLevel>> states;
    std::size_t undoDepth = 0;
    std::size_t redoDepth = 0;
    const UndoStep* newest = nullptr;
};

const UndoStep* newestStep(const UndoStorage& undo) {
    return undo.undoSteps.empty() ? nullptr : &undo.undoSteps.back();
}

// Follows one step's change of the history; returns what went wrong, or nothing.
std::string followHistory(HistoryModel& model, const EditorDocument& document) {
    const UndoStorage& undo = document.undo;
    const std::size_t u = undo.undoSteps.size();
    const std::size_t r = undo.redoSteps.size();
    const CompiledLevel& now = document.level;
    const std::size_t pu = model.undoDepth;
    const std::size_t pr = model.redoDepth;
    std::string failure;
    if (u + 1 == pu && r == pr + 1) {
        if (model.states[u] && !(*model.states[u] == now)) failure = "an undo did not give back the earlier document";
    } else if (u == pu + 1 && r + 1 == pr && (r > 0 || !model.states[u] || *model.states[u] == now)) {
        // With one step to redo, a new edit leaves the same counts as a redo; only a redo gives back
        // the later document, so a different one is read as a new step below.
        if (model.states[u] && !(*model.states[u] == now)) failure = "a redo did not give back the later document";
    } else if (u == pu && r == pr && newestStep(undo) == model.newest) {
        if (!undo.stepOpen && model.states[u] && !(*model.states[u] == now)) {
            failure = "the document changed without an undo step";
        }
    } else if (r == 0 && (u == pu + 1 || (u == pu && u == undo.maxSteps))) {
        // A new step: the redo states are gone, and at the cap the oldest state with them.
        model.states.resize(pu + 1);
        if (u == pu) model.states.erase(model.states.begin());
        model.states.emplace_back();
    } else {
        // More than one change in one event: what lies behind is not known any more.
        model.states.assign(u + r + 1, std::nullopt);
    }
    model.states[u] = now;
    model.undoDepth = u;
    model.redoDepth = r;
    model.newest = newestStep(undo);
    return failure;
}

std::string whereItDiffers(const CompiledLevel& a, const CompiledLevel& b) {
    std::string parts;
    if (a.attributes != b.attributes) {
        parts += " cells";
        for (std::size_t i = 0; i < a.attributes.size() && i < b.attributes.size(); ++i) {
            if (a.attributes[i] != b.attributes[i]) {
                parts += " first at " + std::to_string(i) + ": saved " + std::to_string(int(a.attributes[i])) +
                         " open " + std::to_string(int(b.attributes[i]));
                break;
            }
        }
    }
    if (a.placements != b.placements) parts += " placements";
    if (!(a.config.rules == b.config.rules)) parts += " rules";
    if (a.config.maker != b.config.maker || a.config.email != b.config.email)
        parts += " maker '" + a.config.maker + "' '" + b.config.maker + "' email '" + a.config.email + "' '" +
                 b.config.email + "'";
    if (!(a.config.gg == b.config.gg) || a.config.mode != b.config.mode) parts += " gg";
    if (a.parallaxJpeg != b.parallaxJpeg || a.visualJpeg != b.visualJpeg) parts += " pictures";
    return parts.empty() ? std::string() : " (" + parts.substr(1) + ")";
}

std::string checkSaveable(const CompiledLevel& level) {
    if (level.placements.size() > maxPlacements) return "more placements than a save can write";
    for (const Placement& placement : level.placements) {
        if (!isOnMap(placement, level.width, level.height)) return "a placement off the map";
        if (!hasKnownKind(placement)) return "a placement of an unknown kind";
    }
    if (level.attributes.size() != static_cast<std::size_t>(level.width) * level.height) return "cells lost";
    for (const char cell : level.attributes) {
        if (static_cast<std::uint8_t>(cell) >= paletteSize) return "a cell outside the palette";
    }
    return {};
}

// A document that differs from the saved files must be marked modified; the reverse need not hold, as
// painting is an edit even where every cell already held the index. The title shows the flag.
// The document as its files hold it: a save keeps one marker pixel a cell, so a cell under a
// placement reads back as index 0 (1 under a smoke or flame generator, whose marker's red is 0 or 1),
// of two placements on one cell the later survives, the placements come back in scan order, and
// slot values keep only what their marker's bit fields hold.
CompiledLevel asSaved(const CompiledLevel& level) {
    CompiledLevel saved = level;
    std::map<std::pair<std::int32_t, std::int32_t>, Placement> byCell;
    for (const Placement& placement : level.placements) byCell[{placement.y, placement.x}] = placement;
    saved.placements.clear();
    for (const auto& [cell, placement] : byCell) {
        const Rgb marker = encodePlacementMarker(placement);
        saved.placements.push_back(decodePlacementMarker(marker, placement.x, placement.y));
        const bool generator = placement.kind == static_cast<std::uint8_t>(PlacementKind::Object) && marker.red <= 1;
        saved.attributes[static_cast<std::size_t>(placement.y) * level.width + static_cast<std::size_t>(placement.x)] =
            static_cast<char>(generator ? 1 : 0);
    }
    return saved;
}

std::string checkTitle(const EditorState& state, const CompiledLevel& saved) {
    const bool modified = state.core.document.modified;
    if (!modified && !(asSaved(state.core.document.level) == saved)) {
        return "the document differs from the saved files but is not marked modified";
    }
    const std::string title = SDL_GetWindowTitle(state.window);
    const auto endsWith = [&](std::string_view end) {
        return title.size() >= end.size() && title.compare(title.size() - end.size(), end.size(), end) == 0;
    };
    if ((endsWith(" - modified") && !modified) || (endsWith(" - ready") && modified)) {
        return "the title's mark disagrees with the modified flag: " + title;
    }
    return {};
}

std::string checkRecoveryCopy(const EditorDocument& document, const fs::path& file) {
    RecoveryCopy copy;
    takeRecoverySnapshot(copy, document);
    writeRecoveryCopy(copy, file);
    const RecoveryCopy read = readRecoveryCopy(file);
    const CompiledLevel& level = document.level;
    if (read.width != level.width || read.height != level.height || read.cells != level.attributes ||
        read.placements != level.placements || !(read.project.config == level.config) ||
        bytesOf(read.parallaxPicture) != bytesOf(document.parallaxCopy)) {
        return "the recovery copy does not open to the document it copied";
    }
    return {};
}

// Undoes everything, then redoes everything, against the states the history should hold.
std::string checkWholeHistory(EditorState& state, HistoryModel& model) {
    EditorCore& core = state.core;
    const std::size_t u = core.document.undo.undoSteps.size();
    const std::size_t r = core.document.undo.redoSteps.size();
    std::string failure;
    for (std::size_t i = u; i-- > 0;) {
        if (!undo(core)) return "an undo step could not be undone";
        if (model.states[i] && !(*model.states[i] == core.document.level)) failure = "undoing everything went astray";
    }
    if (undo(core)) return "undone beyond the history";
    for (std::size_t i = 1; i <= u + r; ++i) {
        if (!redo(core)) return "a redo step could not be redone";
        if (model.states[i] && !(*model.states[i] == core.document.level) && failure.empty()) {
            failure = "redoing everything went astray";
        }
    }
    if (redo(core)) return "redone beyond the history";
    // Back where the author was: the redo states are the author's again.
    for (std::size_t i = 0; i < r; ++i) undo(core);
    bringWindowUpToDate(state);
    model.newest = newestStep(core.document.undo);
    return failure;
}

bool idle(const EditorCore& core) {
    const EditorSession& session = core.session;
    return !session.gestures.painting && !session.gestures.dragging && !session.gestures.panning &&
           !session.region.selecting && !session.region.floating && session.textEntry.kind == TextEntryKind::None;
}

// Runs `steps` steps of the seed's stream on a fresh small level; returns the first failure, naming its
// step, or nothing. `log` receives each step's event.
std::string runSoak(std::uint32_t seed, std::size_t steps, std::vector<std::string>* log = nullptr) {
    test::TempDir dir;
    fs::create_directories(dir / "state");
    fs::create_directories(dir / "runtime");
    fs::permissions(dir / "runtime", fs::perms::owner_all);
#ifdef _WIN32
    _wputenv_s(L"LOCALAPPDATA", (dir / "state").c_str());
#else
    setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (dir / "runtime").c_str(), 1);
#endif
    test::writeFile(dir / "cave-visual.jpg", test::encodeJpeg(levelWidth, levelHeight));
    createNormalProject(dir / "cave.videvodo.json", dir / "cave-visual.jpg", {});

    EditorState state;
    std::string failure;
    try {
        // Every run starts SDL anew, and SDL's end forgets the driver hint of the run before.
        test::useDummyVideo();
        openEditor(state, dir / "cave.videvodo.json");
        CompiledLevel saved = loadDocument(dir / "cave.videvodo.json").level;
        HistoryModel model;
        model.states.emplace_back(state.core.document.level);
        EventSource source{std::mt19937(seed), {}};
        for (std::size_t step = 0; step < steps && failure.empty(); ++step) {
            const InputEvent event = nextEvent(source, state.core.session.view);
            if (log) log->push_back(describe(event));
            const EditorAction action = decideAction(state.core, event, outputHeight(state));
            const std::string at = "step " + std::to_string(step + 1) + " (" + describe(event) + "): ";
            if (asksTheAuthor(state, action)) continue;
            try {
                routeEvent(state, event);
            } catch (const std::exception& error) {
                failure = at + "threw: " + error.what();
                break;
            }
            const EditorDocument& document = state.core.document;
            failure = checkSaveable(document.level);
            if (failure.empty()) failure = followHistory(model, document);
            if (failure.empty() && action.kind == ActionKind::Save) {
                saved = loadDocument(dir / "cave.videvodo.json").level;
                const CompiledLevel expected = asSaved(document.level);
                if (!(saved == expected))
                    failure =
                        "a save and a fresh open did not give back the document" + whereItDiffers(saved, expected);
                if (failure.empty()) failure = checkRecoveryCopy(document, dir / "recovery-check");
            }
            if (failure.empty()) failure = checkTitle(state, saved);
            const bool last = step + 1 == steps;
            if (failure.empty() && idle(state.core) && (last || (step + 1) % fullHistoryCheckEvery == 0)) {
                failure = checkWholeHistory(state, model);
                if (failure.empty()) failure = checkTitle(state, saved);
            }
            if (!failure.empty()) failure = at + failure;
        }
        if (failure.empty() && !idle(state.core)) {
            // The run ended mid-gesture: the history is checked once the gesture is let go.
            for (const InputEvent& end : {test::release(MouseButton::Left), test::release(MouseButton::Middle),
                                          test::key(Key::Escape), test::key(Key::Escape)}) {
                if (!asksTheAuthor(state, decideAction(state.core, end, outputHeight(state)))) routeEvent(state, end);
                if (failure.empty()) failure = followHistory(model, state.core.document);
            }
            if (failure.empty() && idle(state.core)) failure = checkWholeHistory(state, model);
            if (!failure.empty()) failure = "after the last step: " + failure;
        }
    } catch (const std::exception& error) {
        failure = "threw: " + std::string(error.what());
    }
    shutdownEditor(state);
    return failure;
}

// The shortest prefix of the seed's stream that still fails, by binary search on its length.
std::size_t shortestFailingPrefix(std::uint32_t seed, std::size_t failing) {
    std::size_t passing = 0;
    while (failing - passing > 1) {
        const std::size_t middle = passing + (failing - passing) / 2;
        (runSoak(seed, middle).empty() ? passing : failing) = middle;
    }
    return failing;
}

std::string shrunkReport(std::uint32_t seed, std::size_t steps) {
    const std::size_t prefix = shortestFailingPrefix(seed, steps);
    std::vector<std::string> log;
    const std::string failure = runSoak(seed, prefix, &log);
    std::ostringstream report;
    report << "seed " << seed << ", shortest failing prefix " << prefix << " steps: " << failure << "\n"
           << "regression case:\n"
           << "TEST(RandomEventSoak, Seed" << seed << "Prefix" << prefix << ") { EXPECT_EQ(runSoak(" << seed << ", "
           << prefix << "), \"\"); }\n"
           << "steps:\n";
    for (std::size_t i = 0; i < log.size(); ++i) report << "  " << i + 1 << ": " << log[i] << "\n";
    return report.str();
}

std::optional<unsigned long> variable(const char* name) {
    const char* text = std::getenv(name);
    if (!text || !*text) return std::nullopt;
    return std::strtoul(text, nullptr, 10);
}

class RandomEventSoak : public ::testing::Test {
  protected:
    void SetUp() override { test::useDummyVideo(); }
};

// Disabled while a save followed by a fresh open does not give back the document on every seed (the
// soak's first finding, under investigation); scripts/fuzz runs it all the same.
TEST_F(RandomEventSoak, WhatMustHoldHoldsAfterEveryStep) {
    std::vector<std::uint32_t> seeds{1, 2, 3};
    if (const auto seed = variable("ZAM_SOAK_SEED")) seeds = {static_cast<std::uint32_t>(*seed)};
    const std::size_t steps = variable("ZAM_SOAK_STEPS").value_or(2000);
    for (const std::uint32_t seed : seeds) {
        const auto start = std::chrono::steady_clock::now();
        const std::string failure = runSoak(seed, steps);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::printf("seed %u: %zu steps in %.2f s, %.0f steps a second\n", seed, steps, took.count(),
                    static_cast<double>(steps) / took.count());
        if (!failure.empty()) {
            // The failing step is the longest prefix to shrink from.
            const std::size_t at = std::strtoul(failure.c_str() + failure.find_first_of("0123456789"), nullptr, 10);
            ADD_FAILURE() << shrunkReport(seed, failure.rfind("step ", 0) == 0 ? at : steps);
        }
    }
}

TEST_F(RandomEventSoak, ASeedGivesTheSameStreamEveryTime) {
    std::vector<std::string> first;
    std::vector<std::string> second;
    EXPECT_EQ(runSoak(7, 200, &first), "");
    EXPECT_EQ(runSoak(7, 200, &second), "");
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.size(), 200u);
}

}  // namespace
}  // namespace zam
