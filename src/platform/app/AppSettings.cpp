/*
 * Turns the deployment settings into the values the app starts with, and builds the list of checks
 * a data directory goes through. Each check pairs a function that names files with one that reads
 * a single file and drops the result, so a bad file shows only by what its reader throws. The
 * settings check calls the same read() as a normal start, which keeps the two in agreement.
 */
#include "platform/app/AppSettings.h"

#include "platform/anim/AnimatorController.h"
#include "platform/app/App.h"
#include "platform/audio/WavFile.h"
#include "platform/graphics/MaterialLibrary.h"
#include "platform/kits/adverts/HouseAdProvider.h"
#include "platform/scene/DataChecker.h"
#include "platform/scene/Settings.h"
#include "platform/ui/FontFile.h"

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>

namespace zk {
namespace fs = std::filesystem;

AppSettings AppSettings::read(const Settings& settings) {
    AppSettings a;
    a.fontPath = settings.text("fontPath");
    // The bytes are loaded only to prove the font usable; they go on return and just the path is
    // kept.
    std::vector<unsigned char> font;
    if (const std::string error = FontFile::read(a.fontPath, font); !error.empty())
        settings.reject("fontPath", fmt::format("the font '{}' is not usable: {}", a.fontPath, error));
    a.openExternally = settings.flag("androidBridge.openExternally");
    return a;
}

namespace {

// The files with `extension` in <dataDir>/<sub>, sorted; none when there is no such directory.
std::vector<std::string> filesIn(const std::string& dataDir, const char* sub, const char* extension) {
    std::vector<std::string> out;
    std::error_code ec;
    const fs::path dir = fs::path(dataDir) / sub;
    // The error_code overloads report failure without throwing: a missing directory gives an empty
    // list, and an error while walking ends the loop.
    if (!fs::is_directory(dir, ec)) return out;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == extension) out.push_back(it->path().generic_string());
    // Directory order is unspecified, so sorting makes the checks run in the same order every
    // time.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

std::vector<DataCheck> AppSettings::dataChecks(const GameHooks& hooks) {
    std::vector<DataCheck> checks;
    checks.push_back({"settings file", "settings files",
                      [](const std::string& dir) { return std::vector<std::string>{dir + "/" + Settings::kFileName}; },
                      [configure = hooks.configure](const std::string& dir, const std::string&) {
                          const Settings s = Settings::read(dir);
                          (void)read(s);
                          (void)HouseAdProvider::configFrom(s, dir, 1);
                          if (configure) configure(s);
                      }});
    checks.push_back({"animator", "animators",
                      [](const std::string& dir) { return filesIn(dir, "animators", ".json"); },
                      [](const std::string&, const std::string& file) { (void)AnimatorController::load(file); }});
    // This path is named whether or not the file exists, so a missing one reaches the reader,
    // unlike the animators and sounds, which are listed from disk.
    checks.push_back({"materials file", "materials files",
                      [](const std::string& dir) { return std::vector<std::string>{dir + "/materials.json"}; },
                      [](const std::string&, const std::string& file) { MaterialLibrary::check(file); }});
    checks.push_back({"sound", "sounds", [](const std::string& dir) { return filesIn(dir, "sounds", ".wav"); },
                      [](const std::string&, const std::string& file) { (void)WavFile::load(file); }});
    return checks;
}

} // namespace zk
