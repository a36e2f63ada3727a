// Fuzz target for the UI font (the settings' fontPath): one input is one font file, loaded as the
// renderer loads it (GlFont::load: the checked reader, FontFile's look over the file, then the
// font parser bakes the atlas). A refusal with a message is the expected answer to bad input; a
// crash, a sanitizer report or a hang inside the parser is a finding, and so is a font that
// passes the look-over yet leaves glyphs with coordinates that are not finite.
#include "platform/core/Log.h"
#include "platform/render/GlFont.h"
#include "platform/ui/FontFile.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

[[noreturn]] void finding(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "font fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

// GlFont reads a path, as the game does: each input goes through one scratch file.
const std::string& scratchFile() {
    static const std::string path = [] {
        std::string p = (std::filesystem::temp_directory_path() / "zk-font-fuzz-XXXXXX").string();
        const int fd = mkstemp(p.data());
        if (fd < 0) finding("no scratch file");
        close(fd);
        std::atexit([] { std::remove(scratchFile().c_str()); });
        return p;
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string verdict = zk::FontFile::check(data, size);
    if (std::getenv("ZK_FUZZ_VERBOSE")) std::fprintf(stderr, "%s\n", verdict.empty() ? "accepted" : verdict.c_str());
    {
        std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) finding("cannot write the scratch file");
    }
    zk::LogCapture quiet;
    zk::GlFont font;
    const bool loaded = font.load(scratchFile());
    if (!verdict.empty()) {
        if (loaded) finding("a refused font was baked", verdict);
        if (quiet.count(zk::LogLevel::Error) != 1) finding("a refusal that was not logged once", verdict);
        return 0;
    }
    if (!loaded) return 0; // it passed but its glyphs did not fit the atlas: logged, not baked
    std::vector<zk::GlyphQuad> quads;
    std::string all;
    for (int c = zk::FontFile::kFirstCodePoint; c < 128; ++c) all += static_cast<char>(c);
    all += "\xC3\xA9\xC3\xBF"; // two Latin-1 letters
    font.layout(all, 0, 0, 24, quads);
    for (const zk::GlyphQuad& q : quads)
        if (!std::isfinite(q.x0) || !std::isfinite(q.y0) || !std::isfinite(q.x1) || !std::isfinite(q.y1))
            finding("a glyph quad that is not finite");
    if (!std::isfinite(font.width(all, 24))) finding("a width that is not finite");
    return 0;
}
