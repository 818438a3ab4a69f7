// SDL_main.h turns this main into the function that SDL's own entry (SDL_RunApp) calls with the arguments.
#include <SDL3/SDL_main.h>

#include "system/huge-page-restart.hpp"
#include "window/program-entry.hpp"

int main(int argc, char* argv[]) {
    if (const std::optional<int> answered = zam::answerHelpOrVersion(argc, argv)) return *answered;
    zam::restartWithHugePageHint(argv);
    return zam::runProgram(argc, argv);
}
