/*
 * Turns JSON text into a tree of JsonValue in one left-to-right pass by recursive descent. value()
 * looks at one byte and hands over to object(), array(), string(), number() or literal(), and the
 * first two call value() again for what they hold. They share one cursor, a byte index with its
 * line and column, and each leaves it just past what it read. The first mistake throws a DataError
 * with the file and position, so a caller never gets a partial tree.
 */
#include "platform/scene/JsonReader.h"

#include "platform/scene/DataError.h"

#include <charconv>
#include <fmt/format.h>
#include <unordered_set>

namespace zk {
namespace {

// Good for one document only: the cursor and the value count start fresh in a new Parser and are
// not reset by document().
class Parser {
public:
    Parser(std::string_view text, const std::string& file) : s_(text), file_(file) {
        if (s_.substr(0, 3) == "\xEF\xBB\xBF") i_ = 3; // editors on some systems write a BOM
    }

    JsonValue document() {
        skipSpace();
        // Depth counts the containers around a value, so the outermost one has none and an
        // outermost array or object becomes level 1.
        JsonValue v = value(0);
        skipSpace();
        if (i_ < s_.size()) fail("unexpected text after the document");
        return v;
    }

private:
    [[noreturn]] void fail(const std::string& what) { fail(here(), what); }
    // Takes an explicit position for mistakes noticed late, so that the message points at the
    // start of the bad token and not at the cursor.
    [[noreturn]] void fail(JsonPos at, const std::string& what) {
        throw DataError(DataIssue{file_, at.line, at.column, "", "malformed JSON: " + what});
    }

    JsonPos here() const { return {line_, column_}; }
    bool atEnd() const { return i_ >= s_.size(); }
    // The cast matters where char is signed: bytes from 0x80 up would otherwise be negative and
    // fail the range checks below. Callers must rule out atEnd() first.
    unsigned char peek() const { return static_cast<unsigned char>(s_[i_]); }

    // Every step over the text goes through here, so line and column stay in step with the index.
    // UTF-8 continuation bytes (10xxxxxx) add no column: the two bytes C3 A9 move the index by 2
    // and the column by 1.
    void advance() {
        const unsigned char c = peek();
        ++i_;
        if (c == '\n') {
            ++line_;
            column_ = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++column_;
        }
    }

    void skipSpace() {
        while (!atEnd()) {
            const unsigned char c = peek();
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
            advance();
        }
    }

    std::string describe(unsigned char c) const {
        // A space falls outside this range and is shown as "byte 0x20", which is easier to see in
        // a message than a quoted blank.
        if (c >= 0x21 && c < 0x7F) return fmt::format("'{}'", static_cast<char>(c));
        return fmt::format("byte 0x{:02x}", c);
    }

    [[noreturn]] void unexpected() {
        // Must come before peek(), which would read past the end of the text.
        if (atEnd()) fail("unexpected end of file");
        fail("unexpected character " + describe(peek()));
    }

    JsonValue value(int depth) {
        if (atEnd()) unexpected();
        // A value costs a hundred bytes or so in memory whatever its size in the text: "0,"
        // made thirty times its size, so the bytes cap alone let a file take gigabytes.
        if (++values_ > JsonReader::kMaxValues)
            fail(fmt::format("more than {} values in one document", JsonReader::kMaxValues));
        JsonValue v;
        v.pos = here();
        const unsigned char c = peek();
        switch (c) {
        // Only containers deepen the count. In "[[1]]" the outer array gets depth 1, its element
        // is read with value(1), and the inner array gets depth 2.
        case '{': object(v, depth + 1); break;
        case '[': array(v, depth + 1); break;
        case '"':
            v.kind = JsonValue::Kind::String;
            v.string = string();
            break;
        case 't': literal("true", v, JsonValue::Kind::Bool, true); break;
        case 'f': literal("false", v, JsonValue::Kind::Bool, false); break;
        case 'n': literal("null", v, JsonValue::Kind::Null, false); break;
        default:
            if (c == '-' || (c >= '0' && c <= '9'))
                number(v);
            else
                unexpected();
        }
        return v;
    }

    void literal(std::string_view word, JsonValue& v, JsonValue::Kind kind, bool b) {
        // The cursor has not moved yet, so "trve" is reported as an unexpected 't' at the start of
        // the word. Text after a matching word, as in "nullx", is left for the caller to refuse.
        if (s_.substr(i_, word.size()) != word) unexpected();
        for (std::size_t k = 0; k < word.size(); ++k) advance();
        v.kind = kind;
        v.boolean = b;
    }

    void enter(int depth) {
        // Checked before anything inside the container is read, which bounds the recursion: level
        // 128 is accepted and level 129 throws.
        if (depth > JsonReader::kMaxDepth) fail(fmt::format("nesting deeper than {} levels", JsonReader::kMaxDepth));
    }

    void object(JsonValue& v, int depth) {
        enter(depth);
        v.kind = JsonValue::Kind::Object;
        advance(); // {
        skipSpace();
        // The only place where '}' may come without a member before it. After a comma the loop
        // insists on a key, so a trailing comma fails there.
        if (!atEnd() && peek() == '}') {
            advance();
            return;
        }
        std::unordered_set<std::string> keys;
        for (;;) {
            skipSpace();
            if (atEnd() || peek() != '"') {
                if (atEnd()) unexpected();
                fail("expected a string key, got " + describe(peek()));
            }
            JsonMember m;
            m.keyPos = here();
            m.key = string();
            if (!keys.insert(m.key).second) fail(m.keyPos, fmt::format("duplicate key \"{}\"", m.key));
            skipSpace();
            if (atEnd() || peek() != ':') {
                if (atEnd()) unexpected();
                fail("expected ':' after an object key, got " + describe(peek()));
            }
            advance();
            skipSpace();
            m.value = value(depth);
            v.members.push_back(std::move(m));
            skipSpace();
            if (atEnd()) unexpected();
            if (peek() == ',') {
                advance();
                continue;
            }
            if (peek() == '}') {
                advance();
                return;
            }
            fail("expected ',' or '}' after an object member, got " + describe(peek()));
        }
    }

    void array(JsonValue& v, int depth) {
        enter(depth);
        v.kind = JsonValue::Kind::Array;
        advance(); // [
        skipSpace();
        if (!atEnd() && peek() == ']') {
            advance();
            return;
        }
        for (;;) {
            skipSpace();
            // Needs no check of its own for a trailing comma: in "[1,]" value() meets the ']' and
            // reports it as unexpected.
            v.items.push_back(value(depth));
            skipSpace();
            if (atEnd()) unexpected();
            if (peek() == ',') {
                advance();
                continue;
            }
            if (peek() == ']') {
                advance();
                return;
            }
            fail("expected ',' or ']' after an array element, got " + describe(peek()));
        }
    }

    // Expects a code point up to 0x10FFFF that is not a surrogate, which string() ensures. For
    // 0xE9 the two-byte branch gives 0xC0 | 3 = C3 and 0x80 | 0x29 = A9.
    static void appendUtf8(std::string& out, std::uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Reads exactly four digits, so the result fits in 16 bits: "00e9" gives 14 * 16 + 9 = 233. A
    // bad digit is reported where it stands.
    std::uint32_t hex4() {
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            if (atEnd()) unexpected();
            const unsigned char c = peek();
            std::uint32_t d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else fail("invalid \\u escape in string");
            v = v * 16 + d;
            advance();
        }
        return v;
    }

    // One UTF-8 sequence, checked: no overlong forms, no surrogates, nothing past U+10FFFF.
    void utf8(std::string& out) {
        const JsonPos at = here();
        const unsigned char c = peek();
        int extra;
        std::uint32_t cp, min;
        // C0 and C1 could only start overlong forms, and F5 and above only values past the Unicode
        // range, so they are refused as lead bytes. min is the smallest code point that needs this
        // many bytes.
        if (c >= 0xC2 && c <= 0xDF) extra = 1, cp = c & 0x1F, min = 0x80;
        else if (c >= 0xE0 && c <= 0xEF) extra = 2, cp = c & 0x0F, min = 0x800;
        else if (c >= 0xF0 && c <= 0xF4) extra = 3, cp = c & 0x07, min = 0x10000;
        else fail(at, "invalid UTF-8 in string");
        const std::size_t start = i_;
        advance();
        for (int k = 0; k < extra; ++k) {
            if (atEnd() || (peek() & 0xC0) != 0x80) fail(at, "invalid UTF-8 in string");
            cp = (cp << 6) | (peek() & 0x3F);
            advance();
        }
        // The lead byte alone cannot rule out everything: E0 80 AF decodes to 0x2F, below the
        // minimum of 0x800, and F4 90 80 80 decodes to 0x110000.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) fail(at, "invalid UTF-8 in string");
        out.append(s_.substr(start, i_ - start));
    }

    // Reads keys as well as string values and returns the decoded text without quotes. The cursor
    // must be on the opening quote.
    std::string string() {
        advance(); // opening quote
        std::string out;
        for (;;) {
            if (atEnd()) fail("unexpected end of file inside a string");
            const unsigned char c = peek();
            if (c == '"') {
                advance();
                return out;
            }
            if (c < 0x20) fail("unescaped control character in string");
            if (c >= 0x80) {
                utf8(out);
                continue;
            }
            if (c != '\\') {
                out += static_cast<char>(c);
                advance();
                continue;
            }
            // Remembers the backslash, since the cursor is already past the escape when most of
            // its mistakes are found.
            const JsonPos at = here();
            advance();
            if (atEnd()) fail("unexpected end of file inside a string");
            const unsigned char e = peek();
            advance();
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                std::uint32_t cp = hex4();
                if (cp >= 0xDC00 && cp <= 0xDFFF) fail(at, "invalid \\u escape in string (lone surrogate)");
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    // Near the end of the text substr() just gives a shorter view, which does not
                    // match, so no separate end check is needed.
                    if (s_.substr(i_, 2) != "\\u") fail(at, "invalid \\u escape in string (lone surrogate)");
                    advance();
                    advance();
                    const std::uint32_t lo = hex4();
                    if (lo < 0xDC00 || lo > 0xDFFF) fail(at, "invalid \\u escape in string (lone surrogate)");
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                }
                appendUtf8(out, cp);
                break;
            }
            default: fail(at, "invalid escape in string: \\" + (e >= 0x21 && e < 0x7F ? std::string(1, static_cast<char>(e)) : describe(e)));
            }
        }
    }

    // Accepts an empty run, so callers that need at least one digit check for it first.
    void digits() {
        while (!atEnd() && peek() >= '0' && peek() <= '9') advance();
    }

    // Walks the JSON grammar by hand before converting, because from_chars also takes forms JSON
    // forbids, such as "1." or "01".
    void number(JsonValue& v) {
        const JsonPos at = here();
        const std::size_t start = i_;
        bool integral = true;
        if (peek() == '-') advance();
        if (atEnd() || peek() < '0' || peek() > '9') fail(at, "invalid number");
        // A leading zero stands alone. In "01" the number ends after the 0, and the 1 is refused
        // by whoever reads on.
        if (peek() == '0') advance();
        else digits();
        if (!atEnd() && peek() == '.') {
            integral = false;
            advance();
            if (atEnd() || peek() < '0' || peek() > '9') fail(at, "invalid number");
            digits();
        }
        if (!atEnd() && (peek() == 'e' || peek() == 'E')) {
            // Records how the number was written, not its value: 1e3 is not integral although it
            // equals 1000.
            integral = false;
            advance();
            if (!atEnd() && (peek() == '+' || peek() == '-')) advance();
            if (atEnd() || peek() < '0' || peek() > '9') fail(at, "invalid number");
            digits();
        }
        const char* first = s_.data() + start;
        const char* last = s_.data() + i_;
        double d = 0;
        // Works on a range, so the view needs no terminating null, and ignores the locale, so the
        // decimal point is always '.'.
        const auto r = std::from_chars(first, last, d);
        if (r.ec == std::errc::result_out_of_range) fail(at, "number out of range");
        if (r.ec != std::errc() || r.ptr != last) fail(at, "invalid number");
        v.kind = JsonValue::Kind::Number;
        // Integers go through double too: above 2^53 neighbouring values can merge, while integral
        // stays true.
        v.number = d;
        v.integral = integral;
    }

    // The text and the file name are borrowed, so both must outlive the parser.
    std::string_view s_;
    const std::string& file_;
    std::size_t i_ = 0;
    int line_ = 1;
    int column_ = 1;
    // Counts over the whole document, containers included and keys not, and never goes down.
    std::size_t values_ = 0;
};

} // namespace

// The returned tree owns its strings, so the caller may release the text afterwards.
JsonValue JsonReader::parse(std::string_view text, const std::string& file) { return Parser(text, file).document(); }

} // namespace zk
