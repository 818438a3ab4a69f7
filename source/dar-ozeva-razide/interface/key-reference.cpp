/*
 * Supplies the help texts for the current mode: a full list of lines from keyReference and a
 * single short line from mouseHint. The list runs from the keys common to all modes through the
 * mode's own block to the note on recovery copies, with empty strings as blank lines between. The
 * texts are plain literals with no link to the routing, so a key that changes in decideAction has
 * to be changed here by hand.
 */
#include "interface/key-reference.hpp"

namespace zam {

std::vector<std::string> keyReference(EditorMode mode, bool ggLevel) {
    std::vector<std::string> lines{
        "KEYS AND MOUSE (F1 OR ESC HIDES THIS)",
        "",
        "CTRL+S SAVE   CTRL+E EXPORT   CTRL+Z UNDO   CTRL+Y REDO",
        "TAB NEXT MODE   F FIT   V VISUAL   A ATTRIBUTES",
        "[ ] BRUSH SIZE   - = STEP   MIDDLE DRAG PAN   WHEEL ZOOM",
        "ESC: CLOSES WHAT IS OPEN, THEN ASKS TO CLOSE THE EDITOR",
    };
    // This depends on the level and not on the mode, because decideKey accepts P and Ctrl+N in
    // every mode of a GG level and ignores them elsewhere.
    if (ggLevel) lines.emplace_back("P GG PREVIEW   CTRL+N NEW GG THEME");
    lines.emplace_back("");
    switch (mode) {
        case EditorMode::Terrain:
            lines.insert(lines.end(), {
                                          "TERRAIN",
                                          "LEFT PAINT   RIGHT PICK THE CELL'S ATTRIBUTE",
                                          "G FILL REGION   CTRL+G REPLACE ATTRIBUTE (WITHIN A SELECTION)",
                                          "R SELECT TOOL: LEFT DRAG SELECTS, LEFT DRAG INSIDE MOVES",
                                          "CTRL+C COPY   CTRL+X CUT   DEL/BACKSPACE CLEAR   SHIFT+G FILL",
                                          "CTRL+V PASTE: LEFT STAMPS, RIGHT OR ESC DROPS",
                                          "X FLIP LEFT-RIGHT   Y FLIP TOP-BOTTOM   Z TURN CLOCKWISE",
                                          "ESC DROPS THE PASTE, THEN THE SELECTION",
                                      });
            break;
        case EditorMode::Objects:
            lines.insert(lines.end(), {
                                          "OBJECTS",
                                          "LEFT ADD / SELECT / DRAG   RIGHT SELECT",
                                          "1-5 PROPERTY ROW   UP DOWN - = CHANGE VALUE",
                                          "DEL/BACKSPACE DELETE   LINKED / PAIR ON THE TOOLBAR",
                                      });
            break;
        case EditorMode::Rules:
        case EditorMode::GG:
            lines.insert(lines.end(), {
                                          mode == EditorMode::Rules ? "RULES" : "GG",
                                          "LEFT SELECTS A ROW   UP DOWN - = CHANGE   RETURN EDITS TEXT",
                                      });
            break;
    }
    lines.emplace_back("");
    lines.emplace_back(
        "RECOVERY COPIES: $XDG_STATE_HOME/dar-ozeva-razide/recovery/ - A DELETED PROJECT'S COPY GOES AFTER 30 DAYS");
    return lines;
}

std::string mouseHint(const EditorSession& session) {
    switch (session.editorMode) {
        case EditorMode::Terrain:
            // The tests follow the precedence of decideButtonDown: a resting block, then the
            // select tool, then painting. A block in motion gets one of the later hints, since a
            // right press then picks instead of dropping.
            if (session.region.floating && !session.region.floating->moving)
                return "LEFT: STAMP   X Y: FLIP   Z: TURN   RIGHT: DROP";
            if (session.region.selectTool) return "LEFT: SELECT / MOVE   RIGHT: PICK";
            return "LEFT: PAINT   RIGHT: PICK";
        case EditorMode::Objects: return "LEFT: ADD / SELECT / DRAG   RIGHT: SELECT";
        case EditorMode::Rules:
        case EditorMode::GG: break;
    }
    // Rules and GG end here; a press on the canvas does nothing in them, so the hint points to the
    // sidebar.
    return "CLICK A SIDEBAR ROW   +/-: CHANGE";
}

}  // namespace zam
