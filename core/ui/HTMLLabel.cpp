/*
 * Turns a marked-up string into a scene node that draws itself and answers taps. init parses and
 * lays out the text once and keeps the placed runs; draw, boxOf and linkAt only read that stored
 * layout, so a frame never wraps text again. A run's link number is an index into links_, which
 * ties drawing, hit tests and clicks together. A touch remembers the link it began on, and its
 * release on the same link goes through clickLinkNode, the path code can also call directly.
 */
#include "core/ui/HTMLLabel.h"

#include "core/game/LocalDataManager.h"
#include "core/msg/MsgCenter.h"
#include "core/ui/ClickLinkNodeMsg.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/ui/resources/SpriteFrame.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tolv {

namespace {

using engine::Color4B;
using engine::Rect;
using engine::Size;

float nonNegative(float v)
{
    // NaN fails the comparison and becomes 0 as well.
    return v > 0 ? v : 0;
}

// An unknown id gives no colour instead of a default, because the callers differ: create falls
// back to white, while the markup parser keeps the surrounding colour.
std::optional<engine::Color3B> tableColor(int colorId)
{
    if (const auto* info = LocalDataManager::getInstance()->lookupColorInfo(colorId))
        return info->getColor3B();
    return std::nullopt;
}

Size measureText(const std::string& utf8, float fontSize)
{
    engine::TextStyle style;
    style.font = HTMLLabel::kFontName;
    style.size = fontSize;
    // With no renderer the size is an estimate. The layout made from it stays, since nothing
    // measures the text again later.
    if (auto* r = engine::Director::getInstance()->getRenderer()) return r->measureText(utf8, style);
    return engine::estimateTextSize(utf8, style);
}

engine::ui::SpriteFrame* emojiFrame(const std::string& name)
{
    return engine::ui::SpriteFrameCache::getInstance()->getSpriteFrameByName(html::emojiFrameName(name));
}

// The picture's own size; a square of the line's height while the atlas lacks it.
Size measureEmoji(const std::string& name, float fontSize)
{
    if (auto* frame = emojiFrame(name)) {
        const Size s = frame->getOriginalSize();
        // A frame without a usable size is treated like a missing one, so the emoji still takes up
        // room in the line.
        if (s.width > 0 && s.height > 0) return s;
    }
    const float side = measureText("X", fontSize).height;
    return {side, side};
}

Color4B tinted(const Color4B& c, const engine::Color3B& tint, float opacity)
{
    // 255 leaves a channel as it is and smaller values darken it: 200 tinted by 128 gives 25600 /
    // 255 = 100.
    const auto mul = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a * b / 255); };
    return {mul(c.r, tint.r), mul(c.g, tint.g), mul(c.b, tint.b),
            static_cast<uint8_t>(std::lround(c.a * std::clamp(opacity, 0.f, 1.f)))};
}

} // namespace

engine::RefPtr<HTMLLabel> HTMLLabel::create(const std::string& text, const Size& size, float fontSize,
                                            int colorId, float extraLineSpacing)
{
    // Must come before the lookup, so that the "no colour given" marker never reaches the colour
    // table as an id.
    if (colorId == kNoColorId) colorId = kDefaultColorId;
    const Color4B color(tableColor(colorId).value_or(engine::Color3B::WHITE), 255);
    return engine::createNode<HTMLLabel>(text, size, fontSize, color, extraLineSpacing);
}

engine::RefPtr<HTMLLabel> HTMLLabel::create(const std::string& text, const Size& size, float fontSize,
                                            const engine::Color3B& color, float extraLineSpacing)
{
    return engine::createNode<HTMLLabel>(text, size, fontSize, Color4B(color, 255), extraLineSpacing);
}

HTMLLabel::HTMLLabel()
{
    setAnchorPoint({0, 1});
}

bool HTMLLabel::init()
{
    // A label without text is valid: its layout is empty, and copyPropertiesTo can fill it later.
    return true;
}

bool HTMLLabel::init(const std::string& text, const Size& size, float fontSize, const Color4B& color,
                     float extraLineSpacing)
{
    markup_ = text;
    // Colour numbers inside the markup go through the same table as the label's own colorId.
    const html::Markup markup = html::parseMarkup(text, tableColor);
    plain_ = html::plainText(markup);
    links_ = markup.links;

    html::LayoutOptions options;
    options.wrapWidth = nonNegative(size.width);
    // Zero or less asks for the default size; any other size is held to the range that font tags
    // are held to.
    options.fontSize =
        fontSize > 0 ? std::clamp(fontSize, html::kMinFontSize, html::kMaxFontSize) : kDefaultFontSize;
    options.color = color;
    options.lineSpacing = nonNegative(extraLineSpacing);
    layout_ = html::layoutMarkup(markup, options, measureText, measureEmoji);
    // Decoded as the label is built, not in the frame that first shows it.
    if (auto* r = engine::Director::getInstance()->getRenderer())
        for (const auto& run : layout_.runs)
            if (run.kind == html::PieceKind::Emoji)
                if (auto* frame = emojiFrame(run.text)) r->prepareImage(frame->imageRef(), false);

    // The wrap width is kept even when the text is narrower: wrapping at 200 with a widest line of
    // 120 gives 200, while a single emoji 250 wide makes it 250. Without wrapping the label is as
    // wide as its text.
    const float width =
        options.wrapWidth > 0 ? std::max(options.wrapWidth, layout_.size.width) : layout_.size.width;
    setContentSize({width, std::max(nonNegative(size.height), layout_.size.height)});
    return true;
}

Rect HTMLLabel::boxOf(const html::PlacedRun& run) const
{
    // Runs are placed from the top down; the label's frame counts from the bottom up,
    // and the text keeps to the top of a label taller than itself.
    const float top = getContentSize().height;
    // In a label 100 high, a run 20 high placed 10 below the top gets its lower edge at 100 - 10 -
    // 20 = 70.
    return {run.box.origin.x, top - run.box.origin.y - run.box.size.height, run.box.size.width,
            run.box.size.height};
}

int HTMLLabel::linkAt(const engine::Vec2& local) const
{
    // A link that wraps or changes style has several runs with the same number, and a hit on any
    // of their boxes counts. The spacing between lines belongs to no box.
    for (const auto& run : layout_.runs)
        if (run.link >= 0 && boxOf(run).containsPoint(local)) return run.link;
    return -1;
}

bool HTMLLabel::clickLinkNode(size_t index)
{
    if (index >= links_.size()) return false;
    // The callback or a listener may remove this label.
    engine::RefPtr<HTMLLabel> keep(this);
    const std::string data = links_[index];
    if (linkCallback_) {
        // Run from a copy, because the callback may call setLinkCallback and replace the function
        // while it is executing.
        const LinkCallback callback = linkCallback_;
        callback(this, data);
    }
    auto msg = LM_ClickLinkNode::create();
    msg->setextData(data);
    // Posted after the callback, and also when no callback is set.
    MsgCenter::getInstance()->postLocalMsg(CoreLocalMsg::LM_CLICK_LINK_NODE, msg.get());
    return true;
}

void HTMLLabel::onEnter()
{
    Node::onEnter();
    // A label without links never registers for touches. The check of listener_ keeps a label that
    // enters again without a cleanup from registering twice.
    if (!listener_ && !links_.empty()) listenForTouches();
}

void HTMLLabel::cleanup()
{
    Node::cleanup(); // this drops the node's listeners
    // Forgetting the listener lets the next onEnter register a new one.
    listener_.reset();
    pressedLink_ = -1;
}

void HTMLLabel::listenForTouches()
{
    listener_ = engine::EventListenerTouchOneByOne::create();
    // Only touches that start on a link are claimed; the rest go on to what lies below.
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](engine::Touch& t) {
        // A hidden label claims nothing, so the touch passes on.
        pressedLink_ = isVisibleInTree() ? linkAt(convertToNodeSpace(t.getLocation())) : -1;
        return pressedLink_ >= 0;
    };
    listener_->onTouchEnded = [this](engine::Touch& t) {
        // The press is cleared before the click, whose callback may remove the label. Sliding from
        // one link to another before letting go clicks neither.
        const int link = std::exchange(pressedLink_, -1);
        if (link >= 0 && linkAt(convertToNodeSpace(t.getLocation())) == link) clickLinkNode(link);
    };
    listener_->onTouchCancelled = [this](engine::Touch&) { pressedLink_ = -1; };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener_.get(), this);
}

void HTMLLabel::draw(engine::Renderer& r, const engine::AffineTransform& world, float opacity)
{
    for (const auto& run : layout_.runs) {
        const Rect box = boxOf(run);
        const Color4B color = tinted(run.color, getColor(), opacity);
        if (run.kind == html::PieceKind::Emoji) {
            // Looked up on every draw, so a picture that arrives late still shows, though in the
            // box measured when the label was built.
            auto* frame = emojiFrame(run.text);
            const engine::ImageRef image =
                frame ? frame->imageRef() : engine::ImageRef{"", html::emojiFrameName(run.text), {}, false};
            // Emoji ignore the text colour of their run; only the node's tint and opacity apply.
            r.drawImage(world, box, image, tinted({255, 255, 255, 255}, getColor(), opacity), false);
            continue;
        }
        engine::TextStyle style;
        style.font = kFontName;
        style.size = run.fontSize;
        style.color = color;
        r.drawText(world, box, run.text, style);
        // Links are underlined along the bottom edge of their box in the text's own colour.
        if (run.link >= 0)
            r.drawLine(world, {box.getMinX(), box.getMinY()}, {box.getMaxX(), box.getMinY()}, 1, color);
    }
}

engine::RefPtr<engine::Node> HTMLLabel::createEmpty() const
{
    return engine::createNode<HTMLLabel>();
}

// The finished layout is copied, so the copy needs no parsing or measuring. The link callback,
// listener and current press stay behind: the copy registers its own listener on entering, and
// until it is given a callback its clicks only post the message.
void HTMLLabel::copyPropertiesTo(engine::Node& into) const
{
    Node::copyPropertiesTo(into);
    if (auto* label = dynamic_cast<HTMLLabel*>(&into)) {
        label->markup_ = markup_;
        label->plain_ = plain_;
        label->links_ = links_;
        label->layout_ = layout_;
    }
}

} // namespace tolv
