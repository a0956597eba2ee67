// Runs one mode of the vexa executable on a fresh engine and answers the process exit status.
// Kept apart from main() so that tests can run the same modes in-process.
#pragma once

#include <functional>
#include <optional>
#include <ostream>

#include "app/command_line.h"

namespace vexa::host {
class Engine;
}

namespace vexa::app {

int Run(const CommandLine& line, std::ostream& out, std::ostream& err);

// The frames of one game run: steps `engine` until it is done, the engine has shut down (the game
// quit) or `stopRequested()` answers true (Ctrl-C, SIGTERM), calling CheckGameFrame after each
// frame; answers the exit status.
using GameLoop = std::function<int(host::Engine& engine, const std::function<bool()>& stopRequested, std::ostream& err)>;

// One game run with every safeguard: the game-data folder checked, the data folder locked against
// a second game, the backend settings resolved, the stop signals turned into the orderly shutdown
// (which saves the profile), and the summary written to `out`. The headless mode and the window
// both run through here.
int RunGame(const CommandLine& line, std::ostream& out, std::ostream& err, const GameLoop& loop);

// After a frame: a failure that must stop the game (the shipped documents cannot be loaded),
// reported on `err` with its exit status; nothing while the game may go on.
std::optional<int> CheckGameFrame(host::Engine& engine, std::ostream& err);

}  // namespace vexa::app
