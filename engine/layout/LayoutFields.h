#pragma once
// The value kinds of the layout format and their readers. Validation and building use
// the same readers, so a value the validator accepts is the value the loader applies.
#include "engine/base/Types.h"
#include "engine/layout/Timeline.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::layoutfile {

using Json = nlohmann::json;

std::optional<bool> readBool(const Json& v);
// An integer number that fits an int.
std::optional<int> readInt(const Json& v);
// A finite number.
std::optional<float> readNumber(const Json& v);
std::optional<std::string> readString(const Json& v);
// [x, y]
std::optional<Vec2> readVec2(const Json& v);
// [width, height], both >= 0
std::optional<Size> readSize(const Json& v);
// s or [sx, sy]
std::optional<Vec2> readScale(const Json& v);
// [r, g, b], each 0..255
std::optional<Color3B> readColor(const Json& v);
// 0..255
std::optional<uint8_t> readOpacity(const Json& v);
// [x, y, width, height], width and height >= 0
std::optional<Rect> readRect(const Json& v);
// {"frame": name} or {"file": name}, the name not empty
std::optional<ImageName> readImage(const Json& v);

enum class FieldKind {
    Bool,
    Int,
    Number,
    String,
    Vec2,
    Size,
    Scale,
    Color,
    Opacity,
    Rect,
    Image,
    Choice, // one of FieldSpec::choices
    Object, // fields of FieldSpec::sub
    List,   // an array; its entries are checked by the caller
    Any,    // checked by the caller
};

struct FieldSpec {
    std::string_view key;
    FieldKind kind;
    bool required = false;
    std::vector<std::string_view> choices = {};
    const std::vector<FieldSpec>* sub = nullptr;
};

// What a value of this kind must look like, for problem texts.
std::string describeKind(const FieldSpec& schema);
// True when the value has the field's kind (objects: only that it is an object).
bool hasKind(const Json& v, const FieldSpec& schema);

// Typed access to the fields of a checked object; absent or ill-typed fields give none.
class FieldReader {
public:
    explicit FieldReader(const Json& object) : obj_(object) {}
    bool has(std::string_view key) const { return find(key) != nullptr; }
    const Json* find(std::string_view key) const;

    std::optional<bool> boolean(std::string_view key) const { return get(key, readBool); }
    std::optional<int> integer(std::string_view key) const { return get(key, readInt); }
    std::optional<float> number(std::string_view key) const { return get(key, readNumber); }
    std::optional<std::string> string(std::string_view key) const { return get(key, readString); }
    std::optional<Vec2> vec2(std::string_view key) const { return get(key, readVec2); }
    std::optional<Size> size(std::string_view key) const { return get(key, readSize); }
    std::optional<Vec2> scale(std::string_view key) const { return get(key, readScale); }
    std::optional<Color3B> color(std::string_view key) const { return get(key, readColor); }
    std::optional<uint8_t> opacity(std::string_view key) const { return get(key, readOpacity); }
    std::optional<Rect> rect(std::string_view key) const { return get(key, readRect); }
    std::optional<ImageName> image(std::string_view key) const { return get(key, readImage); }
    // Index of the value among `choices`.
    std::optional<size_t> choice(std::string_view key, const std::vector<std::string_view>& choices) const;
    FieldReader object(std::string_view key) const;

private:
    template <class F> auto get(std::string_view key, F read) const -> decltype(read(Json()))
    {
        const Json* v = find(key);
        return v ? read(*v) : std::nullopt;
    }
    const Json& obj_;
};

} // namespace engine::layoutfile
