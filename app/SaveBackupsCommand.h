#pragma once
#include "app/RunOptions.h"

namespace app {

// --list-backups and --restore-save: the save's backups by hand, instead of playing. The exit
// code: 0 when the list was printed or the backup put in place, 1 when it could not be.
int SaveBackupsCommand(const RunOptions& options);

}  // namespace app
