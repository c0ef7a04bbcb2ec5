#pragma once
// What the command line asks of a run of the game.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct RunOptions {
    bool headless = false;
    std::optional<long> frames;  // stop after this many frames
    uint64_t seed = 1;
    std::string savePath;        // empty: the default file in the user's data folder
    bool resetSave = false;
    std::string contentDir;      // empty: the game's own content
    std::string reportPath;      // empty: no report
    bool countAllocations = false;  // the report's "performance" says which frames allocated
    bool validateContent = false;  // check the content root instead of playing
    bool autoplay = false;       // the built-in player drives the pointer
    bool noRevivals = false;     // the built-in player declines the revival offer
    bool untilLevelEnds = false;  // stop once the first level played is won or lost and the start screen is back
    std::string screenshotPath;  // non-empty: render offscreen, write frame `atFrame` there and stop
    long atFrame = 1;
    bool exitWhenReady = false;  // stop once the start screen is drawn and takes input (start-up timing)
    std::string fontPath;        // empty: the system's CJK font
    int fontFace = 0;            // the face inside a font collection
    // The host platform on the desktop: "none" (no adverts, every reward at once) or "sim"
    // (the stand-in host: visible stand-in adverts, analytics to a file, a login).
    std::string host = "none";
    double hostFill = 1.0;       // the stand-in's chance that a video or interstitial is ready
    std::string analyticsPath;   // empty: analytics.jsonl in the save's folder
    bool listBackups = false;    // list the save's backups instead of playing
    std::string restoreSave;     // non-empty: put this backup of the save in its place instead of playing
    std::string recordPath;      // non-empty: record the run's input there (app/Recording.h)
    std::string replayPath;      // non-empty: play that recording back instead of taking input
    // A windowed run's frame-rate cap, frames a second (0: the display's own rate); unset: the
    // player's saved option.
    std::optional<int> frameRate;
    // Insets of the interface from the top, bottom, left and right edges, canvas units (a
    // phone's notch and corners, tried on the desktop).
    float safeArea[4] = {0, 0, 0, 0};
};

// Parses argv; returns the exit code to stop with (help, bad flags) or nothing to go on.
std::optional<int> ParseCommandLine(int argc, char** argv, RunOptions& options);

}  // namespace app
