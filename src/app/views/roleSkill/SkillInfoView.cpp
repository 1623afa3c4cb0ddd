/*
 * Runs the skill panel: a list of the career's skills, a page of details for the chosen one, and a
 * second tab that lays SkillSetView over the same place. Choosing a row sets currentSkill_, which
 * the training, advancing and auto-use controls act on. Training sends requests to the server; the
 * replies come back through addSkillExp and addMagic, which redraw the row and page from the
 * player's model. A held training button is driven by two timers that share the step counters. The
 * static checks at the top also serve callers that have no panel open.
 */
#include "src/app/views/roleSkill/SkillInfoView.h"

#include "core/game/AudioManager.h"
#include "core/game/LocalDataManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/PanelID.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/common/SceneRootHooks.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/guide/Model_ModuleSwitch.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/roleSkill/SkillButton.h"
#include "src/app/views/roleSkill/SkillLayer.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/views/roleSkill/SkillSetView.h"

#include <cstdio>

using engine::Node;
using engine::RefPtr;
using engine::ui::Text;
using engine::ui::Widget;

namespace {
const ModuleRegistry::Registrar kModule("app/views/roleSkill/SkillInfoView", [] {});

const engine::Color4B kRed{255, 0, 0, 255};
const engine::Color4B kWhite{255, 255, 255, 255};
const engine::Color4B kGreen{0, 255, 0, 255};
const engine::Color4B kPassive{255, 238, 207, 255};
constexpr int kIconTag = 1;
constexpr float kEpsilon = 1e-4f;

tolv::MainPlayerModel* player()
{
    return tolv::MainPlayerModel::getInstance();
}

void playSound(const char* path)
{
    tolv::AudioManager::getInstance()->playSoundEffect(path);
}

void postTip(const std::string& text)
{
    auto tip = tolv::LM_TipInfo::create();
    tip->setText(text);
    tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_TIP_NORMAL, tip.get());
}

bool listed(const tolv::SkillStaticInfo* e)
{
    // The table may also carry skills with other tags; those get no row and raise no red dot.
    return e && (e->getMagicTag() == MagicTag::normal || e->getMagicTag() == MagicTag::meridian);
}

bool advanceStage(const tolv::MagicData& m)
{
    // Skills with four levels are advanced, not trained, for their last step. At level 3 of 4 the
    // step is open, at 4 of 4 it is done; level 2 of 4 is still ordinary training, and so is level
    // 3 of 3.
    return m.getMaxLevel() == 4 && (m.getLevel() == 3 || m.getLevel() == 4);
}

// What the rest of the current level still needs of the training item.
long long itemsToFill(const tolv::MagicData& m)
{
    // Each missing point costs getAddExpItemNum items. With 40 of 100 points and 2 items a point,
    // the result is (100 - 40) * 2 = 120. The cast comes before the multiplication, so a large
    // product does not overflow an int.
    return static_cast<long long>(m.getMaxExp() - m.getExp()) * m.getAddExpItemNum();
}

// Direct children only: the skill page's list holds rows with some of its names.
void setText(Node* root, const std::string& name, const std::string& text)
{
    if (auto* t = root ? engine::childOf<Text>(root, name) : nullptr) t->setString(text);
}

void paintText(Node* root, const std::string& name, const engine::Color4B& c)
{
    if (auto* t = root ? engine::childOf<Text>(root, name) : nullptr) t->setTextColor(c);
}

void setShown(Node* root, const std::string& name, bool shown)
{
    if (Node* n = root ? engine::childOf(root, name) : nullptr) n->setVisible(shown);
}

// Anywhere below a row.
void rowText(Node* row, const std::string& name, const std::string& text)
{
    if (auto* t = row ? engine::seekChild<Text>(row, name) : nullptr) t->setString(text);
}

void rowColor(Node* row, const std::string& name, const engine::Color4B& c)
{
    if (auto* t = row ? engine::seekChild<Text>(row, name) : nullptr) t->setTextColor(c);
}

void rowShown(Node* row, const std::string& name, bool shown)
{
    if (Node* n = row ? engine::seekChild(row, name) : nullptr) n->setVisible(shown);
}

std::string levelText(int level)
{
    return std::to_string(level) + " 级";
}

// A picture in place of the holder's previous one; centred or at its lower left.
void putPicture(Node* holder, RefPtr<engine::ui::Sprite> picture, bool centred)
{
    if (!holder) return;
    // The previous picture is found by its tag and removed before the null check, so passing no
    // picture empties the holder. Setting the same tag on the new one lets the next call find it.
    if (Node* old = holder->getChildByTag(kIconTag)) old->removeFromParent();
    if (!picture) return;
    picture->setTag(kIconTag);
    if (centred) {
        picture->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
    } else {
        picture->setAnchorPoint({0, 0});
        picture->setPosition(0, 0);
    }
    holder->addChild(picture.get());
}

RefPtr<engine::ui::Sprite> itemIcon(int itemID)
{
    const tolv::ItemStaticInfo* info = tolv::LocalDataManager::getInstance()->lookupItemInfo(itemID);
    if (!info) return nullptr;
    char frame[32];
    // The number is padded to four digits: 37 gives "itm0037.png", and 12345 keeps its five
    // digits. The longest int still fits in the buffer. A loaded sprite sheet is asked first, and
    // a loose file of the same name is the fallback.
    std::snprintf(frame, sizeof frame, "itm%04d.png", info->getPicID());
    if (engine::ui::SpriteFrameCache::getInstance()->isSpriteFrameExist(frame))
        return engine::ui::Sprite::createWithSpriteFrameName(frame);
    return engine::ui::Sprite::create(frame);
}

RefPtr<Widget> rowWidget(const char* layout)
{
    RefPtr<Node> root = engine::LayoutLoader::createNode(layout);
    if (!root) return nullptr;
    // The list takes widgets, while the loader returns a plain node, so the node is wrapped. The
    // wrapper copies its size, as a row without one would give the list nothing to space or hit. A
    // missing layout gives null, and the caller skips that row.
    auto container = engine::ui::Layout::create();
    container->setContentSize(root->getContentSize());
    container->addChild(root.get());
    return container;
}
} // namespace

RefPtr<SkillInfoView> SkillInfoView::create()
{
    return engine::createNode<SkillInfoView>();
}

bool SkillInfoView::init()
{
    if (!Layer::init()) return false;
    setName("SkillInfoView");
    return true;
}

// True when the last step from level 3 to 4 can be paid for now: the character's level is high
// enough and the bag holds the items for all the points still missing. An unlearned skill, or no
// player, gives false before anything else is read.
bool SkillInfoView::canAdvance(int magicID)
{
    tolv::MainPlayerModel* p = player();
    const tolv::MagicData* m = p ? p->getMagicInfoWithID(magicID) : nullptr;
    return m && p->getLevel() >= m->getNextNeedLevel() && m->getMaxLevel() == 4 && m->getLevel() == 3 &&
           itemsToFill(*m) <= p->getBagItemTotalCnt(m->getAddExpItemID());
}

bool SkillInfoView::showRedPoint()
{
    if (!Model_ModuleSwitch::isOpen(Module_Switch_ID::SKILL)) return false;
    tolv::MainPlayerModel* p = player();
    if (!p) return false;
    auto* data = tolv::LocalDataManager::getInstance();
    const int job = p->getCareer();
    for (int i = 0; i < data->getSkillInfoNumWithJob(job); ++i) {
        const tolv::SkillStaticInfo* e = data->getSkillInfoWithJobAndIndex(job, i);
        if (!listed(e)) continue;
        const tolv::MagicData* m = p->getMagicInfoWithID(e->getMagicID());
        // Wider than canAdvance: a learned skill at any level below its top counts, if the bag can
        // finish the whole current level. With 120 items needed and 119 held there is no dot, even
        // though single training steps are affordable.
        if (m && p->getLevel() >= m->getNextNeedLevel() && m->getLevel() != m->getMaxLevel() &&
            itemsToFill(*m) <= p->getBagItemTotalCnt(m->getAddExpItemID()))
            return true;
    }
    return false;
}

Widget* SkillInfoView::getRow(int magicID) const
{
    // Learned skills alone are entered in the map, so a locked row or an unknown id gives null,
    // and callers rely on that to do nothing.
    auto it = rows_.find(magicID);
    return it != rows_.end() ? it->second : nullptr;
}

SkillSetView* SkillInfoView::getSetView() const
{
    // The setting view is not stored; it is looked up by name beside the page. The name given in
    // onOpenSetView must therefore stay the same as the one used here and in onCloseSetView.
    return page_ ? dynamic_cast<SkillSetView*>(page_->getParent()->getChildByName("SkillSetView")) : nullptr;
}

void SkillInfoView::onEnter()
{
    Layer::onEnter();
    // Loaded ahead of build, which creates pictures by sprite frame name.
    engine::ui::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(SkillLayer::kSheet);
    auto* center = tolv::MsgCenter::getInstance();
    center->addNetMsgListener(NetMsgID::SM_ACK_ADDSKILLEXP, this, [this](int, tolv::MsgObject* m) { addSkillExp(m); });
    center->addNetMsgListener(NetMsgID::SM_MAGICADD, this, [this](int, tolv::MsgObject* m) { addMagic(m); });
    if (!built_) build();
    if (tab1_)
        if (SceneRootHooks::mainView()) {
            SceneRootHooks::registerHotPointWidget(PanelID::MainPlayerSkillPanel, tab1_);
            // Remembers that the registration took place, because it is skipped when there is no
            // main view; onExit undoes it on this flag, not on the main view being there.
            hotPointRegistered_ = true;
        }
    if (frame_) {
        View_Guide::registerGuideWidget_click(engine::seekChild(frame_.get(), "btn_close"), "guide_skill",
                                              "btn_close_roleInfo");
        if (page_)
            View_Guide::registerGuideWidget_click(engine::childOf(page_, "Button_2"), "guide_skill",
                                                  "btn_skill_upgrade");
    }
    NotifyCenter::getInstance()->addObserver(
        this, [this](const nlohmann::json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    // Kept last, so that when the guide refuses the panel, the listeners and registrations made
    // above are already in place for onExit to take down. The extra reference keeps the object
    // alive through its own removal.
    if (!View_Guide::canOpenGamePanel("guide_skill")) {
        RefPtr<Node> keep(this);
        removeFromParent();
    }
}

void SkillInfoView::onExit()
{
    // The hold timers capture this panel, so they must stop before it leaves; otherwise a finger
    // still on the button would go on sending requests.
    stopHold();
    auto* center = tolv::MsgCenter::getInstance();
    center->removeNetMsgListener(NetMsgID::SM_ACK_ADDSKILLEXP, this);
    center->removeNetMsgListener(NetMsgID::SM_MAGICADD, this);
    if (hotPointRegistered_ && tab1_)
        SceneRootHooks::unregisterHotPointWidget(PanelID::MainPlayerSkillPanel, tab1_);
    hotPointRegistered_ = false;
    NotifyCenter::getInstance()->removeObserver(this);
    Layer::onExit();
}

void SkillInfoView::close()
{
    RefPtr<Node> keep(this);
    removeFromParent();
}

void SkillInfoView::build()
{
    // Marked even if a layout is missing below, so the failure is logged once. The pointers that
    // were not reached stay null, and later code checks them.
    built_ = true;
    frame_ = engine::LayoutLoader::createNode(kFrameLayout);
    if (!frame_) {
        engine::logError("SkillInfoView: the panel's layout is missing");
        return;
    }
    auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    frame_->setAnchorPoint({0.5f, 0.5f});
    frame_->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    addChild(frame_.get());
    if (auto* backdrop = engine::seekChild<Widget>(frame_.get(), "Panel_2")) {
        backdrop->setContentSize(visible);
        // The screen's corner is converted into the frame's own space, so the frame must already
        // have its anchor, position and parent by this point.
        backdrop->setPosition(frame_->convertToNodeSpace(origin));
        backdrop->setAnchorPoint({0, 0});
        backdrop->setTouchEnabled(true);
    }
    if (auto* closeButton = engine::seekChild<Widget>(frame_.get(), "btn_close"))
        closeButton->addClickEventListener([this](engine::Ref*) {
            playSound("sound/113.mp3");
            close();
        });
    tab1_ = engine::seekChild<engine::ui::CheckBox>(frame_.get(), "CheckBox_1");
    tab2_ = engine::seekChild<engine::ui::CheckBox>(frame_.get(), "CheckBox_2");
    if (tab1_) {
        tab1_->setSelected(true);
        // The open tab takes no touches, so pressing it again cannot untick it or reopen its view.
        // The two tab handlers swap this state between the boxes.
        tab1_->setTouchEnabled(false);
        tab1_->addEventListener([this](engine::Ref*, engine::ui::CheckBox::EventType) { onCloseSetView(); });
    }
    if (tab2_) {
        tab2_->setSelected(false);
        tab2_->addEventListener([this](engine::Ref*, engine::ui::CheckBox::EventType) { onOpenSetView(); });
    }

    RefPtr<Node> page = engine::LayoutLoader::createNode(kPageLayout);
    Node* anchor = engine::seekChild(frame_.get(), "node_pos");
    if (!page || !anchor) {
        engine::logError("SkillInfoView: the skill page or its place is missing");
        return;
    }
    anchor->addChild(page.get());
    page_ = page.get();
    list_ = engine::childOf<engine::ui::ListView>(page_, "ListView_1");
    if (list_) list_->setScrollBarEnabled(false);

    if (auto* train = engine::childOf<Widget>(page_, "Button_1"))
        train->addTouchEventListener([this](engine::Ref*, Widget::TouchEventType type) { onTrainTouch(static_cast<int>(type)); });
    if (auto* advance = engine::childOf<Widget>(page_, "Button_2"))
        advance->addClickEventListener([this](engine::Ref*) {
            playSound("sound/104.mp3");
            sendMsgToServer(1);
        });
    if (Node* holder = engine::childOf(page_, "Node_9")) {
        auto on = engine::ui::Sprite::createWithSpriteFrameName("common_switch1_on.png");
        auto off = engine::ui::Sprite::createWithSpriteFrameName("common_switch1_off.png");
        auto sw = Widget_Switch::create(on.get(), off.get());
        sw->setName("autoSwitch");
        sw->addSwitchListener([this](Widget_Switch*, bool isOn) { setSkillIsAuto(isOn); });
        holder->addChild(sw.get());
        autoSwitch_ = sw.get();
    }
    // Comes after the page, list and switch are stored, because buildList selects the first
    // learned skill, and that fills the page and sets the switch at once.
    buildList();
}

void SkillInfoView::buildList()
{
    tolv::MainPlayerModel* p = player();
    if (!list_ || !p) return;
    auto* data = tolv::LocalDataManager::getInstance();
    const int job = p->getCareer();
    int n = 0;
    // Counts the listed skills over the whole table, each true adding one. The loop below then
    // reads just the first n entries, which depends on the listed ones standing at the front.
    for (int i = 0; i < data->getSkillInfoNumWithJob(job); ++i) n += listed(data->getSkillInfoWithJobAndIndex(job, i));
    int firstLearned = 0;
    // Positions 1..N; the table holds the listed skills first, the meridian ones last.
    for (int pos = 1; pos <= n; ++pos) {
        const tolv::SkillStaticInfo* e = data->getSkillInfoWithJobAndIndex(job, pos - 1);
        if (!listed(e)) continue;
        const int id = e->getMagicID();
        const tolv::MagicData* m = p->getMagicInfoWithID(id);
        if (m) {
            // The first of the last kMeridianSkills positions. If that constant were 4 and n were
            // 12, this is 12 - 3 = 9, and the heading would stand before positions 9 to 12.
            if (pos == n - (kMeridianSkills - 1)) {
                auto heading = engine::ui::ImageView::create(kMeridianHeading, engine::ui::TextureResType::Plist);
                heading->setName("meridianHeading");
                heading->setTouchEnabled(false);
                list_->pushBackCustomItem(heading.get());
            }
            RefPtr<Widget> row = rowWidget(kLearnedRowLayout);
            if (!row) continue;
            row->setTouchEnabled(true);
            // The tag carries the skill's id to the list's listener below. Locked rows and the
            // heading are given none, so a selection that lands on them is ignored.
            row->setTag(id);
            row->setName("skillRow_" + std::to_string(id));
            rowText(row.get(), "Text_skillName", e->getName());
            putPicture(engine::seekChild(row.get(), "SkillItemBG"), engine::ui::Sprite::create(skillIconPath(id, false)), true);
            rowShown(row.get(), "seled", false);
            if (auto* label = engine::seekChild<Text>(row.get(), "Text_1")) {
                // One label serves three cases: a skill that can be used automatically shows its
                // current setting, a passive one says so, and for others the label is hidden. The
                // auto case is tested first, so it wins if a skill is both.
                if (e->getIsCanAuto()) {
                    const bool on = p->getIsMagicAutoUse(id);
                    label->setString(on ? "自动：开" : "自动：关");
                    label->setTextColor(on ? kGreen : kRed);
                    label->setFontSize(17);
                } else if (m->getMagicKind() == tolv::MagicKind::PASSIVE) {
                    label->setString("被 动");
                    label->setTextColor(kPassive);
                    label->setFontName("fonts/msyh.ttf");
                    label->setFontSize(22);
                } else {
                    label->setVisible(false);
                }
            }
            // The map keeps a bare pointer, and the list owns the row. The entry has to exist
            // before refreshRow, which finds the row through it.
            rows_[id] = row.get();
            list_->pushBackCustomItem(row.get());
            refreshRow(id);
            if (!firstLearned) firstLearned = id;
        } else if (e->getIsVisible()) {
            RefPtr<Widget> row = rowWidget(kUnlearnedRowLayout);
            if (!row) continue;
            row->setTouchEnabled(false);
            row->setName("lockedRow_" + std::to_string(id));
            auto icon = engine::ui::Sprite::create(skillIconPath(id, false));
            if (icon) icon->setOpacity(100);
            putPicture(engine::seekChild(row.get(), "SkillItemBG"), icon, true);
            rowText(row.get(), "Text_SkillName", e->getName());
            rowText(row.get(), "Text_StudyDes", e->getNoDes());
            list_->pushBackCustomItem(row.get());
        }
    }
    list_->addEventListener([this](engine::Ref*, engine::ui::ListView::EventType type) {
        if (type != engine::ui::ListView::EventType::OnSelectedItemEnd) return;
        Widget* item = list_->getItem(list_->getCurSelectedIndex());
        if (item && item->getTag() > 0 && rows_.count(item->getTag())) select(item->getTag(), true);
    });
    // The picture for an empty page shows when nothing is learned; then no skill is selected,
    // currentSkill_ stays unset, and the page's buttons send nothing.
    setShown(page_, "Image_4", firstLearned == 0);
    if (firstLearned) select(firstLearned, false);
}

void SkillInfoView::refreshRow(int magicID)
{
    Widget* row = getRow(magicID);
    tolv::MainPlayerModel* p = player();
    const tolv::MagicData* m = p ? p->getMagicInfoWithID(magicID) : nullptr;
    if (!row || !m) return;
    // Level, points and the advance mark come from the player's model, so this can be called after
    // a server message without passing values. A skill below its top shows points such as
    // "40/100".
    rowText(row, "Text_skillLevel", levelText(m->getLevel()));
    rowText(row, "Text_Proficiency",
            m->getLevel() == m->getMaxLevel() ? "最大值"
                                              : std::to_string(m->getExp()) + "/" + std::to_string(m->getMaxExp()));
    showJinJieFlag(canAdvance(magicID), magicID);
}

void SkillInfoView::showJinJieFlag(bool flag, int magicID)
{
    if (Widget* row = getRow(magicID)) rowShown(row, "jinjie", flag);
}

void SkillInfoView::select(int magicID, bool withSound)
{
    if (withSound) playSound("sound/112.mp3");
    // The old mark goes off before the new one goes on. If the same row is chosen again, this
    // order leaves it marked; the reverse would clear it.
    if (Widget* old = getRow(currentSkill_)) rowShown(old, "seled", false);
    if (Widget* row = getRow(magicID)) rowShown(row, "seled", true);
    currentSkill_ = magicID;
    // Points addMagic at this skill, so that a level gained by it redraws the page.
    addMagicID = magicID;
    showDetails(magicID, true);
}

// Fills the page from the model. With whole set, it also redraws the name, icons, auto switch and
// the choice of button, which change with the skill or its level; without it, just the numbers,
// texts and costs that training moves. An unlearned skill leaves the page as it was.
void SkillInfoView::showDetails(int magicID, bool whole)
{
    tolv::MainPlayerModel* p = player();
    const tolv::MagicData* m = p ? p->getMagicInfoWithID(magicID) : nullptr;
    const tolv::SkillStaticInfo* e = tolv::LocalDataManager::getInstance()->lookupSkillInfo(magicID);
    if (!page_ || !m || !e) return;
    const int L = m->getLevel(), M = m->getMaxLevel();
    const bool advance = advanceStage(*m);
    // For level 3 of 4, advance is true and top false, so the next level shown is 4. For 2 of 4
    // both are false and the next is 3. At 4 of 4, or 3 of 3, top is true and the level shown
    // stays.
    const bool top = advance ? L == 4 : L >= M;
    if (whole) {
        setShown(page_, "Node_9", e->getIsCanAuto());
        if (e->getIsCanAuto() && autoSwitch_) autoSwitch_->setOn(p->getIsMagicAutoUse(magicID));
        setShown(page_, "Image_4", false);
        setText(page_, "Text_SkillLevel", std::to_string(L));
        setText(page_, "Text_SkillName", e->getName());
        setText(page_, "Text_SkillName1", e->getName());
        putPicture(engine::childOf(page_, "SkillItemBG"), engine::ui::Sprite::create(skillIconPath(magicID, false)), false);
        putPicture(engine::childOf(page_, "SkillItemBG1"), engine::ui::Sprite::create(skillIconPath(magicID, false)), false);
        auto* train = engine::childOf<Widget>(page_, "Button_1");
        auto* adv = engine::childOf<Widget>(page_, "Button_2");
        if (train) {
            // One of the two buttons is visible at a time. At the top level the fitting one stays
            // in view but is disabled.
            train->setVisible(!advance);
            train->setEnabled(!advance && L < M);
        }
        if (adv) {
            adv->setVisible(advance);
            adv->setEnabled(advance && L == 3);
        }
    }
    setText(page_, "Text_NeedRoleLevel", levelText(m->getNextNeedLevel()));
    paintText(page_, "Text_NeedRoleLevel", p->getLevel() < m->getNextNeedLevel() ? kRed : kWhite);
    setText(page_, "Text_SkillLevel1", std::to_string(top ? (advance ? 4 : M) : (advance ? 4 : L + 1)));
    setText(page_, "Text_Proficiency",
            top ? "最大值" : std::to_string(m->getExp()) + "/" + std::to_string(m->getMaxExp()));
    float bar = 100;
    // 30 of 120 points gives 25 per cent. A maximum of zero gives an empty bar and avoids the
    // division, while the advance stage and the top level keep the full bar set above.
    if (!advance && !top) bar = m->getMaxExp() > 0 ? 100.f * m->getExp() / m->getMaxExp() : 0.f;
    if (auto* loading = engine::childOf<engine::ui::LoadingBar>(page_, "LoadingBar_1")) loading->setPercent(bar);
    setText(page_, "Text_9", top ? "已至最高等级" : "需求角色等级：");
    setShown(page_, "Text_NeedRoleLevel", !top);
    setText(page_, "Text_SkillDes", e->getDes(L));
    // The second description previews the next level; at the top there is none, so the current
    // level's text is repeated.
    setText(page_, "Text_SkillDes1", e->getDes(top ? L : L + 1));

    const int itemID = m->getAddExpItemID();
    const int have = p->getBagItemTotalCnt(itemID);
    Node* trainCost = engine::childOf(page_, "Node_6");
    Node* advanceCost = engine::childOf(page_, "Node_3");
    // The two cost areas exclude each other, and at the top level both are hidden.
    if (trainCost) trainCost->setVisible(!advance && !top);
    if (advanceCost) advanceCost->setVisible(advance && !top);
    if (trainCost && !advance && !top) {
        putPicture(engine::seekChild(trainCost, "Node_1"), itemIcon(itemID), true);
        putPicture(engine::seekChild(trainCost, "Node_2"), itemIcon(itemID), true);
        setText(trainCost, "Text_12", std::to_string(m->getAddExpItemNum()));
        // Training compares the bag with the cost of one point, while advancing below compares it
        // with the cost of all missing points. With 2 items a point, 60 points missing and 50
        // items held, training shows white and advancing shows red.
        paintText(trainCost, "Text_12", have < m->getAddExpItemNum() ? kRed : kWhite);
        setText(trainCost, "Text_13", "x" + std::to_string(have));
    }
    if (advanceCost && advance && !top) {
        putPicture(engine::seekChild(advanceCost, "Node_4"), itemIcon(itemID), true);
        const tolv::ItemStaticInfo* item = tolv::LocalDataManager::getInstance()->lookupItemInfo(itemID);
        const long long need = itemsToFill(*m);
        setText(advanceCost, "Text_5",
                (item ? item->getName() : std::string()) + " X " + std::to_string(have) + "/" + std::to_string(need));
        paintText(advanceCost, "Text_5", have < need ? kRed : kWhite);
    }
}

// --- training

void SkillInfoView::sendMsgToServer(int amount)
{
    // Zero means that no skill has been selected. The amount goes out as it is; costs and limits
    // are not checked here, and a refusal comes back through addSkillExp.
    if (!currentSkill_) return;
    auto request = tolv::CM_ReqAddSkillExp::create();
    request->setSkillID(currentSkill_);
    request->setParam(amount);
    tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_REQ_ADDSKILLEXP, request.get());
}

void SkillInfoView::onTrainTouch(int type)
{
    auto& scheduler = engine::Director::getInstance()->getScheduler();
    switch (static_cast<Widget::TouchEventType>(type)) {
    case Widget::TouchEventType::Began:
        // Drops timers left from an earlier press, so that two repeats cannot run together.
        stopHold();
        pressTimer_ = scheduler.scheduleOnce([this](float) { startRepeat(); }, this, kPressSeconds);
        break;
    case Widget::TouchEventType::Moved: break;
    case Widget::TouchEventType::Ended:
    case Widget::TouchEventType::Cancelled: {
        playSound("sound/104.mp3");
        // Must be read before stopHold, which zeroes the handle. A press timer still waiting means
        // a short touch, worth one request. Once it has fired, startRepeat has cleared the handle,
        // so releasing a long hold sends nothing more. A cancelled touch is handled like a
        // release.
        const bool tap = pressTimer_ && scheduler.isScheduled(pressTimer_);
        stopHold();
        if (tap) sendMsgToServer(1);
        resetStep();
        break;
    }
    }
}

void SkillInfoView::startRepeat()
{
    pressTimer_ = 0;
    // A negative time marks that nothing was sent yet in this hold, so the first turn sends
    // whatever the clock says.
    lastSend_ = -1;
    repeatTimer_ = engine::Director::getInstance()->getScheduler().schedule([this](float dt) { testUpdate(dt); },
                                                                          this, kRepeatSeconds);
}

void SkillInfoView::testUpdate(float dt)
{
    // Frames that fall behind catch up several turns at once; still one request per turn of time.
    const double now = engine::Director::getInstance()->getTotalTime();
    // Turns that catch up within one frame see the same total time, so the second finds no time
    // passed and skips its request. The epsilon accepts rounding: for an interval of 0.1, a gap of
    // 0.09995 still counts.
    if (lastSend_ < 0 || now - lastSend_ >= kRepeatSeconds - kEpsilon) {
        lastSend_ = now;
        // The amount is the square of the step: 1, then 4, 9 and 16 as the hold goes on. The step
        // rises below after each kStepSeconds of summed turns, including turns that sent nothing.
        sendMsgToServer(upgradeExpCnt * upgradeExpCnt);
    }
    upgradeSpeedChangeTimeCnt += dt;
    if (upgradeSpeedChangeTimeCnt >= kStepSeconds - kEpsilon) {
        upgradeSpeedChangeTimeCnt = 0;
        ++upgradeExpCnt;
    }
}

// Safe to call with no timer running, as both handles are zero then. It leaves the step counters
// alone; resetStep handles those.
void SkillInfoView::stopHold()
{
    auto& scheduler = engine::Director::getInstance()->getScheduler();
    if (pressTimer_) scheduler.unschedule(pressTimer_);
    if (repeatTimer_) scheduler.unschedule(repeatTimer_);
    pressTimer_ = repeatTimer_ = 0;
}

void SkillInfoView::resetStep()
{
    upgradeExpCnt = 1;
    upgradeSpeedChangeTimeCnt = 0;
}

void SkillInfoView::addSkillExp(tolv::MsgObject* msg)
{
    auto* ack = tolv::msgCast<tolv::SM_AckAddSkillExp>(msg);
    tolv::MainPlayerModel* p = player();
    if (!ack || !p) return;
    const int id = static_cast<int>(ack->getSkillID());
    const tolv::MagicData* m = p->getMagicInfoWithID(id);
    if (!m) return;
    addMagicID = id;
    // A parameter of 1 is the accepted case. The button, icons and name do not change with points,
    // so a partial redraw is enough, and a hold goes on undisturbed.
    if (ack->getParam() == 1) {
        refreshRow(id);
        showDetails(id, false);
        return;
    }
    // Other results end the hold, so that a refused request is not repeated. The two checks below
    // are independent, so both tips can appear for one reply.
    stopHold();
    if (m->getNextNeedLevel() > p->getLevel()) {
        postTip(kLowLevelTip);
        paintText(page_, "Text_NeedRoleLevel", kRed);
    } else {
        paintText(page_, "Text_NeedRoleLevel", kWhite);
    }
    if (p->getBagItemTotalCnt(m->getAddExpItemID()) < m->getAddExpItemNum()) postTip(kFewItemsTip);
}

void SkillInfoView::addMagic(tolv::MsgObject* msg)
{
    auto* add = tolv::msgCast<tolv::SM_MagicAdd>(msg);
    if (!add) return;
    // A new level starts again from single points if the button is still held: the timers keep
    // running, but the next request asks for 1 and not the amount reached before.
    resetStep();
    const int id = static_cast<int>(add->getMagic().getMagicID());
    refreshRow(id);
    if (id == addMagicID) {
        setText(page_, "Text_SkillLevel", std::to_string(add->getMagic().getLevel()));
        // The whole page is redrawn because a level can change the button: going from 2 to 3 of 4
        // replaces training with advancing. Messages about a skill other than the one last chosen
        // or trained touch at most its row.
        showDetails(id, true);
    }
}

void SkillInfoView::setSkillIsAuto(bool on)
{
    tolv::MainPlayerModel* p = player();
    if (!p || !currentSkill_) return;
    // The model is written first, and the row's label is then changed to match. The label uses the
    // same words and colours as buildList, so changes to either belong in both places.
    p->setIsMagicAutoUse(currentSkill_, on);
    if (Widget* row = getRow(currentSkill_)) {
        rowText(row, "Text_1", on ? "自动：开" : "自动：关");
        rowColor(row, "Text_1", on ? kGreen : kRed);
    }
}

// --- tabs

void SkillInfoView::onOpenSetView()
{
    playSound("sound/112.mp3");
    if (tab1_) {
        tab1_->setSelected(false);
        tab1_->setTouchEnabled(true);
    }
    if (tab2_) {
        tab2_->setSelected(true);
        tab2_->setTouchEnabled(false);
    }
    if (!page_) return;
    Node* parent = page_->getParent();
    // An old view is removed first, so at most one carries the name that getSetView looks up.
    if (Node* old = parent->getChildByName("SkillSetView")) old->removeFromParent();
    auto view = SkillSetView::create();
    view->setName("SkillSetView");
    parent->addChild(view.get(), 10);
    // Hidden, not removed: the list, the selection and page_ stay valid, so server replies can
    // still update the page while the other tab is open.
    page_->setVisible(false);
}

void SkillInfoView::onCloseSetView()
{
    playSound("sound/112.mp3");
    if (tab2_) {
        tab2_->setSelected(false);
        tab2_->setTouchEnabled(true);
    }
    if (tab1_) {
        tab1_->setSelected(true);
        tab1_->setTouchEnabled(false);
    }
    if (!page_) return;
    // The setting view is dropped here and created afresh at the next opening, so nothing kept
    // just inside it outlasts the switch of tabs.
    if (Node* old = page_->getParent()->getChildByName("SkillSetView")) old->removeFromParent();
    page_->setVisible(true);
}
