// The hero panel's skills tab: the skills of the selected hero's job under two
// headers (its own skills, then the combo skills of the main player's job), the
// cells redrawn in place while the same hero stays selected, and the upgrade
// popups opened from a learned cell.
#include "core/game/AudioManager.h"
#include "core/game/HeroManager.h"
#include "core/game/LocalDataManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/game/SkillTable.h"
#include "core/msg/NetMessages.h"
#include "engine/layout/ChildLookup.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "src/app/Const.h"
#include "src/app/views/Hero/HeroMagicListCellView.h"
#include "src/app/views/Hero/HeroMagicUpgradeView.h"
#include "src/app/views/Hero/HeroView.h"

namespace {

// Fills one list with skill cells and keeps it in step with the selected hero. updateHeroMagicInfo
// builds the cells when the hero changes and otherwise hands the present ones fresh data;
// magicListHeroID_ remembers whose cells they are, and magicInfoCellViewVec holds them without the
// headers. The message handlers act only for the selected hero and take the new values from
// heroManager. Cells and popup keep the HeroAbility they were given, so passAbilityToMagicTab has
// to run whenever that object is replaced.
constexpr const char* kOwnHeader = "hero_guyouji.png";
constexpr const char* kComboHeader = "hero_hejiji.png";

void appendHeader(engine::ui::ListView* list, const char* frame)
{
    auto header = engine::ui::ImageView::create(frame, engine::ui::TextureResType::Plist);
    header->setName(frame);
    // A header is an ordinary item of the list; without touch it does not answer a tap as a skill
    // would.
    header->setTouchEnabled(false);
    list->pushBackCustomItem(header.get());
}

} // namespace

// True as soon as one learned skill can reach its next level: it is below its top level, the
// hero's level suffices, and the main player's bag holds the items for all the experience still
// lacking. At 2 items a point and 30 of 100 points, 2 * 70 = 140 items are needed, and exactly 140
// is enough.
bool HeroView::skillCanUpgrade(const tolv::HeroAbility& a, const tolv::HeroMagicList& magics, const tolv::MainPlayerModel& p)
{
    const tolv::HeroMagicList::MagicList* learned = magics.getMagicList();
    for (int i = 0; learned && i < learned->getMagicNum(); ++i) {
        const tolv::MagicData* m = learned->getMagicInfoWithIndex(i);
        if (!m) return false;
        // The 1LL makes the product long long, so a large item count times a large experience gap
        // does not overflow int.
        if (m->getLevel() < m->getMaxLevel() && m->getNextNeedLevel() <= a.getLevel() &&
            1LL * m->getAddExpItemNum() * (m->getMaxExp() - m->getExp()) <= p.getBagItemTotalCnt(m->getAddExpItemID()))
            return true;
    }
    return false;
}

bool HeroView::magicTabShown() const
{
    return mode() == Mode::details && selectedHero_ && tabNodes_[kMagicTab] && tabNodes_[kMagicTab]->isVisible();
}

void HeroView::updateHeroMagicInfo()
{
    if (!magicList_) return;
    if (!selectedHero_) {
        magicList_->setVisible(false);
        return;
    }
    const tolv::HeroAbility* a = selectedAbility();
    tolv::HeroMagicList* magics = heroManager ? heroManager->getHeroMagicListWithHeroID(selectedHero_) : nullptr;
    const tolv::MainPlayerModel* p = tolv::MainPlayerModel::getInstance();
    // With any of the three absent the list is left as it was, and magicListHeroID_ too, so the
    // next call can still build the cells.
    if (!a || !magics || !p) return;
    magicList_->setVisible(true);
    // Rebuilding only for another hero leaves the items in place when a skill is learned or
    // changes, and cells held by an open popup stay the ones shown.
    if (magicListHeroID_ != selectedHero_) {
        magicListHeroID_ = selectedHero_;
        magicList_->removeAllItems();
        magicInfoCellViewVec.clear();
        bool ownHeader = false, comboHeader = false;
        auto* tables = tolv::LocalDataManager::getInstance();
        for (int id : magics->getLearnMagicIDVec()) {
            const tolv::SkillStaticInfo* info = tables->getSkillInfoWithJobAndMagicID(static_cast<int>(a->getJob()), id);
            // An ID with no entry for the hero's job gets no cell.
            if (!info) continue;
            const int tag = info->getMagicTag();
            if (tag == MagicTag::normal || tag == MagicTag::hero) {
                // Each header goes in just before the first skill of its kind, so the grouping
                // depends on the ID list giving the hero's own skills and the combo skills in two
                // unbroken runs.
                if (!ownHeader) appendHeader(magicList_, kOwnHeader);
                ownHeader = true;
            } else if (tag == MagicTag::combo) {
                if (!comboHeader) appendHeader(magicList_, kComboHeader);
                comboHeader = true;
                // The hero's job chose the table entry; a combo skill must also match the career
                // of the main player.
                if (info->getMasterJob() != p->getCareer()) continue;
            } else {
                continue;
            }
            auto cell = HeroMagicListCellView::create();
            // onHeroMagicListViewCellClicked finds the cell inside its box by this tag.
            cell->setTag(0);
            cell->setClientMagicInfo(info);
            // The box is the item the list sees and the one that takes the touch; it needs the
            // cell's size because a new layout has no extent of its own.
            auto box = engine::ui::Layout::create();
            box->setContentSize(cell->getContentSize());
            box->setTouchEnabled(true);
            box->setName("magicCell_" + std::to_string(id));
            box->addChild(cell.get());
            magicList_->pushBackCustomItem(box.get());
            magicInfoCellViewVec.push_back(cell);
        }
        magicList_->doLayout();
    }
    const tolv::HeroMagicList::MagicList* learned = magics->getMagicList();
    // Runs after a rebuild and on a plain refresh alike. The data must be set before
    // updateDisplay, and when there is no learned list the cells get null.
    for (const auto& cell : magicInfoCellViewVec) {
        cell->setServerMagicInfo(learned ? learned->getMagicInfoWithID(cell->getClientMagicInfo()->getMagicID()) : nullptr);
        cell->setHeroAbility(a);
        cell->updateDisplay();
    }
}

void HeroView::updateMagicRedDotDisplay()
{
    engine::Node* dot = tabBoxes_[kMagicTab] ? engine::seekChild(tabBoxes_[kMagicTab], "img_hasNew") : nullptr;
    if (!dot) return;
    // Hidden first, so that missing data leaves no dot from the hero selected before.
    dot->setVisible(false);
    const tolv::HeroAbility* a = selectedAbility();
    const tolv::HeroMagicList* magics = heroManager && selectedHero_ ? heroManager->getHeroMagicListWithHeroID(selectedHero_) : nullptr;
    const tolv::MainPlayerModel* p = tolv::MainPlayerModel::getInstance();
    if (a && magics && p) dot->setVisible(skillCanUpgrade(*a, *magics, *p));
}

void HeroView::onHeroMagicListViewCellClicked()
{
    engine::ui::Widget* item = magicList_ ? magicList_->getItem(magicList_->getCurSelectedIndex()) : nullptr;
    // For a header there is no such cell, and the tap ends at the check below.
    auto* cell = item ? dynamic_cast<HeroMagicListCellView*>(item->getChildByTag(0)) : nullptr;
    // A tap on the cell's switch is the switch's.
    if (!cell || !cell->getIsMagicLearned() || cell->isSwitchPressed() || !magicUpgradeNode) return;
    cell->setIsSelected(true);
    engine::RefPtr<HeroMagicUpgradeView> popup;
    if (cell->getClientMagicInfo()->getMagicTag() == MagicTag::combo)
        popup = HeroComboMagicUpgradeView::create();
    else
        popup = HeroNormalMagicUpgradeView::create();
    // passAbilityToMagicTab looks for the open popup under this tag.
    popup->setTag(0);
    magicUpgradeNode->addChild(popup.get());
    // The list may be rebuilt for another hero while the popup is open. The callback's reference
    // keeps the cell alive until its selection has been cleared.
    engine::RefPtr<HeroMagicListCellView> keep(cell);
    popup->setCloseCallback([keep] { keep->setIsSelected(false); });
    popup->setClientMagicInfo(cell->getClientMagicInfo());
    popup->setServerMagicInfo(cell->getServerMagicInfo());
    popup->setHeroAbility(cell->getHeroAbility());
    popup->updateDisplay();
    tolv::AudioManager::getInstance()->playSoundEffect("sound/112.mp3");
}

void HeroView::onHeroMagicAdd(tolv::MsgObject* msg)
{
    // Comes before the filter because the dots on the hero cards concern other heroes too, not
    // just the selected one.
    updateOnboardHeroCardSlotRedDotDisplay();
    auto* m = tolv::msgCast<tolv::SM_HeroMagicAdd>(msg);
    if (!m || mode() != Mode::details || !selectedHero_ || m->getHeroID() != selectedHero_) return;
    updateMagicRedDotDisplay();
    if (magicTabShown()) updateHeroMagicInfo();
}

void HeroView::onHeroMagicStatusChanged(tolv::MsgObject* msg)
{
    auto* m = tolv::msgCast<tolv::SM_HeroMagicStatus>(msg);
    if (!m || !magicTabShown() || m->getHeroID() != selectedHero_) return;
    const tolv::HeroMagicList* magics = heroManager ? heroManager->getHeroMagicListWithHeroID(selectedHero_) : nullptr;
    if (!magics) return;
    for (const auto& cell : magicInfoCellViewVec)
        if (cell->getClientMagicInfo()->getMagicID() == m->getMagicID()) {
            // The message only names the skill; the values are read from heroManager, which must
            // have taken in the change before this handler runs.
            cell->setServerMagicInfo(magics->getMagicList()->getMagicInfoWithID(static_cast<int>(m->getMagicID())));
            cell->updateDisplay();
        }
}

// A new HeroAbility of the selected hero: the cells and the open popup keep it for
// their requests; nothing is redrawn.
void HeroView::passAbilityToMagicTab()
{
    const tolv::HeroAbility* a = selectedAbility();
    // Cells of a hidden tab are passed over, as updateHeroMagicInfo gives them the ability when it
    // next runs. The popup gets it in either case.
    if (magicTabShown())
        for (const auto& cell : magicInfoCellViewVec) cell->setHeroAbility(a);
    if (auto* popup = magicUpgradeNode ? dynamic_cast<HeroMagicUpgradeView*>(magicUpgradeNode->getChildByTag(0)) : nullptr)
        popup->setHeroAbility(a);
}
