/*
 * Shows the main player's worn items as slot cells and a layered doll, read from the core's player
 * model and kept current by messages. Entering the scene registers the listeners, loads a new
 * layout, fills in the name, guild and score, and then makes the cells and doll layers. After
 * that, an add or delete message changes one slot and the glow is worked out again for the whole
 * set. Slot positions and suitIDTb count from 0 while Equip and the layout's "bg_" names count
 * from 1, so position 0 is Equip[1] and "bg_1".
 */
#include "src/app/views/roleEquip/RoleAttributeView.h"

#include "core/game/CoreSetup.h"
#include "core/game/GameEnums.h"
#include "core/game/ItemInfo.h"
#include "core/game/LocalDataManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/Const.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/roleEquip/EquipItemView.h"

#include <cstdio>
#include <map>

namespace {
const ModuleRegistry::Registrar kModule("app/views/roleEquip/RoleAttributeView", [] {});

constexpr int kNameDepth = 10;
// Measured from the right edge of the name text to the badge node.
constexpr float kBadgeGap = 20;

// Pads with zeros to at least four digits: 75 becomes "0075" and 12345 stays whole. The buffer
// holds any 32-bit int with its sign. Dress frames use this form, wing frames do not.
std::string fourDigits(int id)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d", id);
    return buf;
}

// A doll layer as a frame of the doll's sheet or a file of its name.
bool frameExists(const std::string& name)
{
    return static_cast<bool>(engine::ui::findPicture(name, engine::ui::TextureResType::Plist));
}

// The worn item of a slot, or none.
tolv::EquipInfo* wornEquip(int pos)
{
    auto* player = tolv::MainPlayerModel::getInstance();
    return player ? player->getEquipInfoWithPos(pos) : nullptr;
}

// Null covers both an empty slot and a missing player, because wornEquip already returns null
// without a player.
tolv::ItemInfo* wornItem(int pos)
{
    tolv::EquipInfo* worn = wornEquip(pos);
    return worn ? worn->getItemInfo() : nullptr;
}
} // namespace

engine::RefPtr<RoleAttributeView> RoleAttributeView::create()
{
    return engine::createNode<RoleAttributeView>();
}

bool RoleAttributeView::init()
{
    if (!Layer::init()) return false;
    setName("RoleAttributeView");
    engine::ui::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kDollSheet);
    return true;
}

// Only the two leading ranks get angle brackets and a badge; any other power level gives the bare
// name. For a guild "Sky", CHIEF_POWER gives "<Sky>(会长)" with "social_chairman.png". An empty
// guild name wins over the power level and gives two empty strings, which makes onEnter hide the
// label.
std::pair<std::string, std::string> RoleAttributeView::guildLine(const std::string& guildName, int powerLv)
{
    if (guildName.empty()) return {"", ""};
    if (powerLv == GuildOpLimitCode::CHIEF_POWER) return {"<" + guildName + ">(会长)", "social_chairman.png"};
    if (powerLv == GuildOpLimitCode::MANAGER_POWER)
        return {"<" + guildName + ">(副会长)", "social_vicechairman.png"};
    return {guildName, ""};
}

// Counts the worn pieces of each job suit and lights every cell of a suit that reaches
// kSuitGlowPieces. With ids {7, 7, 0, 7, 5, 0, ...} and job suits {7, 5}, suit 7 counts three and
// lights indexes 0, 1 and 3, while suit 5 counts one and lights nothing. A suit listed twice does
// no harm, since cells are only ever set to true here.
std::array<bool, RoleAttributeView::kSlots> RoleAttributeView::glowingCells(const std::array<int, kSlots>& suitIds,
                                                                            const std::vector<int>& jobSuits)
{
    std::array<bool, kSlots> glow{};
    for (int suit : jobSuits) {
        // Empty slots carry id 0, so a suit numbered 0 would otherwise count them as pieces and
        // light them.
        if (suit == 0) continue;
        int worn = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (int id : suitIds) worn += id == suit;
        if (worn < kSuitGlowPieces) continue;
        for (int i = 0; i < kSlots; ++i)
            if (suitIds[i] == suit) glow[i] = true;
    }
    return glow;
}

// Index 0 of Equip is a filler that is never handed out; it and anything above 12 give null. The
// caller gets a plain pointer without ownership, and the next onEnter replaces the cells, so it
// should not be kept.
EquipItemView* RoleAttributeView::getEquipCell(int index) const
{
    return index >= 1 && index <= kSlots ? Equip[index] : nullptr;
}

void RoleAttributeView::onEnter()
{
    Layer::onEnter();
    auto* center = tolv::MsgCenter::getInstance();
    // The callbacks capture this and are registered under it as owner, which is how onExit can
    // drop them all with one call. They are in place even when the layout or the player turns out
    // to be missing.
    center->addLocalMsgListener(LocalMsgID::LM_ADD_EQUIP, this, [this](int, tolv::MsgObject* m) { addEquipItem(m); });
    center->addLocalMsgListener(LocalMsgID::LM_DEL_EQUIP, this,
                                [this](int, tolv::MsgObject* m) { deleteEquipItem(m); });
    center->addNetMsgListener(NetMsgID::SM_INTVALUE_CHANGED, this,
                              [this](int, tolv::MsgObject* m) { intValueChanged(m); });

    // Built afresh on each entry: the panel reads everything from the core again.
    if (layout_) layout_->removeFromParent();
    // The cells hang under the old layout, so their plain pointers are cleared before that layout
    // is replaced.
    Equip.fill(nullptr);
    layout_ = engine::LayoutLoader::createNode(kLayout);
    if (!layout_) {
        engine::logError("RoleAttributeView: the equipment panel's layout is missing");
        return;
    }
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    layout_->setAnchorPoint({0.5f, 0.5f});
    layout_->setPosition({origin.x + screen.width / 2, origin.y + screen.height / 2});
    addChild(layout_.get());
    panelEquip = engine::seekChild(layout_.get(), "Panel_Equip");
    nodeEquip = panelEquip ? engine::seekChild(panelEquip, "Node_allEquip") : nullptr;

    auto* player = tolv::MainPlayerModel::getInstance();
    if (!player) {
        engine::logWarn("RoleAttributeView: no main player to show");
        return;
    }
    if (engine::Node* nameNode = nodeEquip ? engine::childOf(nodeEquip, "Node_2") : nullptr) {
        // The doll's layers sit at depths 0 to 2 in the same parent, so depth 10 keeps the name
        // lines in front of them.
        nameNode->setLocalZOrder(kNameDepth);
        auto* name = engine::seekChild<engine::ui::Text>(nameNode, "Text_RoleName");
        // Kept as a member because intValueChanged rewrites the score later.
        combatScoreText = engine::seekChild<engine::ui::TextAtlas>(nameNode, "AtlasLabel_CombatScore");
        if (name) name->setString(player->getName());
        if (combatScoreText) combatScoreText->setString(std::to_string(player->getCombatScore()));
        engine::Node* badge = name ? engine::childOf(name, "Node_1") : nullptr;
        if (badge) {
            // Has to follow setString, since the width depends on the text. The badge node is a
            // child of the name, so the position is in the name's own coordinates: a name 80 wide
            // and 24 high puts it at (100, 12).
            const engine::Size s = name->getContentSize();
            badge->setPosition({s.width + kBadgeGap, s.height / 2});
        }
        if (auto* guild = engine::seekChild<engine::ui::Text>(nameNode, "Text_GuildName")) {
            const auto [text, badgeFrame] = guildLine(player->getGuildName(), player->getPowerLv());
            guild->setVisible(!text.empty());
            guild->setString(text);
            if (badge && !badgeFrame.empty())
                if (auto sprite = engine::ui::Sprite::createWithSpriteFrameName(badgeFrame)) badge->addChild(sprite.get());
        }
    }
    // Needs panelEquip and nodeEquip from the lookups above, as the cells and doll layers are
    // attached to them.
    ShowCharEquipInfo();
}

void RoleAttributeView::onExit()
{
    tolv::MsgCenter::getInstance()->removeAllListeners(this);
    Layer::onExit();
}

// Creates a cell for each slot and fills the doll and suitIDTb along the way. It expects a fresh
// layout: neither earlier cells nor the hair are taken away here, so a second call on the same
// layout would stack another set.
void RoleAttributeView::ShowCharEquipInfo()
{
    suitIDTb.fill(0);
    for (int i = 1; i <= kSlots; ++i) {
        const int pos = i - 1;
        auto cell = EquipItemView::create();
        Equip[i] = cell.get();
        if (engine::Node* bg = panelEquip ? engine::childOf(panelEquip, "bg_" + std::to_string(i)) : nullptr)
            bg->addChild(cell.get());
        else
            engine::logWarn("RoleAttributeView: no background for slot cell ", i);
        tolv::EquipInfo* worn = wornEquip(pos);
        tolv::ItemInfo* item = worn ? worn->getItemInfo() : nullptr;
        // An empty slot keeps its bare cell and the suit id 0 set by the fill above.
        if (!item) continue;
        // Only dress, weapon and wing have a layer on the doll; the other positions show in their
        // cell alone.
        if (pos == tolv::EquipPos::EQUIPPOS_DRESS) createRoleCloth(item->getIconID());
        if (pos == tolv::EquipPos::EQUIPPOS_WEAPON) createRoleWeapons(item->getIconID());
        if (pos == tolv::EquipPos::EQUIPPOS_WING) showRoleWing(item->getIconID());
        suitIDTb[pos] = item->getSuitID();
        cell->createEquipItem(worn);
    }
    // Waits for the end of the loop because a suit is counted over all slots, and half-filled ids
    // would give too few pieces.
    showEquipSuitActivateEffect();
    addHair();
    // The test is for a worn dress, not for a drawn one, so a dress without a picture does not
    // bring the bare body back.
    if (!wornItem(tolv::EquipPos::EQUIPPOS_DRESS)) ShowRoleNude();
}

// The hair has no tag, so changing dress, weapon or wing leaves it alone. The id goes into the
// name without padding, as in "hair3.png", and a missing picture just means no hair. Depth 2 puts
// it in front of the body or dress at 1.
void RoleAttributeView::addHair()
{
    auto* player = tolv::MainPlayerModel::getInstance();
    if (!nodeEquip || !player) return;
    const std::string frame = "hair" + std::to_string(player->getHairID()) + ".png";
    if (!frameExists(frame)) return;
    auto hair = engine::ui::Sprite::createWithSpriteFrameName(frame);
    if (!hair) return;
    hair->setPosition(RolePosition);
    nodeEquip->addChild(hair.get(), 2);
}

// The bare body shares kDressTag and depth 1 with the dress, so each replaces the other and the
// two are never stacked. Sex 1 gets the male body, any other value the female one.
void RoleAttributeView::ShowRoleNude()
{
    auto* player = tolv::MainPlayerModel::getInstance();
    if (!nodeEquip || !player) return;
    nodeEquip->removeChildByTag(kDressTag);
    auto body = engine::ui::Sprite::createWithSpriteFrameName(player->getSex() == 1 ? kMaleBody : kFemaleBody);
    if (!body) return;
    body->setPosition(RolePosition);
    nodeEquip->addChild(body.get(), 1, kDressTag);
}

// Takes off whatever holds kDressTag first, dress or bare body, and then looks for the new
// picture. Icon 75 is looked up as "equip0075.png".
void RoleAttributeView::createRoleCloth(int iconID)
{
    if (!nodeEquip) return;
    nodeEquip->removeChildByTag(kDressTag);
    const std::string frame = "equip" + fourDigits(iconID) + ".png";
    if (!frameExists(frame)) return; // neither dress nor bare body
    auto dress = engine::ui::Sprite::createWithSpriteFrameName(frame);
    if (!dress) return;
    dress->setPosition(RolePosition);
    nodeEquip->addChild(dress.get(), 1, kDressTag);
}

// The weapon node comes ready-made from getWeaponAnimation instead of a single frame lookup. The
// old one is removed first, so a null result leaves the doll without a weapon. Depth 2 puts it in
// front of the dress.
void RoleAttributeView::createRoleWeapons(int iconID)
{
    if (!nodeEquip) return;
    nodeEquip->removeChildByTag(kWeaponTag);
    auto weapon = getWeaponAnimation(iconID);
    if (!weapon) return;
    weapon->setPosition(RolePosition);
    nodeEquip->addChild(weapon.get(), 2, kWeaponTag);
}

// Depth 0 places the wing behind the body. Unlike the dress, the icon id is not padded: 75 is
// looked up as "equip75.png".
void RoleAttributeView::showRoleWing(int iconID)
{
    if (!nodeEquip) return;
    nodeEquip->removeChildByTag(kWingTag);
    const std::string frame = "equip" + std::to_string(iconID) + ".png";
    if (!frameExists(frame)) return;
    auto wing = engine::ui::Sprite::createWithSpriteFrameName(frame);
    if (!wing) return;
    wing->setPosition(RolePosition);
    nodeEquip->addChild(wing.get(), 0, kWingTag);
}

// Recomputes all cells on each change, because one piece put on or taken off can switch the glow
// of others in its suit. Suits of another career are left out and do not glow, however many pieces
// are worn.
void RoleAttributeView::showEquipSuitActivateEffect()
{
    auto* player = tolv::MainPlayerModel::getInstance();
    if (!player) return;
    std::vector<int> jobSuits;
    const int career = player->getCareer();
    for (const tolv::SuitInfo* suit : tolv::LocalDataManager::getInstance()->getSuitInfoVec())
        if (suit && suit->getSuitJob() == career) jobSuits.push_back(suit->getSuitID());
    const auto glow = glowingCells(suitIDTb, jobSuits);
    for (int i = 1; i <= kSlots; ++i) {
        if (!Equip[i]) continue;
        // Removed from every cell first, so a cell that still glows does not get a second effect
        // and one whose suit fell below three goes dark.
        Equip[i]->removeSuitEffect();
        if (glow[i - 1]) Equip[i]->createSuitEffect();
    }
}

// The message supplies only the position; the item itself is read from the player model, which
// must therefore already hold it when the message arrives.
void RoleAttributeView::addEquipItem(tolv::MsgObject* msg)
{
    auto* m = tolv::msgCast<tolv::LM_ItemPos>(msg);
    if (!m) return;
    const int pos = m->getPos();
    // Guards both arrays: pos indexes suitIDTb and pos + 1 indexes Equip, whose last index is 12.
    if (pos < 0 || pos >= kSlots) return;
    tolv::EquipInfo* worn = wornEquip(pos);
    tolv::ItemInfo* item = worn ? worn->getItemInfo() : nullptr;
    suitIDTb[pos] = item ? item->getSuitID() : 0;
    if (Equip[pos + 1]) Equip[pos + 1]->changeIcon(worn);
    // Runs before the item check, so the glow is also corrected when the slot proves to be empty.
    showEquipSuitActivateEffect();
    if (!item) return;
    if (pos == tolv::EquipPos::EQUIPPOS_WEAPON) createRoleWeapons(item->getIconID());
    if (pos == tolv::EquipPos::EQUIPPOS_DRESS) createRoleCloth(item->getIconID());
    if (pos == tolv::EquipPos::EQUIPPOS_WING) showRoleWing(item->getIconID());
}

// Works from the position alone and does not ask the model about the slot, so it does not matter
// whether the core has already cleared it.
void RoleAttributeView::deleteEquipItem(tolv::MsgObject* msg)
{
    auto* m = tolv::msgCast<tolv::LM_ItemPos>(msg);
    if (!m) return;
    const int pos = m->getPos();
    if (pos < 0 || pos >= kSlots) return;
    if (nodeEquip) {
        if (pos == tolv::EquipPos::EQUIPPOS_WEAPON) nodeEquip->removeChildByTag(kWeaponTag);
        if (pos == tolv::EquipPos::EQUIPPOS_DRESS) {
            // ShowRoleNude removes this tag too, but it returns early without a player; taking the
            // dress off here covers that case.
            nodeEquip->removeChildByTag(kDressTag);
            ShowRoleNude();
        }
        if (pos == tolv::EquipPos::EQUIPPOS_WING) nodeEquip->removeChildByTag(kWingTag);
    }
    // Must come before the recount. With three pieces of a suit worn, zeroing one leaves a count
    // of two, and the remaining two cells lose their glow.
    suitIDTb[pos] = 0;
    showEquipSuitActivateEffect();
    if (Equip[pos + 1]) Equip[pos + 1]->removeEquipItem();
}

// Other objects and other values arrive through the same message, so both the object id and the
// type must match before the score is written. The new number is taken from the message, not from
// the player model.
void RoleAttributeView::intValueChanged(tolv::MsgObject* msg)
{
    auto* m = tolv::msgCast<tolv::SM_IntValueChanged>(msg);
    auto* player = tolv::MainPlayerModel::getInstance();
    if (!m || !combatScoreText || !player) return;
    if (m->getObjID() != player->getObjID()) return;
    if (m->getType() != tolv::CoreIntValue::INTVALUE_COMBAT_SCORE) return;
    combatScoreText->setString(std::to_string(m->getValue()));
}
