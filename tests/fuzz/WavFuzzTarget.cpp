// Fuzz target for the WAV reader: one input is one file. A WavError naming the file is the
// expected answer to bad input. A clip that decodes must have a sane rate and length, samples
// within -1..1, and survive writing out and reading back.
#include "platform/audio/WavFile.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void finding(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "wav fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zk::AudioClip clip;
    try {
        clip = zk::WavFile::decode({data, size}, "fuzz", "fuzz.wav");
    } catch (const zk::WavError& e) {
        if (std::string(e.what()).find("fuzz.wav") == std::string::npos) finding("an error that does not name the file", e.what());
        if (std::getenv("ZK_FUZZ_VERBOSE")) std::fprintf(stderr, "%s\n", e.what());
        return 0;
    }
    if (std::getenv("ZK_FUZZ_VERBOSE"))
        std::fprintf(stderr, "decoded %zu samples at %d Hz\n", clip.samples().size(), clip.sampleRate());
    if (clip.sampleRate() <= 0) finding("a clip without a sample rate");
    if (clip.samples().size() > size) finding("more samples than bytes");
    for (float s : clip.samples())
        if (!(s >= -1 && s <= 1)) finding("a sample outside -1..1", std::to_string(s));
    const std::vector<std::uint8_t> again = zk::WavFile::encode(clip);
    const zk::AudioClip back = zk::WavFile::decode(again, "fuzz", "written.wav");
    if (back.samples().size() != clip.samples().size() || back.sampleRate() != clip.sampleRate())
        finding("a decoded clip does not write out and read back");
    return 0;
}
