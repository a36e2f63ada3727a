/*
 * Walks a TrueType font in memory and reports the first thing in it that would lead the parser
 * astray. Reading loads the bytes, then hands them to the check, where a Checker goes through the
 * table directory, the header numbers, the character map and the glyphs of the drawn code points,
 * in that order, since each step uses offsets and counts the earlier ones stored. A failed test
 * throws Refused, which becomes the returned text; an empty text means the whole walk succeeded.
 */
#include "platform/ui/FontFile.h"

#include "platform/core/DataFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fmt/format.h>
#include <map>

namespace zk {
namespace {

// Thrown by Checker::refuse from any depth of the walk and caught in FontFile::check, so it does
// not leave this file.
struct Refused {
    std::string what;
};

// The extent of a glyph's points as the parser will hold them (16-bit coordinates).
struct Extent {
    // Needed apart from the zeros below: a box grown from (0, 0) would wrongly take in the origin
    // for a glyph that lies away from it.
    bool empty = true;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Not counted by add(): simple() sets it and composite() sums it over the components.
    std::size_t vertices = 0;
    void add(double x, double y) {
        if (empty) {
            x0 = x1 = x;
            y0 = y1 = y;
            empty = false;
            return;
        }
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
};

struct Table {
    // Both come from 32-bit fields; held in 64 bits, their sum cannot wrap round and look small.
    std::uint64_t offset = 0, length = 0;
    std::uint64_t end() const { return offset + length; }
};

class Checker {
public:
    Checker(const unsigned char* p, std::size_t n) : p_(p), n_(n) {}

    void run() {
        const std::uint32_t version = u32(0);
        if (version == 0x4F54544F) refuse("CFF outlines (OpenType 'OTTO'): only TrueType outlines are read");
        if (version == 0x74746366) refuse("a font collection: give one font");
        if (version != 0x00010000 && version != 0x74727565) refuse("not a TrueType font");
        // The parser walks the whole directory for each table it looks for, present or not.
        if (12 + 16 * std::uint64_t{u16(4)} > n_) refuse("the table directory runs past the end of the file");
        const Table cmap = table("cmap"), head = table("head"), hhea = table("hhea"), hmtx = table("hmtx");
        loca_ = table("loca"), glyf_ = table("glyf");
        const Table maxp = table("maxp");
        // The plain u16 below is bounded by the file only, so this length test is what keeps the
        // field at 50 inside the table.
        if (head.length < 54) refuse("the 'head' table is too short");
        locFormat_ = u16(head.offset + 50);
        if (locFormat_ > 1) refuse(fmt::format("unknown glyph location format {}", locFormat_));
        if (maxp.length < 6) refuse("the 'maxp' table is too short");
        glyphs_ = u16(maxp.offset + 4);
        if (glyphs_ == 0) refuse("no glyphs");
        if (hhea.length < 36) refuse("the 'hhea' table is too short");
        // Signed reads, because a descent below the baseline is negative: 1900 and -500 differ by
        // 2400 and pass, equal values are refused.
        if (s16(hhea.offset + 4) - s16(hhea.offset + 6) <= 0) refuse("the ascent is not above the descent");
        longMetrics_ = u16(hhea.offset + 34);
        // metrics() takes one from this unsigned count, which would wrap at zero.
        if (longMetrics_ == 0) refuse("no horizontal metrics");
        hmtx_ = hmtx;
        characterMap(cmap);

        // The missing glyph is drawn for code points the font lacks.
        glyph(0);
        for (int cp = FontFile::kFirstCodePoint; cp < FontFile::kFirstCodePoint + FontFile::kCodePointCount; ++cp) {
            const std::uint64_t g = glyphFor(static_cast<std::uint32_t>(cp));
            // Must come before the cast to int: a format 12 map can yield numbers far beyond the
            // 16-bit glyph count.
            if (g >= glyphs_) refuse(fmt::format("code point {} maps to glyph {}, past the {} glyphs", cp, g, glyphs_));
            glyph(static_cast<int>(g));
        }
    }

private:
    [[noreturn]] static void refuse(std::string what) { throw Refused{std::move(what)}; }

    // Every read comes through here. The second test catches a 64-bit sum that wrapped; `end`
    // itself is one past the last byte, so 2 bytes at 10 fit an end of 12 and 2 bytes at 11 do
    // not.
    void need(std::uint64_t at, std::uint64_t bytes, std::uint64_t end) const {
        if (at + bytes > end || at + bytes < at) refuse("an offset or count points past the end of its data");
    }
    std::uint32_t u8(std::uint64_t at, std::uint64_t end) const {
        need(at, 1, end);
        return p_[at];
    }
    std::uint32_t u16(std::uint64_t at, std::uint64_t end) const {
        need(at, 2, end);
        // Font numbers are big-endian: bytes 1 and 2 make 258, whatever the machine's own order.
        return (std::uint32_t{p_[at]} << 8) | p_[at + 1];
    }
    std::int32_t s16(std::uint64_t at, std::uint64_t end) const { return static_cast<std::int16_t>(u16(at, end)); }
    std::uint32_t u32(std::uint64_t at, std::uint64_t end) const { return (u16(at, end) << 16) | u16(at + 2, end); }
    std::uint32_t u16(std::uint64_t at) const { return u16(at, n_); }
    std::int32_t s16(std::uint64_t at) const { return s16(at, n_); }
    std::uint32_t u32(std::uint64_t at) const { return u32(at, n_); }

    // The parser takes the first entry of a tag; so do we.
    Table table(const char* tag) const {
        const std::uint32_t count = u16(4);
        // Packs the tag in file order, so that it compares as one number with the first field of a
        // 16-byte directory record; offset and length sit at 8 and 12 in that record.
        const std::uint32_t want = (std::uint32_t(std::uint8_t(tag[0])) << 24) |
                                   (std::uint32_t(std::uint8_t(tag[1])) << 16) |
                                   (std::uint32_t(std::uint8_t(tag[2])) << 8) | std::uint8_t(tag[3]);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint64_t at = 12 + 16 * std::uint64_t{i};
            if (u32(at) != want) continue;
            const Table t{u32(at + 8), u32(at + 12)};
            // An offset of 0 reads to the parser as no table at all.
            if (t.offset == 0 || t.end() > n_) refuse(fmt::format("the '{}' table lies outside the file", tag));
            return t;
        }
        refuse(fmt::format("no '{}' table", tag));
    }

    // The last Unicode encoding record wins, as in the parser; its offsets are 32-bit sums.
    void characterMap(const Table& cmap) {
        const std::uint32_t records = u16(cmap.offset + 2, cmap.end());
        for (std::uint32_t i = 0; i < records; ++i) {
            const std::uint64_t rec = cmap.offset + 4 + 8 * std::uint64_t{i};
            const std::uint32_t platform = u16(rec, cmap.end());
            const std::uint32_t encoding = u16(rec + 2, cmap.end());
            // Platform 0 is Unicode; platform 3 is Windows, with encoding 1 for the basic plane
            // and 10 for the full range.
            if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
                map_ = static_cast<std::uint32_t>(cmap.offset) + u32(rec + 4, cmap.end());
        }
        // Zero doubles as "none found", which also refuses a 32-bit sum that wrapped to exactly
        // zero.
        if (map_ == 0) refuse("no Unicode character map");
        format_ = u16(map_);
        if (format_ != 0 && format_ != 4 && format_ != 6 && format_ != 12 && format_ != 13)
            refuse(fmt::format("character map format {} is not read", format_));
    }

    // The parser's lookup, read for read.
    std::uint64_t glyphFor(std::uint32_t cp) const {
        const std::uint64_t m = map_;
        if (format_ == 0) {
            // Signed, so a length under the 6 header bytes goes negative and maps every code point
            // to the missing glyph. A length of 262 covers codes 0 to 255.
            const std::int64_t bytes = u16(m + 2);
            return std::int64_t{cp} < bytes - 6 ? u8(m + 6 + cp, n_) : 0;
        }
        if (format_ == 6) {
            // One dense run of glyph numbers: with first = 32 and count = 100, code point 65 reads
            // entry 33.
            const std::uint32_t first = u16(m + 6), count = u16(m + 8);
            return cp >= first && cp < first + count ? u16(m + 10 + (cp - first) * 2) : 0;
        }
        if (format_ == 4) {
            // Format 4 keeps parallel arrays with one entry per segment: ends, a 2-byte gap,
            // starts, deltas, range offsets. The search fields below come from the file and may
            // disagree with the segment count, so each probe is bounds-checked too.
            const std::uint32_t segs = u16(m + 6) >> 1;
            std::uint32_t range = u16(m + 8) >> 1;
            std::uint32_t selector = u16(m + 10);
            const std::uint32_t shift = u16(m + 12) >> 1;
            const std::uint32_t endCount = map_ + 14;
            std::uint32_t search = endCount;
            if (cp >= u16(search + shift * 2)) search += shift * 2;
            // Stepping back one entry lets the loop stop on the last segment ending below cp; the
            // += 2 after it moves to the first ending at or above. With ends 90, 122, 65535 and cp
            // 97, the loop stops on 90 and item becomes 1.
            search -= 2;
            while (selector) {
                range = static_cast<std::uint16_t>(range >> 1);
                if (cp > u16(std::uint64_t{search} + range * 2)) search += range * 2;
                selector = static_cast<std::uint16_t>(selector - 1);
            }
            search += 2;
            const std::uint32_t item = static_cast<std::uint16_t>((search - endCount) >> 1);
            const std::uint32_t start = u16(m + 14 + segs * 2 + 2 + 2 * item);
            const std::uint32_t last = u16(std::uint64_t{endCount} + 2 * item);
            // The search looked at ends only, so cp may still fall in the gap before this segment.
            if (cp < start || cp > last) return 0;
            const std::uint32_t offset = u16(m + 14 + segs * 6 + 2 + 2 * item);
            // No range offset: the glyph is cp plus the delta, modulo 65536, so 65 with a delta of
            // -36 gives 29.
            if (offset == 0)
                return static_cast<std::uint16_t>(cp +
                                                  static_cast<std::uint32_t>(s16(m + 14 + segs * 4 + 2 + 2 * item)));
            // The range offset counts from the place where it is itself stored, hence its own
            // address in the sum.
            return u16(offset + (cp - start) * 2 + m + 14 + segs * 6 + 2 + 2 * item);
        }
        const std::uint32_t groups = u32(m + 12);
        // Formats 12 and 13 share this search over 12-byte groups. The count is taken as signed,
        // so one with its top bit set is negative and finds nothing.
        std::int64_t low = 0, high = static_cast<std::int32_t>(groups);
        while (low < high) {
            const std::int64_t mid = low + ((high - low) >> 1);
            const std::uint64_t at = m + 16 + static_cast<std::uint64_t>(mid) * 12;
            const std::uint32_t first = u32(at), last = u32(at + 4);
            if (cp < first) high = mid;
            else if (cp > last) low = mid + 1;
            else return format_ == 12 ? std::uint64_t{u32(at + 8)} + cp - first : u32(at + 8);
        }
        return 0;
    }

    // The first longMetrics_ glyphs have 4-byte records; later ones share the last advance and
    // have a 2-byte bearing of their own. With 3 long records, glyph 5 uses the advance at 8 and
    // the bearing at 16.
    void metrics(int g) const {
        const std::uint64_t h = hmtx_.offset, end = hmtx_.end();
        if (static_cast<std::uint32_t>(g) < longMetrics_) {
            need(h + 4 * std::uint64_t(g), 4, end);
        } else {
            need(h + 4 * std::uint64_t(longMetrics_ - 1), 2, end);
            need(h + 4 * std::uint64_t(longMetrics_) + 2 * std::uint64_t(g - static_cast<int>(longMetrics_)), 2, end);
        }
    }

    const Extent& glyph(int g, int depth = 0) {
        // A glyph is stored only once fully checked, so one in a cycle never finds itself here and
        // runs into the depth limit instead.
        if (auto it = done_.find(g); it != done_.end()) return it->second;
        // Components within components are a level or two deep in real fonts; a cycle would
        // recurse in the parser until the stack ran out.
        if (depth > 8) refuse("composite glyphs nested too deep (or in a cycle)");
        metrics(g);
        // Short locations are stored halved, in 2 bytes. A glyph runs from its own entry to the
        // next one's, so glyph 5 reads the entries at 10 and 12.
        const std::uint64_t k = locFormat_ == 0 ? 2 : 4;
        const std::uint64_t at = loca_.offset + std::uint64_t(g) * k;
        const std::uint64_t a = glyf_.offset +
                                (k == 2 ? std::uint64_t{u16(at, loca_.end())} * 2 : u32(at, loca_.end()));
        const std::uint64_t b = glyf_.offset +
                                (k == 2 ? std::uint64_t{u16(at + 2, loca_.end())} * 2 : u32(at + 4, loca_.end()));
        Extent e;
        // Equal locations mean no outline, as for a space: the extent stays empty.
        if (a != b) {
            if (a > b || b > glyf_.end()) refuse(fmt::format("glyph {} lies outside the 'glyf' table", g));
            need(a, 10, b);
            const int contours = s16(a, b);
            const double bx0 = s16(a + 2, b), by0 = s16(a + 4, b), bx1 = s16(a + 6, b), by1 = s16(a + 8, b);
            if (bx0 > bx1 || by0 > by1) refuse(fmt::format("glyph {} has an inside-out box", g));
            if (contours > 0) simple(g, a, b, contours, e);
            else if (contours < 0) composite(g, a, b, depth, e);
            // Simple glyphs only: a composite's extent also takes in the transformed origin, which
            // may lie outside its box.
            if (!e.empty && (e.x0 < bx0 || e.x1 > bx1 || e.y0 < by0 || e.y1 > by1) && contours > 0)
                refuse(fmt::format("glyph {} has points outside its box", g));
        }
        return done_.emplace(g, e).first->second;
    }

    void simple(int g, std::uint64_t a, std::uint64_t b, int contours, Extent& e) const {
        const std::uint64_t ends = a + 10;
        // Starting at -1 lets the first contour end at point 0. Ends must then rise strictly, so
        // the last one gives the point count: ends 3 and 7 make 8 points.
        std::int64_t previous = -1;
        for (int j = 0; j < contours; ++j) {
            const std::int64_t end = u16(ends + 2 * std::uint64_t(j), b);
            if (end <= previous) refuse(fmt::format("glyph {}: contours out of order", g));
            previous = end;
        }
        const std::uint64_t n = static_cast<std::uint64_t>(previous) + 1;
        std::uint64_t p = ends + 2 * std::uint64_t(contours);
        // Skips the hinting instructions, a 2-byte length and that many bytes.
        p += 2 + u16(p, b);
        std::vector<std::uint8_t> flags(n);
        for (std::uint64_t i = 0, repeat = 0; i < n; ++i) {
            if (repeat == 0) {
                flags[i] = static_cast<std::uint8_t>(u8(p++, b));
                // The next byte counts further points with the same flags: a 3 covers four points
                // in all. At i = 0 repeat is zero, so flags[i - 1] exists when it is used.
                if (flags[i] & 8) repeat = u8(p++, b);
            } else {
                flags[i] = flags[i - 1];
                --repeat;
            }
        }
        std::vector<std::int16_t> xs(n), ys(n);
        // All x deltas come before all y deltas, so p carries over from one pass to the next.
        for (int axis = 0; axis < 2; ++axis) {
            const std::uint8_t shortBit = axis == 0 ? 2 : 4, sameBit = axis == 0 ? 16 : 32;
            std::int64_t v = 0;
            for (std::uint64_t i = 0; i < n; ++i) {
                // A short delta is one byte with its sign in sameBit. Otherwise sameBit means no
                // change and no bytes, and without it a signed 16-bit delta follows.
                if (flags[i] & shortBit) {
                    const std::int64_t d = u8(p++, b);
                    v += (flags[i] & sameBit) ? d : -d;
                } else if (!(flags[i] & sameBit)) {
                    v += s16(p, b);
                    p += 2;
                }
                // The parser sums in 32 bits.
                if (v > INT32_MAX || v < INT32_MIN) refuse(fmt::format("glyph {}: coordinates overflow", g));
                (axis == 0 ? xs : ys)[i] = static_cast<std::int16_t>(v);
            }
        }
        // A contour that starts off the curve takes its start from the point after; with one
        // point only, the parser reads past its points.
        std::uint64_t start = 0;
        for (int j = 0; j < contours; ++j) {
            const std::uint64_t end = u16(ends + 2 * std::uint64_t(j), b);
            if (start == end && !(flags[start] & 1))
                refuse(fmt::format("glyph {}: a contour of one off-curve point", g));
            start = end + 1;
        }
        for (std::uint64_t i = 0; i < n; ++i) e.add(xs[i], ys[i]);
        e.vertices = n + 2 * std::uint64_t(contours);
    }

    // Walks the component records. Their size depends on their flags, so c must advance by exactly
    // what each flag implies or the next record is misread.
    void composite(int g, std::uint64_t a, std::uint64_t b, int depth, Extent& e) {
        std::uint64_t c = a + 10;
        for (bool more = true; more;) {
            const std::uint32_t flags = u16(c, b), part = u16(c + 2, b);
            c += 4;
            if (!(flags & 2)) refuse(fmt::format("glyph {}: a component placed by point numbers", g));
            double m[6] = {1, 0, 0, 1, 0, 0};
            if (flags & 1) {
                m[4] = s16(c, b), m[5] = s16(c + 2, b);
                c += 4;
            } else {
                m[4] = static_cast<std::int8_t>(u8(c, b)), m[5] = static_cast<std::int8_t>(u8(c + 1, b));
                c += 2;
            }
            auto f2dot14 = [&] {
                // Fixed point with 14 fraction bits: 16384 is 1.0 and 8192 is 0.5. Each call also
                // moves c, so the order of the calls below is the order in the file.
                const float v = static_cast<float>(s16(c, b)) / 16384.0f;
                c += 2;
                return v;
            };
            if (flags & 8) {
                m[0] = m[3] = f2dot14();
                m[1] = m[2] = 0;
            } else if (flags & 64) {
                m[0] = f2dot14();
                m[1] = m[2] = 0;
                m[3] = f2dot14();
            } else if (flags & 128) {
                m[0] = f2dot14(), m[1] = f2dot14(), m[2] = f2dot14(), m[3] = f2dot14();
            }
            if (part >= glyphs_)
                refuse(fmt::format("glyph {}: a component names glyph {}, past the {} glyphs", g, part, glyphs_));
            const Extent inner = glyph(static_cast<int>(part), depth + 1);
            if (!inner.empty) {
                // The parser casts each transformed coordinate to 16 bits; out of range that is
                // undefined. Control points of straight lines are (0, 0), so that corner counts too.
                const double sx = std::sqrt(m[0] * m[0] + m[1] * m[1]), sy = std::sqrt(m[2] * m[2] + m[3] * m[3]);
                // The transform is affine, so its extremes over the box fall on corners and these
                // nine points bound them all. With a scale of 0.5 and an x offset of 100, x = 1000
                // gives tx = 0.5 * (500 + 100) = 300.
                for (double x : {inner.x0, inner.x1, 0.0})
                    for (double y : {inner.y0, inner.y1, 0.0}) {
                        const double tx = sx * (m[0] * x + m[2] * y + m[4]), ty = sy * (m[1] * x + m[3] * y + m[5]);
                        if (std::fabs(tx) > 32000 || std::fabs(ty) > 32000)
                            refuse(fmt::format("glyph {}: a component moved out of range", g));
                        e.add(tx, ty);
                    }
                e.vertices += inner.vertices;
                if (e.vertices > kMaxVertices) refuse(fmt::format("glyph {}: too many points", g));
            }
            more = (flags & 32) != 0;
        }
    }

    // Tested in composite() only: a simple glyph has at most 65536 points and 32767 contours,
    // which count as 131070, just under this.
    static constexpr std::size_t kMaxVertices = 1u << 17;

    const unsigned char* p_;
    std::size_t n_;
    Table loca_, glyf_, hmtx_;
    std::uint32_t locFormat_ = 0, glyphs_ = 0, longMetrics_ = 0, map_ = 0, format_ = 0;
    std::map<int, Extent> done_;
};

} // namespace

std::string FontFile::check(const unsigned char* bytes, std::size_t size) {
    try {
        Checker(bytes, size).run();
    } catch (const Refused& r) {
        return r.what;
    }
    return {};
}

std::string FontFile::read(const std::string& path, std::vector<unsigned char>& bytes) {
    std::string error = DataFile::read(path, kMaxFileBytes, bytes);
    if (error.empty()) error = check(bytes.data(), bytes.size());
    // Leaves no refused font in the caller's buffer, whichever step failed.
    if (!error.empty()) bytes.clear();
    return error;
}

} // namespace zk
