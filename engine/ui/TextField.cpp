/*
 * Routes keyboard text to one entry field at a time and keeps what that field shows in step with
 * what was typed. The Ime functions forward each call to the target in g_ime; a field becomes that
 * target on a tap release or on request, and stops being it on exit or when another target
 * attaches. Typed text passes through an EditText, which applies the length limit and the mask.
 * The result goes into a TextBlock for drawing, and then the listener is told.
 */
#include "engine/ui/TextField.h"

#include <algorithm>

namespace engine::ui {

// --- the keyboard

namespace {
ImeTarget* g_ime = nullptr;
} // namespace

void Ime::attach(ImeTarget* target)
{
    if (g_ime == target) return;
    if (ImeTarget* old = g_ime) {
        // Cleared before the callback, so a listener that asks for a detach from inside it finds
        // nothing left to detach.
        g_ime = nullptr;
        old->imeDetached();
    }
    g_ime = target;
}

void Ime::detach(ImeTarget* target)
{
    // Only the current holder can give the keyboard up; a field that lost it earlier cannot take
    // it from its successor.
    if (!target || g_ime != target) return;
    g_ime = nullptr;
    target->imeDetached();
}

void Ime::forget(ImeTarget* target)
{
    if (g_ime == target) g_ime = nullptr;
}

ImeTarget* Ime::current()
{
    return g_ime;
}

void Ime::insertText(const std::string& utf8)
{
    if (g_ime && !utf8.empty()) g_ime->imeInsert(utf8);
}

void Ime::deleteBackward()
{
    if (g_ime) g_ime->imeDeleteBackward();
}

void Ime::pressReturn()
{
    if (g_ime) g_ime->imeReturn();
}

// --- text being edited

std::string EditText::insert(const std::string& utf8)
{
    auto chars = utf8Split(utf8);
    if (maxLength > 0) {
        // Room is counted in characters, not bytes: with a limit of 5 and 3 characters held,
        // inserting "abcd" adds "ab". The max covers a text already longer than the limit.
        const size_t room = static_cast<size_t>(std::max(0, maxLength - utf8Length(text)));
        if (chars.size() > room) chars.resize(room);
    }
    std::string added;
    for (auto& c : chars) added += c;
    text += added;
    return added;
}

bool EditText::deleteBackward()
{
    if (text.empty()) return false;
    auto chars = utf8Split(text);
    // Cuts the bytes of the last character, so a multi-byte one goes whole: "aé" is 3 bytes and
    // shrinks to 1.
    text.resize(text.size() - chars.back().size());
    return true;
}

void EditText::set(const std::string& utf8)
{
    text.clear();
    insert(utf8);
}

std::string EditText::shown() const
{
    if (!password) return text;
    std::string out;
    for (int i = utf8Length(text); i > 0; --i) out += maskChar;
    return out;
}

// --- TextField

RefPtr<TextField> TextField::create()
{
    return createNode<TextField>();
}

RefPtr<TextField> TextField::create(const std::string& placeholder, const std::string& font, float size)
{
    auto t = create();
    t->block_.style.font = font;
    t->block_.style.size = size;
    t->setPlaceHolder(placeholder);
    return t;
}

bool TextField::init()
{
    ignoreContentAdaptWithSize(true);
    setTouchEnabled(true);
    refresh();
    return true;
}

TextField::~TextField()
{
    // Forget rather than detach: a detach would call back and fire an event, taking a reference on
    // an object already being destroyed.
    Ime::forget(this);
}

// Rebuilds the drawn block from the edited text, so a change to text, placeholder, colours or mask
// shows only after this call. An empty text swaps in the placeholder and its colour. The size is
// worked out last because it depends on the block's new text.
void TextField::refresh()
{
    markDirty();
    const bool empty = edit_.text.empty();
    block_.text = empty ? placeholder_ : edit_.shown();
    block_.style.color = empty ? placeholderColor_ : textColor_;
    updateContentSize();
}

void TextField::setString(const std::string& text)
{
    edit_.set(text);
    refresh();
}

void TextField::setPlaceHolder(const std::string& text)
{
    placeholder_ = text;
    refresh();
}

void TextField::setPlaceHolderColor(const Color4B& c)
{
    placeholderColor_ = c;
    refresh();
}

void TextField::setTextColor(const Color4B& c)
{
    textColor_ = c;
    refresh();
}

void TextField::setFontSize(float size)
{
    block_.style.size = size;
    refresh();
}

void TextField::setFontName(const std::string& font)
{
    block_.style.font = font;
    refresh();
}

void TextField::setTextHorizontalAlignment(TextHAlignment h)
{
    block_.style.hAlign = static_cast<int>(h);
    refresh();
}

void TextField::setTextAreaSize(const Size& s)
{
    block_.dimensions = s;
    refresh();
}

void TextField::setMaxLengthEnabled(bool on)
{
    maxLengthOn_ = on;
    applyMaxLength();
}

void TextField::setMaxLength(int n)
{
    maxLength_ = n;
    applyMaxLength();
}

void TextField::applyMaxLength()
{
    edit_.maxLength = maxLengthOn_ ? std::max(0, maxLength_) : 0;
    edit_.set(edit_.text); // cuts a text that is now too long
    refresh();
}

void TextField::setPasswordEnabled(bool on)
{
    edit_.password = on;
    refresh();
}

void TextField::setPasswordStyleText(const std::string& mask)
{
    // Only the first character of the mask is used; an empty mask falls back to "*", as utf8Split
    // would give no front element.
    edit_.maskChar = mask.empty() ? "*" : utf8Split(mask).front();
    refresh();
}

bool TextField::hitTest(const Vec2& world) const
{
    if (!touchArea_) return Widget::hitTest(world);
    const Size& s = getContentSize();
    // Centres the touch area on the field: a 100 by 20 field with a 140 by 60 touch area gives an
    // origin of (-20, -20).
    const Rect area((s.width - touchSize_.width) / 2, (s.height - touchSize_.height) / 2, touchSize_.width,
                    touchSize_.height);
    return area.containsPoint(convertToNodeSpace(world)) && !isClippedAway(world);
}

void TextField::fire(EventType t)
{
    if (!eventCb_) return;
    // The listener may drop the last reference to the field or replace itself, so both the field
    // and the callback are held for the call.
    RefPtr<Node> keep(this);
    auto cb = eventCb_;
    cb(this, t);
}

void TextField::attachWithIME()
{
    if (attached_) return;
    Ime::attach(this);
    attached_ = true;
    fire(EventType::AttachWithIme);
}

void TextField::detachWithIME()
{
    Ime::detach(this);
}

void TextField::imeDetached()
{
    if (!attached_) return;
    attached_ = false;
    fire(EventType::DetachWithIme);
}

void TextField::imeInsert(const std::string& utf8)
{
    if (edit_.insert(utf8).empty()) return;
    refresh();
    fire(EventType::InsertText);
}

void TextField::imeDeleteBackward()
{
    if (!edit_.deleteBackward()) return;
    refresh();
    fire(EventType::DeleteBackward);
}

void TextField::releaseUpEvent()
{
    // Click listeners run inside the base call and may release the field, which is still needed
    // for the attach.
    RefPtr<Node> keep(this);
    Widget::releaseUpEvent();
    attachWithIME();
}

void TextField::onExit()
{
    detachWithIME();
    Widget::onExit();
}

Size TextField::getNaturalSize() const
{
    return block_.boxSize();
}

void TextField::draw(Renderer& r, const AffineTransform& world, float opacity)
{
    block_.draw(r, world, getContentSize(), getColor(), opacity);
}

std::string TextField::describe() const
{
    return edit_.text.empty() ? placeholder_ : edit_.shown();
}

RefPtr<Node> TextField::createEmpty() const
{
    return create();
}

void TextField::copyPropertiesTo(Node& into) const
{
    Widget::copyPropertiesTo(into);
    if (auto* t = dynamic_cast<TextField*>(&into)) {
        t->edit_ = edit_;
        // Style and dimensions are copied singly, leaving out the block's line cache and letter
        // nodes. The copy gets neither the listener nor the keyboard, and refresh() must come last
        // to build its text and size from the copied fields.
        t->block_.style = block_.style;
        t->block_.dimensions = block_.dimensions;
        t->placeholder_ = placeholder_;
        t->textColor_ = textColor_;
        t->placeholderColor_ = placeholderColor_;
        t->touchSize_ = touchSize_;
        t->maxLength_ = maxLength_;
        t->maxLengthOn_ = maxLengthOn_;
        t->touchArea_ = touchArea_;
        t->refresh();
    }
}

// --- EditBox

namespace {
constexpr float kEditPadding = 6;
} // namespace

RefPtr<EditBox> EditBox::create()
{
    return createNode<EditBox>();
}

RefPtr<EditBox> EditBox::create(const Size& size, const std::string& background, TextureResType type)
{
    RefPtr<Scale9Sprite> bg;
    // A plist name with no such frame is tried as an image file; an empty name gives no
    // background.
    if (type == TextureResType::Plist && SpriteFrameCache::getInstance()->isSpriteFrameExist(background))
        bg = Scale9Sprite::createWithSpriteFrameName(background);
    else if (!background.empty())
        bg = Scale9Sprite::create(background); // a missing image draws as a labelled box
    return create(size, bg.get());
}

RefPtr<EditBox> EditBox::create(const Size& size, Scale9Sprite* background)
{
    auto e = create();
    e->setBackground(background);
    e->setContentSize(size);
    return e;
}

bool EditBox::init()
{
    setTouchEnabled(true);
    text_.style.vAlign = 1;
    placeholder_.style.vAlign = 1;
    placeholder_.style.color = Color4B(166, 166, 166, 255);
    return true;
}

EditBox::~EditBox()
{
    Ime::forget(this);
}

void EditBox::setBackground(Scale9Sprite* bg)
{
    if (background_) background_->removeFromParent();
    background_ = bg;
    if (!bg) return;
    bg->setAnchorPoint({0, 0});
    bg->setPosition(0, 0);
    bg->setPreferredSize(getContentSize());
    Node::addChild(bg, -1);
}

void EditBox::setContentSize(const Size& s)
{
    Widget::setContentSize(s);
    if (background_) background_->setPreferredSize(getContentSize());
}

void EditBox::setText(const std::string& text)
{
    markDirty();
    edit_.set(text);
    text_.text = edit_.shown();
}

void EditBox::setMaxLength(int n)
{
    edit_.maxLength = std::max(0, n);
    setText(edit_.text);
}

void EditBox::setInputFlag(InputFlag f)
{
    markDirty();
    // Only Password changes the display; any other flag turns the mask off.
    edit_.password = f == InputFlag::Password;
    text_.text = edit_.shown();
}

void EditBox::fire(EventType t)
{
    if (!eventCb_) return;
    RefPtr<Node> keep(this);
    auto cb = eventCb_;
    cb(this, t);
}

void EditBox::openKeyboard()
{
    if (editing_) return;
    Ime::attach(this);
    editing_ = true;
    fire(EventType::EditingDidBegin);
}

void EditBox::closeKeyboard()
{
    Ime::detach(this);
}

void EditBox::imeDetached()
{
    if (!editing_) return;
    editing_ = false;
    fire(EventType::EditingDidEnd);
}

void EditBox::imeInsert(const std::string& utf8)
{
    markDirty();
    // A line break in a one-line box is the return key.
    const auto cut = utf8.find('\n');
    // Without a line break cut is npos and substr takes it all. In a SingleLine box, "ab", a line
    // break and "cd" adds "ab", fires TextChanged and then ends editing.
    if (edit_.insert(utf8.substr(0, cut)).size() > 0) {
        text_.text = edit_.shown();
        fire(EventType::TextChanged);
    }
    if (cut != std::string::npos && inputMode_ != InputMode::Any) imeReturn();
}

void EditBox::imeDeleteBackward()
{
    markDirty();
    if (!edit_.deleteBackward()) return;
    text_.text = edit_.shown();
    fire(EventType::TextChanged);
}

void EditBox::imeReturn()
{
    RefPtr<Node> keep(this);
    // Closing comes first, so a listener gets EditingDidEnd before Return.
    closeKeyboard();
    fire(EventType::Return);
}

void EditBox::releaseUpEvent()
{
    RefPtr<Node> keep(this);
    Widget::releaseUpEvent();
    openKeyboard();
}

void EditBox::onExit()
{
    closeKeyboard();
    Widget::onExit();
}

void EditBox::draw(Renderer& r, const AffineTransform& world, float opacity)
{
    const Size& s = getContentSize();
    AffineTransform inset;
    inset.tx = kEditPadding;
    // Padding comes off both sides: a width of 200 leaves 188 for text, starting at 6. Below 12
    // the width stays at 0 instead of going negative.
    const Size box(std::max(0.f, s.width - 2 * kEditPadding), s.height);
    r.pushClip(world, Rect({0, 0}, s)); // a long text stays inside the box
    (edit_.text.empty() ? placeholder_ : text_).draw(r, world.concat(inset), box, getColor(), opacity);
    r.popClip();
}

std::string EditBox::describe() const
{
    return edit_.text.empty() ? placeholder_.text : edit_.shown();
}

RefPtr<Node> EditBox::createEmpty() const
{
    return create();
}

void EditBox::copyPropertiesTo(Node& into) const
{
    Widget::copyPropertiesTo(into);
    if (auto* e = dynamic_cast<EditBox*>(&into)) {
        e->edit_ = edit_;
        e->text_.text = text_.text;
        e->text_.style = text_.style;
        e->placeholder_.text = placeholder_.text;
        e->placeholder_.style = placeholder_.style;
        e->inputMode_ = inputMode_;
        e->returnType_ = returnType_;
        // copyChildrenTo() skips the background as an internal child, so it is cloned here; it
        // cannot be shared, as a node has one parent.
        if (background_) e->setBackground(refCast<Scale9Sprite>(background_->clone()).get());
    }
}

} // namespace engine::ui
