#pragma once
#include "app/RunOptions.h"

namespace app {

// `stillfire --validate-content`: prints every fault of the content root, one per line, and
// returns 1 when there is any.
int ValidateContentCommand(const RunOptions& options);

}  // namespace app
