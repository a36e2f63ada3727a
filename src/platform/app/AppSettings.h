#pragma once
// What the app itself takes from the deployment settings (data/settings.json) at start: the UI
// font and whether the Android bridge opens addresses for real. Read the same way, every key
// every time, for a window, a headless run and --check-data, so a value one of them refuses is
// refused by all three; the font file itself is looked over here (FontFile) rather than when the
// window first draws text. (The house adverts read theirs with HouseAdProvider::configFrom,
// next to this, in all three as well.)
#include <string>
#include <vector>

namespace zk {

class Settings;
struct DataCheck;
struct GameHooks;

struct AppSettings {
    std::string fontPath;
    bool openExternally = false;

    // Throws DataError naming the file and the key (`fontPath` for a font the renderer could
    // not read safely).
    static AppSettings read(const Settings& settings);

    // For --check-data: the settings (read as at start: these, the house adverts with their
    // promotions file, then the game's hooks.configure), the animators, the materials and the
    // sounds of a data directory, each through the reader the game uses for it.
    static std::vector<DataCheck> dataChecks(const GameHooks& hooks);
};

} // namespace zk
