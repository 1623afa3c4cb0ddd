#pragma once
// What the store pages and the mystery shop do alike to the named widgets of a cell
// or a detail panel; a name that is missing leaves the rest as it is.
#include "engine/layout/ChildLookup.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

#include <optional>
#include <string>

namespace shopui {

template <class T = engine::Node> T* child(engine::Node* root, const char* name)
{
    return root ? engine::seekChild<T>(root, name) : nullptr;
}

inline void setText(engine::Node* root, const char* name, const std::string& text,
                    std::optional<engine::Color4B> colour = {})
{
    if (auto* label = child<engine::ui::Text>(root, name)) {
        label->setString(text);
        if (colour) label->setTextColor(*colour);
    }
}

// A picture by frame or file name; an empty name keeps the one shown.
inline void setPicture(engine::Node* root, const char* name, const std::string& picture,
                       std::optional<float> scale = {})
{
    auto* image = child<engine::ui::ImageView>(root, name);
    if (!image || picture.empty()) return;
    image->loadTexture(picture, engine::ui::TextureResType::Plist);
    if (scale) image->setScale(*scale);
}

inline void setShown(engine::Node* root, const char* name, bool shown)
{
    if (engine::Node* node = child(root, name)) node->setVisible(shown);
}

} // namespace shopui
