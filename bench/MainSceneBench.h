#pragma once
// The main scene as the game runs it, with an in-memory save, for benchmarks that play.
#include "tests/support/PlayingMainScene.h"

namespace bench {

using MainScene = support::PlayingMainScene;

}  // namespace bench
