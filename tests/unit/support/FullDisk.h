#pragma once
// A disk that can fill up on demand, for save files: while it is installed, files the database
// library opens go through it, and while `full` is set every write to them fails as a full disk
// does (the library sees "database or disk is full"). Reads always work.
//
//   tests::FullDisk disk;               // installed for files opened from now on
//   ... open the store ...
//   disk.SetFull(true);                 // writes fail
//   disk.SetFull(false);                // room again
namespace tests {

class FullDisk {
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    void SetFull(bool full);
    // Writes refused since it was installed.
    int refusedWrites() const;
};

}  // namespace tests
