// Stillfire: the game program. See README.md for the flags.
#include "app/ContentCheck.h"
#include "app/GameRun.h"
#include "app/RunOptions.h"

int main(int argc, char** argv) {
    app::RunOptions options;
    if (auto exit = app::ParseCommandLine(argc, argv, options)) return *exit;
    if (options.validateContent) return app::ValidateContentCommand(options);
    return app::RunGame(options);
}
