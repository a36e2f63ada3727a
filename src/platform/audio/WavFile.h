#pragma once
// RIFF/WAVE files of uncompressed PCM, 8-bit unsigned or 16-bit signed, any channel count (mixed
// down to mono) and sample rate. Everything read from a file is checked against the bytes that
// are really there: a truncated, oversized or inconsistent file is refused with a WavError that
// names it and says what is wrong, never read past its end.
#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace zk {

class WavError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class WavFile {
public:
    // `source` names the bytes in error messages (the file path).
    static AudioClip decode(std::span<const std::uint8_t> bytes, std::string clipName, const std::string& source);
    // The clip is named after the file's stem.
    static AudioClip load(const std::string& path);
    // A mono PCM file of 8 or 16 bits a sample; samples outside -1..1 are clipped.
    static std::vector<std::uint8_t> encode(const AudioClip& clip, int bitsPerSample = 16);
    static void save(const std::string& path, const AudioClip& clip, int bitsPerSample = 16);

    // Larger files are refused rather than read into memory: no sound of the game is near it.
    static constexpr std::size_t kMaxFileBytes = 64u << 20;
};

} // namespace zk
