#pragma once
// The game's desktop icon, drawn by the game itself: the police robot's head under its siren on
// a night-blue tile. `zarnovik --write-icons DIR` writes it at the sizes a desktop looks for, as
// DIR/<N>x<N>/apps/<name>.png (the icon theme's layout, so DIR installs as share/icons/hicolor).
#include <span>
#include <string>

namespace zk {

class PixelCanvas;

class GameIcon {
public:
    // The name the desktop entry and the AppStream metadata give the icon.
    static constexpr const char* kName = "com.zarnovik.game";
    static std::span<const int> sizes();
    static void draw(PixelCanvas& canvas);
    // Writes every size; false (with the file named in `error`) at the first that fails.
    static bool writeAll(const std::string& dir, std::string& error);
};

} // namespace zk
