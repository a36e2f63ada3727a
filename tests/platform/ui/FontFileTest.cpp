// FontFile: what the font parser is given. Real fonts and the seed fonts pass; anything the
// parser would read out of bounds, recurse on without end, or cast out of range is refused.
#include "platform/ui/FontFile.h"

#include "platform/core/DataFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace zk {
namespace {

const std::string kSeeds = ZK_TEST_DATA_DIR "/../fuzz/corpus/font/";

std::vector<unsigned char> bytesOf(const std::string& path) {
    std::vector<unsigned char> b;
    EXPECT_EQ(DataFile::read(path, FontFile::kMaxFileBytes, b), "") << path;
    return b;
}

std::string check(const std::vector<unsigned char>& b) { return FontFile::check(b.data(), b.size()); }

TEST(FontFileTest, RealFontsAndTheSeedsPass) {
    for (const char* f : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf", "DejaVuSerif.ttf"}) {
        const std::string path = std::string("/usr/share/fonts/truetype/dejavu/") + f;
        if (std::filesystem::exists(path)) {
            EXPECT_EQ(check(bytesOf(path)), "") << path;
        }
    }
    for (const char* f : {"format0.ttf", "format4.ttf", "format4-long-loca.ttf", "format6.ttf", "format12.ttf"})
        EXPECT_EQ(check(bytesOf(kSeeds + f)), "") << f;
}

TEST(FontFileTest, BrokenFontsAreRefusedWithWhatIsWrong) {
    EXPECT_EQ(check(bytesOf(kSeeds + "cycle.ttf")), "composite glyphs nested too deep (or in a cycle)");
    EXPECT_EQ(check(bytesOf(kSeeds + "past-glyphs.ttf")), "code point 32 maps to glyph 9, past the 4 glyphs");
    EXPECT_EQ(check(bytesOf(kSeeds + "truncated.ttf")), "the 'cmap' table lies outside the file");
    const std::vector<unsigned char> text = {'{', '"', 'a', '"', ':', '1', '}'};
    EXPECT_EQ(check(text), "not a TrueType font");
    const std::vector<unsigned char> otto = {'O', 'T', 'T', 'O', 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(check(otto), "CFF outlines (OpenType 'OTTO'): only TrueType outlines are read");
    EXPECT_EQ(check({}), "an offset or count points past the end of its data");
}

// A font cut short anywhere, or with bytes changed anywhere, is read over or refused, never
// read past its end (the sanitizer build checks the reads).
TEST(FontFileTest, TruncatedAndScrambledFontsAreSafeToLookOver) {
    const std::vector<unsigned char> good = bytesOf(kSeeds + "format4.ttf");
    for (std::size_t n = 0; n + 2 < good.size(); n += 7) { // the last two bytes pad the last table
        const std::vector<unsigned char> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_NE(check(cut), "") << "cut at " << n;
    }
    std::mt19937 rng(26);
    for (int i = 0; i < 2000; ++i) {
        std::vector<unsigned char> b = good;
        for (int k = 0; k < 4; ++k) b[rng() % b.size()] = static_cast<unsigned char>(rng());
        (void)check(b);
    }
}

} // namespace
} // namespace zk
