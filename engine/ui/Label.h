#pragma once
// A TTF text node. Its letters can be taken one by one, by UTF-8 character index, to
// colour or animate them; characters without a glyph (spaces, line breaks) have no
// letter. Once letters are taken they draw the text; changing the text drops them.
#include "engine/scene/Node.h"
#include "engine/ui/TextBlock.h"

#include <string>

namespace engine::ui {

class Label : public Node {
public:
    // font: a font resource name such as "fonts/msyh.ttf"; a width in dimensions wraps.
    static RefPtr<Label> createWithTTF(const std::string& text, const std::string& font, float size,
                                       const Size& dimensions = {}, TextHAlignment h = TextHAlignment::Left,
                                       TextVAlignment v = TextVAlignment::Top);
    static RefPtr<Label> createWithSystemFont(const std::string& text, const std::string& font, float size,
                                              const Size& dimensions = {},
                                              TextHAlignment h = TextHAlignment::Left,
                                              TextVAlignment v = TextVAlignment::Top);
    static RefPtr<Label> create();
    Label() { setAnchorPoint({0.5f, 0.5f}); }

    void setString(const std::string& text);
    const std::string& getString() const { return block_.text; }
    int getStringLength() const { return utf8Length(block_.text); }
    void setFontName(const std::string& font);
    const std::string& getFontName() const { return block_.style.font; }
    void setFontSize(float size);
    float getFontSize() const { return block_.style.size; }
    void setTextColor(const Color4B& c);
    const Color4B& getTextColor() const { return block_.style.color; }
    void enableOutline(const Color4B& color, float size = 1);
    void disableOutline();
    void setAlignment(TextHAlignment h, TextVAlignment v = TextVAlignment::Top);
    void setHorizontalAlignment(TextHAlignment h);
    TextHAlignment getHorizontalAlignment() const;
    // A width wraps, also inside words and between CJK characters; 0 = no limit.
    void setDimensions(float width, float height);
    void setMaxLineWidth(float width) { setDimensions(width, block_.dimensions.height); }
    const Size& getDimensions() const { return block_.dimensions; }
    void setLineSpacing(float spacing);
    float getLineSpacing() const { return block_.lineSpacing; }

    // The letter at a UTF-8 character index; none for characters without a glyph and
    // for indexes out of range.
    LabelLetter* getLetter(int index);

    void draw(Renderer& r, const AffineTransform& world, float opacity) override;
    std::string typeName() const override { return "Label"; }
    std::string describe() const override { return block_.text; }
    RefPtr<Node> clone() const override;

protected:
    RefPtr<Node> createEmpty() const override;
    void copyPropertiesTo(Node& into) const override;

private:
    void textChanged();
    TextBlock block_;
};

} // namespace engine::ui
