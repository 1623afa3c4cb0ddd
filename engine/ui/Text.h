#pragma once
// Text widgets: Text (TTF text with letter access like Label), TextBMFont (text in a
// bitmap font; drawn with the font mapped from its name) and TextAtlas (characters cut
// from a grid image: item width and height, and the character of the first cell).
#include "engine/ui/ImageSource.h"
#include "engine/ui/TextBlock.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine::ui {

class Text : public Widget {
public:
    static RefPtr<Text> create();
    static RefPtr<Text> create(const std::string& text, const std::string& font, float size);
    bool init() override;
    bool init(const std::string& text, const std::string& font, float size);

    void setString(const std::string& text);
    const std::string& getString() const { return block_.text; }
    int getStringLength() const { return utf8Length(block_.text); }
    void setFontName(const std::string& font);
    const std::string& getFontName() const { return block_.style.font; }
    void setFontSize(float size);
    float getFontSize() const { return block_.style.size; }
    void setTextColor(const Color4B& c);
    const Color4B& getTextColor() const { return block_.style.color; }
    void setTextHorizontalAlignment(TextHAlignment h);
    TextHAlignment getTextHorizontalAlignment() const;
    void setTextVerticalAlignment(TextVAlignment v);
    TextVAlignment getTextVerticalAlignment() const;
    // The box the text is laid out in; a width wraps. Zero = natural size.
    void setTextAreaSize(const Size& s);
    const Size& getTextAreaSize() const { return block_.dimensions; }
    void setLineSpacing(float spacing);
    void enableOutline(const Color4B& color, float size = 1);
    void disableEffect();

    LabelLetter* getLetter(int index) { return block_.letter(*this, index); }

    Size getNaturalSize() const override { return block_.boxSize(); }
    void draw(Renderer& r, const AffineTransform& world, float opacity) override;
    std::string typeName() const override { return "Text"; }
    std::string describe() const override { return block_.text; }

protected:
    bool isInternalChild(const Node* child) const override { return block_.isLetter(child); }
    RefPtr<Node> createEmpty() const override;
    void copyPropertiesTo(Node& into) const override;

private:
    void textChanged();
    TextBlock block_;
};

class TextBMFont : public Widget {
public:
    static RefPtr<TextBMFont> create();
    static RefPtr<TextBMFont> create(const std::string& text, const std::string& fntFile);
    bool init() override;
    bool init(const std::string& text, const std::string& fntFile);

    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return block_.style.font; }
    void setString(const std::string& text);
    const std::string& getString() const { return block_.text; }

    Size getNaturalSize() const override { return block_.measure(); }
    void draw(Renderer& r, const AffineTransform& world, float opacity) override;
    std::string typeName() const override { return "TextBMFont"; }
    std::string describe() const override { return block_.text; }

protected:
    RefPtr<Node> createEmpty() const override;
    void copyPropertiesTo(Node& into) const override;

private:
    TextBlock block_;
};

class TextAtlas : public Widget {
public:
    static RefPtr<TextAtlas> create();
    // charMapFile: the grid image; cells of itemWidth x itemHeight, left to right and top
    // to bottom, the first holding startCharMap (e.g. "0").
    static RefPtr<TextAtlas> create(const std::string& text, const std::string& charMapFile, int itemWidth,
                                    int itemHeight, const std::string& startCharMap);
    bool init() override;

    void setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startCharMap);
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getCharMapFile() const { return image_.getName(); }

    Size getNaturalSize() const override;
    void draw(Renderer& r, const AffineTransform& world, float opacity) override;
    std::string typeName() const override { return "TextAtlas"; }
    std::string describe() const override { return text_; }

protected:
    RefPtr<Node> createEmpty() const override;
    void copyPropertiesTo(Node& into) const override;

private:
    std::string text_;
    ImageSource image_;
    int itemWidth_ = 0, itemHeight_ = 0;
    unsigned char startChar_ = '0';
};

} // namespace engine::ui
