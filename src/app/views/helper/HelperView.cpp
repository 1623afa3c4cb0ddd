/*
 * Shows a panel with a list of help categories and, beside it, the entries of the chosen one. On
 * first entry build() loads the layout and two cell templates; showHelperType() clones one for
 * each category, and showHelperInfo() clones the other for each entry and lets
 * createSingleHelperLayout() fill the copy. Tapping another category runs those last two again.
 * Category numbers start at 1 in category_ and helperTb, while highlights_ and the list widget
 * count from 0. The panel leaves through its close button or on GOTO_MAINSCENE, which an entry's
 * go button posts before it runs its action.
 */
#include "src/app/views/helper/HelperView.h"

#include "core/game/AudioManager.h"
#include "core/game/GameController.h"
#include "core/game/LocalDataManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Action.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "src/app/GameEntry_Modules.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/Game_Common.h"

#include <algorithm>
#include <string>

using engine::Node;
using engine::RefPtr;
using engine::ui::ListView;
using engine::ui::Widget;

namespace {
const ModuleRegistry::Registrar kModule("app/views/helper/HelperView", [] {});

constexpr int kCategoryCount = 6;
constexpr float kImageScale = 0.9f;
const engine::Color4B kGateColor{255, 0, 0, 255};

void playSound(const char* path)
{
    tolv::AudioManager::getInstance()->playSoundEffect(path);
}

// The template's child `layout`, kept apart from its file's tree.
RefPtr<Widget> loadTemplate(const char* file)
{
    // The returned reference keeps the cell alive once it is taken from its parent; the rest of
    // the loaded tree is released with root. The result is null when the file does not load or
    // holds no such widget.
    RefPtr<Node> root = engine::LayoutLoader::createNode(file);
    if (!root) return nullptr;
    RefPtr<Widget> cell(engine::childOf<Widget>(root.get(), "layout"));
    if (cell) cell->removeFromParent();
    return cell;
}

RefPtr<Widget> cloneOf(const Widget* cell)
{
    // A missing template gives null, and both callers test for it, so a template that failed to
    // load leaves the lists without cells.
    if (!cell) return nullptr;
    RefPtr<Node> copy = cell->clone();
    return RefPtr<Widget>(dynamic_cast<Widget*>(copy.get()));
}

// An atlas frame when the loaded atlases hold it; else the image stays as it is.
void showFrame(engine::ui::ImageView* image, const std::string& frame)
{
    if (image && engine::ui::SpriteFrameCache::getInstance()->isSpriteFrameExist(frame))
        image->loadTexture(frame, engine::ui::TextureResType::Plist);
}
} // namespace

RefPtr<HelperView> HelperView::create(std::optional<int> category)
{
    GameEntry::needModule("app/conf/conf_helper");
    return engine::createNode<HelperView>(category);
}

bool HelperView::init(std::optional<int> category)
{
    if (!Layer::init()) return false;
    // Checked here because category_ later selects a highlight and a helperTb entry: 6 is kept,
    // while 0, 7 or no value becomes 1.
    category_ = category && *category >= 1 && *category <= kCategoryCount ? *category : 1;
    return true;
}

void HelperView::onEnter()
{
    Layer::onEnter();
    // The widgets are built once and kept, while the observer below is added on each entry and
    // taken off again in onExit.
    if (!built_) build();
    NotifyCenter::getInstance()->addObserver(
        this,
        [this](const nlohmann::json&) {
            RefPtr<Node> keep(this); // leaving drops the hub's reference while this runs
            removeFromParent();
        },
        NotifyTag::GOTO_MAINSCENE);
}

void HelperView::onExit()
{
    NotifyCenter::getInstance()->removeObserver(this);
    typeCell_.reset();
    entryCell_.reset();
    Layer::onExit();
}

void HelperView::build()
{
    // Set before the layout is loaded, so a layout that fails to load is not tried again on the
    // next entry.
    built_ = true;
    RefPtr<Node> layout = engine::LayoutLoader::createNode(kLayout);
    if (!layout) return;
    auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size size = layout->getContentSize();
    layout->setAnchorPoint({0, 0});
    // With the anchor at the lower left corner, half of the spare space goes on each side: a
    // layout 960 wide in a visible width of 1136 starts 88 right of the origin. A layout larger
    // than the screen gets a negative offset and overhangs evenly.
    layout->setPosition(origin.x + (visible.width - size.width) / 2,
                        origin.y + (visible.height - size.height) / 2);
    addChild(layout.get());
    if (Node* panel = engine::childOf(layout.get(), "panel")) panel->setContentSize(visible);

    if (auto* closeButton = engine::seekChild<Widget>(layout.get(), "btn_close"))
        closeButton->addClickEventListener([this](engine::Ref*) { close(); });

    typeCell_ = loadTemplate(kTypeCellLayout);
    entryCell_ = loadTemplate(kEntryCellLayout);
    // Anchored at the middle of its left edge, so showHelperInfo can place a cell by its column's
    // x and half the row height.
    if (entryCell_) entryCell_->setAnchorPoint({0, 0.5f});

    auto* typeList = engine::seekChild<ListView>(layout.get(), "ListView_1");
    list_helperInfo = engine::seekChild<ListView>(layout.get(), "ListView_2");
    if (typeList) typeList->setScrollBarEnabled(false);
    if (list_helperInfo) list_helperInfo->setScrollBarEnabled(false);
    showHelperType(typeList, category_);
}

void HelperView::close()
{
    playSound("sound/113.mp3");
    // The panel vanishes at once but is removed only after kCloseDelay, by an action and not from
    // inside the button's own callback. Stopping earlier actions first means a repeated call
    // leaves just one removal pending.
    setVisible(false);
    stopAllActions();
    runAction(engine::Sequence::create(engine::DelayTime::create(kCloseDelay), engine::RemoveSelf::create()));
}

void HelperView::setHighlight(int category, bool shown)
{
    // Takes a category number from 1 and ignores numbers outside the list as well as categories
    // whose cell or marker is missing.
    if (category >= 1 && category <= static_cast<int>(highlights_.size()) && highlights_[category - 1])
        highlights_[category - 1]->setVisible(shown);
}

void HelperView::showHelperType(ListView* typeList, int category)
{
    highlights_.clear();
    for (std::size_t i = 0; i < conf_helper.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        // Holds a pointer into conf_helper and no copy, so the catalogue must not be resized or
        // reloaded while the panel lives.
        helperTb[number] = &conf_helper[i].itemlist;
        RefPtr<Widget> cell = cloneOf(typeCell_.get());
        if (!cell || !typeList) {
            // A null keeps the positions in step: without it the highlight of category 3 would
            // slide into the slot of category 2 whenever one cell was missing.
            highlights_.push_back(nullptr);
            continue;
        }
        cell->setTouchEnabled(true);
        if (auto* name = engine::seekChild<engine::ui::Text>(cell.get(), "Text_ActivityGroupName"))
            name->setString(conf_helper[i].name);
        Node* highlight = engine::seekChild(cell.get(), "img_2");
        if (highlight) highlight->setVisible(false);
        highlights_.push_back(highlight);
        typeList->pushBackCustomItem(cell.get());
    }
    if (typeList)
        typeList->addEventListener([this, typeList](engine::Ref*, ListView::EventType type) {
            // The list also reports other selection events; acting only on the end of a tap avoids
            // handling one tap twice.
            if (type != ListView::EventType::OnSelectedItemEnd) return;
            const int chosen = typeList->getCurSelectedIndex() + 1;
            // The widget's index starts at 0, hence the 1 added above. No selection (-1) becomes 0
            // and is refused, and tapping the category already shown does not rebuild its entries.
            if (chosen < 1 || chosen == category_ || !helperTb.count(chosen)) return;
            playSound("sound/112.mp3");
            setHighlight(category_, false);
            setHighlight(chosen, true);
            category_ = chosen;
            showHelperInfo(chosen);
        });
    // Must follow the loop, since setHighlight does nothing for a category that highlights_ does
    // not hold yet.
    setHighlight(category, true);
    showHelperInfo(category);
}

void HelperView::showHelperInfo(int category)
{
    if (!list_helperInfo) return;
    list_helperInfo->removeAllItems();
    auto entries = helperTb.find(category);
    if (entries == helperTb.end() || !entries->second) return;
    const int n = static_cast<int>(entries->second->size());
    // Rounds up so that an odd last entry gets a row of its own: 5 entries make 3 rows, 6 entries
    // also 3.
    const int rows = (n + 1) / 2;

    engine::ui::Layout* row = nullptr;
    for (int number = 1; number <= n; ++number) {
        // Odd numbers open a new row and even ones join it on the right. Entry 1 is odd, so row is
        // set before the first cell is added.
        if (number % 2 == 1) {
            RefPtr<engine::ui::Layout> next = engine::ui::Layout::create();
            next->setContentSize({kRowWidth, kRowHeight});
            list_helperInfo->pushBackCustomItem(next.get());
            row = next.get();
        }
        RefPtr<Widget> cell = cloneOf(entryCell_.get());
        if (!cell) continue;
        cell->setPosition(number % 2 == 1 ? 0 : kRightCellX, kRowHeight / 2);
        row->addChild(cell.get());
        createSingleHelperLayout(cell.get(), category, number);
    }
    const engine::Size view = list_helperInfo->getContentSize();
    // One or two rows keep the inner container at the size of the view; from the third row on it
    // grows with the content, so 5 entries in 3 rows give 3 * 124 = 372.
    list_helperInfo->setInnerContainerSize(rows <= 2 ? view : engine::Size(view.width, kRowHeight * rows));
}

void HelperView::createSingleHelperLayout(Node* cell, int category, int entryNumber)
{
    auto entries = helperTb.find(category);
    if (!cell || entries == helperTb.end() || !entries->second || entryNumber < 1 ||
        entryNumber > static_cast<int>(entries->second->size()))
        return;
    const HelperEntry& entry = (*entries->second)[entryNumber - 1];
    const tolv::MainPlayerModel* player = tolv::GameController::getInstance()->getMainPlayer();
    // Without a player the level counts as 0, which locks every entry whose required level is
    // above 0.
    const int level = player ? player->getLevel() : 0;

    auto* go = engine::seekChild<engine::ui::Button>(cell, "btn_qw");
    if (go) {
        // The catalogue outlives the panel, which the notification removes.
        const HelperEntry* target = &entry;
        go->addClickEventListener([target](engine::Ref*) {
            playSound("sound/104.mp3");
            NotifyCenter::getInstance()->postNotify(NotifyTag::GOTO_MAINSCENE);
            if (target->goto_) target->goto_();
        });
    }
    if (auto* name = engine::seekChild<engine::ui::Text>(cell, "text_name")) name->setString(entry.name);
    if (auto* desp = engine::seekChild<engine::ui::Text>(cell, "text_des")) desp->setString(entry.desp);

    if (auto* gate = engine::seekChild<engine::ui::Text>(cell, "text_needLv")) {
        gate->setVisible(false);
        if (entry.needlv) {
            gate->setString(std::to_string(*entry.needlv) + "级开启");
            // The gate is seen only while it is closed: with a required level of 30, a player at
            // 29 sees the red text and a disabled button, and one at 30 sees neither.
            if (level < *entry.needlv) {
                gate->setTextColor(kGateColor);
                gate->setVisible(true);
                if (go) go->setEnabled(false);
            }
        }
    }

    Node* loadingPanel = engine::seekChild(cell, "loadingPanel");
    Node* starPanel = engine::seekChild(cell, "starPanel");
    if (loadingPanel) loadingPanel->setVisible(false);
    if (starPanel) starPanel->setVisible(false);
    auto* title = engine::seekChild<engine::ui::Text>(cell, "text_title");
    // Stars win over progress: an entry that has both never calls loadingData, and an entry with
    // neither keeps both panels hidden and its title as laid out.
    if (entry.starcount) {
        if (title) title->setString("推荐度:");
        if (starPanel) {
            starPanel->setVisible(true);
            for (int i = 1; i <= *entry.starcount; ++i)
                if (Node* star = starPanel->findChildByName("star_" + std::to_string(i)))
                    star->setVisible(true);
        }
    } else if (entry.loadingData) {
        if (title) title->setString("提升度:");
        if (loadingPanel) {
            loadingPanel->setVisible(true);
            if (Node* text = loadingPanel->findChildByName("text_loading")) text->setVisible(false);
        }
        const HelperProgress progress = entry.loadingData();
        const long long current = std::max(0LL, progress.current.value_or(0));
        // Raising the maximum to the current value keeps the bar within 100 percent. 30 of 120
        // gives 25, 150 of 100 becomes 150 of 150 and gives 100, and a missing current value
        // counts as 0.
        const long long max = std::max(progress.max, current);
        if (auto* bar = engine::seekChild<engine::ui::LoadingBar>(cell, "LoadingBar_1"))
            bar->setPercent(max == 0 ? 0.f : static_cast<float>(current * 100.0 / max));
        // A completed entry has nothing left to go for, so its button is disabled. The test for 0
        // keeps an entry with 0 of 0 usable, with an empty bar.
        if (current == max && max != 0 && go) go->setEnabled(false);
    }

    auto* image = engine::seekChild<engine::ui::ImageView>(cell, "Image_1");
    auto* frame = engine::seekChild<engine::ui::ImageView>(cell, "icon_bg");
    if (image) {
        image->ignoreContentAdaptWithSize(true);
        if (entry.isplist) showFrame(image, entry.ico);
        image->setScale(kImageScale);
    }
    if (frame) {
        frame->ignoreContentAdaptWithSize(true);
        if (!entry.id) {
            frame->setVisible(false);
        } else if (const auto* item = tolv::LocalDataManager::getInstance()->lookupItemInfo(*entry.id)) {
            // Frame names count from 1 and qualities from 0, so quality 0 uses
            // img_equipQuality_1.png. An id that the item table does not know leaves the frame as
            // the template has it.
            showFrame(frame, "img_equipQuality_" + std::to_string(item->getQuality() + 1) + ".png");
        }
        frame->setScale(kImageScale);
    }
}
