/*
 * Turns the program's arguments into a RunOptions. Each option is first declared with the field or
 * callback that takes its value, its check and its ties to other options; one parse at the end
 * then does the reading and fills the fields. A field whose option is not given keeps the value
 * the caller put there. The result tells the caller whether to go on or to leave with an exit
 * code.
 */
#include <algorithm>
#include <cctype>
#include <cstdio>

#include <CLI/CLI.hpp>

#include "app/RunOptions.h"

namespace app {

namespace {
// "PATH:FACE" or "PATH"; a colon followed by anything but digits stays part of the path.
void SplitFont(const std::string& value, RunOptions& o) {
    // The last colon is the one that counts, so earlier ones stay in the path: "a:b.ttc:2" gives
    // path "a:b.ttc" and face 2, while "a:b.ttc" is all path with face 0.
    const size_t colon = value.rfind(':');
    // The size test is needed because all_of is true for an empty range: without it "a.ttc:" would
    // count as having a face, and stoi throws on an empty string.
    const bool hasFace = colon != std::string::npos && colon + 1 < value.size() &&
                         std::all_of(value.begin() + long(colon) + 1, value.end(), [](unsigned char c) { return std::isdigit(c); });
    o.fontPath = hasFace ? value.substr(0, colon) : value;
    o.fontFace = hasFace ? std::stoi(value.substr(colon + 1)) : 0;
}
}  // namespace

// An empty result means the run goes on with what is in `o`; a number is the exit code to stop
// with.
std::optional<int> ParseCommandLine(int argc, char** argv, RunOptions& o) {
    CLI::App cli{"Stillfire - walk the soldier through the rooms; let go and he fires."};
    cli.add_flag("--headless", o.headless, "Run with no window and no audio device");
    cli.add_option("--frames", o.frames, "Stop after N frames")
        ->check(CLI::Validator(
            [](const std::string& value) {
                // Only digits pass, so "-5", "+5" and "1.5" are refused while "0" is accepted. The
                // unsigned char matters: isdigit is undefined for negative values, which a plain
                // char may hold.
                const bool digits = !value.empty() && std::all_of(value.begin(), value.end(), [](unsigned char c) {
                    return std::isdigit(c);
                });
                // A validator answers with an empty string to accept the value; any other text is
                // the error shown.
                return digits ? std::string() : "\"" + value + "\" is not a number of frames (0 or more)";
            },
            "NONNEGATIVE"));
    cli.add_option("--seed", o.seed, "Seed of the game's random source (default 1)");
    cli.add_option("--save", o.savePath,
                   "Save file (default: $XDG_DATA_HOME/stillfire/save.db); \":memory:\" keeps nothing")
        ->check(CLI::Validator(
            [](const std::string& value) {
                return value.empty() ? std::string("the save file needs a name (or \":memory:\" to keep nothing)")
                                     : std::string();
            },
            ""));
    cli.add_flag("--reset-save", o.resetSave, "Start from empty progress (the save file is cleared)");
    cli.add_option("--content", o.contentDir, "Content root (default: the game's own content)");
    cli.add_option("--report", o.reportPath, "Write a JSON summary of the run to FILE at exit");
    cli.add_flag("--count-allocations", o.countAllocations,
                 "Count heap allocations; the report's performance lists the frames of steady play that allocated");
    cli.add_flag("--autoplay", o.autoplay, "The built-in player plays: it drags the joystick and lifts the finger");
    cli.add_flag("--no-revivals", o.noRevivals,
                 "With --autoplay: the built-in player declines the revival offer and goes back to the start screen");
    cli.add_flag("--until-level-ends", o.untilLevelEnds,
                 "Stop when the first level played has been won or lost and the start screen shows again");
    cli.add_flag("--validate-content", o.validateContent,
                 "Check every table, template, animation and level map of the content root; exit 1 on any fault");
    // The option is kept in a variable so that --at-frame can name it as the one it needs.
    CLI::Option* shot = cli.add_option("--screenshot", o.screenshotPath,
                                       "Render offscreen (no display needed), write frame --at-frame to FILE as PNG and stop");
    // Given without --screenshot this is an error, and so is frame 0.
    cli.add_option("--at-frame", o.atFrame, "The frame --screenshot writes (default 1)")
        ->check(CLI::PositiveNumber)
        ->needs(shot);
    cli.add_flag("--exit-when-ready", o.exitWhenReady,
                 "Stop at the end of the first frame that drew the start screen and print its wall-clock time "
                 "to stderr (for timing the start-up)");
    // One value fills two fields, the path and the face, so a callback splits it instead of a
    // plain binding.
    cli.add_option_function<std::string>(
           "--font", [&o](const std::string& value) { SplitFont(value, o); },
           "Font of every text, PATH[:FACE] (default: the system's CJK font)")
        ->type_name("PATH[:FACE]");
    cli.add_option("--host", o.host,
                   "Host platform: none (default; no adverts, rewards at once) or sim (the stand-in host)")
        ->check(CLI::IsMember({"none", "sim"}));
    cli.add_option("--host-fill", o.hostFill,
                   "With --host sim: the chance (0..1, default 1) that a video or interstitial is ready")
        ->check(CLI::Range(0.0, 1.0));
    cli.add_option("--analytics", o.analyticsPath,
                   "With --host sim: the JSON-lines file analytics go to (default: analytics.jsonl beside the save)");
    CLI::Option* list = cli.add_flag("--list-backups", o.listBackups,
                                     "List the save's backups, newest first, with their dates, sizes and checks, and exit");
    cli.add_option("--restore-save", o.restoreSave,
                   "Put the backup NAME (a name from --list-backups) in the save's place, keeping the save aside, and exit")
        ->type_name("NAME")
        ->check(CLI::Validator(
            [](const std::string& value) {
                return value.empty() ? std::string("give the name of a backup (--list-backups lists them)") : std::string();
            },
            ""))
        ->excludes(list);
    // Kept for --replay below, which excludes it: one run cannot both record and play back.
    CLI::Option* record = cli.add_option("--record", o.recordPath,
                   "Record the seed, the options that shape play and every input to FILE (from a save with no progress)");
    cli.add_option("--replay", o.replayPath,
                   "Play a recording back (its inputs, not the built-in player's), ending with the recorded run's report and save")
        ->excludes(record);
    // "display" is stored as 0. The membership check runs before the callback, so stoi only ever
    // sees "30" or "60".
    cli.add_option_function<std::string>(
           "--frame-rate", [&o](const std::string& value) { o.frameRate = value == "display" ? 0 : std::stoi(value); },
           "Cap of a windowed run: 30, 60 or display (default: the player's option, else the display's rate)")
        ->check(CLI::IsMember({"30", "60", "display"}))
        ->type_name("30|60|display");
    cli.add_option_function<std::string>(
           "--safe-area",
           [&o](const std::string& value) {
               // sscanf returns how many numbers it converted: "44,34,0,0" gives 4 and is taken as
               // top, bottom, left, right, but "44,34" gives 2 and is refused. The ValidationError
               // is a ParseError, so the catch below handles it like any other mistake.
               if (std::sscanf(value.c_str(), "%f,%f,%f,%f", &o.safeArea[0], &o.safeArea[1], &o.safeArea[2], &o.safeArea[3]) != 4)
                   throw CLI::ValidationError("--safe-area", "give four numbers: top,bottom,left,right");
           },
           "Keep the buttons out of insets from the top, bottom, left and right edges, in canvas units (as a phone's notch)")
        ->type_name("T,B,L,R");
    try {
        // The callbacks above run in here, while `o` and the locals they refer to are still alive.
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end well; any mistake on the command line is the usual 2.
        return cli.exit(e) == 0 ? 0 : 2;
    }
    return std::nullopt;
}

}  // namespace app
