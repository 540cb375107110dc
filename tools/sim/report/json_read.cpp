/*
 * Parses JSON text into a tree of Json values in one pass, then lets callers take checked members
 * out of it. parse_json runs a Reader whose position only moves forward, with value() calling
 * itself for nested objects and arrays; the first breach of the grammar throws JsonError with its
 * line and byte. Members then wraps one object of the tree and turns lookups into arrays and whole
 * numbers, throwing FieldError with its place in front. It holds the object by reference, so the
 * tree must outlive it.
 */
#include "tools/sim/report/json_read.h"

#include <cctype>
#include <cstddef>
#include <utility>

namespace korvane::sim {

namespace {

// The root has depth 0, so a value at depth 64 is still read and one at 65 is refused. This bounds
// the recursion of value(), and so the call stack.
constexpr int MAX_DEPTH = 64;

class Reader {
public:
    explicit Reader(const std::string& text) : s_(text) {}

    Json document() {
        Json v = value(0);
        space();
        if (at_ < s_.size()) fail("unexpected text after the end");
        return v;
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        int line = 1;
        for (size_t i = 0; i < at_ && i < s_.size(); ++i) line += s_[i] == '\n';
        throw JsonError(what + " (line " + std::to_string(line) + ", byte " + std::to_string(at_ + 1) + ")");
    }
    void space() {
        while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\n' || s_[at_] == '\r')) ++at_;
    }
    char peek() {
        space();
        if (at_ >= s_.size()) fail("the JSON ends too early (truncated?)");
        return s_[at_];
    }
    void expect(char c) {
        if (peek() != c) fail(std::string("expected '") + c + "'");
        ++at_;
    }
    void word(const char* w) {
        for (const char* p = w; *p; ++p, ++at_)
            if (at_ >= s_.size() || s_[at_] != *p)
                fail(at_ >= s_.size() ? "the JSON ends too early (truncated?)" : "unknown word");
    }

    Json value(int depth) {
        if (depth > MAX_DEPTH) fail("nested too deeply");
        Json v;
        const char c = peek();
        if (c == '{') {
            v.kind = Json::OBJECT;
            ++at_;
            if (peek() == '}') return ++at_, v;
            for (;;) {
                if (peek() != '"') fail("expected a member name");
                std::string key = string();
                expect(':');
                // Value and name are pushed in the same round, so values[k] belongs to names[k],
                // as find() needs. After a comma the loop asks for a quote again, which refuses a
                // trailing comma.
                v.values.push_back(value(depth + 1));
                v.names.push_back(std::move(key));
                if (peek() == ',') {
                    ++at_;
                    continue;
                }
                expect('}');
                return v;
            }
        }
        if (c == '[') {
            v.kind = Json::ARRAY;
            ++at_;
            if (peek() == ']') return ++at_, v;
            for (;;) {
                v.items.push_back(value(depth + 1));
                if (peek() == ',') {
                    ++at_;
                    continue;
                }
                expect(']');
                return v;
            }
        }
        if (c == '"') {
            v.kind = Json::STRING;
            v.text = string();
            return v;
        }
        if (c == 't' || c == 'f') {
            v.kind = Json::BOOL;
            v.boolean = c == 't';
            word(v.boolean ? "true" : "false");
            return v;
        }
        if (c == 'n') {
            word("null");
            return v;
        }
        // Whatever starts no other kind lands here, and number() refuses it if it is no digit or
        // minus, including the ] after a trailing comma in an array.
        v.kind = Json::NUMBER;
        v.text = number();
        return v;
    }

    std::string string() {
        ++at_;  // the opening quote
        std::string out;
        for (;;) {
            if (at_ >= s_.size()) fail("the JSON ends inside a string (truncated?)");
            const char c = s_[at_++];
            if (c == '"') return out;
            // The cast keeps UTF-8 bytes of 0x80 and up, which would be negative, and so below
            // 0x20, where char is signed.
            if (static_cast<unsigned char>(c) < 0x20) fail("control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= s_.size()) fail("the JSON ends inside a string (truncated?)");
            const char e = s_[at_++];
            switch (e) {
            case '"':
            case '\\':
            case '/': out += e; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u':
                for (int k = 0; k < 4; ++k, ++at_)
                    if (at_ >= s_.size() || !std::isxdigit(static_cast<unsigned char>(s_[at_]))) fail("bad \\u escape");
                out += '?';  // names here are ASCII; an escaped character is only kept in place
                break;
            default: fail("bad escape in a string");
            }
        }
    }

    // Checks the form but converts nothing, so no precision is lost. After a leading 0 no further
    // digit is taken: 012 yields 0, and the caller then fails on the 1 left over.
    std::string number() {
        const size_t start = at_;
        auto digits = [&] {
            const size_t from = at_;
            while (at_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[at_]))) ++at_;
            return at_ > from;
        };
        if (at_ < s_.size() && s_[at_] == '-') ++at_;
        if (at_ < s_.size() && s_[at_] == '0')
            ++at_;
        else if (!digits())
            fail("expected a value");
        if (at_ < s_.size() && s_[at_] == '.') {
            ++at_;
            if (!digits()) fail("bad number");
        }
        if (at_ < s_.size() && (s_[at_] == 'e' || s_[at_] == 'E')) {
            ++at_;
            if (at_ < s_.size() && (s_[at_] == '+' || s_[at_] == '-')) ++at_;
            if (!digits()) fail("bad number");
        }
        return s_.substr(start, at_ - start);
    }

    const std::string& s_;
    size_t at_ = 0;
};

}  // namespace

// Searches in file order, so the first of two members with the same name wins. The pointer leads
// into this object's values and is null when the name is absent.
const Json* Json::find(const std::string& key) const {
    for (size_t k = 0; k < names.size(); ++k)
        if (names[k] == key) return &values[k];
    return nullptr;
}

Json parse_json(const std::string& text) { return Reader(text).document(); }

Members::Members(const Json& object, std::string where) : o_(object), where_(std::move(where)) {
    if (o_.kind != Json::OBJECT) fail("is not an object");
}

void Members::fail(const std::string& what) const { throw FieldError(where_ + " " + what); }

const Json& Members::get(const char* key) const {
    const Json* v = o_.find(key);
    if (!v) fail(std::string("is missing \"") + key + "\"");
    return *v;
}

// The new place extends the old one, so a fault under "counts" reads: a.json: the setting, in
// "counts", is missing and so on. The constructor refuses a value that is not an object.
Members Members::object(const char* key) const { return Members(get(key), where_ + ", in \"" + key + "\","); }

// A size of 0 means any length, so it cannot be used to demand an empty array.
const std::vector<Json>& Members::array(const char* key, size_t size) const {
    const Json& v = get(key);
    if (v.kind != Json::ARRAY) fail(std::string("\"") + key + "\" is not an array");
    if (size && v.items.size() != size)
        fail(std::string("\"") + key + "\" has " + std::to_string(v.items.size()) + " entries, not " +
             std::to_string(size));
    return v.items;
}

WholeNumber Members::wide(const Json& v, const char* key) const {
    // Only plain digits pass: -1, 1.5 and 1e3 are valid JSON numbers but are refused here.
    if (v.kind != Json::NUMBER || v.text.empty() || v.text.find_first_not_of("0123456789") != std::string::npos)
        fail(std::string("\"") + key + "\" is not a whole number of 0 or more");
    WholeNumber r = 0;
    for (char c : v.text) {
        const WholeNumber next = r * 10 + static_cast<WholeNumber>(c - '0');
        // Unsigned arithmetic wraps past 128 bits, and dividing the wrapped result by 10 no longer
        // gives r back.
        if (next / 10 != r) fail(std::string("\"") + key + "\" is too large");
        r = next;
    }
    return r;
}

int64_t Members::count(const Json& v, const char* key) const {
    const WholeNumber w = wide(v, key);
    // Checked while still 128 bits wide, so the cast below cannot change the value.
    if (w > static_cast<WholeNumber>(INT64_MAX)) fail(std::string("\"") + key + "\" is too large");
    return static_cast<int64_t>(w);
}

}  // namespace korvane::sim
