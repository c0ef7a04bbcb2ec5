/*
 * Puts a thin layer between SQLite and the platform's own file system, so that writes can be made
 * to fail on request. The constructor registers the layer as the default, Open pairs each file
 * with a real one, and the calls on that file are passed through, with Write alone consulting the
 * full flag. The state is shared by the whole program, so one FullDisk may exist at a time.
 */
#include "unit/support/FullDisk.h"

#include <sqlite3.h>

#include <cassert>

namespace tests {

namespace {

// Our file: the library's own file object follows this header in the same block.
struct ShimFile {
    // Must stay the first member: SQLite hands back a sqlite3_file pointer, which is cast to
    // ShimFile.
    sqlite3_file base;  // its methods are ours
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_vfs* gReal = nullptr;
sqlite3_vfs gShim{};
sqlite3_io_methods gMethods{};
const sqlite3_io_methods* gRealMethods = nullptr;
bool gFull = false;
int gRefused = 0;

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->real(); }

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    // Refused before the real file is reached, so no part of the write lands. Truncate and Sync
    // still work while full.
    if (gFull) {
        ++gRefused;
        return SQLITE_FULL;
    }
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<ShimFile*>(file);
    // SQLite calls xClose after a failed xOpen if the methods are set, so they stay null until the
    // real open succeeds.
    shim->base.pMethods = nullptr;
    const int rc = gReal->xOpen(gReal, name, shim->real(), flags, outFlags);
    if (rc != SQLITE_OK) return rc;
    // Version 2 methods (shared memory for the log); the real file's own calls stay its own.
    gRealMethods = shim->real()->pMethods;
    shim->base.pMethods = &gMethods;
    return SQLITE_OK;
}

}  // namespace

FullDisk::FullDisk() {
    // A second install would find gShim as the default, and Open would call itself without end.
    assert(gReal == nullptr && "one full disk at a time");
    gReal = sqlite3_vfs_find(nullptr);
    gShim = *gReal;
    gShim.zName = "stillfire-full-disk";
    // SQLite allocates this many bytes per file, which leaves room for the real object behind the
    // header.
    gShim.szOsFile = static_cast<int>(sizeof(ShimFile)) + gReal->szOsFile;
    gShim.xOpen = Open;
    gShim.pNext = nullptr;
    gMethods = sqlite3_io_methods{2,     Close,         Read,     Write,    Truncate,  Sync,
                                  FileSize, Lock,       Unlock,   CheckReservedLock,  FileControl,
                                  SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap,
                                  nullptr, nullptr};
    gFull = false;
    gRefused = 0;
    // The 1 makes it the default, used by connections that name no file system. Files already open
    // keep their own methods.
    sqlite3_vfs_register(&gShim, 1);
}

FullDisk::~FullDisk() {
    // Close stores opened through the layer first: a file they opened later would reach Open with
    // gReal null.
    sqlite3_vfs_unregister(&gShim);
    gReal = nullptr;
    gFull = false;
}

void FullDisk::SetFull(bool full) { gFull = full; }
int FullDisk::refusedWrites() const { return gRefused; }

}  // namespace tests
