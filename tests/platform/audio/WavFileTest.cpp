/*
 * Checks WAV encoding and decoding in memory and on disk. Round trips measure how much precision
 * each bit depth loses, while hand-made byte strings cover stereo input, chunks to be skipped and
 * a table of malformed files. Those strings are built from little-endian pieces: a RIFF header,
 * then an optional fmt chunk, then whatever the case needs. Errors must arrive as WavError with
 * the file's name at the front of the message.
 */
#include "platform/audio/SoundSynth.h"
#include "platform/audio/WavFile.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace zk {
namespace {

// Little-endian pieces for hand-made files.
struct Bytes {
    std::vector<std::uint8_t> b;
    // Reads exactly four characters, so shorter tags need padding, as in "fmt " with its trailing
    // space.
    Bytes& tag(const char* t) {
        b.insert(b.end(), t, t + 4);
        return *this;
    }
    // Writes the low byte first and drops anything above 16 bits.
    Bytes& u16(unsigned v) {
        b.push_back(static_cast<std::uint8_t>(v & 0xFF));
        b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
        return *this;
    }
    // The low half goes first: 0x12345678 becomes 78 56 34 12.
    Bytes& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Bytes& raw(std::initializer_list<std::uint8_t> v) {
        b.insert(b.end(), v);
        return *this;
    }
};

// The RIFF size field stays 0. The stereo test decodes a file built this way, so the decoder must
// not insist on that field.
Bytes header() { return Bytes().tag("RIFF").u32(0).tag("WAVE"); }
// A blockAlign of 0 means work it out: 2 channels * 16 bits / 8 = 4 bytes per frame. Passing
// another value makes a header that contradicts itself. The same buffer is returned so that calls
// can be chained.
Bytes& fmtChunk(Bytes& f, unsigned format, unsigned channels, std::uint32_t rate, unsigned bits,
                unsigned blockAlign = 0) {
    if (!blockAlign) blockAlign = channels * bits / 8;
    return f.tag("fmt ").u32(16).u16(format).u16(channels).u32(rate).u32(rate * blockAlign).u16(blockAlign).u16(bits);
}

TEST(WavFileTest, RoundTripsAtBothDepths) {
    const AudioClip original = *SoundSynth::make("punch");
    for (int bits : {16, 8}) {
        const AudioClip back = WavFile::decode(WavFile::encode(original, bits), "punch", "punch.wav");
        ASSERT_EQ(back.frames(), original.frames()) << bits;
        EXPECT_EQ(back.sampleRate(), AudioClip::kSampleRate);
        EXPECT_EQ(back.name(), "punch");
        // The error allowed is one quantisation step, which is 1/32768 at 16 bits and 1/128 at 8
        // bits.
        const float step = bits == 16 ? 1.0f / 32768 : 1.0f / 128;
        float worst = 0;
        for (std::size_t i = 0; i < original.frames(); ++i)
            worst = std::max(worst, std::fabs(back.samples()[i] - original.samples()[i]));
        EXPECT_LE(worst, step) << bits << " bits";
    }

    const auto dir = std::filesystem::temp_directory_path() / ("zk-wav-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "odd.wav").string();
    // An odd number of 8-bit samples needs the pad byte after the data chunk.
    const AudioClip odd("odd", {0.5f, -0.5f, 0.25f}, 22050);
    // Three mono 8-bit samples make 3 bytes of data; the even file size checked below shows that
    // the pad byte was written.
    WavFile::save(path, odd, 8);
    const AudioClip loaded = WavFile::load(path);
    // The clip takes its name from the file name without directory or extension.
    EXPECT_EQ(loaded.name(), "odd");
    EXPECT_EQ(loaded.sampleRate(), 22050);
    ASSERT_EQ(loaded.frames(), 3u);
    EXPECT_NEAR(loaded.samples()[1], -0.5f, 1.0f / 128);
    EXPECT_EQ(std::filesystem::file_size(path) % 2, 0u);
    std::filesystem::remove_all(dir);
}

TEST(WavFileTest, MixesStereoToMonoAndSkipsChunksItDoesNotKnow) {
    Bytes f = header();
    // The chunk declares 3 bytes but takes up 4. A reader that skipped only 3 would look for the
    // next tag one byte too early.
    f.tag("LIST").u32(3).raw({'a', 'b', 'c', 0}); // odd size, padded
    fmtChunk(f, 1, 2, 48000, 16);
    // Eight bytes are two frames of two 16-bit samples. 0x4000 is 16384 / 32768 = 0.5, and 0xC000
    // is negative in two's complement, -0.5. Averaging the channels gives 0.25 and -0.5.
    f.tag("data").u32(8).u16(0x4000).u16(0x0000).u16(0xC000).u16(0xC000); // (0.5, 0) (-0.5, -0.5)
    const AudioClip c = WavFile::decode(f.b, "s", "s.wav");
    EXPECT_EQ(c.sampleRate(), 48000);
    ASSERT_EQ(c.frames(), 2u);
    EXPECT_FLOAT_EQ(c.samples()[0], 0.25f);
    EXPECT_FLOAT_EQ(c.samples()[1], -0.5f);
}

TEST(WavFileTest, RefusesMalformedFiles) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* expected;
    };
    // Starts from a valid RIFF header and lets the callback append to it in place; what the
    // callback returns is ignored.
    auto make = [](auto build) {
        Bytes f = header();
        build(f);
        return f.b;
    };
    // Each expected text is a fragment of the message. The huge chunk's size would wrap a 32-bit
    // sum of offset and length. The block size case states 2 bytes where 2 channels of 16 bits
    // need 4. The cut case removes 6 of the fmt chunk's 16 content bytes, so its declared size
    // runs past the end.
    const Case cases[] = {
        {"empty", {}, "not a RIFF/WAVE file"},
        {"not riff", Bytes().tag("RIFX").u32(0).tag("WAVE").b, "not a RIFF/WAVE file"},
        {"no fmt", make([](Bytes& f) { f.tag("data").u32(2).u16(0); }), "no fmt chunk"},
        {"no data", make([](Bytes& f) { fmtChunk(f, 1, 1, 44100, 16); }), "no data chunk"},
        {"truncated data", make([](Bytes& f) { fmtChunk(f, 1, 1, 44100, 16).tag("data").u32(1000).u16(0); }),
         "chunk \"data\" runs past the end"},
        {"huge chunk", make([](Bytes& f) { f.tag("junk").u32(0xFFFFFFFF); }), "runs past the end"},
        {"float samples", make([](Bytes& f) { fmtChunk(f, 3, 1, 44100, 32).tag("data").u32(0); }), "only PCM"},
        {"24 bits", make([](Bytes& f) { fmtChunk(f, 1, 1, 44100, 24).tag("data").u32(0); }), "24 bits"},
        {"no channels", make([](Bytes& f) { fmtChunk(f, 1, 0, 44100, 16, 2).tag("data").u32(0); }), "0 channels"},
        {"rate", make([](Bytes& f) { fmtChunk(f, 1, 1, 0, 16).tag("data").u32(0); }), "sample rate 0"},
        {"block size", make([](Bytes& f) { fmtChunk(f, 1, 2, 44100, 16, 2).tag("data").u32(0); }), "block size"},
        {"short fmt", make([](Bytes& f) { f.tag("fmt ").u32(4).u32(0).tag("data").u32(0); }), "fmt chunk too short"},
        {"cut mid-header", make([](Bytes& f) { fmtChunk(f, 1, 1, 44100, 16); f.b.resize(f.b.size() - 6); }),
         "runs past the end"},
    };
    for (const Case& c : cases) {
        try {
            WavFile::decode(c.bytes, "x", "bad.wav");
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const WavError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << c.what << ": " << e.what();
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test.
            EXPECT_EQ(std::string(e.what()).rfind("bad.wav: ", 0), 0u) << e.what();
        }
    }
    EXPECT_THROW(WavFile::load("/nonexistent/zk/none.wav"), WavError);
}

} // namespace
} // namespace zk
