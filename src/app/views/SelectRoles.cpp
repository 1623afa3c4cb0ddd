/*
 * Runs the character selection screen and the helpers it shares with character creation. On
 * entering, the screen binds its layout, removes the login stage, parses the list string into
 * records, builds a hidden figure for each of the first two, and lets fillSlots choose the slot to
 * show. From then on OpIndex drives it: selectSlot sets it, deleteRole and enterGame act on it,
 * and 0 means that no character is left. A list that arrives later replaces curCharInfo but leaves
 * the slots alone; the string is handed on when the player goes to creation. The order in onEnter
 * matters, because leaving screens drop atlases that the new figures need.
 */
#include "src/app/views/SelectRoles.h"

#include "core/game/AudioManager.h"
#include "core/game/GameController.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Relayout.h"
#include "engine/scene/Action.h"
#include "engine/scene/Director.h"
#include "engine/ui/Animate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "engine/ui/resources/Texture.h"
#include "src/app/Const.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/common/SceneRootHooks.h"
#include "src/app/views/common/MessageBoxView.h"

#include <charconv>

using engine::Node;
using engine::RefPtr;

namespace {
// Stays null until installCreateRoles is called; makeCreateRoles then logs and gives nothing, so
// its callers must handle a null screen.
SelectRoles::CreateRolesFactory g_createRoles = nullptr;

engine::RefPtr<Node> makeCreateRoles(const std::optional<std::string>& charInfo, std::optional<int> serverID,
                                     const std::string& serverName)
{
    if (g_createRoles) return g_createRoles(charInfo, serverID, serverName);
    engine::logWarn("no creation screen installed");
    return nullptr;
}

const ModuleRegistry::Registrar kModule("app/views/SelectRoles", [] {});

constexpr const char* kSlotSound = "sound/105.mp3";
constexpr const char* kClickSound = "sound/104.mp3";
constexpr const char* kNoticeFont = "fonts/msyh.ttf";
constexpr float kNoticeFontSize = 30;
constexpr float kNoticeRiseSeconds = 0.8f;
// Distance from the top of the visible area at which a rising notice ends.
constexpr float kNoticeTopGap = 100;
// The create button's picture may be missing; it stays tappable at the figure's size.
constexpr engine::Size kCreateButtonSize{200, 320};
// The order follows careerIndex: entry 0 belongs to career 1, entry 2 to career 3.
constexpr const char* kCareerArt[] = {"zhanke_7", "fake_6", "daoke_5"};

void playEffect(const char* path)
{
    tolv::AudioManager::getInstance()->playSoundEffect(path);
}

std::optional<int> toInt(const std::string& text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars skips no spaces and takes no plus sign. The whole text has to be used up, so "12"
    // gives 12, while "12a", an empty text or a number too large for int gives none.
    auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end) return std::nullopt;
    return value;
}

// Career 1-3 as an index 0-2; none outside.
std::optional<std::size_t> careerIndex(const CharRecord& record)
{
    // Career "3" gives index 2, which fits descriptions_, careerArt_ and a slot's icons alike.
    // Callers pass a none on to showOnly, which then hides the three entries.
    auto career = toInt(record.charCareer);
    if (!career || *career < 1 || *career > 3) return std::nullopt;
    return static_cast<std::size_t>(*career - 1);
}

// Shows only the entry of one career (none hides all three).
void showOnly(const std::array<Node*, 3>& nodes, std::optional<std::size_t> index)
{
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i]) nodes[i]->setVisible(index && *index == i);
}

void setShown(Node* node, bool visible)
{
    if (node) node->setVisible(visible);
}

// The main scene root, or the screen's own parent where no root runs.
Node* stageRoot(Node* screen)
{
    // Both the message box and the creation screen are placed on this node. It is null when there
    // is no root and the screen has no parent.
    if (Node* root = SceneRootHooks::mainView()) return root;
    return screen ? screen->getParent() : nullptr;
}

} // namespace

// --- the list string

CharInfo CharInfo::parse(const std::string& text)
{
    CharInfo info;
    std::vector<std::string> elements = stringSplit(text, "#");
    if (elements.empty()) return info;
    // The last element is taken off before the records are read. "A/12/1/2#B/7/3/1#1" gives the
    // characters A and B and lastIndex "1"; a text without "#" gives an index and no characters.
    info.lastIndex = elements.back();
    elements.pop_back();
    for (const std::string& element : elements) {
        std::vector<std::string> fields = stringSplit(element, "/");
        // A short record is padded with empty texts and fields past the fourth are dropped, so the
        // four reads below stay in range.
        fields.resize(4);
        info.characters.push_back({fields[0], fields[1], fields[2], fields[3]});
    }
    return info;
}

bool CharInfo::hasCharacter(const std::string& name) const
{
    for (const CharRecord& record : characters)
        if (record.charName == name) return true;
    return false;
}

// --- role figure

namespace RoleFigure {

std::string atlasBase(int career, int sex)
{
    return "image/ui/roleAction/roleAction" + std::to_string(career) + "_" + std::to_string(sex);
}

void releaseAtlas(int career, int sex)
{
    // The two keys must be built just as createRoleAction builds them when it loads, or the caches
    // would keep the atlas.
    const std::string base = atlasBase(career, sex);
    engine::ui::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(base + ".plist");
    engine::ui::TextureCache::getInstance()->removeTextureForKey(base + ".png");
}

void releaseAllAtlases()
{
    for (int career = 1; career <= 3; ++career)
        for (int sex = 1; sex <= 2; ++sex) releaseAtlas(career, sex);
}

} // namespace RoleFigure

RefPtr<Node> SelectRoles::createRoleAction(int career, int sex)
{
    // Atlases exist for careers 1 to 3 and sexes 1 and 2. onEnter passes 0 for a field that is not
    // a number, and that ends here too, so callers must expect a null figure.
    if (career < 1 || career > 3 || sex < 1 || sex > 2) {
        engine::logWarn("no role figure for career ", career, " sex ", sex);
        return nullptr;
    }
    const std::string base = RoleFigure::atlasBase(career, sex);
    engine::ui::TextureCache::getInstance()->addImage(base + ".png");
    // The frames have to be in the cache before the sprite and the animation below look them up by
    // name.
    engine::ui::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(base + ".plist");

    // Career 1 and sex 2 give the frames "re1_2_1.png" to "re1_2_8.png". Eight frames of 0.25
    // seconds make one round of 2 seconds, repeated for as long as the sprite runs.
    const std::string prefix = "re" + std::to_string(career) + "_" + std::to_string(sex) + "_";
    auto sprite = engine::ui::Sprite::createWithSpriteFrameName(prefix + "1.png");
    if (!sprite) return nullptr;
    std::vector<std::string> frames;
    for (int n = 1; n <= RoleFigure::kFrames; ++n) frames.push_back(prefix + std::to_string(n) + ".png");
    auto animation = engine::ui::Animation::createWithSpriteFrameNames(frames, RoleFigure::kFrameSeconds);
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(engine::RepeatForever::create(engine::ui::Animate::create(animation.get())).get());
    sprite->setScale(RoleFigure::kScale);
    return sprite;
}

// --- shared steps of the character screens

RefPtr<Node> addScreenLayout(Node* parent, const std::string& layoutName)
{
    RefPtr<Node> layout = engine::LayoutLoader::createNode(layoutName);
    // Without a parent the layout is returned as loaded, neither sized nor placed.
    if (!layout || !parent) return layout;
    auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    layout->setAnchorPoint({0.5f, 0.5f});
    // The size is set before relayout, so that the children are arranged for the visible area and
    // not for the size stored in the layout.
    layout->setContentSize(visible);
    layout->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    engine::relayout(layout.get());
    parent->addChild(layout.get());
    return layout;
}

void takeOverLoginStage(int otherScreenTag)
{
    Node* root = SceneRootHooks::mainView();
    if (!root) return;
    if (Node* login = root->getChildByTag(ViewTag::LoginViewTag)) {
        // The login node is found by tag alone, so the cast checks that it really offers the music
        // stop; it is removed either way.
        if (auto* screen = dynamic_cast<LoginStageScreen*>(login)) screen->stopBackGroundMusic();
        login->removeFromParent();
    }
    // The other screen's exit releases role atlases: it must go before figures are built.
    if (Node* other = root->getChildByTag(otherScreenTag))
        other->removeFromParent();
    else
        tolv::AudioManager::getInstance()->playBackgroundMusic(SelectRoles::kMusic, true);
}

void showCharacterScreen(const std::string& charInfo, int serverID, const std::string& serverName)
{
    Node* root = SceneRootHooks::mainView();
    if (!root) {
        engine::logWarn("character list without a scene root, ignored");
        return;
    }
    // The choice rests on the text, not on the records in it. A text that holds an index and no
    // character still opens selection, which then shows its create button.
    if (!charInfo.empty())
        root->addChild(SelectRoles::create(charInfo, serverID, serverName).get(),
                       ViewZOrder::selectRolesZOrder, ViewTag::selectRolesViewTag);
    else if (auto create = makeCreateRoles(std::nullopt, serverID, serverName))
        root->addChild(create.get(), ViewZOrder::createRolesZOrder, ViewTag::createRolesViewTag);
}

void showFloatingNotice(Node* screen, const std::string& text)
{
    if (!screen) return;
    auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    auto label = engine::ui::Label::createWithTTF(text, kNoticeFont, kNoticeFontSize);
    label->setName("floatingNotice");
    label->setTextColor({255, 0, 0, 255});
    label->setAnchorPoint({0.5f, 0.5f});
    const float centreX = origin.x + visible.width / 2;
    label->setPosition(centreX, origin.y + visible.height / 2);
    screen->addChild(label.get(), 2);
    // The label moves straight up and then removes itself, so nobody has to keep it. With a
    // visible height of 640 from origin 0 it climbs from 320 to 540 in 0.8 seconds. A second call
    // adds a label of its own.
    label->runAction(
        engine::Sequence::create(
            engine::MoveTo::create(kNoticeRiseSeconds, {centreX, origin.y + visible.height - kNoticeTopGap}),
            engine::RemoveSelf::create())
            .get());
}

// --- the screen

RefPtr<SelectRoles> SelectRoles::create(const std::string& charInfo, std::optional<int> serverID,
                                        const std::string& serverName)
{
    return engine::createNode<SelectRoles>(charInfo, serverID, serverName);
}

bool SelectRoles::init(const std::string& charInfo, std::optional<int> serverID,
                       const std::string& serverName)
{
    if (!Layer::init()) return false;
    setName("SelectRoles");
    // The values are just stored here; parsing and building wait for onEnter.
    curCharInfo = charInfo;
    serverID_ = serverID;
    serverName_ = serverName;
    return true;
}

void SelectRoles::stopBackGroundMusic()
{
    tolv::AudioManager::getInstance()->stopBackgroundMusic();
}

void SelectRoles::onEnter()
{
    Layer::onEnter();
    // The callback holds a bare pointer to this screen, so onExit has to remove the listener.
    tolv::MsgCenter::getInstance()->addNetMsgListener(
        NetMsgID::SM_DB_QUERYCHR_ACK, this, [this](int, tolv::MsgObject* msg) {
            if (auto* reply = tolv::msgCast<tolv::SM_QueryCharAck>(msg)) onCharInfo(reply->getCharInfo());
        });

    // The layout comes first because the create button and the figures below are placed inside its
    // figures_ node. If it is missing, figures_ stays null and both are left out.
    RefPtr<Node> layout = addScreenLayout(this, kLayout);
    if (layout) bindLayout(layout.get());
    // A starting value; fillSlots below ends by setting OpIndex to the selected slot or to 0.
    OpIndex = 1;

    takeOverLoginStage(ViewTag::createRolesViewTag);

    charInfoTable = CharInfo::parse(curCharInfo);
    totalRoleNum = static_cast<int>(charInfoTable.characters.size());
    if (totalRoleNum > kSlots)
        engine::logWarn("character list holds ", totalRoleNum, " characters; showing two");

    // The button starts hidden in the middle of the figure area. noSelectedRole shows it once no
    // character is left, so it never covers a figure.
    if (figures_) {
        auto button = engine::ui::Button::create(kCreateButtonImage, kCreateButtonImage);
        button->setName("createRole");
        // A width of zero means that the picture gave no size. The automatic sizing is switched
        // off first, so that the fixed size is kept.
        if (button->getContentSize().width <= 0) {
            button->ignoreContentAdaptWithSize(false);
            button->setContentSize(kCreateButtonSize);
        }
        button->setPosition(figures_->getContentSize().width / 2, figures_->getContentSize().height / 2);
        button->setVisible(false);
        button->addClickEventListener([this](engine::Ref*) { jumpToCreateView(); });
        figures_->addChild(button.get());
        createRole = button.get();
    }
    // Slots count from 1 and records from 0, so slot 1 gets record 0. Records past the second stay
    // in charInfoTable without a slot.
    for (int i = 1; i <= std::min(totalRoleNum, kSlots); ++i) {
        const CharRecord& record = charInfoTable.characters[static_cast<std::size_t>(i - 1)];
        Slot& s = slot(i);
        s.record = record;
        // A field that is not a number becomes 0, for which createRoleAction gives no figure. The
        // slot still keeps its record and shows the name and level.
        const int career = toInt(record.charCareer).value_or(0), sex = toInt(record.charGender).value_or(0);
        if (RefPtr<Node> figure = createRoleAction(career, sex); figure && figures_) {
            figure->setName("roleBtn" + std::to_string(i));
            figure->setPosition(figures_->getContentSize().width / 2, figures_->getContentSize().height / 2);
            figure->setVisible(false);
            figures_->addChild(figure.get());
            s.figure = figure.get();
        }
    }
    // This has to follow the figures, since it picks the slot whose hidden figure becomes visible.
    fillSlots(charInfoTable.lastIndex);
}

void SelectRoles::bindLayout(Node* layout)
{
    // Any child the layout lacks stays null. setShown and showOnly skip null nodes, and direct
    // uses check first, so a partial layout still works in part.
    figures_ = engine::childOf(layout, "Node_1");
    Node* slotsNode = engine::childOf(layout, "Node_2");
    Node* descriptions = engine::childOf(layout, "Node_3");
    if (figures_) {
        for (std::size_t i = 0; i < careerArt_.size(); ++i) {
            careerArt_[i] = engine::childOf(figures_, kCareerArt[i]);
            setShown(careerArt_[i], false);
        }
        if (auto* remove = engine::childOf<engine::ui::Button>(figures_, "Button_2"))
            remove->addClickEventListener([this](engine::Ref*) { onDelete(); });
        if (auto* enter = engine::childOf<engine::ui::Button>(figures_, "Button_1"))
            enter->addClickEventListener([this](engine::Ref*) { enterGame(); });
    }
    if (slotsNode) {
        for (int i = 1; i <= kSlots; ++i) {
            Slot& s = slot(i);
            s.panel = engine::childOf(slotsNode, "role_" + std::to_string(i));
            // The placeholder numbers run crosswise to the slots: slot 1 uses "role_4" and slot 2
            // uses "role_3".
            s.placeholder = engine::childOf(slotsNode, i == 1 ? "role_4" : "role_3");
            if (s.panel) {
                s.mark = engine::childOf(s.panel, "seled");
                s.name = engine::childOf<engine::ui::Text>(s.panel, "Text_name");
                s.level = engine::childOf<engine::ui::Text>(s.panel, "Text_level");
                for (std::size_t c = 0; c < s.icons.size(); ++c)
                    s.icons[c] = engine::childOf(s.panel, "icon_" + std::to_string(c + 1));
                if (auto* widget = dynamic_cast<engine::ui::Widget*>(s.panel))
                    widget->addClickEventListener([this, i](engine::Ref*) { onSlotTapped(i); });
            }
            // An empty slot leads straight to creation, as the create button does.
            if (auto* widget = dynamic_cast<engine::ui::Widget*>(s.placeholder))
                widget->addClickEventListener([this](engine::Ref*) { jumpToCreateView(); });
        }
        setShown(slot(1).mark, true);
        setShown(slot(2).mark, false);
    }
    if (descriptions)
        for (std::size_t i = 0; i < descriptions_.size(); ++i)
            descriptions_[i] = engine::childOf(descriptions, "des_" + std::to_string(i + 1));
}

void SelectRoles::fillSlots(const std::string& lastIndex)
{
    for (int i = 1; i <= kSlots; ++i) {
        Slot& s = slot(i);
        // A slot shows either its panel or its placeholder, depending on whether it has a record.
        setShown(s.panel, s.record.has_value());
        setShown(s.placeholder, !s.record);
        if (!s.record) continue;
        if (s.name) s.name->setString(s.record->charName);
        if (s.level) s.level->setString(s.record->charLevel + " 级");
        showOnly(s.icons, careerIndex(*s.record));
    }
    // Hidden here first; noSelectedRole brings it back if neither slot has a record.
    setShown(createRole, false);
    if (slot(1).record && slot(2).record)
        selectSlot(lastIndex == "1" ? 2 : 1);
    else if (slot(1).record)
        selectSlot(1);
    else if (slot(2).record)
        selectSlot(2);
    else
        noSelectedRole();
}

void SelectRoles::showSlotCharacter(int index)
{
    Slot& s = slot(index);
    // With no record, or a career outside 1 to 3, the index is none and the description, the art
    // and the icons are all hidden.
    const std::optional<std::size_t> career = s.record ? careerIndex(*s.record) : std::nullopt;
    showOnly(descriptions_, career);
    showOnly(careerArt_, career);
    showOnly(s.icons, career);
}

void SelectRoles::selectSlot(int index)
{
    Slot& s = slot(index);
    setShown(s.figure, true);
    setShown(s.mark, true);
    showSlotCharacter(index);
    // onDelete, deleteRole and enterGame read this, so the buttons act on the character that is on
    // show.
    OpIndex = index;
    Slot& other = slot(index == 1 ? 2 : 1);
    if (other.figure) {
        other.figure->setVisible(false);
        setShown(other.mark, false);
    }
}

void SelectRoles::onSlotTapped(int index)
{
    playEffect(kSlotSound);
    // Tapping a slot without a record plays the sound but leaves the selection as it was.
    if (slot(index).record) selectSlot(index);
}

void SelectRoles::onCharInfo(const std::string& text)
{
    // Only kept: creation, and a selection built again from there, start from the newest list.
    curCharInfo = text;
}

void SelectRoles::onDelete()
{
    playEffect(kClickSound);
    if (OpIndex == 0) {
        showFloatingNotice(this, kNoCharacterNotice);
        return;
    }
    messageBoxInfo info;
    info.text = "确定删除该角色？";
    info.buttonsInfo.push_back({"取  消", {}});
    // The box's button holds a counted reference, so the screen object still exists when the
    // player answers, even if it has left the scene by then. deleteRole reads OpIndex at that
    // moment, not when the box opens.
    RefPtr<SelectRoles> self(this);
    info.buttonsInfo.push_back({"确  定", [self](const MessageBoxReply&) {
                                    // The box can outlive the screen (a relogin under it).
                                    if (self->isRunning()) self->deleteRole();
                                }});
    MessageBoxView::showMessageBoxView(std::move(info), stageRoot(this), ViewZOrder::MessageBoxViewZOrder);
}

void SelectRoles::deleteRole()
{
    if (OpIndex == 0) return;
    Slot& s = slot(OpIndex);
    if (!s.record) return;
    // The request takes the name from the record, so it must be sent before the record is reset.
    // The slot is emptied at once, without waiting for an answer.
    auto request = tolv::CM_DeleteChar::create();
    request->setCharName(s.record->charName);
    tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_DB_DELETECHR, request.get());

    if (s.figure) s.figure->removeFromParent();
    // figure is a plain pointer, so it is cleared along with the removal; selectSlot would
    // otherwise reach for a node that is gone.
    s.figure = nullptr;
    s.record.reset();
    setShown(s.panel, false);
    setShown(s.placeholder, true);

    // Deleting slot 2 while slot 1 is filled gives other = 1, which becomes the selection. If both
    // are empty, the screen falls back to its create button.
    const int other = OpIndex == 1 ? 2 : 1;
    if (slot(other).record)
        selectSlot(other);
    else
        noSelectedRole();
}

void SelectRoles::noSelectedRole()
{
    // With 0 the delete and enter buttons answer with the notice, and slot(0) must never be asked
    // for. No figure needs hiding here, because neither slot has one when this is called.
    OpIndex = 0;
    showOnly(descriptions_, std::nullopt);
    showOnly(careerArt_, std::nullopt);
    for (Slot& s : slots_) {
        setShown(s.panel, false);
        setShown(s.placeholder, true);
    }
    setShown(createRole, true);
}

void SelectRoles::enterGame()
{
    playEffect(kClickSound);
    if (OpIndex == 0) {
        showFloatingNotice(this, kNoCharacterNotice);
        return;
    }
    Slot& s = slot(OpIndex);
    // The label holds the name that fillSlots wrote; the record steps in where the layout has no
    // label. The text is copied, so it does not depend on the slot afterwards.
    const std::string name = s.name ? s.name->getString() : (s.record ? s.record->charName : std::string());
    tolv::GameController::getInstance()->saveSelectedCharacterName(name);
    auto loading = tolv::LM_ShowLoading::create();
    loading->setIsFake(false);
    loading->setCharName(name);
    // The root removes this screen during the post: nothing of it is used afterwards.
    tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_SHOW_LOADING_VIEW, loading.get());
}

void SelectRoles::installCreateRoles(CreateRolesFactory factory)
{
    g_createRoles = factory;
}

void SelectRoles::jumpToCreateView()
{
    playEffect(kSlotSound);
    Node* root = stageRoot(this);
    // Checked before the creation screen is built, since there would be nowhere to put it.
    if (!root) return;
    std::optional<std::string> list;
    // An empty string is passed on as none, so creation can tell "no list" from a list.
    if (!curCharInfo.empty()) list = curCharInfo;
    auto create = makeCreateRoles(list, serverID_, serverName_);
    // Creation removes this screen as it enters.
    if (create) root->addChild(create.get(), ViewZOrder::createRolesZOrder, ViewTag::createRolesViewTag);
}

void SelectRoles::onExit()
{
    tolv::MsgCenter::getInstance()->removeNetMsgListener(NetMsgID::SM_DB_QUERYCHR_ACK, this);
    // This goes through the parsed table and not the slots, because a deleted character's slot has
    // lost its record while its atlas may still be loaded. Atlases that were never loaded do no
    // harm here.
    for (const CharRecord& record : charInfoTable.characters) {
        auto career = toInt(record.charCareer), sex = toInt(record.charGender);
        if (career && sex) RoleFigure::releaseAtlas(*career, *sex);
    }
    Layer::onExit();
}
