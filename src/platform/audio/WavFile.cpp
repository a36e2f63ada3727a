/*
 * Converts between WAV bytes and AudioClip samples. load() reads a file and passes it to decode(),
 * which walks the chunks once, checks the format and notes where the data lies, and only then
 * mixes the frames down to mono floats. save() gets its bytes from encode(), which writes a
 * 44-byte header and the samples. Both directions scale by 128 or 32768, so mono 16-bit samples
 * survive a decode and encode unchanged.
 */
#include "platform/audio/WavFile.h"

#include "platform/core/DataFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <optional>

namespace zk {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t u32(const std::uint8_t* p) {
    // Widened before shifting: a byte of 128 or more shifted left by 24 would not fit a signed
    // int.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // Low half first: 0x01020304 goes out as 04 03 02 01.
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    // The tag must have at least four characters; no terminator is written.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

struct Format {
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;
};

} // namespace

AudioClip WavFile::decode(std::span<const std::uint8_t> bytes, std::string clipName, const std::string& source) {
    // Always throws; the AudioClip return type only lets the checks below write return fail(...).
    auto fail = [&](std::string_view what) -> AudioClip {
        throw WavError(fmt::format("{}: {}", source, what));
    };
    // The length test comes first so that both memcmp calls have bytes to read.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("not a RIFF/WAVE file");
    if (bytes.size() > kMaxFileBytes) return fail("file too large");

    // The RIFF size is often wrong in files written by streaming tools; the chunks themselves
    // are what gets checked.
    std::optional<Format> format;
    // A view into bytes, not a copy. Decoding waits until the walk is over, so the data chunk may
    // come before fmt.
    std::span<const std::uint8_t> data;
    // Kept apart from data because an empty data chunk is accepted and gives a clip of no frames.
    bool haveData = false;
    std::size_t at = 12;
    // Fewer than 8 bytes left cannot hold a chunk header and are ignored. A missing pad byte after
    // the last chunk puts at one past the end, which also stops the loop.
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* head = bytes.data() + at;
        const std::uint32_t size = u32(head + 4);
        const std::size_t bodyAt = at + 8;
        // Compared by subtraction, which cannot wrap because bodyAt is at most bytes.size();
        // bodyAt + size could where size_t has 32 bits.
        if (size > bytes.size() - bodyAt)
            return fail(fmt::format("chunk \"{}\" runs past the end of the file",
                                    std::string(reinterpret_cast<const char*>(head), 4)));
        const std::uint8_t* body = bytes.data() + bodyAt;
        if (std::memcmp(head, "fmt ", 4) == 0) {
            if (format) return fail("more than one fmt chunk");
            if (size < 16) return fail("fmt chunk too short");
            std::uint16_t tag = u16(body);
            if (tag == kFormatExtensible) {
                // The real format is the first two bytes of the sub-format GUID.
                if (size < 40) return fail("extensible fmt chunk too short");
                tag = u16(body + 24);
            }
            if (tag != kFormatPcm) return fail(fmt::format("format {} is not supported (only PCM)", tag));
            Format f;
            f.channels = u16(body + 2);
            f.sampleRate = u32(body + 4);
            f.blockAlign = u16(body + 12);
            f.bits = u16(body + 14);
            if (f.bits != 8 && f.bits != 16) return fail(fmt::format("{} bits a sample is not supported (8 or 16)", f.bits));
            if (f.channels < 1 || f.channels > 8) return fail(fmt::format("{} channels is not supported", f.channels));
            if (f.sampleRate < 1000 || f.sampleRate > 384000) return fail(fmt::format("sample rate {} is out of range", f.sampleRate));
            // For 16-bit stereo this must be 4. The decode loop relies on it: frameBytes is then
            // not zero and each sample read falls inside its frame.
            if (f.blockAlign != f.channels * (f.bits / 8)) return fail("block size does not match channels and bits");
            format = f;
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (haveData) return fail("more than one data chunk");
            data = bytes.subspan(bodyAt, size);
            haveData = true;
        }
        // Chunks are padded to an even length.
        at = bodyAt + size + (size & 1u);
    }
    if (!format) return fail("no fmt chunk");
    if (!haveData) return fail("no data chunk");

    const std::size_t frameBytes = format->blockAlign;
    // Drops an incomplete last frame: 10 bytes of 4-byte frames give 2.
    const std::size_t frames = data.size() / frameBytes;
    std::vector<float> samples(frames);
    // Averaging keeps the mix within -1..1 however many channels there are.
    const float perChannel = 1.0f / static_cast<float>(format->channels);
    for (std::size_t i = 0; i < frames; ++i) {
        const std::uint8_t* frame = data.data() + i * frameBytes;
        float sum = 0;
        for (std::size_t c = 0; c < format->channels; ++c) {
            if (format->bits == 8) {
                // Silence is 128: 0 becomes -1, 128 becomes 0 and 255 about 0.992.
                sum += (static_cast<float>(frame[c]) - 128.0f) / 128.0f;
            } else {
                // The int16_t cast restores the sign: 0x8000 is -32768, which gives -1.
                sum += static_cast<float>(static_cast<std::int16_t>(u16(frame + 2 * c))) / 32768.0f;
            }
        }
        samples[i] = sum * perChannel;
    }
    return AudioClip(std::move(clipName), std::move(samples), static_cast<int>(format->sampleRate));
}

AudioClip WavFile::load(const std::string& path) {
    const DataFile::Result file = DataFile::read(path, kMaxFileBytes);
    if (!file.ok()) throw WavError(fmt::format("{}: cannot be read ({})", path, file.error));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.bytes.data());
    return decode(std::span<const std::uint8_t>(bytes, file.bytes.size()), std::filesystem::path(path).stem().string(),
                  path);
}

std::vector<std::uint8_t> WavFile::encode(const AudioClip& clip, int bitsPerSample) {
    if (bitsPerSample != 8 && bitsPerSample != 16) throw WavError(fmt::format("{}: cannot write {} bits a sample", clip.name(), bitsPerSample));
    const auto bytesPerSample = static_cast<std::uint32_t>(bitsPerSample / 8);
    const auto dataBytes = static_cast<std::uint32_t>(clip.frames()) * bytesPerSample;
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes + 1);
    putTag(out, "RIFF");
    // Counts everything after the first 8 bytes, pad included, while the data chunk's own size
    // leaves the pad out. Three 8-bit frames give 40 here, 3 there and a 48-byte file.
    put32(out, 36 + dataBytes + (dataBytes & 1u));
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, kFormatPcm);
    put16(out, 1);
    put32(out, static_cast<std::uint32_t>(clip.sampleRate()));
    put32(out, static_cast<std::uint32_t>(clip.sampleRate()) * bytesPerSample);
    put16(out, bytesPerSample);
    put16(out, static_cast<std::uint32_t>(bitsPerSample));
    putTag(out, "data");
    put32(out, dataBytes);
    for (float s : clip.samples()) {
        // NaN would pass through clamp and has no defined rounding, so it becomes silence.
        const float v = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
        if (bitsPerSample == 8) {
            // Clamped again after rounding, since 1.0 gives 256, one more than a byte holds.
            out.push_back(static_cast<std::uint8_t>(std::clamp(std::lround(v * 128.0f) + 128, 0L, 255L)));
        } else {
            // Here 1.0 gives 32768 and is held to 32767, while -1.0 fits.
            const long q = std::clamp(std::lround(v * 32768.0f), -32768L, 32767L);
            put16(out, static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(q))));
        }
    }
    if (dataBytes & 1u) out.push_back(0);
    return out;
}

void WavFile::save(const std::string& path, const AudioClip& clip, int bitsPerSample) {
    // Encoding comes before the file is opened, so an unsupported bit depth throws without
    // truncating an existing file.
    const std::vector<std::uint8_t> bytes = encode(clip, bitsPerSample);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw WavError(fmt::format("{}: cannot be written", path));
}

} // namespace zk
