/*
 * Converts single JSON values to typed ones, giving none when the shape or range is wrong, with no
 * coercion and no clamping. hasKind picks the reader for a field's kind and asks only whether it
 * succeeded, while describeKind words the same rule for messages, so a new kind needs a case in
 * both switches. FieldReader looks a key up in one object and passes the value to a reader, so
 * absent and ill-typed fields look the same to its caller.
 */
#include "engine/layout/LayoutFields.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine::layoutfile {

namespace {

// Static because FieldReader keeps a reference to its object; a local one would be gone once
// FieldReader::object returned.
const Json& emptyObject()
{
    static const Json empty = Json::object();
    return empty;
}

// The length must match exactly, and one bad entry refuses the whole array.
template <size_t N> std::optional<std::array<float, N>> readNumbers(const Json& v)
{
    if (!v.is_array() || v.size() != N) return std::nullopt;
    std::array<float, N> out{};
    for (size_t i = 0; i < N; ++i) {
        auto n = readNumber(v[i]);
        if (!n) return std::nullopt;
        out[i] = *n;
    }
    return out;
}

// Goes through readInt, so 256 and -1 are refused, and so is 12.0, which the JSON library holds as
// a floating-point number.
std::optional<uint8_t> readByte(const Json& v)
{
    auto n = readInt(v);
    if (!n || *n < 0 || *n > 255) return std::nullopt;
    return static_cast<uint8_t>(*n);
}

} // namespace

std::optional<bool> readBool(const Json& v)
{
    if (!v.is_boolean()) return std::nullopt;
    return v.get<bool>();
}

std::optional<int> readInt(const Json& v)
{
    // The library stores non-negative integers from a parsed text as unsigned, and
    // is_number_integer is true for them too. They are handled first because reading a huge one as
    // int64_t would change its value: 18446744073709551615 would become -1 and pass. Here
    // 3000000000 is refused for exceeding 2147483647.
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(u);
    }
    if (!v.is_number_integer()) return std::nullopt;
    auto i = v.get<int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(i);
}

std::optional<float> readNumber(const Json& v)
{
    if (!v.is_number()) return std::nullopt;
    double d = v.get<double>();
    // The range is tested on the double, before narrowing: 1e39 is finite as a double but does not
    // fit a float. Integers are accepted as numbers too.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(d);
}

std::optional<std::string> readString(const Json& v)
{
    if (!v.is_string()) return std::nullopt;
    return v.get<std::string>();
}

std::optional<Vec2> readVec2(const Json& v)
{
    auto n = readNumbers<2>(v);
    if (!n) return std::nullopt;
    return Vec2((*n)[0], (*n)[1]);
}

std::optional<Size> readSize(const Json& v)
{
    auto n = readNumbers<2>(v);
    // Zero is allowed for either side.
    if (!n || (*n)[0] < 0 || (*n)[1] < 0) return std::nullopt;
    return Size((*n)[0], (*n)[1]);
}

std::optional<Vec2> readScale(const Json& v)
{
    // A single number scales both axes, so 1.5 gives (1.5, 1.5); anything else must be a pair.
    if (auto s = readNumber(v)) return Vec2(*s, *s);
    return readVec2(v);
}

std::optional<Color3B> readColor(const Json& v)
{
    if (!v.is_array() || v.size() != 3) return std::nullopt;
    auto r = readByte(v[0]), g = readByte(v[1]), b = readByte(v[2]);
    if (!r || !g || !b) return std::nullopt;
    return Color3B(*r, *g, *b);
}

std::optional<uint8_t> readOpacity(const Json& v)
{
    return readByte(v);
}

std::optional<Rect> readRect(const Json& v)
{
    auto n = readNumbers<4>(v);
    // Only width and height are limited; x and y may be negative.
    if (!n || (*n)[2] < 0 || (*n)[3] < 0) return std::nullopt;
    return Rect((*n)[0], (*n)[1], (*n)[2], (*n)[3]);
}

std::optional<ImageName> readImage(const Json& v)
{
    // Exactly one field is allowed, so an object giving both "frame" and "file" is refused instead
    // of one winning.
    if (!v.is_object() || v.size() != 1) return std::nullopt;
    const bool frame = v.contains("frame");
    // Neither key present gives a null Json, which the string test below refuses. The contains
    // tests come first because indexing a const Json needs the key to exist.
    const Json& name = frame ? v["frame"] : v.contains("file") ? v["file"] : Json();
    if (!name.is_string() || name.get_ref<const std::string&>().empty()) return std::nullopt;
    return ImageName{name.get<std::string>(), frame};
}

std::string describeKind(const FieldSpec& schema)
{
    switch (schema.kind) {
    case FieldKind::Bool:
        return "true or false";
    case FieldKind::Int:
        return "an integer";
    case FieldKind::Number:
        return "a number";
    case FieldKind::String:
        return "a string";
    case FieldKind::Vec2:
        return "[x, y]";
    case FieldKind::Size:
        return "[width, height] with no negative number";
    case FieldKind::Scale:
        return "a number or [sx, sy]";
    case FieldKind::Color:
        return "[r, g, b] with integers 0-255";
    case FieldKind::Opacity:
        return "an integer 0-255";
    case FieldKind::Rect:
        return "[x, y, width, height] with no negative size";
    case FieldKind::Image:
        return "{\"frame\": name} or {\"file\": name}";
    // Quotes each choice and puts commas between them, as in: one of "linear", "constant".
    case FieldKind::Choice: {
        std::string s = "one of";
        for (size_t i = 0; i < schema.choices.size(); ++i)
            s += (i ? ", \"" : " \"") + std::string(schema.choices[i]) + "\"";
        return s;
    }
    case FieldKind::Object:
        return "an object";
    case FieldKind::List:
        return "an array";
    case FieldKind::Any:
        return "a value";
    }
    return "?";
}

bool hasKind(const Json& v, const FieldSpec& schema)
{
    switch (schema.kind) {
    case FieldKind::Bool:
        return readBool(v).has_value();
    case FieldKind::Int:
        return readInt(v).has_value();
    case FieldKind::Number:
        return readNumber(v).has_value();
    case FieldKind::String:
        return readString(v).has_value();
    case FieldKind::Vec2:
        return readVec2(v).has_value();
    case FieldKind::Size:
        return readSize(v).has_value();
    case FieldKind::Scale:
        return readScale(v).has_value();
    case FieldKind::Color:
        return readColor(v).has_value();
    case FieldKind::Opacity:
        return readOpacity(v).has_value();
    case FieldKind::Rect:
        return readRect(v).has_value();
    case FieldKind::Image:
        return readImage(v).has_value();
    // The match is exact, including case.
    case FieldKind::Choice:
        return v.is_string() && std::find(schema.choices.begin(), schema.choices.end(),
                                          v.get_ref<const std::string&>()) != schema.choices.end();
    // Objects and lists are judged by their outer shape alone; Checker goes through their
    // contents.
    case FieldKind::Object:
        return v.is_object();
    case FieldKind::List:
        return v.is_array();
    case FieldKind::Any:
        return true;
    }
    return false;
}

// The pointer leads into the wrapped object and is good only while that object lives unchanged. A
// field holding JSON null counts as present.
const Json* FieldReader::find(std::string_view key) const
{
    if (!obj_.is_object()) return nullptr;
    auto it = obj_.find(key);
    return it == obj_.end() ? nullptr : &*it;
}

// Callers cast the index to an enum, so the order of the choices carries meaning.
std::optional<size_t> FieldReader::choice(std::string_view key,
                                          const std::vector<std::string_view>& choices) const
{
    auto s = string(key);
    if (!s) return std::nullopt;
    auto it = std::find(choices.begin(), choices.end(), *s);
    if (it == choices.end()) return std::nullopt;
    return static_cast<size_t>(it - choices.begin());
}

// An absent or ill-typed object reads as an empty one, so calls can be chained without a test and
// the last getter gives none.
FieldReader FieldReader::object(std::string_view key) const
{
    const Json* v = find(key);
    return FieldReader(v && v->is_object() ? *v : emptyObject());
}

} // namespace engine::layoutfile
