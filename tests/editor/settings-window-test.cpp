// The Rules and GG modes with a real window under SDL's dummy video driver: stepping and the text entry
// through routed events, themes, and the GG preview with a stand-in runtime started as a child process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "dummy-video.hpp"
#include "gg/gg-preview.hpp"
#include "gg/gg-themes.hpp"
#include "input-events.hpp"
#include "project-creation.hpp"
#include "test-support.hpp"
#include "window/actions/event-routing-window.hpp"
#include "window/actions/gg-preview-window.hpp"
#include "window/actions/settings-steps-window.hpp"
#include "window/state/editor-state.hpp"

namespace zam {
namespace {

using namespace test;

namespace fs = std::filesystem;

// Gives each test its own project directory, game installation and editor. A test opens a project
// with openNormal or openGg, sends input through route, and reads the outcome from state or from
// the window title.
class SettingsWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL picks its video driver when video starts, so this has to come before a test opens
        // the editor.
        useDummyVideo();
        // The game's installation: one complete theme.
        fs::create_directories(game / "data");
        const fs::path theme = game / "ggstuff" / "the earth";
        fs::create_directories(theme);
        // One byte is enough, because these tests need the files to be present and do not decode
        // them.
        for (const char* file : {"info.txt", "s1.tga", "t1.jpg"}) writeFile(theme / file, "x");
    }

    // GoogleTest calls this after a failed ASSERT as well, so the editor is shut down while state
    // and both directories still exist.
    void TearDown() override { shutdownEditor(state); }

    // A project in a directory whose name has a blank, which a shell would split.
    fs::path projectDirectory() const { return dir / "my levels"; }

    void openNormal() {
        fs::create_directories(projectDirectory());
        // The picture has to be on disk before the project that refers to it is created.
        writeFile(projectDirectory() / "cave-visual.jpg", encodeJpeg(32, 20));
        createNormalProject(projectDirectory() / "cave.videvodo.json", projectDirectory() / "cave-visual.jpg", {});
        openEditor(state, projectDirectory() / "cave.videvodo.json");
    }

    void openGg() {
        fs::create_directories(projectDirectory());
        createGgProject(projectDirectory() / "cave.videvodo.json", 24, 16, "the earth");
        openEditor(state, projectDirectory() / "cave.videvodo.json");
        // The theme list is read from disk here, so a test that wants more themes creates their
        // directories before calling openGg.
        scanThemes(state.core, game.path);
    }

    // No event loop runs. One call handles one event, and its effects can be checked as soon as it
    // returns.
    void route(const InputEvent& event) { routeEvent(state, event); }

    // The press lands 10 pixels below the row's top edge. Row n starts at 66 + 40n in Rules mode
    // and at 112 + 48n in GG mode, so Rules row 4 starts at 226 and is pressed at y 236.
    void pressSidebarRow(float rowTop) { route(press(MouseButton::Left, 100, rowTop + 10)); }

    bool titleEndsWith(std::string_view status) const {
        // The separator is part of the comparison, so a longer word that merely ends in the status
        // does not match.
        return std::string_view(SDL_GetWindowTitle(state.window)).ends_with(" - " + std::string(status));
    }

    bool textInputOn() const { return SDL_TextInputActive(state.window); }

    std::size_t undoDepth() const { return state.core.document.undo.undoSteps.size(); }

    // Both directories are declared before state and are therefore destroyed after it.
    TempDir dir;
    TempDir game;
    EditorState state;
};

TEST_F(SettingsWindowTest, RuleRowsAreSelectedByClickAndSteppedByKeysAndButtons) {
    openNormal();
    route(press(MouseButton::Left, 200, 20));  // the Rules tab
    ASSERT_EQ(state.core.session.editorMode, EditorMode::Rules);
    pressSidebarRow(66 + 40 * 4);  // Civilians, 10 in a new project
    EXPECT_TRUE(std::string_view(SDL_GetWindowTitle(state.window)).ends_with(" - Civilians - brush 9 px - ready"));
    // A reference, so the loop below reads the live value after each event instead of a copy taken
    // now.
    const std::uint8_t& civilians = state.core.document.level.config.rules.civilians;

    struct Step {
        InputEvent event;
        int civilians;
        const char* status;
    };
    // The value runs 10, 11, 12, 11, 10, 9, 10. The status compares it with the saved 10, so it
    // returns to "ready" whenever the value does, however many edits came before.
    const Step steps[] = {
        {key(Key::Equals), 11, "modified"},
        {key(Key::Up), 12, "modified"},
        {press(MouseButton::Left, 900, 20), 11, "modified"},  // "Value -"
        {key(Key::Down), 10, "ready"},                        // back at the saved value
        {key(Key::Minus), 9, "modified"},
        {press(MouseButton::Left, 980, 20), 10, "ready"},  // "Value +"
    };
    for (const Step& step : steps) {
        route(step.event);
        EXPECT_EQ(civilians, step.civilians);
        EXPECT_TRUE(titleEndsWith(step.status)) << SDL_GetWindowTitle(state.window);
    }
    // Stepping back to the saved value adds an undo step of its own; it does not remove the
    // earlier one.
    EXPECT_EQ(undoDepth(), 6u);

    pressSidebarRow(66 + 40 * 9);  // Disable running water
    // A yes/no rule toggles in either direction: the first minus turns it on, the second turns it
    // off again.
    route(key(Key::Minus));
    EXPECT_TRUE(state.core.document.level.config.rules.disableRunningWater);
    route(key(Key::Minus));
    EXPECT_FALSE(state.core.document.level.config.rules.disableRunningWater);
    // Civilians is back at 10 and the switch is off, so the document equals the saved one despite
    // all the edits.
    EXPECT_FALSE(state.core.document.modified);
}

TEST_F(SettingsWindowTest, TheTextEntryTakesTypingWithTextInputOnOnlyWhileItIsOpen) {
    openNormal();
    route(press(MouseButton::Left, 200, 20));  // the Rules tab
    const std::string saved = state.core.document.level.config.maker;
    EXPECT_FALSE(textInputOn());

    // The first row is already selected on entering the mode, so no click is needed. The entry
    // opens filled with the stored value.
    route(key(Key::Return));  // on the maker row
    ASSERT_EQ(state.core.session.textEntry.kind, TextEntryKind::Maker);
    EXPECT_EQ(state.core.session.textEntry.buffer, saved);
    EXPECT_TRUE(textInputOn());

    // While the entry is open the toolbar and the keys of normal editing do nothing.
    route(press(MouseButton::Left, 10, 20));
    route(key(Key::Tab));
    EXPECT_EQ(state.core.session.editorMode, EditorMode::Rules);

    // Backspace on an empty buffer does nothing, so pressing it more often than there are
    // characters is harmless.
    for (int i = 0; i < 20; ++i) route(key(Key::Backspace));
    route(typed("Ann "));
    route(typed("\xC3\xA9"));  // one character of two bytes
    // Has to remove both bytes of the character. Removing one would leave a broken UTF-8 sequence
    // in the buffer and fail the comparison below.
    route(key(Key::Backspace));
    route(typed("Ozeva"));
    // The buffer holds 9 characters, and 9 + 119 = 128 exceeds the limit of 127. The text is not
    // cut to fit.
    route(typed(std::string(119, 'x')));  // 128 characters would be one too many: refused whole
    EXPECT_EQ(state.core.session.textEntry.buffer, "Ann Ozeva");

    route(key(Key::KeypadEnter));
    EXPECT_EQ(state.core.session.textEntry.kind, TextEntryKind::None);
    EXPECT_FALSE(textInputOn());
    EXPECT_EQ(state.core.document.level.config.maker, "Ann Ozeva");
    // The whole entry is a single undo step, whatever the number of keys typed in it.
    EXPECT_EQ(undoDepth(), 1u);
    EXPECT_TRUE(titleEndsWith("modified"));

    // Escape stores nothing; the second row's entry is the email's.
    pressSidebarRow(66 + 40);
    // The same spot is "Value -" on a number row. What the button does depends on the selected
    // row.
    route(press(MouseButton::Left, 900, 20));  // "Edit"
    ASSERT_EQ(state.core.session.textEntry.kind, TextEntryKind::Email);
    route(typed("ann@example.org"));
    route(key(Key::Escape));
    EXPECT_EQ(state.core.session.textEntry.kind, TextEntryKind::None);
    EXPECT_FALSE(textInputOn());
    EXPECT_EQ(state.core.document.level.config.email, "");
    EXPECT_EQ(undoDepth(), 1u);
    EXPECT_TRUE(state.core.session.running) << "Escape in the entry does not ask to close";
}

TEST_F(SettingsWindowTest, GgRowsStepThemesAndSignRecords) {
    // Empty directories are listed as themes too, so being listed does not mean that a theme is
    // complete.
    fs::create_directories(game / "ggstuff" / "alpha");
    fs::create_directories(game / "ggstuff" / "zeta");
    openGg();
    EXPECT_EQ(state.core.ggThemes, (std::vector<std::string>{"alpha", "the earth", "zeta"}));
    // Tab moves to the next mode, and three presses lead from the initial one to GG.
    route(key(Key::Tab));
    route(key(Key::Tab));
    route(key(Key::Tab));
    ASSERT_EQ(state.core.session.editorMode, EditorMode::GG);

    pressSidebarRow(112);  // Theme
    // The list is sorted and the level starts at "the earth", so one step gives "zeta" and the
    // next passes the end to "alpha".
    route(key(Key::Equals));
    EXPECT_EQ(state.core.document.level.config.gg.theme, "zeta");
    route(key(Key::Equals));
    EXPECT_EQ(state.core.document.level.config.gg.theme, "alpha") << "wraps around";

    pressSidebarRow(112 + 48 * 6);  // Sign records
    // Each step up on this row adds one sign record.
    route(key(Key::Up));
    route(key(Key::Up));
    ASSERT_EQ(state.core.document.level.config.gg.signTexts.size(), 2u);
    // Two line rows per sign follow row 6: sign 1 has rows 7 and 8, sign 2 has rows 9 and 10.
    pressSidebarRow(112 + 48 * 10);  // sign 2, line 2
    route(key(Key::Return));
    ASSERT_EQ(state.core.session.textEntry.kind, TextEntryKind::SignSecondLine);
    EXPECT_TRUE(textInputOn());
    route(typed("Exit"));
    // "Exit" and these 12 characters make 16, one above the limit of 15.
    route(typed("0123456789AB"));  // 16 characters: refused whole
    route(key(Key::Return));
    EXPECT_EQ(state.core.document.level.config.gg.signTexts[1].second, "Exit");

    route(key(Key::Minus));  // "Edit" on a sign line opens the entry again
    // Closes the entry without storing, so that the following input acts on the rows again.
    route(key(Key::Escape));
    pressSidebarRow(112 + 48 * 6);
    route(key(Key::Down));
    EXPECT_EQ(state.core.document.level.config.gg.signTexts.size(), 1u);
    // Removing a record takes away the rows below this one, and the cursor stays where it was.
    EXPECT_EQ(state.core.session.cursor.ggRow, 6u);
}

TEST_F(SettingsWindowTest, CtrlNNamesANewThemeThatBecomesTheLevels) {
    openGg();
    route(key(Key::N, ctrl));
    ASSERT_EQ(state.core.session.textEntry.kind, TextEntryKind::ThemeName);
    EXPECT_TRUE(textInputOn());
    // The blank, the hyphen and the exclamation mark are dropped from the name, which leaves
    // "mycave2".
    route(typed("my cave-2!"));
    // The information box cannot be shown without a display: its error comes after everything else.
    EXPECT_NE(errorOf([&] { createThemeWithInfoBox(state, game.path); }), "succeeded");
    // The error above does not undo anything: the files, the theme list, the level's theme and the
    // closed entry are all in place.
    EXPECT_TRUE(fs::is_regular_file(game / "ggstuff" / "mycave2" / "info.txt"));
    EXPECT_EQ(state.core.ggThemes, (std::vector<std::string>{"mycave2", "the earth"}));
    EXPECT_EQ(state.core.document.level.config.gg.theme, "mycave2");
    EXPECT_EQ(state.core.session.textEntry.kind, TextEntryKind::None);
    EXPECT_FALSE(textInputOn());

    route(key(Key::Z, ctrl));
    EXPECT_EQ(state.core.document.level.config.gg.theme, "the earth");
    // Undo restores the theme named in the level and leaves the new directory on disk.
    EXPECT_TRUE(fs::is_directory(game / "ggstuff" / "mycave2"));
}

// What the stand-in runtime does.
struct StandIn {
    // The defaults describe a successful run, so a test names just the fields in which its run
    // differs.
    int status = 0;
    bool writesPicture = true;
    bool executable = true;
    int pictureWidth = 6;     // of a picture 4 pixels high
    bool garbage = false;     // the picture does not decode
    int sleepSeconds = 0;     // before anything else
    int backdateSeconds = 0;  // the picture's stamp, moved back before the runtime's start
};

// Adds a replaceable runtime to the fixture. installRuntime writes its instructions into the game
// directory, preview runs it, and the arguments file shows afterwards whether a process really
// started and what it was given.
class GgPreviewWindowTest : public SettingsWindowTest {
  protected:
    fs::path runtime() const { return game / "ZAM.exe"; }
    fs::path arguments() const { return game / "arguments.txt"; }

    // The stand-in program as the runtime, told what to do; or, not executable, a file that is no program.
    void installRuntime(const StandIn& standIn) {
        // The undecodable content still begins with the BMP signature, so it looks like a bitmap
        // until it is decoded.
        writeFile(game / "picture", standIn.garbage ? "BM, but nothing more" : encodeBmp(standIn.pictureWidth, 4));
        // A file left by an earlier run would make a runtime that did not start look as if it had.
        fs::remove(arguments());
        // One line of four numbers: status, picture flag, sleep and backdating. The defaults give
        // "0 1 0 0"; a sleep of 600 gives "0 1 600 0".
        writeFile(game / "stand-in.txt", std::to_string(standIn.status) + " " + (standIn.writesPicture ? "1" : "0") +
                                             " " + std::to_string(standIn.sleepSeconds) + " " +
                                             std::to_string(standIn.backdateSeconds) + "\n");
        // copy_file fails when its target exists, so the previous runtime goes first. Removing a
        // file that is not there is no error.
        fs::remove(runtime());
        if (standIn.executable) {
            fs::copy_file(ZAM_RUNTIME_STAND_IN, runtime());
        } else {
            writeFile(runtime(), "not a program");
        }
    }

    // Returns once the run is over. A failure arrives as an exception, which the tests that expect
    // one turn into text with errorOf.
    void preview(std::chrono::milliseconds timeLimit = runtimeTimeLimit) {
        previewWithRuntime(state, game.path, game / "bin", timeLimit);
    }

    // One line is one argument, so a path with a blank stays a single entry. If the runtime did
    // not run, the file cannot be opened and the list is empty.
    std::vector<std::string> recordedArguments() const {
        std::vector<std::string> lines;
        std::ifstream in(arguments());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Both files would lie beside the project. The check follows successful and failed runs alike.
    void expectNoTemporaryFiles() const {
        EXPECT_FALSE(fs::exists(projectDirectory() / ".zam-gg-preview.lev"));
        EXPECT_FALSE(fs::exists(projectDirectory() / ".zam-gg-preview.bmp"));
    }
};

TEST_F(GgPreviewWindowTest, TheRuntimesPictureBecomesTheNearestScaledPreview) {
    openGg();
    installRuntime({});
    preview();
    ASSERT_EQ(state.textures.ggPreview.tiles.size(), 1u);
    EXPECT_EQ(state.textures.ggPreview.grid.width, 6);
    EXPECT_EQ(state.textures.ggPreview.grid.height, 4);
    float width = 0, height = 0;
    SDL_GetTextureSize(state.textures.ggPreview.tiles[0], &width, &height);
    EXPECT_EQ(width, 6);
    EXPECT_EQ(height, 4);
    // Starts at the value that is not expected, so a query that changed nothing would fail the
    // comparison below.
    SDL_ScaleMode scaleMode = SDL_SCALEMODE_LINEAR;
    ASSERT_TRUE(SDL_GetTextureScaleMode(state.textures.ggPreview.tiles[0], &scaleMode));
    EXPECT_EQ(scaleMode, SDL_SCALEMODE_NEAREST);
    // The project path contains a blank, so equal lists also show that it arrived as one argument.
    EXPECT_EQ(recordedArguments(),
              runtimeArguments(runtime(), previewFiles(projectDirectory() / "cave.videvodo.json")));
    EXPECT_FALSE(state.core.session.ggPreviewStale);
    EXPECT_TRUE(state.core.title.ends_with(" - GG preview generated by runtime"));
    expectNoTemporaryFiles();

    // An edit makes the picture stale; the next preview replaces it.
    route(key(Key::Tab));
    route(key(Key::Tab));
    route(key(Key::Tab));
    route(press(MouseButton::Left, 100, 112 + 48 * 2 + 10));  // Repair density
    route(key(Key::Equals));
    EXPECT_TRUE(state.core.session.ggPreviewStale);
    // A width of 3 instead of 6 tells the new picture from the old one.
    installRuntime({.pictureWidth = 3});
    preview();
    EXPECT_EQ(state.textures.ggPreview.grid.width, 3);
    EXPECT_FALSE(state.core.session.ggPreviewStale);
}

TEST_F(GgPreviewWindowTest, AFailedRunKeepsThePreviousPictureAndLeavesNoTemporaryFile) {
    openGg();
    installRuntime({});
    preview();
    // Copies the handles, not the textures, which still belong to state. Equal handles later mean
    // that the preview was neither replaced nor cleared.
    const std::vector<SDL_Texture*> previous = state.textures.ggPreview.tiles;
    ASSERT_FALSE(previous.empty());
    state.core.session.editorMode = EditorMode::GG;
    state.core.session.cursor.ggRow = 2;  // Repair density
    route(key(Key::Equals));              // any edit: the picture is stale
    ASSERT_TRUE(state.core.session.ggPreviewStale);

    struct Case {
        const char* name;
        StandIn standIn;
        std::string message;  // a prefix for the start failure, whose end is the system's
        bool runs;
    };
    // In the first case a good picture is provided too, so the exit status alone is enough to
    // reject the run. In the last one the picture is valid but stamped 60 seconds before the
    // start, so it counts as left over from earlier and is treated as missing.
    std::vector<Case> cases = {
        {"status 1", {.status = 1}, "The ZAM runtime could not generate the GG preview", true},
        {"status 0 without a picture",
         {.writesPicture = false},
         "The ZAM runtime could not generate the GG preview",
         true},
        {"a picture that does not decode", {.garbage = true}, "Could not decode the generated GG preview", true},
        {"not executable", {.executable = false}, "Could not start ZAM runtime: ", false},
        {"a picture older than the start",
         {.backdateSeconds = 60},
         "The ZAM runtime could not generate the GG preview",
         true},
    };
    for (const Case& c : cases) {
        installRuntime(c.standIn);
        const CompiledLevel before = state.core.document.level;
        const std::string message = errorOf([&] { preview(); });
        EXPECT_TRUE(message.starts_with(c.message)) << c.name << ": " << message;
        // Separates a process that ran and failed from one that could not be started.
        EXPECT_EQ(fs::exists(arguments()), c.runs) << c.name;
        EXPECT_EQ(state.textures.ggPreview.tiles, previous) << c.name;
        // The old picture stays on display but still does not match the edited level, so a failed
        // run must not clear the mark.
        EXPECT_TRUE(state.core.session.ggPreviewStale) << c.name;
        EXPECT_EQ(state.core.document.level, before) << c.name;
        expectNoTemporaryFiles();
    }
}

TEST_F(GgPreviewWindowTest, ARuntimeThatHangsIsEndedAtTheTimeLimit) {
    openGg();
    installRuntime({});
    preview();
    const std::vector<SDL_Texture*> previous = state.textures.ggPreview.tiles;
    // Ten minutes of sleep: were it not ended, the test would wait for it.
    installRuntime({.sleepSeconds = 600});
    // The limit of 300 milliseconds is far below the sleep, so the run can end only through the
    // time limit.
    EXPECT_EQ(errorOf([&] { preview(std::chrono::milliseconds(300)); }), "GG preview timed out");
    EXPECT_EQ(state.textures.ggPreview.tiles, previous);
    expectNoTemporaryFiles();
}

TEST_F(GgPreviewWindowTest, AThemeWithoutS1TgaStartsNoRuntime) {
    openGg();
    installRuntime({});
    // Removed after the themes were scanned, so the preview has to look at the disk itself. The
    // installed runtime would work, which means that a missing arguments file proves the check
    // came before the start.
    fs::remove(game / "ggstuff" / "the earth" / "s1.tga");
    EXPECT_EQ(errorOf([&] { preview(); }),
              "Cannot preview: GG theme is missing s1.tga: " + (game / "ggstuff" / "the earth").string());
    EXPECT_FALSE(fs::exists(arguments()));
    EXPECT_FALSE(state.textures.ggPreview.present());
    expectNoTemporaryFiles();
}

TEST_F(GgPreviewWindowTest, ANormalLevelHasNoPreview) {
    openNormal();
    installRuntime({});
    route(key(Key::P));
    // Called directly as well as through the key. For a normal level it returns without an error,
    // and the installed runtime stays unused.
    preview();
    EXPECT_FALSE(fs::exists(arguments()));
    EXPECT_FALSE(state.textures.ggPreview.present());
}

}  // namespace
}  // namespace zam
