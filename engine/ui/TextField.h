#pragma once
// Text entry. One field at a time holds the keyboard (the IME): a tap on a field
// attaches it, and the platform's text input goes to the attached field through
// Ime::insertText / Ime::deleteBackward / Ime::pressReturn (the SDL input pump or a
// test calls these). Lengths count UTF-8 characters. A password field shows one "*"
// per character, in drawing and in the tree dump.
#include "engine/ui/ImageSource.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextBlock.h"
#include "engine/ui/Widget.h"

#include <functional>
#include <string>

namespace engine::ui {

// Something that takes keyboard text.
class ImeTarget {
public:
    virtual ~ImeTarget() = default;
    virtual void imeInsert(const std::string& utf8) = 0;
    virtual void imeDeleteBackward() = 0;
    virtual void imeReturn() {}
    // The keyboard went away (another field took it, or detach was asked).
    virtual void imeDetached() = 0;
};

class Ime {
public:
    // Detaches the current target first.
    static void attach(ImeTarget* target);
    static void detach(ImeTarget* target);
    // Drops the target without telling it (it is being destroyed).
    static void forget(ImeTarget* target);
    static ImeTarget* current();
    static void insertText(const std::string& utf8);
    static void deleteBackward();
    static void pressReturn();
};

// The text being edited: a maximum length and a password mask. Shared by the fields.
struct EditText {
    std::string text;
    int maxLength = 0; // 0 = no limit
    bool password = false;
    std::string maskChar = "*";

    // Appends what fits; returns what was inserted.
    std::string insert(const std::string& utf8);
    // Removes the last character; false when empty.
    bool deleteBackward();
    void set(const std::string& utf8);
    std::string shown() const;
};

class TextField : public Widget, public ImeTarget {
public:
    enum class EventType { AttachWithIme, DetachWithIme, InsertText, DeleteBackward };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static RefPtr<TextField> create();
    static RefPtr<TextField> create(const std::string& placeholder, const std::string& font, float size);
    bool init() override;
    ~TextField() override;

    void setString(const std::string& text);
    const std::string& getString() const { return edit_.text; }
    int getStringLength() const { return utf8Length(edit_.text); }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceHolderColor(const Color4B& c);
    void setTextColor(const Color4B& c);
    const Color4B& getTextColor() const { return textColor_; }
    void setFontSize(float size);
    float getFontSize() const { return block_.style.size; }
    void setFontName(const std::string& font);
    const std::string& getFontName() const { return block_.style.font; }
    void setTextHorizontalAlignment(TextHAlignment h);
    void setTextAreaSize(const Size& s);

    void setMaxLengthEnabled(bool on);
    bool isMaxLengthEnabled() const { return maxLengthOn_; }
    void setMaxLength(int n);
    int getMaxLength() const { return maxLength_; }
    void setPasswordEnabled(bool on);
    bool isPasswordEnabled() const { return edit_.password; }
    void setPasswordStyleText(const std::string& mask);

    // A larger touch area (centred on the field) when enabled.
    void setTouchSize(const Size& s) { touchSize_ = s; }
    void setTouchAreaEnabled(bool on) { touchArea_ = on; }
    bool hitTest(const Vec2& world) const override;

    void attachWithIME();
    void detachWithIME();
    bool isAttachedWithIME() const { return attached_; }
    void addEventListener(EventCallback cb) { eventCb_ = std::move(cb); }

    // ImeTarget
    void imeInsert(const std::string& utf8) override;
    void imeDeleteBackward() override;
    void imeDetached() override;

    Size getNaturalSize() const override;
    void draw(Renderer& r, const AffineTransform& world, float opacity) override;
    std::string typeName() const override { return "TextField"; }
    std::string describe() const override;
    void onExit() override;

protected:
    void releaseUpEvent() override;
    RefPtr<Node> createEmpty() const override;
    void copyPropertiesTo(Node& into) const override;

private:
    void applyMaxLength();
    void fire(EventType t);
    void refresh();

    EditText edit_;
    TextBlock block_;
    std::string placeholder_;
    Color4B textColor_{255, 255, 255, 255};
    Color4B placeholderColor_{166, 166, 166, 255};
    EventCallback eventCb_;
    Size touchSize_;
    int maxLength_ = 10;
    bool maxLengthOn_ = false;
    bool touchArea_ = false;
    bool attached_ = false;
};

// A boxed input field made in code: a size, a nine-slice background, text and
// placeholder with their own font sizes and colours, a keyboard return type.
class EditBox : public Widget, public ImeTarget {
public:
    enum class InputMode { Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal, SingleLine };
    enum class InputFlag {
        Password,
        Sensitive,
        InitialCapsWord,
        InitialCapsSentence,
        InitialCapsAllCharacters
    };
    enum class KeyboardReturnType { Default, Done, Send, Search, Go, Next };
    enum class EventType { EditingDidBegin, TextChanged, EditingDidEnd, Return };
    using EventCallback = std::function<void(EditBox* sender, EventType type)>;

    static RefPtr<EditBox> create(const Size& size, const std::string& background,
                                  TextureResType type = TextureResType::Local);
    static RefPtr<EditBox> create(const Size& size, Scale9Sprite* background);
    static RefPtr<EditBox> create();
    bool init() override;
    ~EditBox() override;

    void setText(const std::string& text);
    const std::string& getText() const { return edit_.text; }
    void setPlaceHolder(const std::string& text)
    {
        placeholder_.text = text;
        markDirty();
    }
    const std::string& getPlaceHolder() const { return placeholder_.text; }
    void setFontName(const std::string& font)
    {
        text_.style.font = font;
        markDirty();
    }
    void setFontSize(float size)
    {
        text_.style.size = size;
        markDirty();
    }
    float getFontSize() const { return text_.style.size; }
    void setFontColor(const Color4B& c)
    {
        text_.style.color = c;
        markDirty();
    }
    void setPlaceholderFontName(const std::string& font)
    {
        placeholder_.style.font = font;
        markDirty();
    }
    void setPlaceholderFontSize(float size)
    {
        placeholder_.style.size = size;
        markDirty();
    }
    float getPlaceholderFontSize() const { return placeholder_.style.size; }
    void setPlaceholderFontColor(const Color4B& c)
    {
        placeholder_.style.color = c;
        markDirty();
    }
    void setMaxLength(int n);
    int getMaxLength() const { return edit_.maxLength; }
    void setInputMode(InputMode m) { inputMode_ = m; }
    InputMode getInputMode() const { return inputMode_; }
    void setInputFlag(InputFlag f);
    void setReturnType(KeyboardReturnType t) { returnType_ = t; }
    KeyboardReturnType getReturnType() const { return returnType_; }
    Scale9Sprite* getBackground() const { return background_.get(); }

    // Opens the keyboard as a tap would.
    void openKeyboard();
    void closeKeyboard();
    bool isEditing() const { return editing_; }
    void addEventListener(EventCallback cb) { eventCb_ = std::move(cb); }

    // ImeTarget
    void imeInsert(const std::string& utf8) override;
    void imeDeleteBackward() override;
    void imeReturn() override;
    void imeDetached() override;

    void setContentSize(const Size& s) override;
    void draw(Renderer& r, const AffineTransform& world, float opacity) override;
    std::string typeName() const override { return "EditBox"; }
    std::string describe() const override;
    void onExit() override;

protected:
    void releaseUpEvent() override;
    bool isInternalChild(const Node* child) const override { return child == background_.get(); }
    RefPtr<Node> createEmpty() const override;
    void copyPropertiesTo(Node& into) const override;

private:
    void setBackground(Scale9Sprite* bg);
    void fire(EventType t);

    EditText edit_;
    TextBlock text_, placeholder_;
    RefPtr<Scale9Sprite> background_;
    EventCallback eventCb_;
    InputMode inputMode_ = InputMode::SingleLine;
    KeyboardReturnType returnType_ = KeyboardReturnType::Default;
    bool editing_ = false;
};

} // namespace engine::ui
