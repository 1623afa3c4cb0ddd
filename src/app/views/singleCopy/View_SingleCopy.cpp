/*
 * Shows a list of chapters whose copies slide out of a strip after each title, with three star
 * boxes and a physical point counter. onEnter builds everything hidden and sends the first queries
 * only when the guide lets the panel open; onExit undoes the registrations and releases the
 * controller. Configuration supplies levels, star limits and awards, the controller supplies the
 * player's records, and the refresh methods join the two by chapter number and copy id. Each
 * chapter k owns two list items, a title tagged 2k when closed or -2k when open, and a strip
 * tagged 2k+1. The tap handlers, open_mainCopy and the animation tick all work from these tags, so
 * they must change together.
 */
#include "src/app/views/singleCopy/View_SingleCopy.h"

#include "core/game/AudioManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "engine/ui/resources/Texture.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/GameEntry_Modules.h"
#include "src/app/Game_Helper.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/common/RewardPopup.h"
#include "src/app/views/guide/View_guide.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

using engine::Node;
using engine::RefPtr;
using engine::ui::Widget;
using nlohmann::json;

namespace {
// The one reset: a new opening starts without the controller and its progress model.
const ModuleRegistry::Registrar kModule("app/views/singleCopy/View_SingleCopy",
                                        [] { SingleCopy_Controller::releaseInstance(); });

// Key for the guide's enter and exit calls, which must name the same view.
constexpr const char* kGuideView = "guide_SingleCopyView";
// Key for the permission check in onEnter and for the copy item registered when chapter 1 has
// opened.
constexpr const char* kGuideName = "guide_singleCopy";
// The quick purchase of physical points, as the server reads it: a fixed text.
constexpr const char* kBuyPhysical = R"({"buytype":1,"itemid":0,"pricetype":0})";
// Frames of each star box's two sprites.
constexpr const char* kBoxFrames[3][2] = {{"single_baoxiang_tong.png", "single_baoxiang_tong_2.png"},
                                          {"single_baoxiang_yin.png", "single_baoxiang_yin_2.png"},
                                          {"single_baoxiang_jin.png", "single_baoxiang_jin_2.png"}};

void playSound(const char* path)
{
    tolv::AudioManager::getInstance()->playSoundEffect(path);
}

// Without a player the level is 0, so whatever needs level 1 or more is drawn locked.
int playerLevel()
{
    const auto* player = tolv::MainPlayerModel::getInstance();
    return player ? player->getLevel() : 0;
}

// A value that can't be read counts as 0. An entry without "needlv" is therefore open at level 0,
// and a record without "starcount" has no lit stars.
long long field(const json& record, const char* key)
{
    return JsonMsg_int(record, key).value_or(0);
}

// Copy ids are 64-bit in the data but widget tags are int. Setting a tag and looking it up must
// both go through here to agree on the same number.
int toInt(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// Returns a reference, not a copy, so the record must outlive its use. The empty array is static
// because a local one would be gone when the caller starts to loop.
const json& listOf(const json& record, const char* key)
{
    static const json kEmpty = json::array();
    if (!record.is_object()) return kEmpty;
    auto it = record.find(key);
    return it != record.end() && it->is_array() ? *it : kEmpty;
}

// The detached template "layout" of an item layout.
RefPtr<Widget> loadTemplate(const char* layout)
{
    RefPtr<Node> root = engine::LayoutLoader::createNode(layout);
    // The reference is taken before the detach; without it the widget would lose its last owner on
    // leaving the root.
    RefPtr<Widget> item(root ? engine::childOf<Widget>(root.get(), "layout") : nullptr);
    if (item) item->removeFromParent();
    return item;
}

// Gives null for a missing model or a clone that is no Widget; the loops that build items stop at
// that point.
RefPtr<Widget> copyOf(const RefPtr<Widget>& model)
{
    if (!model) return nullptr;
    RefPtr<Node> made = model->clone();
    return RefPtr<Widget>(dynamic_cast<Widget*>(made.get()));
}

// The Plist type looks the name up among loaded sprite frames, so setUp must have added the frame
// sheet first. A missing parent or child is passed over.
void showFrame(Node* in, const char* name, const std::string& frame)
{
    if (auto* image = in ? engine::seekChild<engine::ui::ImageView>(in, name) : nullptr)
        image->loadTexture(frame, engine::ui::TextureResType::Plist);
}

void setText(Node* in, const char* name, const std::string& text)
{
    if (auto* label = in ? engine::seekChild<engine::ui::Text>(in, name) : nullptr) label->setString(text);
}
} // namespace

RefPtr<View_SingleCopy> View_SingleCopy::create(std::optional<long long> copyid)
{
    GameEntry::openModule("app/views/singleCopy/View_SingleCopy");
    auto view = engine::createNode<View_SingleCopy>();
    if (view) view->willOpenFrameID = copyid;
    return view;
}

bool View_SingleCopy::init()
{
    if (!Layer::init()) return false;
    setName("View_SingleCopy");
    return true;
}

// Set up while invisible, so that a panel the guide refuses is never shown and never sends the two
// queries at the end.
void View_SingleCopy::onEnter()
{
    Layer::onEnter();
    setVisible(false);
    setUp();
    View_Guide::onEnter_GuideView(kGuideView);
    NotifyCenter::getInstance()->addObserver(this, [this](const json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    if (!View_Guide::canOpenGamePanel(kGuideName)) {
        // Removal from the parent may drop the last reference to this view; the local one keeps it
        // alive until the method has returned.
        RefPtr<Node> keep(this);
        removeFromParent();
        return;
    }
    setVisible(true);
    if (_ctrl) {
        _ctrl->postMsg_query_baseInfo();
        _ctrl->postMsg_query_lastMainCopyID();
    }
}

void View_SingleCopy::onExit()
{
    // A module reset may have released the controller under this view already.
    if (_ctrl && SingleCopy_Controller::hasInstance()) SingleCopy_Controller::getInstance()->removeNotifyWidget(this);
    // Cleared before the instance is released: later callbacks test _ctrl and return instead of
    // reaching a dead controller. The removal of this view as a notify widget has to come earlier,
    // while the instance still exists.
    _ctrl = nullptr;
    SingleCopy_Controller::releaseInstance();
    _model_item_MainCopy.reset();
    _model_item_SubCopy.reset();
    // The listeners, the observer and the scheduled tick hold a bare this, so each registration
    // made on entering is taken back here.
    tolv::MsgCenter::getInstance()->removeNetMsgListener(NetMsgID::SM_INTVALUE_CHANGED, this);
    View_Guide::onExit_GuideView(kGuideView);
    NotifyCenter::getInstance()->removeObserver(this);
    unschedule("stripAnimation");
    animating_ = false;
    Layer::onExit();
}

// Runs on each entry. The part above the built_ test renews what onExit gave up: controller,
// listener and item templates. The part below it builds the widgets and wires their buttons once,
// so a second entry doesn't add the click listeners again.
void View_SingleCopy::setUp()
{
    _ctrl = SingleCopy_Controller::getInstance();
    _ctrl->addNotifyWidget(this);
    // The controller lives in the node tree under the current view, and a node has one parent at a
    // time, so it leaves an earlier parent first.
    if (_ctrl->getParent() != this) {
        _ctrl->removeFromParent();
        addChild(_ctrl);
    }
    tolv::MsgCenter::getInstance()->addNetMsgListener(
        NetMsgID::SM_INTVALUE_CHANGED, this, [this](int id, tolv::MsgObject* msg) { onIntValue(id, msg); });
    engine::ui::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kFrameSheet);
    _model_item_MainCopy = loadTemplate(kMainItemLayout);
    _model_item_SubCopy = loadTemplate(kSubItemLayout);
    if (built_) return;
    built_ = true;
    RefPtr<Node> root = engine::LayoutLoader::createNode(kLayout);
    auto* layout = root ? engine::childOf<Widget>(root.get(), "layout") : nullptr;
    if (!layout) {
        engine::logWarn("View_SingleCopy: layout missing: ", kLayout);
        return;
    }
    // Holds the layout between leaving its loaded root and joining this view, when no parent owns
    // it.
    RefPtr<Widget> keep(layout);
    layout->removeFromParent();
    addChild(layout);
    game_fitLayoutToScreen(layout);
    layout->setTouchEnabled(true);
    dlg_ = engine::childOf(layout, "dlg");
    if (!dlg_) return;
    dlg_->setPosition(layout->getContentSize().width / 2, layout->getContentSize().height / 2);
    if (auto* closeButton = engine::seekChild<Widget>(dlg_, "btn_close"))
        closeButton->addClickEventListener([this](engine::Ref*) {
            playSound("sound/113.mp3");
            close();
        });
    if (Node* tab = engine::seekChild(dlg_, "tabPanel")) {
        if (auto* buy = engine::seekChild<Widget>(tab, "btn_res"))
            buy->addClickEventListener([](engine::Ref*) {
                playSound("sound/104.mp3");
                JsonMsg_postToGameServer(ModuleID::MODULE_ID_QUICK_BUY, QUICKPAY_FUNCID::FUN_QUERY_PRICE,
                                         std::string(kBuyPhysical));
            });
        physicalLab = engine::seekChild<engine::ui::Text>(tab, "res_count");
        const auto* player = tolv::MainPlayerModel::getInstance();
        showPhysical(player ? player->getPhysicalPoint() : 0);
    }
    _widget_mainCopy = engine::seekChild<Widget>(dlg_, "panel_mainCopy");
    _widget_subCopy = engine::seekChild<Widget>(dlg_, "panel_subCopy");
    if (_widget_mainCopy) _widget_mainCopy->setVisible(false);
    if (_widget_subCopy) _widget_subCopy->setVisible(false);
    wirePages();
    doAction_switchPanel(0);
}

// Connects the list and the star boxes. Each box itself ignores touches and its inner "touch_star"
// takes the tap. The listener keeps the box number i by value but asks for the current chapter at
// tap time, since the same three boxes serve whichever chapter is selected.
void View_SingleCopy::wirePages()
{
    list_ = _widget_mainCopy ? engine::seekChild<engine::ui::ListView>(_widget_mainCopy, "listview_copy") : nullptr;
    if (list_) {
        list_->setScrollBarEnabled(false);
        list_->setClippingEnabled(true);
        list_->setTouchEnabled(false); // until the first opening or closing has run
    }
    wireDetail();
    for (int i = 1; i <= 3; ++i) {
        auto* box = _widget_mainCopy ? engine::seekChild<Widget>(_widget_mainCopy, "ani_star_" + std::to_string(i)) : nullptr;
        if (!box) continue;
        box->setTouchEnabled(false);
        if (auto* touch = engine::seekChild<Widget>(box, "touch_star")) {
            touch->setTouchEnabled(true);
            touch->addClickEventListener([this, i](engine::Ref*) {
                playSound("sound/104.mp3");
                if (_ctrl) doAction_HitBox(_ctrl->getCurMainCopyID(), i);
            });
        }
    }
    // The boxes' sheet loads in the background: the panel works before it arrives.
    RefPtr<Node> self(this);
    engine::ui::TextureCache::getInstance()->addImageAsync(std::string(kBoxSheet) + ".png",
                                                           [self, this](engine::ui::Texture*) {
                                                               if (!getParent()) return; // closed meanwhile
                                                               // The plist is read after its texture has been
                                                               // loaded, so the heavy image work is already done
                                                               // when the frames are registered.
                                                               engine::ui::SpriteFrameCache::getInstance()
                                                                   ->addSpriteFramesWithFile(std::string(kBoxSheet) +
                                                                                             ".plist");
                                                               buildBoxes();
                                                           });
}

// Puts the animated box into each of the three holders. The child tagged 2 marks a holder as
// filled, which makes a repeated call harmless; the child tagged 1 is the star count label that
// onRefresh_mainCopy_info writes.
void View_SingleCopy::buildBoxes()
{
    for (int i = 1; i <= 3; ++i) {
        auto* widget = _widget_mainCopy ? engine::seekChild<Widget>(_widget_mainCopy, "ani_star_" + std::to_string(i)) : nullptr;
        if (!widget || widget->getChildByTag(2)) continue;
        RefPtr<Node> box = engine::LayoutLoader::createNode(kBoxLayout);
        if (!box) return;
        RefPtr<engine::Timeline> animation = engine::LayoutLoader::createTimeline(kBoxLayout);
        if (animation) {
            box->runAction(animation.get());
            // A starting clip, until onRefresh_mainCopy_info picks one from the box's flag.
            animation->play("an_03", true);
        }
        const char* names[2] = {"single_baoxiang_jin_4", "single_baoxiang_jin_2_5"};
        // One layout serves all three boxes, so its two sprites get the frames of box i: box 1
        // takes row 0 of kBoxFrames, box 3 row 2.
        for (int s = 0; s < 2; ++s)
            if (auto* sprite = engine::seekChild<engine::ui::Sprite>(box.get(), names[s]))
                sprite->setSpriteFrame(std::string(kBoxFrames[i - 1][s]));
        box->setPosition(widget->getContentSize().width, widget->getContentSize().height / 2);
        widget->addChild(box.get(), 0, 2);
        // Kept so that the clip can be switched later. The entry may be null when the layout has
        // no timeline, which the refresh checks.
        boxAnimations_[i] = animation;
    }
}

void View_SingleCopy::close()
{
    setVisible(false);
    game_removeView(this);
}

// Page 0 is the chapter list and page 1 the detail of one copy; another number hides both.
void View_SingleCopy::doAction_switchPanel(int page)
{
    if (_widget_mainCopy) _widget_mainCopy->setVisible(page == 0);
    if (_widget_subCopy) _widget_subCopy->setVisible(page == 1);
}

void View_SingleCopy::showPhysical(long long points)
{
    if (physicalLab) physicalLab->setString(std::to_string(points) + "/" + std::to_string(kMaxPhysical));
}

// The message can concern other objects and other values, so it counts only when it carries the
// main player's id and the physical point type.
void View_SingleCopy::onIntValue(int, tolv::MsgObject* msg)
{
    auto* change = tolv::msgCast<tolv::SM_IntValueChanged>(msg);
    const auto* player = tolv::MainPlayerModel::getInstance();
    if (!change || !player || change->getObjID() != player->getObjID() ||
        change->getType() != IntValueType::INTVALUE_PHYSICALPOINT)
        return;
    showPhysical(change->getValue());
}

// Serves chapter titles and copy items alike: exactly one of "lockInfo" and "unlockInfo" is
// visible, and "baseInfo" is gray while locked.
void View_SingleCopy::updateLockInfo(Node* item, bool locked)
{
    if (!item) return;
    if (Node* lock = engine::seekChild(item, "lockInfo")) lock->setVisible(locked);
    if (Node* unlock = engine::seekChild(item, "unlockInfo")) unlock->setVisible(!locked);
    if (Node* base = engine::seekChild(item, "baseInfo")) imageView_setGray(base, locked);
}

// Joins a copy's configured entry with the player's record of it. With maxstar 2 and starcount 1,
// star 1 is lit, star 2 gray and star 3 hidden. With maxtimes 5 and curtimes 2, the text shows 3
// challenges left.
void View_SingleCopy::onRefresh_subCopy(Node* item, const json& entry, const json& record)
{
    if (!item || entry.is_null() || record.is_null()) return;
    const long long maxStar = std::min<long long>(field(entry, "maxstar"), 3);
    const long long stars = field(record, "starcount");
    for (int i = 1; i <= 3; ++i) {
        auto* star = engine::seekChild<engine::ui::ImageView>(item, "img_star_" + std::to_string(i));
        if (!star) continue;
        star->setVisible(i <= maxStar);
        star->loadTexture(i <= stars ? "xinxin2.png" : "xinxin2_gray.png", engine::ui::TextureResType::Plist);
    }
    // The challenges left, on the strips and on the detail page's copy alike.
    if (Node* unlock = engine::seekChild(item, "unlockInfo"))
        setText(unlock, "info", "挑战次数:" + std::to_string(field(record, "maxtimes") - field(record, "curtimes")));
}

// --- the chapter list

Widget* View_SingleCopy::strip(int k) const
{
    // Titles sit at index 2k-2 and strips at 2k-1, so chapter 2 has indexes 2 and 3. This counts
    // on cachedChapters giving 1, 2, 3 and so on without a gap.
    return list_ && k >= 1 ? list_->getItem(2 * k - 1) : nullptr;
}

// Rebuilds the whole list, one title and one strip per chapter. The recorded sizes and the pointer
// to the opening strip are dropped along with the old items, because both refer to strips that no
// longer exist. Strips start empty and are filled when first opened. Each chapter from
// cachedChapters must have a configuration.
void View_SingleCopy::createItem_mainCopy_baseinfo()
{
    if (!list_) return;
    list_->removeAllItems();
    stripSize_.clear();
    _widget_mainCopy_open = nullptr;
    if (_ctrl && _model_item_MainCopy) {
        const int level = playerLevel();
        for (int k : SingleCopy_Controller::cachedChapters()) {
            const json& conf = *SingleCopy_Controller::chapterConf(k);
            RefPtr<Widget> item = copyOf(_model_item_MainCopy);
            // Stops before either item of the pair is added, so the alternation of title and strip
            // still holds for the chapters already in the list.
            if (!item) break;
            const std::string idx = std::to_string(k);
            const long long needLevel = field(conf, "needlv");
            item->setTag(2 * k);
            if (Node* link = engine::seekChild(item.get(), "link")) link->setVisible(false);
            showFrame(item.get(), "img_title", "maincopy_name_" + idx + ".png");
            showFrame(item.get(), "img_index", "single_zhangjie_" + idx + ".png");
            setText(item.get(), "lockLv", std::to_string(needLevel) + "级开启");
            updateLockInfo(item.get(), level < needLevel);
            // A plain pointer, because a counted reference inside the item's own listener would
            // keep the item alive forever.
            Widget* raw = item.get();
            item->setTouchEnabled(true);
            item->addClickEventListener([this, raw](engine::Ref*) {
                // The tag is read at tap time, so one listener does both jobs: 2k asks to open,
                // and the -2k of an open chapter asks to close.
                if (GameConfCache_isExist(SingleCopy_Controller::kConfKey)) open_mainCopy(raw->getTag(), true);
            });
            list_->pushBackCustomItem(item.get());
            RefPtr<engine::ui::Layout> strip = engine::ui::Layout::create();
            // Width 1 is the closed state; the animation changes only the width. Clipping hides
            // the copies that lie beyond it.
            strip->setContentSize({1, kStripHeight});
            strip->setClippingEnabled(true);
            strip->setTag(2 * k + 1);
            strip->setTouchEnabled(true);
            engine::ui::Layout* stripRaw = strip.get();
            strip->addClickEventListener([this, stripRaw](engine::Ref*) { tapStrip(stripRaw); });
            list_->pushBackCustomItem(strip.get());
        }
    }
    SingleCopy_Controller::postMsg_hotPoint();
}

// Shows the dot on the listed chapters and hides it on the others. Anything but an array counts as
// an empty list and clears all the dots.
void View_SingleCopy::doAction_showHotPoint(const json& list)
{
    if (!list_) return;
    std::vector<long long> marked;
    if (list.is_array())
        for (const json& v : list)
            if (v.is_number_integer()) marked.push_back(v.get<long long>());
    for (int k : SingleCopy_Controller::cachedChapters())
        if (Widget* item = list_->getItem(2 * k - 2))
            if (Node* dot = engine::seekChild(item, "img_hasNew_1"))
                dot->setVisible(std::find(marked.begin(), marked.end(), k) != marked.end());
}

// Replaces the locks drawn from the player's level alone with the controller's answer, then turns
// to chapter idx. The opening is animated only while _firt_openMainCopy is still false; later
// calls just query the chapter and leave the strips as they are.
void View_SingleCopy::doAction_autoOpen(int idx)
{
    if (!list_ || !_ctrl) return;
    for (Widget* item : list_->getItems()) {
        const int tag = item->getTag();
        // Works for both kinds of item: for chapter 3, tags 6, -6 and 7 all give 3. The parity
        // then tells a title from a strip, whose children carry copy ids as tags.
        const int k = std::abs(tag) / 2;
        if (tag % 2 == 0) {
            updateLockInfo(item, _ctrl->isLockMainCopy(k));
            continue;
        }
        for (const auto& child : item->getChildren()) updateLockInfo(child.get(), _ctrl->isLockSubCopy(k, child->getTag()));
    }
    const bool animate = !_firt_openMainCopy;
    _firt_openMainCopy = true;
    open_mainCopy(2 * idx, animate);
}

// The sign of n is the request: 2k opens chapter k and -2k closes it. The chapter's information is
// queried in either case, even without animation.
void View_SingleCopy::open_mainCopy(int n, bool animate)
{
    const int k = std::abs(n) / 2;
    if (!list_ || !_ctrl || !SingleCopy_Controller::chapterConf(k)) return;
    _ctrl->postMsg_query_mainCopyInfo(k);
    if (!animate) return;
    Widget* chapter = nullptr;
    for (Widget* item : list_->getItems()) {
        const int tag = item->getTag();
        if (tag % 2 != 0) continue;
        if (std::abs(tag) == 2 * k)
            chapter = item;
        else
            item->setTag(std::abs(tag));
    }
    if (!chapter) return;
    if (n > 0) {
        _widget_mainCopy_open = strip(k);
        // Filled on first opening only. This must precede the animation, because it records the
        // width to grow to; without a recorded size the strip would stop at once at width 0.
        if (_widget_mainCopy_open && _widget_mainCopy_open->getChildren().empty()) createItem_SubCopy(_widget_mainCopy_open);
        playSound("sound/112.mp3");
    } else {
        _widget_mainCopy_open = nullptr;
        playSound("sound/113.mp3");
    }
    // Flips the state for the next tap. Opening with n = 6 leaves -6 on chapter 3, and the next
    // tap passes -6 and restores 6.
    chapter->setTag(-n);
    startAnimation();
}

// Locks the list's own touch handling while strips move; the last tick restores it. A tick already
// running isn't scheduled twice, since it reads the new opening strip and tags by itself.
void View_SingleCopy::startAnimation()
{
    list_->setTouchEnabled(false);
    animating_ = true;
    if (!isScheduled("stripAnimation"))
        schedule([this](float dt) { updateAni_mainCopy_openOrClose(dt); }, 0, "stripAnimation");
}

// One step of the slide: the opening strip grows and the strips of closed chapters shrink, by the
// same speed times dt. With a step of 50 and a full width of 630, a strip goes from 1 to 51 and on
// to 601, and the next step, 651, is cut to 630. The tick ends itself when nothing is left to open
// or shrink.
void View_SingleCopy::updateAni_mainCopy_openOrClose(float dt)
{
    if (!list_) return;
    const float step = kStripSpeed * dt;
    bool moving = false;
    if (Widget* open = _widget_mainCopy_open) {
        const int k = (open->getTag() - 1) / 2;
        const engine::Size full = stripSize_.count(k) ? stripSize_[k] : engine::Size{0, kStripHeight};
        const float width = open->getContentSize().width + step;
        if (width >= full.width - 1) {
            open->setContentSize({full.width, kStripHeight});
            // Ends the growth. From here on the negative tag of the chapter's title keeps this
            // strip from shrinking.
            _widget_mainCopy_open = nullptr;
            // The layout is renewed before the jump so that the jump works from the strip's final
            // width; index - 1 is the chapter's title.
            list_->doLayout();
            const int index = list_->getIndex(open);
            if (index > 0) list_->jumpToItem(index - 1, {0, 1}, {0, 1});
            // Tag 3 is the strip of chapter 1 (2 * 1 + 1). Its first copy is handed to the guide
            // only now, when it is fully uncovered.
            if (open->getTag() == 3 && !open->getChildren().empty())
                View_Guide::registerGuideWidget_click(open->getChildren().front().get(), kGuideName, "btn_singleCopy1");
        } else {
            open->setContentSize({width, kStripHeight});
        }
    }
    const auto items = list_->getItems();
    // Strips hold the odd indexes, each directly after its title.
    for (std::size_t i = 1; i < items.size(); i += 2) {
        Widget* s = items[i];
        // The strip that opens, or has just opened (its chapter's number is negative), stays.
        const Node* chapter = list_->getItem(static_cast<int>(i) - 1);
        if (s == _widget_mainCopy_open || (chapter && chapter->getTag() < 0)) continue;
        const float width = s->getContentSize().width;
        if (width <= kStripRest) continue;
        const float next = std::max(kStripRest, width - step);
        s->setContentSize({next, kStripHeight});
        // A strip that has just reached its rest width needs no further tick.
        if (next > kStripRest) moving = true;
    }
    list_->doLayout();
    if (!_widget_mainCopy_open && !moving) {
        unschedule("stripAnimation");
        animating_ = false;
        list_->setTouchEnabled(true);
    }
}

// Fills an empty strip with the chapter's copies from left to right and records the full width for
// the animation. Three copies 200 wide with a margin of 10 stand at 0, 210 and 420, and the
// recorded width is 630, trailing margin included.
void View_SingleCopy::createItem_SubCopy(Widget* strip)
{
    if (!strip || !strip->getChildren().empty() || !_model_item_SubCopy) return;
    const int k = (strip->getTag() - 1) / 2;
    const json* conf = SingleCopy_Controller::chapterConf(k);
    if (!conf) return;
    const float margin = list_ ? list_->getItemsMargin() : 0;
    const int level = playerLevel();
    float x = 0, height = 0;
    bool first = true;
    for (const json& entry : listOf(*conf, "copyinfos")) {
        RefPtr<Widget> item = copyOf(_model_item_SubCopy);
        if (!item) break;
        const long long copyid = field(entry, "copyid");
        const long long needLevel = field(entry, "needlv");
        strip->addChild(item.get(), 2);
        item->setPosition(x, 0);
        x += item->getContentSize().width + margin;
        height = std::max(height, item->getContentSize().height);
        // The tag is how later refreshes and the lock update find the copy, so it must be set
        // before the refresh at the end of this loop.
        item->setTag(toInt(copyid));
        // The strip takes the tap and tapStrip works out which copy was hit.
        item->setTouchEnabled(false);
        if (first)
            if (Node* link = engine::seekChild(item.get(), "link")) link->setVisible(false);
        first = false;
        const std::string id = std::to_string(copyid);
        showFrame(item.get(), "img_fg", "subcopy_bg_" + id + ".png");
        showFrame(item.get(), "img_title", "subcopy_name_" + id + ".png");
        setText(item.get(), "lockLv", std::to_string(needLevel) + "级开启");
        // A first guess from the level; the refresh below overrides it when the controller already
        // has the player's records.
        updateLockInfo(item.get(), level < needLevel);
        onRefresh_subCopy_info_inMainCopy(k, copyid);
    }
    stripSize_[k] = {x, height};
    if (list_) list_->doLayout();
}

void View_SingleCopy::tapStrip(Widget* strip)
{
    // The copies' bounding boxes are in the strip's coordinates, so the touch point is converted
    // to them first. A tap between two copies hits none and does nothing.
    const engine::Vec2 at = strip->convertToNodeSpace(strip->getTouchEndPosition());
    for (const auto& child : strip->getChildren()) {
        auto* item = dynamic_cast<Widget*>(child.get());
        if (!item || !item->getBoundingBox().containsPoint(at)) continue;
        playSound("sound/112.mp3");
        doAction_HitSubCopyPanel(item);
        return;
    }
}

// Updates one copy in its strip, and returns quietly when the records haven't arrived or the strip
// hasn't been filled. Below the needed level the lock drawn at creation stays. Otherwise the
// controller decides, and a copy without a record still gets its lock state.
void View_SingleCopy::onRefresh_subCopy_info_inMainCopy(int k, long long copyid)
{
    if (!_ctrl || !_ctrl->getUserMainCopyInfo(k) || !_ctrl->hasCopyRecords(k)) return;
    const json* conf = SingleCopy_Controller::chapterConf(k);
    Widget* s = strip(k);
    Node* item = s ? s->getChildByTag(toInt(copyid)) : nullptr;
    const json* entry = conf ? SingleCopy_Controller::copyEntry(*conf, copyid) : nullptr;
    if (!item || !entry || playerLevel() < field(*entry, "needlv")) return;
    const json* record = _ctrl->getUserSubCopyInfo(k, copyid);
    if (record) onRefresh_subCopy(item, *entry, *record);
    updateLockInfo(item, _ctrl->isLockSubCopy(k, copyid));
}

// Writes the star total of chapter k and the three boxes' thresholds and clips. Each copy adds at
// most 3 to the total, as no more stars are drawn: maxstar values 3, 3 and 5 give 9.
void View_SingleCopy::onRefresh_mainCopy_info(int k)
{
    const json* conf = SingleCopy_Controller::chapterConf(k);
    const json* record = _ctrl ? _ctrl->getUserMainCopyInfo(k) : nullptr;
    if (!conf || !record || !_widget_mainCopy) return;
    long long total = 0;
    for (const json& entry : listOf(*conf, "copyinfos")) total += std::clamp<long long>(field(entry, "maxstar"), 0, 3);
    if (Node* summary = engine::seekChild(_widget_mainCopy, "ani_star"))
        if (auto* label = dynamic_cast<engine::ui::Text*>(summary->getChildByTag(1)))
            label->setString(std::to_string(field(*record, "starcount")) + "/" + std::to_string(total));
    const json& awards = listOf(*conf, "awards");
    const json& flags = listOf(*record, "btnflags");
    // Bounded by the shortest of the boxes, awards and flags, so the indexes below stay in range.
    const std::size_t n = std::min<std::size_t>({3, awards.size(), flags.size()});
    for (std::size_t i = 1; i <= n; ++i) {
        Node* widget = engine::seekChild(_widget_mainCopy, "ani_star_" + std::to_string(i));
        if (!widget) continue;
        if (auto* label = dynamic_cast<engine::ui::Text*>(widget->getChildByTag(1)))
            label->setString(std::to_string(field(awards[i - 1], "starcount")));
        auto it = boxAnimations_.find(static_cast<int>(i));
        // The label is already written by now; only the clip waits until buildBoxes has run.
        if (!widget->getChildByTag(2) || it == boxAnimations_.end() || !it->second) continue;
        // Flag 0 plays an_01, 1 plays an_02 and 2 plays an_03. A flag without a matching clip
        // leaves the current one running.
        const std::string clip = "an_0" + std::to_string(field(flags[i - 1], "flag") + 1);
        if (it->second->hasAnimation(clip)) it->second->play(clip, true);
    }
}

// Opens the reward popup of box i in chapter k. Flag and award are matched by their "idx" field,
// and both must be found. Flag 2 ignores the tap; any other flag shows the items, but only flag 1
// passes true to the button.
void View_SingleCopy::doAction_HitBox(int k, int i)
{
    const json* conf = SingleCopy_Controller::chapterConf(k);
    const json* record = _ctrl ? _ctrl->getUserMainCopyInfo(k) : nullptr;
    if (!conf || !record) return;
    const json* flag = nullptr;
    const json* award = nullptr;
    for (const json& f : listOf(*record, "btnflags"))
        if (field(f, "idx") == i) flag = &f;
    for (const json& a : listOf(*conf, "awards"))
        if (field(a, "idx") == i) award = &a;
    if (!flag || !award) return;
    const long long state = field(*flag, "flag");
    if (state == 2) return;
    std::vector<RewardItem> items;
    for (const json& item : listOf(*award, "items")) items.push_back({field(item, "id"), field(item, "num")});
    // The action captures just the two numbers and calls a static method, so it doesn't depend on
    // this view still existing when the button is pressed.
    doAction_showBoxItems(items, {"领  取", state == 1, [k, i] { SingleCopy_Controller::postMsg_query_openBox(k, i); }});
}

void View_SingleCopy::doAction_showBoxItems(const std::vector<RewardItem>& items, const RewardPopupButton& button)
{
    showRewardPopup(items, button);
}
