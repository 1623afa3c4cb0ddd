/*
 * Builds nodes from the fields of a layout file, driven by one static table of node types. A row
 * names a type's own fields, says whether it is a widget and how it holds children, and points to
 * one function that makes the node and one that adds a built child. The make functions set only
 * what the type adds; applyCommonFields then runs on the finished node for name, size, place and
 * relayout rule. Readers hand out optionals, so a field that is not in the file mostly leaves the
 * engine's default untouched. Choice fields come back as an index that is cast straight to an
 * engine enum, which makes the order of the name lists below part of the file format.
 */
#include "engine/layout/LayoutTypes.h"

#include "engine/layout/Relayout.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

#include <algorithm>

namespace engine::layoutfile {

namespace {

using K = FieldKind;
using ui::TextureResType;

// A name's place in the list is its enum value: "right" is index 2 and becomes TextHAlignment 2.
// Inserting or reordering names changes what existing files mean; the same goes for the lists
// below.
const std::vector<std::string_view> kHAlign{"left", "center", "right"};
const std::vector<std::string_view> kVAlign{"top", "center", "bottom"};
// Cast to ScrollView::Direction, so "none" has to stay first, at 0, and "both" last, at 3.
const std::vector<std::string_view> kDirection{"none", "vertical", "horizontal", "both"};
// Cast to ListView::Gravity in makeListView; the horizontal values come first, so "top" is 3.
const std::vector<std::string_view> kGravity{"left", "right",  "centerHorizontal",
                                             "top",  "bottom", "centerVertical"};
// Loading bars have their own "direction" values, apart from the scroll directions above, because
// the index is cast to a different enum.
const std::vector<std::string_view> kBarDirection{"left", "right"};

// Shared by the "outline" of Text and the "titleOutline" of Button, so a field added here has to
// be read in both makeText and makeButton.
const std::vector<FieldSpec> kOutline{{"size", K::Number, true}, {"color", K::Color}};
const std::vector<FieldSpec> kGradient{{"start", K::Color, true}, {"end", K::Color, true}};
const std::vector<FieldSpec> kRelayout{
    {"stretchWidth", K::Bool}, {"stretchHeight", K::Bool}, {"percentX", K::Number}, {"percentY", K::Number},
    {"left", K::Number},       {"right", K::Number},       {"top", K::Number},      {"bottom", K::Number},
};
// "type" and "children" are listed because a node may carry them, but applyCommonFields reads
// neither: the type picks the table row, and children go through the row's addChild.
const std::vector<FieldSpec> kCommon{
    {"type", K::String, true},
    {"name", K::String},
    {"tag", K::Int},
    {"position", K::Vec2},
    {"anchor", K::Vec2},
    {"size", K::Size},
    {"scale", K::Scale},
    {"rotation", K::Number},
    {"opacity", K::Opacity},
    {"color", K::Color},
    {"visible", K::Bool},
    {"z", K::Int},
    {"relayout", K::Object, false, {}, &kRelayout},
    {"children", K::List},
};
// Read by applyCommonFields only when the row's widget flag is set, so a plain Node or Sprite has
// no use for them.
const std::vector<FieldSpec> kWidget{
    {"touchEnabled", K::Bool}, {"swallowTouches", K::Bool}, {"enabled", K::Bool},
    {"bright", K::Bool},       {"naturalSize", K::Bool},
};

// Concatenates field lists in the order given, copying each entry and keeping repeated names. For
// ListView that is 7 panel, 5 scroll and 2 list fields, 14 in all.
std::vector<FieldSpec> join(std::initializer_list<const std::vector<FieldSpec>*> parts)
{
    std::vector<FieldSpec> all;
    for (auto* p : parts) all.insert(all.end(), p->begin(), p->end());
    return all;
}

// The fields applyPanel reads. Panel, Layout and PageView use the list as it is; ScrollView and
// ListView join it with their own.
const std::vector<FieldSpec> kPanel{
    {"backgroundColor", K::Color},
    {"backgroundGradient", K::Object, false, {}, &kGradient},
    {"backgroundOpacity", K::Opacity},
    {"backgroundImage", K::Image},
    {"backgroundScale9", K::Bool},
    {"backgroundCapInsets", K::Rect},
    {"clipping", K::Bool},
};
// applyScroll reads all of these except "innerSize", which applyInnerSize handles once the view
// has its size.
const std::vector<FieldSpec> kScroll{
    {"direction", K::Choice, false, kDirection},
    {"innerSize", K::Size},
    {"bounce", K::Bool},
    {"inertia", K::Bool},
    {"scrollBar", K::Bool},
};
const std::vector<FieldSpec> kList{
    {"itemsMargin", K::Number},
    {"gravity", K::Choice, false, kGravity},
};
const std::vector<FieldSpec> kText{
    {"text", K::String},
    {"font", K::String},
    {"fontSize", K::Number},
    {"textColor", K::Color},
    {"hAlign", K::Choice, false, kHAlign},
    {"vAlign", K::Choice, false, kVAlign},
    {"areaSize", K::Size},
    {"lineSpacing", K::Number},
    {"outline", K::Object, false, {}, &kOutline},
};

// Plist makes the engine look the name up as a frame of an atlas, Local as an image file of its
// own.
TextureResType resType(const ImageName& image)
{
    return image.atlasFrame ? TextureResType::Plist : TextureResType::Local;
}

// Colors in the file carry no alpha while the text setters take one, so 255 is filled in;
// transparency comes from the common "opacity" field.
Color4B opaque(Color3B c)
{
    return Color4B(c, 255);
}

// The index has to come from kHAlign, as the cast checks no range: 1 is "center".
ui::TextHAlignment hAlign(size_t i)
{
    return static_cast<ui::TextHAlignment>(i);
}
ui::TextVAlignment vAlign(size_t i)
{
    return static_cast<ui::TextVAlignment>(i);
}

// Calls load(name, type) when the image field is present.
template <class F> void withImage(const FieldReader& r, std::string_view key, F load)
{
    // An absent image skips the call altogether, so load never has to deal with a missing name and
    // the widget keeps the texture it had.
    if (auto img = r.image(key)) load(img->name, resType(*img));
}

// Takes a Layout reference so that panels, page views and, through applyScroll, scroll and list
// views share one reading of the background fields.
void applyPanel(ui::Layout& p, const FieldReader& r)
{
    using ColorType = ui::Layout::BackGroundColorType;
    if (auto c = r.color("backgroundColor")) {
        p.setBackGroundColorType(ColorType::Solid);
        p.setBackGroundColor(*c);
    }
    // Comes after the solid color, so when a file gives both, the gradient's type and colors are
    // the ones that stay.
    if (r.has("backgroundGradient")) {
        auto g = r.object("backgroundGradient");
        p.setBackGroundColorType(ColorType::Gradient);
        p.setBackGroundColor(g.color("start").value_or(Color3B::WHITE),
                             g.color("end").value_or(Color3B::WHITE));
    }
    if (auto o = r.opacity("backgroundOpacity")) p.setBackGroundColorOpacity(*o);
    withImage(r, "backgroundImage", [&](auto& n, auto t) { p.setBackGroundImage(n, t); });
    if (auto b = r.boolean("backgroundScale9")) p.setBackGroundImageScale9Enabled(*b);
    if (auto i = r.rect("backgroundCapInsets")) p.setBackGroundImageCapInsets(*i);
    if (auto b = r.boolean("clipping")) p.setClippingEnabled(*b);
}

// A scroll view is also a panel, so the background fields go first. "innerSize" is left out on
// purpose: the view has no size from the file yet.
void applyScroll(ui::ScrollView& s, const FieldReader& r)
{
    applyPanel(s, r);
    if (auto d = r.choice("direction", kDirection))
        s.setDirection(static_cast<ui::ScrollView::Direction>(*d));
    if (auto b = r.boolean("bounce")) s.setBounceEnabled(*b);
    if (auto b = r.boolean("inertia")) s.setInertiaScrollEnabled(*b);
    if (auto b = r.boolean("scrollBar")) s.setScrollBarEnabled(*b);
}

// The inner size needs the view's size, which the common fields set afterwards.
void applyInnerSize(Node& node, const FieldReader& r)
{
    // The cast picks the nodes rather than the type name, so a ListView, which is a ScrollView
    // too, gets its inner size here and other nodes pass through unchanged.
    if (auto* s = dynamic_cast<ui::ScrollView*>(&node))
        if (auto sz = r.size("innerSize")) s->setInnerContainerSize(*sz);
}

// Has no fields of its own; the unused reader is there to fit the table's create signature. The
// same holds for makeLayer.
RefPtr<Node> makeNode(const FieldReader&)
{
    return Node::create();
}
RefPtr<Node> makeLayer(const FieldReader&)
{
    return Layer::create();
}

// Serves both the "Panel" and the "Layout" row. If the engine cannot create the node, the null
// pointer is returned as it is, here and in the other make functions, so the caller has to check
// the result.
RefPtr<Node> makePanel(const FieldReader& r)
{
    auto p = ui::Layout::create();
    if (p) applyPanel(*p, r);
    return p;
}

RefPtr<Node> makeScrollView(const FieldReader& r)
{
    auto s = ui::ScrollView::create();
    if (s) applyScroll(*s, r);
    return s;
}

// The list view is filled as a scroll view first, then gets the two settings that only lists have.
// Its items come later, through addItem.
RefPtr<Node> makeListView(const FieldReader& r)
{
    auto l = ui::ListView::create();
    if (!l) return nullptr;
    applyScroll(*l, r);
    if (auto m = r.number("itemsMargin")) l->setItemsMargin(*m);
    if (auto g = r.choice("gravity", kGravity)) l->setGravity(static_cast<ui::ListView::Gravity>(*g));
    return l;
}

// Applies panel fields only, matching the row in the table: a page view takes no "direction",
// "bounce" or other scroll field from a file.
RefPtr<Node> makePageView(const FieldReader& r)
{
    auto p = ui::PageView::create();
    if (p) applyPanel(*p, r);
    return p;
}

// Sets the images, then the scale9 settings, then the title and last the press behavior. Each of
// the three state images is optional by itself.
RefPtr<Node> makeButton(const FieldReader& r)
{
    auto b = ui::Button::create();
    if (!b) return nullptr;
    withImage(r, "normal", [&](auto& n, auto t) { b->loadTextureNormal(n, t); });
    withImage(r, "pressed", [&](auto& n, auto t) { b->loadTexturePressed(n, t); });
    withImage(r, "disabled", [&](auto& n, auto t) { b->loadTextureDisabled(n, t); });
    if (auto s = r.boolean("scale9")) b->setScale9Enabled(*s);
    if (auto i = r.rect("capInsets")) b->setCapInsets(*i);
    // Style before text: the title keeps the style it is given.
    if (auto f = r.string("titleFont")) b->setTitleFontName(*f);
    if (auto s = r.number("titleFontSize")) b->setTitleFontSize(*s);
    if (auto c = r.color("titleColor")) b->setTitleColor(*c);
    // An outline is switched on by the object being present. With {"size": 2} and no color it is 2
    // wide and black; without a size it would be 1 wide.
    if (r.has("titleOutline")) {
        auto o = r.object("titleOutline");
        b->enableTitleOutline(opaque(o.color("color").value_or(Color3B::BLACK)),
                              o.number("size").value_or(1));
    }
    if (auto t = r.string("titleText")) b->setTitleText(*t);
    if (auto z = r.boolean("pressedZoom")) b->setPressedActionEnabled(*z);
    if (auto z = r.number("zoomScale")) b->setZoomScale(*z);
    return b;
}

// Applies all styling before the string, as makeButton does for its title. "textColor" colors the
// glyphs, while the common "color" field goes through setColor in applyCommonFields.
RefPtr<Node> makeText(const FieldReader& r)
{
    auto t = ui::Text::create();
    if (!t) return nullptr;
    if (auto f = r.string("font")) t->setFontName(*f);
    if (auto s = r.number("fontSize")) t->setFontSize(*s);
    if (auto c = r.color("textColor")) t->setTextColor(opaque(*c));
    if (auto h = r.choice("hAlign", kHAlign)) t->setTextHorizontalAlignment(hAlign(*h));
    if (auto v = r.choice("vAlign", kVAlign)) t->setTextVerticalAlignment(vAlign(*v));
    // The area is the box the text is laid out in, separate from the common "size" field, which is
    // set on the node afterwards.
    if (auto a = r.size("areaSize")) t->setTextAreaSize(*a);
    if (auto l = r.number("lineSpacing")) t->setLineSpacing(*l);
    if (r.has("outline")) {
        auto o = r.object("outline");
        t->enableOutline(opaque(o.color("color").value_or(Color3B::BLACK)), o.number("size").value_or(1));
    }
    if (auto s = r.string("text")) t->setString(*s);
    return t;
}

// The font file is set before the string, so the string goes to a label that already knows its
// glyphs.
RefPtr<Node> makeBMFont(const FieldReader& r)
{
    auto t = ui::TextBMFont::create();
    if (!t) return nullptr;
    if (auto f = r.string("fntFile")) t->setFntFile(*f);
    if (auto s = r.string("text")) t->setString(*s);
    return t;
}

// One call takes all the properties together, so each absent field needs a fallback: empty
// strings, a cell of 0 by 0 and "0" as the first character. With startChar "0", the character "3"
// is the fourth cell of the map.
RefPtr<Node> makeAtlas(const FieldReader& r)
{
    auto t = ui::TextAtlas::create();
    if (!t) return nullptr;
    t->setProperty(r.string("text").value_or(""), r.string("charMap").value_or(""),
                   r.integer("itemWidth").value_or(0), r.integer("itemHeight").value_or(0),
                   r.string("startChar").value_or("0"));
    return t;
}

// An image view takes the source as a resource type argument, so it can use withImage; the sprites
// cannot and go through loadSprite.
RefPtr<Node> makeImageView(const FieldReader& r)
{
    auto v = ui::ImageView::create();
    if (!v) return nullptr;
    withImage(r, "image", [&](auto& n, auto t) { v->loadTexture(n, t); });
    if (auto s = r.boolean("scale9")) v->setScale9Enabled(*s);
    if (auto i = r.rect("capInsets")) v->setCapInsets(*i);
    return v;
}

// Sprites have one setter for atlas frames and another for files, so the choice is made here. It
// is a template because it serves both Sprite and Scale9Sprite; showImage in Timeline.cpp makes
// the same choice when an animation changes the picture.
template <class S> void loadSprite(S& s, const FieldReader& r)
{
    if (auto img = r.image("image")) {
        if (img->atlasFrame)
            s.setSpriteFrame(img->name);
        else
            s.setTexture(img->name);
    }
}

RefPtr<Node> makeSprite(const FieldReader& r)
{
    auto s = ui::Sprite::create();
    if (!s) return nullptr;
    loadSprite(*s, r);
    if (auto f = r.boolean("flipX")) s->setFlippedX(*f);
    if (auto f = r.boolean("flipY")) s->setFlippedY(*f);
    return s;
}

// Not a widget in the table, so the widget fields do not apply. It has no "scale9" switch, unlike
// ImageView: only the insets can be set.
RefPtr<Node> makeScale9Sprite(const FieldReader& r)
{
    auto s = ui::Scale9Sprite::create();
    if (!s) return nullptr;
    loadSprite(*s, r);
    if (auto i = r.rect("capInsets")) s->setCapInsets(*i);
    return s;
}

RefPtr<Node> makeCheckBox(const FieldReader& r)
{
    auto c = ui::CheckBox::create();
    if (!c) return nullptr;
    withImage(r, "background", [&](auto& n, auto t) { c->loadTextureBackGround(n, t); });
    withImage(r, "backgroundSelected", [&](auto& n, auto t) { c->loadTextureBackGroundSelected(n, t); });
    withImage(r, "cross", [&](auto& n, auto t) { c->loadTextureFrontCross(n, t); });
    withImage(r, "backgroundDisabled", [&](auto& n, auto t) { c->loadTextureBackGroundDisabled(n, t); });
    withImage(r, "crossDisabled", [&](auto& n, auto t) { c->loadTextureFrontCrossDisabled(n, t); });
    // Set after the textures, so the box takes its state with its images already loaded.
    if (auto s = r.boolean("selected")) c->setSelected(*s);
    return c;
}

RefPtr<Node> makeSlider(const FieldReader& r)
{
    auto s = ui::Slider::create();
    if (!s) return nullptr;
    withImage(r, "bar", [&](auto& n, auto t) { s->loadBarTexture(n, t); });
    withImage(r, "progressBar", [&](auto& n, auto t) { s->loadProgressBarTexture(n, t); });
    // The pressed and disabled balls are looked up the way the ball is.
    if (auto ball = r.image("ball")) {
        auto other = [&](std::string_view key) {
            // An image that is not in the file is passed as an empty name, because the call needs
            // all three names.
            auto img = r.image(key);
            return img ? img->name : std::string();
        };
        s->loadSlidBallTextures(ball->name, other("ballPressed"), other("ballDisabled"), resType(*ball));
    }
    // The range goes before the value: with maxPercent 200 and percent 150, the 150 is set on a
    // slider that already reaches to 200.
    if (auto m = r.integer("maxPercent")) s->setMaxPercent(*m);
    if (auto p = r.integer("percent")) s->setPercent(*p);
    return s;
}

RefPtr<Node> makeLoadingBar(const FieldReader& r)
{
    auto b = ui::LoadingBar::create();
    if (!b) return nullptr;
    withImage(r, "image", [&](auto& n, auto t) { b->loadTexture(n, t); });
    if (auto d = r.choice("direction", kBarDirection))
        b->setDirection(static_cast<ui::LoadingBar::Direction>(*d));
    if (auto s = r.boolean("scale9")) b->setScale9Enabled(*s);
    if (auto i = r.rect("capInsets")) b->setCapInsets(*i);
    // A Number here, so 37.5 is a valid value, whereas the slider's "percent" is an Int.
    if (auto p = r.number("percent")) b->setPercent(*p);
    return b;
}

// Follows makeText for the style fields, without vertical alignment, line spacing or outline,
// which its row does not list.
RefPtr<Node> makeTextField(const FieldReader& r)
{
    auto f = ui::TextField::create();
    if (!f) return nullptr;
    if (auto s = r.string("font")) f->setFontName(*s);
    if (auto s = r.number("fontSize")) f->setFontSize(*s);
    if (auto c = r.color("textColor")) f->setTextColor(opaque(*c));
    if (auto c = r.color("placeholderColor")) f->setPlaceHolderColor(opaque(*c));
    if (auto h = r.choice("hAlign", kHAlign)) f->setTextHorizontalAlignment(hAlign(*h));
    if (auto a = r.size("areaSize")) f->setTextAreaSize(*a);
    // The limit has its own switch in the engine but not in the file: giving "maxLength" turns it
    // on, leaving it out keeps the default.
    if (auto m = r.integer("maxLength")) {
        f->setMaxLengthEnabled(true);
        f->setMaxLength(*m);
    }
    // The password settings go before the text, so a text from the file is set on a field that
    // already knows to mask it.
    if (auto p = r.boolean("password")) f->setPasswordEnabled(*p);
    if (auto m = r.string("passwordChar")) f->setPasswordStyleText(*m);
    if (auto s = r.string("placeholder")) f->setPlaceHolder(*s);
    if (auto s = r.string("text")) f->setString(*s);
    return f;
}

// The plain case, also used by widgets such as Button and Text, whose children are ordinary nodes
// on top of them.
void addAsChild(Node& parent, Node& child)
{
    parent.addChild(&child);
}

// Children go into the inner container, the part that moves when the view scrolls. Their parent is
// then that container, so their relayout rules follow the inner size, not the view's.
void addToInner(Node& parent, Node& child)
{
    if (auto* s = dynamic_cast<ui::ScrollView*>(&parent))
        s->getInnerContainer()->addChild(&child);
    else
        parent.addChild(&child);
}

// Items are appended, so the order of the calls is the order in the list. A child that is not a
// widget is left out without a message; the row's Widgets policy states that requirement.
void addItem(Node& parent, Node& child)
{
    auto* l = dynamic_cast<ui::ListView*>(&parent);
    auto* w = dynamic_cast<ui::Widget*>(&child);
    if (l && w) l->pushBackCustomItem(w);
}

// Works like addItem, with each widget becoming one page.
void addPage(Node& parent, Node& child)
{
    auto* p = dynamic_cast<ui::PageView*>(&parent);
    auto* w = dynamic_cast<ui::Widget*>(&child);
    if (p && w) p->addPage(w);
}

const std::vector<NodeType>& nodeTypes()
{
    using P = ChildPolicy;
    // The columns follow NodeType: name, own fields, widget flag, child policy, create, addChild.
    // The table is built on the first call and copies the field lists above, so that call has to
    // come after this file's globals are initialized. The nested layout row at the end has null
    // functions, so check for them before calling through a row.
    static const std::vector<NodeType> types{
        {"Node", {}, false, P::Nodes, makeNode, addAsChild},
        {"Layer", {}, false, P::Nodes, makeLayer, addAsChild},
        {"Panel", kPanel, true, P::Nodes, makePanel, addAsChild},
        {"Layout", kPanel, true, P::Nodes, makePanel, addAsChild},
        {"ScrollView", join({&kPanel, &kScroll}), true, P::Nodes, makeScrollView, addToInner},
        {"ListView", join({&kPanel, &kScroll, &kList}), true, P::Widgets, makeListView, addItem},
        {"PageView", kPanel, true, P::Widgets, makePageView, addPage},
        {"Button",
         {{"normal", K::Image},
          {"pressed", K::Image},
          {"disabled", K::Image},
          {"scale9", K::Bool},
          {"capInsets", K::Rect},
          {"titleText", K::String},
          {"titleFont", K::String},
          {"titleFontSize", K::Number},
          {"titleColor", K::Color},
          {"titleOutline", K::Object, false, {}, &kOutline},
          {"pressedZoom", K::Bool},
          {"zoomScale", K::Number}},
         true,
         P::Nodes,
         makeButton,
         addAsChild},
        {"Text", kText, true, P::Nodes, makeText, addAsChild},
        {"TextBMFont", {{"text", K::String}, {"fntFile", K::String}}, true, P::Nodes, makeBMFont, addAsChild},
        {"TextAtlas",
         {{"text", K::String},
          {"charMap", K::String, true},
          {"itemWidth", K::Int, true},
          {"itemHeight", K::Int, true},
          {"startChar", K::String, true}},
         true,
         P::Nodes,
         makeAtlas,
         addAsChild},
        {"ImageView",
         {{"image", K::Image}, {"scale9", K::Bool}, {"capInsets", K::Rect}},
         true,
         P::Nodes,
         makeImageView,
         addAsChild},
        {"Sprite",
         {{"image", K::Image}, {"flipX", K::Bool}, {"flipY", K::Bool}},
         false,
         P::Nodes,
         makeSprite,
         addAsChild},
        {"Scale9Sprite",
         {{"image", K::Image}, {"capInsets", K::Rect}},
         false,
         P::Nodes,
         makeScale9Sprite,
         addAsChild},
        {"CheckBox",
         {{"background", K::Image},
          {"backgroundSelected", K::Image},
          {"cross", K::Image},
          {"backgroundDisabled", K::Image},
          {"crossDisabled", K::Image},
          {"selected", K::Bool}},
         true,
         P::Nodes,
         makeCheckBox,
         addAsChild},
        {"Slider",
         {{"bar", K::Image},
          {"progressBar", K::Image},
          {"ball", K::Image},
          {"ballPressed", K::Image},
          {"ballDisabled", K::Image},
          {"percent", K::Int},
          {"maxPercent", K::Int}},
         true,
         P::Nodes,
         makeSlider,
         addAsChild},
        {"LoadingBar",
         {{"image", K::Image},
          {"percent", K::Number},
          {"direction", K::Choice, false, kBarDirection},
          {"scale9", K::Bool},
          {"capInsets", K::Rect}},
         true,
         P::Nodes,
         makeLoadingBar,
         addAsChild},
        {"TextField",
         {{"text", K::String},
          {"placeholder", K::String},
          {"font", K::String},
          {"fontSize", K::Number},
          {"textColor", K::Color},
          {"placeholderColor", K::Color},
          {"hAlign", K::Choice, false, kHAlign},
          {"areaSize", K::Size},
          {"maxLength", K::Int},
          {"password", K::Bool},
          {"passwordChar", K::String}},
         true,
         P::Nodes,
         makeTextField,
         addAsChild},
        {kNestedLayoutType, {{kNestedLayoutField, K::String, true}}, false, P::None, nullptr, nullptr},
    };
    return types;
}

} // namespace

// Compares names exactly, so "Panel" is found and "panel" gives null. The table never changes once
// built, so a returned pointer stays valid and may be kept.
const NodeType* findNodeType(std::string_view name)
{
    for (auto& t : nodeTypes())
        if (t.name == name) return &t;
    return nullptr;
}

// Lists the names in table order, the nested layout type included. The views point at string
// constants, so they outlive the returned vector.
std::vector<std::string_view> nodeTypeNames()
{
    std::vector<std::string_view> names;
    for (auto& t : nodeTypes()) names.push_back(t.name);
    return names;
}

const std::vector<FieldSpec>& commonFields()
{
    return kCommon;
}
const std::vector<FieldSpec>& widgetFields()
{
    return kWidget;
}
// The same list that the "relayout" entry of the common fields points to, so both describe one set
// of keys.
const std::vector<FieldSpec>& relayoutFields()
{
    return kRelayout;
}

// Call it after the type's create function, passing the row's widget flag. The order of the steps
// matters for the sizes; see below.
void applyCommonFields(Node& node, const FieldReader& r, bool widget)
{
    if (auto s = r.string("name")) node.setName(*s);
    if (auto t = r.integer("tag")) node.setTag(*t);
    // Needs both the flag and a successful cast, so a node of a non-widget type is not even
    // tested.
    if (auto* w = widget ? dynamic_cast<ui::Widget*>(&node) : nullptr) {
        // Says whether the widget sizes itself to its content, so it goes before the explicit size
        // below, which is then set on a widget already in the right mode.
        if (auto b = r.boolean("naturalSize")) w->ignoreContentAdaptWithSize(*b);
        if (auto b = r.boolean("touchEnabled")) w->setTouchEnabled(*b);
        if (auto b = r.boolean("swallowTouches")) w->setSwallowTouches(*b);
        if (auto b = r.boolean("enabled")) w->setEnabled(*b);
        if (auto b = r.boolean("bright")) w->setBright(*b);
    }
    if (auto s = r.size("size")) node.setContentSize(*s);
    // Has to stay after setContentSize, and does nothing for nodes that do not scroll.
    applyInnerSize(node, r);
    // The position is where the anchor sits: a node 40 wide with anchor x 0.5 and position x 100
    // has its left edge at 80.
    if (auto a = r.vec2("anchor")) node.setAnchorPoint(*a);
    if (auto p = r.vec2("position")) node.setPosition(*p);
    if (auto s = r.scale("scale")) node.setScale(s->x, s->y);
    if (auto d = r.number("rotation")) node.setRotation(*d);
    if (auto o = r.opacity("opacity")) node.setOpacity(*o);
    if (auto c = r.color("color")) node.setColor(*c);
    if (auto v = r.boolean("visible")) node.setVisible(*v);
    if (auto z = r.integer("z")) node.setLocalZOrder(*z);
    // Only stores the rule; the size and position from the file stand until relayout runs. Margins
    // are passed on as optionals because "left": 0 pins the node to the edge, while no "left"
    // leaves it free. An object without fields makes an empty rule, which setRelayoutRule treats
    // as removal.
    if (r.has("relayout")) {
        auto l = r.object("relayout");
        RelayoutRule rule;
        rule.stretchWidth = l.boolean("stretchWidth").value_or(false);
        rule.stretchHeight = l.boolean("stretchHeight").value_or(false);
        rule.percentX = l.number("percentX");
        rule.percentY = l.number("percentY");
        rule.left = l.number("left");
        rule.right = l.number("right");
        rule.top = l.number("top");
        rule.bottom = l.number("bottom");
        setRelayoutRule(&node, rule);
    }
}

// Goes by the type name, so it can be asked before any node exists. A type added here also needs a
// branch in showImage that can change its picture.
bool showsImage(std::string_view typeName)
{
    return typeName == "Sprite" || typeName == "Scale9Sprite" || typeName == "ImageView";
}

} // namespace engine::layoutfile
