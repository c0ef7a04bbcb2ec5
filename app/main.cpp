// Stillfire: the game program. See README.md for the flags.
#include "app/GameRun.h"
#include "app/RunOptions.h"

int main(int argc, char** argv) {
    app::RunOptions options;
    if (auto exit = app::ParseCommandLine(argc, argv, options)) return *exit;
    return app::RunGame(options);
}
