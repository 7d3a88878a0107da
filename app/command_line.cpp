/*
 * Turns argv into either RunOptions or the status and text to exit with. CLI11 stores the values
 * and checks some of them while it parses. Afterwards the options whose absence matters are copied
 * into optionals, and size, frame time, locale, time zone and clashing options are checked by
 * hand. A refused command line gives status 2, a request for help status 0. RunSeed works apart
 * from parsing: it settles the random seed from the option, the mode and a clock value.
 */
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>

#include "app/run_options.h"
#include "engine/platform/device_locale.h"

namespace app {

namespace {

// "1080x1920" -> width and height; anything else is refused.
bool ParseSize(const std::string& text, int& width, int& height) {
  // The first 'x' splits the text: in "1080x1920" it is at 4, so the width is the first four
  // characters and the height starts at 5.
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  try {
    std::size_t usedW = 0, usedH = 0;
    // stoi throws when no number leads the text or when it does not fit an int; the catch below
    // turns both into a refusal.
    int w = std::stoi(text.substr(0, x), &usedW);
    int h = std::stoi(text.substr(x + 1), &usedH);
    // stoi stops quietly at the first character it cannot use, so the used lengths must cover both
    // halves. "1080x1920px" reads 1920 with usedH 4, but 6 characters follow the 'x', so it is
    // refused. Each side must be from 16 to 8192.
    if (usedW != x || usedH != text.size() - x - 1 || w < 16 || h < 16 || w > 8192 || h > 8192) return false;
    // Written only once everything has passed, so refused text leaves the caller's numbers as they
    // were.
    width = w;
    height = h;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// CLI11's own range checks print the whole range of a double; say plainly what is wanted.
CLI::Validator WholeNumber(long long minimum, long long maximum) {
  return CLI::Validator(
      [minimum, maximum](std::string& text) -> std::string {
        char* end = nullptr;
        // strtoll sets errno on overflow but does not clear it on success, so an ERANGE left by an
        // earlier call would refuse a good number.
        errno = 0;
        const long long value = std::strtoll(text.c_str(), &end, 10);
        // ERANGE: a number too long for any count clamps to the largest one; it is out of range, not that.
        if (end == text.c_str() || *end != '\0' || errno == ERANGE || value < minimum || value > maximum)
          return "expected a whole number from " + std::to_string(minimum) + " to " + std::to_string(maximum) +
                 ", got '" + text + "'";
        // To CLI11 an empty string means the value passed; any other text is the error to show.
        return {};
      },
      "N");
}

// Up to a million seconds: any longer wait is a slip, and past a float's range it would read as infinity.
CLI::Validator Seconds() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        char* end = nullptr;
        double value = std::strtod(text.c_str(), &end);
        // Text with no number leaves end at the start, and "5s" leaves it at the 's'. NaN would
        // slip through both range comparisons, since each is false for it, so isfinite has to
        // catch it.
        if (end == text.c_str() || *end != '\0' || !std::isfinite(value) || value < 0 || value > 1e6)
          return "expected seconds from 0 to 1000000, got '" + text + "'";
        return {};
      },
      "S");
}

}  // namespace

std::variant<RunOptions, CommandLineExit> ParseCommandLine(int argc, char** argv) {
  RunOptions o;
  CLI::App cli{"prototypes: a start-up scene and a hub of small game prototypes"};
  cli.set_help_flag("--help", "Print this help and exit");
  std::string size;
  std::string frameTime;
  // These locals cannot say whether their option was given, as 0 is also their starting value;
  // count() tells that after parsing.
  long frames = 0;
  float offline = 0;
  long shotAt = 0, shotEvery = 0;
  cli.add_option("--scene", o.scene, "Start in this scene (a name or build index) instead of build index 0");
  cli.add_flag("--list-scenes", o.listScenes, "Print the build list and exit");
  std::string typeName;
  // The value may be left out: --list-types alone leaves typeName empty, which asks for every
  // type.
  auto* typesOpt = cli.add_option("--list-types", typeName,
                                  "Print every component, asset, node, struct and enumeration that scene and asset "
                                  "files may name, or TYPE's fields (form, range, default, required), and exit")
                       ->expected(0, 1)
                       ->type_name("[TYPE]");
  cli.add_flag("--headless", o.headless, "Run without a window (offscreen GL, scripted input)");
  auto* framesOpt = cli.add_option("--frames", frames, "Stop after N frames")->check(WholeNumber(1, kMaxFrames));
  // Kept as text, so the check after parsing can quote exactly what was typed.
  auto* dtOpt = cli.add_option("--dt", frameTime, "Fixed frame time in seconds (headless default 1/60)");
  // The upper bound is the largest 32-bit value, 4294967295, so an accepted number fits o.seed.
  cli.add_option("--seed", o.seed, "Seed of the random generator")
      ->check(WholeNumber(0, std::numeric_limits<std::uint32_t>::max()));
  auto* sizeOpt = cli.add_option("--size", size, "Window or frame size WxH (default 1080x1920)");
  // Whether the file is one to read (a regular file, not too large) is checked when it is read.
  cli.add_option("--input", o.inputScript, "Scripted fingers and keys (JSON)")->check(CLI::ExistingFile);
  cli.add_option("--screenshot", o.screenshot,
                 "Write a PNG screenshot of the last frame to FILE, also when the window is closed");
  auto* atOpt =
      cli.add_option("--screenshot-at", shotAt, "Take the screenshot at frame N")->check(WholeNumber(1, kMaxFrames));
  auto* everyOpt = cli.add_option("--screenshot-every", shotEvery, "Take a screenshot every N frames, as FILE-<frame>.png (six digits; .png added when FILE has none)")
                       ->check(WholeNumber(1, kMaxFrames));
  cli.add_option("--data-dir", o.dataDir, "Where preferences and saves live");
  cli.add_option("--assets-dir", o.assetsDir,
                 "Read scenes, sprites and resources from DIR instead of the built-in assets")
      ->check(CLI::ExistingDirectory);
  cli.add_option("--locale", o.locale, "Device locale, xx_YY (e.g. de_DE)");
  cli.add_option("--timezone", o.timezone, "Device time zone, an IANA ID (e.g. Europe/Berlin, GB, UTC)");
  auto* offlineOpt =
      cli.add_option("--offline-for", offline, "Report the network offline for S seconds")->check(Seconds());
  cli.add_option("--report", o.report, "Write a JSON run report to FILE at exit");
  cli.add_option("--record", o.record, "Record the session's fingers, keys and frame times to FILE (a window only)");
  cli.add_option("--trace", o.trace, "Write every frame's phases to FILE as Trace Event JSON");
  cli.add_flag("--overlay", o.overlay, "Show the debug overlay (F1 toggles it in a window)");
  bool watch = false;
  // The '!' makes --no-watch store false. Either spelling raises the count, so o.watch stays empty
  // only when neither is given.
  auto* watchOpt =
      cli.add_flag("--watch,!--no-watch", watch,
                   "Reload the scene when one of its files changes (default: on in a window, off headless)");

  try {
    // Help arrives as an exception too. CallForHelp derives from ParseError, so its catch must
    // stay first, or --help would end with status 2.
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return CommandLineExit{0, cli.help()};
  } catch (const CLI::ParseError& e) {
    return CommandLineExit{2, std::string("prototypes: ") + e.what()};
  }

  // Tests the count and not the text, because an empty name is a valid request here.
  if (typesOpt->count()) o.listTypes = typeName;
  if (framesOpt->count()) o.frames = frames;
  if (atOpt->count()) o.screenshotAt = shotAt;
  if (everyOpt->count()) o.screenshotEvery = shotEvery;
  if (offlineOpt->count()) o.offlineFor = offline;
  if (watchOpt->count()) o.watch = watch;
  if (dtOpt->count()) {
    char* end = nullptr;
    float dt = std::strtof(frameTime.c_str(), &end);
    // Zero is refused and 1 is accepted: "0.02" passes, "0" and "1.5" do not.
    if (end == frameTime.c_str() || *end != '\0' || !std::isfinite(dt) || dt <= 0 || dt > 1)
      return CommandLineExit{2, "prototypes: --dt: expected seconds between 0 and 1, got '" + frameTime + "'"};
    o.frameTime = dt;
  }
  // Without --size, ParseSize is not called and the default width and height stand.
  if (sizeOpt->count() && !ParseSize(size, o.width, o.height))
    return CommandLineExit{2, "prototypes: --size: expected WxH such as 1080x1920, got '" + size + "'"};
  // True even when the size typed equals the default, so an explicit 1080x1920 still counts as
  // asked for.
  o.sizeAsked = sizeOpt->count() > 0;
  if (!o.record.empty() && o.headless)
    return CommandLineExit{2, "prototypes: --record: records a session played in a window; --headless has none"};
  // Relies on the optionals filled above; both options only choose frames, and the file name comes
  // from --screenshot.
  if ((o.screenshotAt || o.screenshotEvery) && o.screenshot.empty())
    return CommandLineExit{2, "prototypes: --screenshot-at and --screenshot-every need --screenshot FILE"};
  if (!o.locale.empty()) {
    const auto& l = o.locale;
    // The length is tested first, which keeps the indexes in range. The casts matter because
    // islower and isupper are undefined for negative char values. Only the shape is checked:
    // "de_DE" passes, "de" and "DE_de" do not.
    bool ok = l.size() == 5 && std::islower(static_cast<unsigned char>(l[0])) &&
              std::islower(static_cast<unsigned char>(l[1])) && l[2] == '_' &&
              std::isupper(static_cast<unsigned char>(l[3])) && std::isupper(static_cast<unsigned char>(l[4]));
    if (!ok) return CommandLineExit{2, "prototypes: --locale: expected xx_YY such as de_DE, got '" + l + "'"};
  }
  if (!o.timezone.empty()) {
    // Any ID the installed tzdata knows, those without a slash too (GB, UTC);
    // with no tzdata to ask, anything shaped like an ID.
    const std::optional<bool> known = engine::IsKnownTimeZone(o.timezone);
    const bool ok = known ? *known : engine::IsTimeZoneShaped(o.timezone);
    if (!ok)
      return CommandLineExit{
          2, "prototypes: --timezone: expected a time-zone ID such as Europe/Berlin, got '" + o.timezone + "'"};
  }
  return o;
}

// An asked seed of 0 is honoured, since the optional is tested and not its value. In a window the
// upper half of the ticks is folded into the lower: 0x100000002 gives 2 ^ 1 = 3.
std::uint32_t RunSeed(const std::optional<std::uint32_t>& asked, bool headless, std::uint64_t clockTicks) {
  if (asked) return *asked;
  if (headless) return 0;
  // Both halves of the clock count, so launches a few seconds apart differ in every bit.
  return static_cast<std::uint32_t>(clockTicks ^ (clockTicks >> 32));
}

}  // namespace app
