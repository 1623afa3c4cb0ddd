/*
 * Draws the card from a snapshot of one object kept in plain fields: setObjInfo overwrites the
 * snapshot, onEnter builds the layout once and draws it, and the HP and disappear listeners keep
 * it current until onExit. The static helpers turn the fields into a text, a frame name and a bar
 * percent and touch no widget. Widget pointers stay null while the layout or the child is missing,
 * so the drawing code checks each before use, while the fields are updated regardless.
 */
#include "src/app/views/objBriefInfoView/ObjBriefInfoView.h"

#include "core/base/Numbers.h"
#include "core/game/LocalDataManager.h"
#include "core/game/MapModel.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/sns/ctrl_sns_action.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
const ModuleRegistry::Registrar kModule("app/views/objBriefInfoView/ObjBriefInfoView", [] {});

} // namespace

engine::RefPtr<ObjBriefInfoView> ObjBriefInfoView::create()
{
    return engine::createNode<ObjBriefInfoView>();
}

bool ObjBriefInfoView::init()
{
    if (!Node::init()) return false;
    setName("ObjBriefInfoView");
    return true;
}

std::string ObjBriefInfoView::displayName(int type, const std::string& name, const std::string& masterName)
{
    if (type == tolv::ObjType::MONSTER) {
        // Two-line monster names are shown on one line; later lines are dropped.
        const std::size_t first = name.find('\n');
        if (first == std::string::npos) return name;
        const std::size_t second = name.find('\n', first + 1);
        // For "Black\nWolf\nx" the breaks are at 5 and 10, so "Black" and the 4 characters from 6
        // on join to "BlackWolf", with no space put between them.
        return name.substr(0, first) + name.substr(first + 1, second == std::string::npos ? std::string::npos
                                                                                            : second - first - 1);
    }
    // An empty master name leaves a pet or servant with its bare name instead of empty brackets.
    if ((type == tolv::ObjType::PET || type == tolv::ObjType::SERVANT) && !masterName.empty())
        return name + "(" + masterName + ")";
    return name;
}

std::string ObjBriefInfoView::avatarFrame(int type, int job, int sex)
{
    if (type == tolv::ObjType::MONSTER) return kMonsterAvatar;
    // Frames are numbered in pairs per job, and the sex (1 or 2) picks one of the pair: job 1
    // gives 1 or 2, job 3 with sex 2 gives (3 - 1) * 2 + 2 = 6. Every kind but a monster comes
    // through here, pets and servants included.
    return "m_headpanel_ico" + std::to_string((job - 1) * 2 + sex) + ".png";
}

std::pair<std::string, float> ObjBriefInfoView::hpShare(int cur, int max)
{
    // A maximum of 0 says nothing of the share: shown as unknown, full bar.
    if (max <= 0) return {"???", 100.f};
    const double share = std::clamp(static_cast<double>(cur) / max * 100.0, 0.0, 100.0);
    // The text is rounded down while the bar keeps the fraction: 1 of 3 gives "33%" and 33.33, and
    // 1 of 1000 gives "0%" with the bar at 0.1. So "100%" appears only when nothing is missing.
    return {std::to_string(static_cast<int>(std::floor(share))) + "%", static_cast<float>(share)};
}

void ObjBriefInfoView::setObjInfo(int objID_, const std::string& name_, const std::string& masterName_, int sex_,
                                  int job_, int curHP_, int maxHP_, int type_, bool isFriend_)
{
    objID = objID_;
    name = name_;
    masterName = masterName_;
    sex = sex_;
    job = job_;
    curHP = curHP_;
    maxHP = maxHP_;
    type = type_;
    isFriend = isFriend_;
    // Off the scene the values are only stored, and onEnter draws them later. Visibility is left
    // alone, so a card hidden by onDisappear also needs show().
    if (isRunning()) redraw();
}

void ObjBriefInfoView::onEnter()
{
    Node::onEnter();
    // The layout survives leaving and re-entering the scene; after a failed load layout_ is still
    // null, so the next entry tries again.
    if (!layout_) {
        layout_ = engine::LayoutLoader::createNode(kLayout);
        if (layout_) {
            layout_->setScale(kScale);
            layout_->setAnchorPoint({0, 1});
            addChild(layout_.get());
            Node* root = layout_.get();
            bar_ = engine::seekChild<engine::ui::LoadingBar>(root, "LoadingBar_Blood");
            hpText_ = engine::seekChild<engine::ui::Text>(root, "Text_HPInfo");
            nameText_ = engine::seekChild<engine::ui::Text>(root, "Text_Name");
            avatarHolder_ = engine::seekChild(root, "Node_Avatar");
            actionButton_ = engine::seekChild<engine::ui::Button>(root, "Button");
            if (actionButton_)
                actionButton_->addClickEventListener([this](engine::Ref*) {
                    // The name is read at the tap, so the menu gets the object shown now, not the
                    // one shown when the button was set up.
                    snsDialog_open({"gc", "sl", "jhy"}, actionButton_, name);
                });
        } else {
            engine::logError("ObjBriefInfoView: the card's layout is missing");
        }
    }
    redraw();
    auto* center = tolv::MsgCenter::getInstance();
    auto onHP = [this](int, tolv::MsgObject* m) { onHPMessage(m); };
    center->addNetMsgListener(NetMsgID::SM_HPCHANGED, this, onHP);
    center->addNetMsgListener(NetMsgID::SM_HPMPCHANGED, this, onHP);
    center->addNetMsgListener(NetMsgID::SM_DISAPPEAR, this, [this](int, tolv::MsgObject* m) { onDisappear(m); });
}

void ObjBriefInfoView::onExit()
{
    // The listeners capture this, so they must be gone before the card can be destroyed; the next
    // onEnter registers them anew.
    tolv::MsgCenter::getInstance()->removeAllListeners(this);
    Node::onExit();
}

void ObjBriefInfoView::redraw()
{
    redrawHP();
    if (nameText_) {
        nameText_->setString(displayName(type, name, masterName));
        if (!isFriend) {
            // A colour missing from the table leaves the name in the colour it had.
            nameText_->setTextColor(engine::Color4B(255, 255, 255, 255));
        } else if (const auto* color = tolv::LocalDataManager::getInstance()->lookupColorInfo(kFriendColor)) {
            nameText_->setTextColor(engine::Color4B(color->getColor3B()));
        }
    }
    if (avatarHolder_) {
        // redraw runs again for each new object, so without this the avatars would pile up in the
        // holder.
        avatarHolder_->removeAllChildren();
        avatarHolder_->addChild(engine::ui::Sprite::createWithSpriteFrameName(avatarFrame(type, job, sex)).get());
    }
    if (actionButton_) actionButton_->setVisible(type == tolv::ObjType::PLAYER);
}

void ObjBriefInfoView::redrawHP()
{
    const auto [text, percent] = hpShare(curHP, maxHP);
    if (bar_) bar_->setPercent(percent);
    if (hpText_) hpText_->setString(text);
}

void ObjBriefInfoView::onHPMessage(tolv::MsgObject* msg)
{
    std::int64_t id = 0, hp = 0, max = 0;
    if (auto* m = tolv::msgCast<tolv::SM_HPChanged>(msg)) {
        id = m->getObjID(), hp = m->getHP(), max = m->getMaxHP();
    } else if (auto* mm = tolv::msgCast<tolv::SM_HPMPChanged>(msg)) {
        id = mm->getObjID(), hp = mm->getHP(), max = mm->getMaxHP();
    } else {
        return;
    }
    // The messages carry the HP of whichever object changed; only the one on the card matters.
    if (id != objID) return;
    curHP = tolv::clampInt(hp);
    maxHP = tolv::clampInt(max);
    redrawHP();
}

void ObjBriefInfoView::onDisappear(tolv::MsgObject* msg)
{
    auto* m = tolv::msgCast<tolv::SM_Disappear>(msg);
    // Only the visibility changes: objID and the listeners stay, so the hidden card still follows
    // HP messages for that id.
    if (m && m->getObjID() == objID) hide();
}
