// The editor state with a real window and renderer, under SDL's dummy video driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "dummy-video.hpp"
#include "input-events.hpp"
#include "interface/settings-fields.hpp"
#include "project-creation.hpp"
#include "test-support.hpp"
#include "window/actions/document-operations-window.hpp"
#include "window/actions/event-routing-window.hpp"
#include "window/main-loop.hpp"
#include "window/state/editor-state.hpp"

namespace zam {
namespace {

using namespace test;

namespace fs = std::filesystem;

// A JPEG whose size can be read but whose pictures cannot be decoded: cut right after its frame header.
Bytes undecodableJpeg(int width, int height) {
    // The size stands in the frame header, so cutting behind it leaves a file that passes the size
    // check of project creation and fails only when the picture itself is decoded.
    const Bytes jpeg = test::encodeJpeg(width, height);
    const std::size_t frame = jpeg.find("\xFF\xC0");
    // The two bytes after the marker hold the segment's length, high byte first. They go through
    // unsigned char because a plain char may be negative from 0x80 on.
    const std::size_t length =
        static_cast<unsigned char>(jpeg[frame + 2]) * 256u + static_cast<unsigned char>(jpeg[frame + 3]);
    // The length counts its own two bytes but not the marker's two. A length of 17, for example,
    // keeps 19 bytes from the marker onwards.
    return jpeg.substr(0, frame + 2 + length);
}

// Each test gets its own directory and editor state, writes a project there, opens it and then
// sends input events through the same routing as the main loop. Results are read from the state,
// the window title and the files.
class EditorWindowTest : public ::testing::Test {
  protected:
    // The driver hint has to be set before SDL's video is started, which happens when a test opens
    // the editor.
    void SetUp() override { useDummyVideo(); }

    // This runs after failed start-ups too, so shutdownEditor has to cope with a state whose
    // window and renderer are already null.
    void TearDown() override { shutdownEditor(state); }

    // The visual has to be on disk before the project is created from it. Creation also leaves
    // cave-attributes.tga in the directory, which several tests remove or replace.
    fs::path normalProject(const Bytes& visual) {
        test::writeFile(dir / "cave-visual.jpg", visual);
        createNormalProject(dir / "cave.videvodo.json", dir / "cave-visual.jpg", {});
        return dir / "cave.videvodo.json";
    }

    void open(const fs::path& project) { openEditor(state, project); }

    // The screen centre of a map cell.
    InputEvent at(InputKind kind, int column, int row) const {
        // The position comes from the view at the moment of the call, so an event built before a
        // zoom or a pan points at another cell afterwards.
        const ViewTransform& view = state.core.session.view;
        const ScreenPoint corner = mapToScreen(view, column, row);
        return mouse(kind, MouseButton::Left, corner.x + view.zoom / 2, corner.y + view.zoom / 2);
    }

    // Attributes are stored row after row: in a level 64 wide, cell (10, 2) is at 2 * 64 + 10 =
    // 138.
    std::uint8_t cell(int column, int row) const {
        const CompiledLevel& level = state.core.document.level;
        return static_cast<std::uint8_t>(level.attributes[static_cast<std::size_t>(row) * level.width + column]);
    }

    std::string windowTitle() const { return SDL_GetWindowTitle(state.window); }

    test::TempDir dir;
    EditorState state;
};

// The zoom is the smaller of the two ratios of room to cells: 946 / 320 is about 2.96 and 696 /
// 200 is 3.48, so the width decides.
TEST_F(EditorWindowTest, StartUpShowsTheReadyTitleAndFitsTheLevel) {
    open(normalProject(test::encodeJpeg(320, 200)));
    EXPECT_EQ(windowTitle(), "DAR Ozeva Razide - cave.videvodo.json - Normal land - brush 9 px - ready");
    EXPECT_TRUE(state.textures.visual.present());
    EXPECT_TRUE(state.textures.overlay.present());
    // A normal level has its visual from the JPEG and needs no generated preview.
    EXPECT_FALSE(state.textures.ggPreview.present());
    int width = 0, height = 0;
    SDL_GetWindowMinimumSize(state.window, &width, &height);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 600);
    EXPECT_TRUE(SDL_GetWindowFlags(state.window) & SDL_WINDOW_RESIZABLE);
    EXPECT_FALSE(SDL_GetWindowFlags(state.window) & SDL_WINDOW_HIDDEN);
    EXPECT_EQ(state.textures.visual.grid.width, 320);
    EXPECT_EQ(state.textures.visual.grid.height, 200);
    // 946 pixels of room across for 320 cells, 696 down for 200.
    EXPECT_FLOAT_EQ(state.core.session.view.zoom, 946.0f / 320.0f);
    EXPECT_FLOAT_EQ(state.core.session.view.panX, 12);
    EXPECT_FLOAT_EQ(state.core.session.view.panY, 12);
}

TEST_F(EditorWindowTest, GgLevelStartsWithoutPictureAndWithAStalePreview) {
    createGgProject(dir / "gg.videvodo.json", 64, 48, "the earth");
    open(dir / "gg.videvodo.json");
    EXPECT_FALSE(state.textures.visual.present());
    // With no JPEG to show, the level opens with its preview marked as out of date.
    EXPECT_TRUE(state.core.session.ggPreviewStale);
    EXPECT_EQ(windowTitle(), "DAR Ozeva Razide - gg.videvodo.json - Normal land - brush 9 px - ready");
}

TEST_F(EditorWindowTest, UndecodableVisualStopsStartUpAndReleasesTheWindow) {
    const fs::path project = normalProject(undecodableJpeg(320, 200));
    // The exception is caught by hand because its text is checked as well as its type.
    try {
        open(project);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Could not decode visual JPEG");
    }
    // Null handles also keep the shutdown in TearDown from releasing the same window a second
    // time.
    EXPECT_EQ(state.window, nullptr);
    EXPECT_EQ(state.renderer, nullptr);
}

// The project file itself is intact here; opening fails because the image it relies on has gone.
TEST_F(EditorWindowTest, MissingAttributeImageStopsStartUpBeforeAnyWindow) {
    const fs::path project = normalProject(test::encodeJpeg(32, 20));
    fs::remove(dir / "cave-attributes.tga");
    EXPECT_THROW(open(project), std::exception);
    EXPECT_EQ(state.window, nullptr);
}

// The press opens one undo step and the motions add to it, so a single Ctrl+Z takes back the whole
// stroke.
TEST_F(EditorWindowTest, StrokeIsOneUndoStepAndUndoRedoFollowIt) {
    open(normalProject(test::encodeJpeg(64, 40)));
    routeEvent(state, at(InputKind::MouseButtonDown, 10, 10));
    routeEvent(state, at(InputKind::MouseMotion, 20, 10));
    routeEvent(state, at(InputKind::MouseMotion, 30, 10));
    // The release lies outside the level on purpose: it ends the stroke wherever the pointer is.
    routeEvent(state, mouse(InputKind::MouseButtonUp, MouseButton::Left, 0, 0));
    // A brush of 9 reaches 4 cells to each side, so the press at 10 covers columns 6 to 14 and the
    // last motion covers 26 to 34. Column 25 lies between 24, where the middle patch ends, and 26.
    for (int column : {6, 10, 14, 20, 30, 34}) EXPECT_EQ(cell(column, 10), 1) << column;
    EXPECT_EQ(cell(25, 10), 0) << "gaps between motion events stay unpainted";
    EXPECT_EQ(cell(10, 15), 0);
    EXPECT_EQ(state.core.document.undo.undoSteps.size(), 1u);
    EXPECT_FALSE(state.core.session.gestures.painting);
    EXPECT_EQ(windowTitle(), "DAR Ozeva Razide - cave.videvodo.json - Normal land - brush 9 px - modified");

    routeEvent(state, at(InputKind::MouseMotion, 40, 20));
    EXPECT_EQ(cell(40, 20), 0) << "motion after the release paints nothing";

    routeEvent(state, key(Key::Z, ctrl));
    EXPECT_EQ(cell(10, 10), 0);
    // Undoing the only change brings back the saved state, so the level no longer counts as
    // modified.
    EXPECT_FALSE(state.core.document.modified);
    EXPECT_EQ(windowTitle(), "DAR Ozeva Razide - cave.videvodo.json - Normal land - brush 9 px - ready");

    routeEvent(state, key(Key::Y, ctrl));
    EXPECT_EQ(cell(10, 10), 1);
    EXPECT_TRUE(state.core.document.modified);
}

TEST_F(EditorWindowTest, PressBesideTheLevelOrInTheStatusBandStartsNoStroke) {
    open(normalProject(test::encodeJpeg(64, 40)));
    // The columns are 0 to 63, so the corner of column 64 is the level's right edge.
    const ScreenPoint beyond = mapToScreen(state.core.session.view, 64, 10);
    routeEvent(state, mouse(InputKind::MouseButtonDown, MouseButton::Left, beyond.x + 5, beyond.y));
    // In a window 800 pixels high the status band begins at 800 - 28 = 772.
    routeEvent(state, mouse(InputKind::MouseButtonDown, MouseButton::Left, 400, 790));
    EXPECT_FALSE(state.core.session.gestures.painting);
    EXPECT_TRUE(state.core.document.undo.undoSteps.empty());
    EXPECT_FALSE(state.core.document.modified);
}

TEST_F(EditorWindowTest, FailedSaveIsReportedAndEditingGoesOn) {
    open(normalProject(test::encodeJpeg(64, 40)));
    routeEvent(state, at(InputKind::MouseButtonDown, 10, 10));
    // The stroke has to be finished first, so that saving meets a modified level with no gesture
    // under way.
    routeEvent(state, mouse(InputKind::MouseButtonUp, MouseButton::Left, 0, 0));
    // A directory where the attribute TGA belongs cannot be replaced by a file.
    fs::remove(dir / "cave-attributes.tga");
    fs::create_directory(dir / "cave-attributes.tga");
    // Unlike routeEvent in the other tests, this call takes in the failure and shows it in the
    // title.
    routeAndReport(state, key(Key::S, ctrl));
    EXPECT_EQ(windowTitle(), "DAR Ozeva Razide - cave.videvodo.json - Normal land - brush 9 px - operation failed");
    // The change is not on disk, so the flag must stay set; otherwise closing would lose it
    // without asking.
    EXPECT_TRUE(state.core.document.modified);

    // The next successful action replaces the failure message, and the first stroke is still in
    // the undo steps.
    routeAndReport(state, at(InputKind::MouseButtonDown, 30, 30));
    EXPECT_EQ(cell(30, 30), 1);
    EXPECT_EQ(state.core.document.undo.undoSteps.size(), 2u);
    EXPECT_EQ(windowTitle(), "DAR Ozeva Razide - cave.videvodo.json - Normal land - brush 9 px - modified");
}

TEST_F(EditorWindowTest, ExportStopsWhenTheValidationBoxCannotBeShown) {
    open(normalProject(test::encodeJpeg(64, 40)));
    Placement start;
    start.kind = static_cast<std::uint8_t>(PlacementKind::StartingPlace);
    state.core.document.level.placements.push_back(start);
    // Without a display the box fails; the author would export a level without having seen its check.
    EXPECT_THROW(exportAfterValidationBox(state), std::runtime_error);
    // The box comes before the writing, so a failure there leaves no level file behind.
    EXPECT_FALSE(fs::exists(dir / "cave.lev"));
}

TEST_F(EditorWindowTest, CloseAnswers) {
    open(normalProject(test::encodeJpeg(64, 40)));
    routeEvent(state, at(InputKind::MouseButtonDown, 10, 10));
    routeEvent(state, mouse(InputKind::MouseButtonUp, MouseButton::Left, 0, 0));

    // The answers are handed over directly as the numbers a message box returns, since no box can
    // be shown here.
    applyCloseAnswer(state, static_cast<int>(CloseAnswer::Cancel));
    EXPECT_TRUE(state.core.session.running);

    fs::remove(dir / "cave-attributes.tga");
    fs::create_directory(dir / "cave-attributes.tga");
    // The save comes before the end of the session: when it throws, running is still true and the
    // work is kept.
    EXPECT_THROW(applyCloseAnswer(state, static_cast<int>(CloseAnswer::Save)), std::exception);
    EXPECT_TRUE(state.core.session.running) << "a failed save keeps the editor open";

    // fs::remove deletes a directory only when it is empty, as this one is. That clears the way
    // for the second attempt, which writes a regular file.
    fs::remove(dir / "cave-attributes.tga");
    applyCloseAnswer(state, static_cast<int>(CloseAnswer::Save));
    EXPECT_FALSE(state.core.session.running);
    EXPECT_FALSE(state.core.document.modified);
    EXPECT_TRUE(fs::is_regular_file(dir / "cave-attributes.tga"));
}

TEST_F(EditorWindowTest, DiscardEndsAndAnUnmodifiedLevelClosesWithoutAsking) {
    open(normalProject(test::encodeJpeg(64, 40)));
    // Nothing was changed, so Escape ends the session at once; a question would need a box, which
    // fails without a display.
    routeEvent(state, key(Key::Escape));
    EXPECT_FALSE(state.core.session.running);

    // The session is started again by hand so that the effect of Discard can be seen.
    state.core.session.running = true;
    state.core.document.modified = true;
    applyCloseAnswer(state, static_cast<int>(CloseAnswer::Discard));
    EXPECT_FALSE(state.core.session.running);
}

TEST_F(EditorWindowTest, ModesBrushAndOpacity) {
    open(normalProject(test::encodeJpeg(64, 40)));
    // A scroll offset left from one list would be meaningless in another, so changing the mode has
    // to reset it.
    state.core.session.cursor.sidebarScroll = 100;
    routeEvent(state, mouse(InputKind::MouseButtonDown, MouseButton::Left, 200, 20));  // the Rules tab
    EXPECT_EQ(state.core.session.editorMode, EditorMode::Rules);
    EXPECT_FLOAT_EQ(state.core.session.cursor.sidebarScroll, 0);
    EXPECT_EQ(windowTitle(),
              "DAR Ozeva Razide - cave.videvodo.json - " + std::string(ruleRowLabel(0)) + " - brush 9 px - ready");
    // Tab goes on from Rules to the next enabled tab. GG is disabled in a normal level, which
    // leads round to Terrain.
    routeEvent(state, key(Key::Tab));
    EXPECT_EQ(state.core.session.editorMode, EditorMode::Terrain) << "no GG tab in a normal level";

    // The size grows by 2 and so stays odd, which keeps one cell at the centre of the brush.
    routeEvent(state, key(Key::RightBracket));
    EXPECT_EQ(windowTitle(), "DAR Ozeva Razide - cave.videvodo.json - Normal land - brush 11 px - ready");
    // Row 2 begins at 66 + 48 = 114, and the row index is also the attribute that painting will
    // use.
    routeEvent(state, mouse(InputKind::MouseButtonDown, MouseButton::Left, 100, 66 + 24 * 2));
    EXPECT_EQ(state.core.session.selectedAttribute, 2);
    EXPECT_EQ(windowTitle(), "DAR Ozeva Razide - cave.videvodo.json - Brick wall - brush 11 px - ready");

    routeEvent(state, key(Key::Equals));
    EXPECT_EQ(state.core.session.overlayOpacity, 160);
    // At x = 1000 the button is StepPlus, whose Terrain meaning raises the opacity by 16, from 160
    // to 176.
    routeEvent(state, mouse(InputKind::MouseButtonDown, MouseButton::Left, 1000, 20));  // "Opacity +"
    EXPECT_EQ(state.core.session.overlayOpacity, 176);
}

TEST_F(EditorWindowTest, DeletingAndDraggingAPlacementAreOneUndoStepEach) {
    open(normalProject(test::encodeJpeg(64, 40)));
    EditorSession& session = state.core.session;
    // This refers to the vector and not to an element, so it can still be read after placements
    // are erased or restored.
    auto& placements = state.core.document.level.placements;
    // The two placements differ in values[0], which later tells which of them is left after the
    // deletion.
    placements = {{5, 5, static_cast<std::uint8_t>(PlacementKind::StartingPlace), {}},
                  {9, 9, static_cast<std::uint8_t>(PlacementKind::StartingPlace), {1}}};
    session.editorMode = EditorMode::Objects;
    session.objects.selectedPlacement = 0;

    // The drag is switched on by hand in place of a press on the placement. Ten motions follow,
    // yet they must add one undo step together.
    session.gestures.dragging = true;
    for (int column = 6; column <= 15; ++column) routeEvent(state, at(InputKind::MouseMotion, column, 5));
    routeEvent(state, mouse(InputKind::MouseButtonUp, MouseButton::Left, 0, 0));
    EXPECT_EQ(placements[0].x, 15);
    EXPECT_EQ(state.core.document.undo.undoSteps.size(), 1u);
    EXPECT_FALSE(session.gestures.dragging);

    routeEvent(state, key(Key::Delete));
    ASSERT_EQ(placements.size(), 1u);
    EXPECT_EQ(placements[0].values[0], 1);
    // After the deletion index 0 means the other placement, so keeping the selection would let the
    // next Delete remove the wrong one.
    EXPECT_FALSE(session.objects.selectedPlacement);
    EXPECT_EQ(state.core.document.undo.undoSteps.size(), 2u);

    routeEvent(state, key(Key::Z, ctrl));
    ASSERT_EQ(placements.size(), 2u);
    // Column 15 and not 5 shows that only the deletion was undone and the drag stayed.
    EXPECT_EQ(placements[0].x, 15);
}

TEST_F(EditorWindowTest, WheelZoomsOverTheCanvasAndScrollsTheSidebar) {
    open(normalProject(test::encodeJpeg(64, 40)));
    const float zoom = state.core.session.view.zoom;
    InputEvent wheel;
    wheel.kind = InputKind::MouseWheel;
    wheel.x = 700;
    wheel.y = 300;
    wheel.wheel = 1;
    routeEvent(state, wheel);
    // The fitted zoom is 946 / 64, about 14.8, so one step gives about 17.7 and stays below the
    // limit of 32.
    EXPECT_FLOAT_EQ(state.core.session.view.zoom, std::min(zoom * 1.2f, 32.0f));
    wheel.y = 790;  // status band
    const ViewTransform before = state.core.session.view;
    routeEvent(state, wheel);
    EXPECT_EQ(state.core.session.view, before);
    // The pointer is now over the sidebar, where the wheel scrolls: two steps of 56 make 112. That
    // is within the 836 - 706 = 130 pixels the Terrain list can move in this window.
    wheel.x = 100;
    wheel.y = 300;
    wheel.wheel = -2;
    routeEvent(state, wheel);
    EXPECT_FLOAT_EQ(state.core.session.cursor.sidebarScroll, 112);
}

// The main loop draws only after events that performed something or that ask for a frame, so an event
// that changes the picture must report so, and one that changes nothing must not.
TEST_F(EditorWindowTest, RoutingReportsWhetherThePictureMayHaveChanged) {
    open(normalProject(test::encodeJpeg(64, 40)));
    struct Case {
        const char* name;
        InputEvent event;
        bool performed;
    };
    // The cases run in order on one editor: the release needs the press before it, and undo needs
    // the finished stroke. The events are built before the first is routed, so the zoom comes
    // last; earlier it would shift the cells that the canvas events aim at.
    const Case cases[] = {
        {"motion without a gesture", motion(300, 300, 1, 1), false},
        {"a key without a meaning", key(Key::K), false},
        {"a wheel over the status band", wheel(400, 790, 1), false},
        {"a press on the canvas paints", at(InputKind::MouseButtonDown, 10, 10), true},
        {"motion while painting", at(InputKind::MouseMotion, 20, 10), true},
        {"the release ends the stroke", mouse(InputKind::MouseButtonUp, MouseButton::Left, 0, 0), true},
        {"motion after the release", at(InputKind::MouseMotion, 30, 10), false},
        {"Tab changes the mode", key(Key::Tab), true},
        {"the brush size changes", key(Key::RightBracket), true},
        {"undo", key(Key::Z, ctrl), true},
        {"a wheel over the canvas zooms", wheel(600, 400, 1), true},
    };
    for (const Case& c : cases) EXPECT_EQ(routeEvent(state, c.event), c.performed) << c.name;
}

// A close request and a quit count as the same wish, since SDL sends both when the last window is
// closed. Admitting both could put the same question to the author twice.
TEST(EventBatchTest, OnlyTheFirstCloseRequestOfABatchIsRouted) {
    InputEvent close;
    close.kind = InputKind::CloseRequested;
    InputEvent quit;
    quit.kind = InputKind::Quit;
    InputEvent other;
    other.kind = InputKind::KeyDown;
    EventBatch batch;
    EXPECT_TRUE(admitToBatch(batch, other));
    EXPECT_TRUE(admitToBatch(batch, close));
    EXPECT_FALSE(admitToBatch(batch, quit));
    EXPECT_FALSE(admitToBatch(batch, close));
    // Other input still passes after a close request, because the author may cancel and go on
    // editing.
    EXPECT_TRUE(admitToBatch(batch, other));
    // The memory lasts for one batch, so a later request to close is heard again.
    EventBatch next;
    EXPECT_TRUE(admitToBatch(next, quit));
}

}  // namespace
}  // namespace zam
