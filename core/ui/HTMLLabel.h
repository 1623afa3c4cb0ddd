#pragma once
// The core's rich-text label: markup (see HtmlMarkup.h) laid out into lines, wrapping
// at the given width or not at all, and grown to fit. Its anchor is its top-left corner,
// so callers place it by the top of the text. Links are tapped through the label's own
// touch listener or clickLinkNode; either calls the link callback and then posts
// LM_CLICK_LINK_NODE with the link's data.
#include "core/ui/HtmlLayout.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Node.h"

#include <functional>
#include <string>
#include <vector>

namespace tolv {

class HTMLLabel : public engine::Node {
public:
    static constexpr int kDefaultColorId = 0;
    // Callers pass the largest int to mean "no colour given".
    static constexpr int kNoColorId = 2147483647;
    static constexpr float kDefaultFontSize = 20;
    static constexpr const char* kFontName = "fonts/msyh.ttf";

    using LinkCallback = std::function<void(HTMLLabel* label, const std::string& extData)>;

    // size: width to wrap at (0 for none) and least height (0 for none); the label grows
    // past both to fit its text. colorId: the colour-table entry of text that sets no
    // colour (white when the table lacks it).
    static engine::RefPtr<HTMLLabel> create(const std::string& text, const engine::Size& size, float fontSize,
                                            int colorId = kDefaultColorId, float extraLineSpacing = 0);
    static engine::RefPtr<HTMLLabel> create(const std::string& text, const engine::Size& size, float fontSize,
                                            const engine::Color3B& color, float extraLineSpacing = 0);

    HTMLLabel();
    bool init() override;
    bool init(const std::string& text, const engine::Size& size, float fontSize, const engine::Color4B& color,
              float extraLineSpacing);

    // The laid-out text: its widest line and the height of all its lines.
    engine::Size getRealContentSize() const { return layout_.size; }
    const std::string& getString() const { return markup_; }
    const std::string& getPlainText() const { return plain_; }
    int getLineCount() const { return layout_.lineCount; }
    const html::TextLayout& getTextLayout() const { return layout_; }

    size_t getLinkCount() const { return links_.size(); }
    // Acts as a tap on a link (the first by default); false when there is no such link.
    bool clickLinkNode(size_t index = 0);
    void setLinkCallback(LinkCallback callback) { linkCallback_ = std::move(callback); }
    // The link under a point of the label's own frame, or -1.
    int linkAt(const engine::Vec2& local) const;
    // Where a placed run lies in the label's own frame.
    engine::Rect boxOf(const html::PlacedRun& run) const;

    void onEnter() override;
    void cleanup() override;
    void draw(engine::Renderer& r, const engine::AffineTransform& world, float opacity) override;
    std::string typeName() const override { return "HTMLLabel"; }
    std::string describe() const override { return plain_; }

protected:
    engine::RefPtr<engine::Node> createEmpty() const override;
    void copyPropertiesTo(engine::Node& into) const override;

private:
    void listenForTouches();

    std::string markup_, plain_;
    std::vector<std::string> links_;
    html::TextLayout layout_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
    int pressedLink_ = -1;
    LinkCallback linkCallback_;
};

} // namespace tolv
