/*
 * Fills a suit popup from local data and the main player's belongings. The id kept by init() is
 * used by build(), which onEnter() runs while there is no layout yet. There the suit's colon
 * separated item ids are walked in step with the slot table Pos, and each piece sets up one layout
 * cell and may raise wornCount_. The finished count then goes to numActPropDesc() together with
 * the active and inactive tier texts.
 */
#include "src/app/views/suit/SuitInfoView.h"

#include "core/game/AudioManager.h"
#include "core/game/GameController.h"
#include "core/game/ItemInfo.h"
#include "core/game/LocalDataManager.h"
#include "core/game/MainPlayerModel.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Relayout.h"
#include "engine/scene/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/common/ServerItemInfoView.h"
#include "src/app/views/roleBag/BagItemInfoView.h"

using engine::Node;

namespace {
const ModuleRegistry::Registrar kModule("app/views/suit/SuitInfoView", [] {});
constexpr float kTierWidth = 376;
} // namespace

engine::RefPtr<SuitInfoView> SuitInfoView::create(int suitID)
{
    return engine::createNode<SuitInfoView>(suitID);
}

bool SuitInfoView::init(int suitID)
{
    if (!Layer::init()) return false;
    setName("SuitInfoView");
    suitID_ = suitID;
    return true;
}

void SuitInfoView::onEnter()
{
    Layer::onEnter();
    // wornCount_ is raised but not cleared in build(), so a second run after a successful one
    // would count the worn pieces twice and add a second layout.
    if (!layout_) build();
}

void SuitInfoView::close()
{
    // The close button that calls this is a descendant of the view. Leaving the parent may drop
    // the last reference, so keep holds the view until the function is done.
    engine::RefPtr<Node> keep(this);
    removeFromParent();
}

void SuitInfoView::build()
{
    layout_ = engine::LayoutLoader::createNode(kLayout);
    if (!layout_) {
        engine::logError("SuitInfoView: layout ", kLayout, " is missing");
        return;
    }
    game_fitLayoutToScreen(layout_.get());
    addChild(layout_.get());
    Node* image = engine::seekChild(layout_.get(), "Image_1");
    if (!image) return;
    if (auto* b = engine::seekChild<engine::ui::Widget>(image, "btn_close"))
        b->addClickEventListener([this](engine::Ref*) {
            tolv::AudioManager::getInstance()->playSoundEffect("sound/113.mp3");
            close();
        });
    auto* name = engine::seekChild<engine::ui::Text>(image, "text_name");
    auto* list = engine::seekChild<engine::ui::ListView>(image, "listView");

    const tolv::SuitInfo* suit = tolv::LocalDataManager::getInstance()->getSuitInfo(suitID_);
    if (!suit) return; // the frame alone, with its close button
    if (name) name->setString(suit->getSuitName());
    const auto ids = stringSplit(suit->getSuitItemIDStr(), ":");
    const auto active = stringSplit(suit->getSuitActPropDesc(), "|");
    const auto inactive = stringSplit(suit->getSuitNonactPropDesc(), "|");
    auto* player = tolv::GameController::getInstance()->getMainPlayer();
    // The index ties three things together: ids[i], the slot Pos[i] and the cell bg_(i+1), so
    // ids[0] is drawn in bg_1. Ids beyond the end of Pos are ignored, and with fewer ids the
    // remaining cells keep the look of the layout.
    for (size_t i = 0; i < ids.size() && i < Pos.size(); ++i) {
        int pieceID = 0;
        try {
            // std::stoi throws on an empty or non-numeric part and on a number too large for int;
            // such a part costs only its own cell, and the later ones keep their positions.
            pieceID = std::stoi(ids[i]);
        } catch (...) {
            continue;
        }
        const tolv::ItemStaticInfo* entry = tolv::LocalDataManager::getInstance()->lookupItemInfo(pieceID);
        if (!entry) continue; // the cell keeps its look and takes no taps
        auto* cell = engine::seekChild<engine::ui::ImageView>(image, "bg_" + std::to_string(i + 1));
        if (!cell) continue;
        cell->loadTexture(Widget_ItemIcon::getEquipQualityTexturePath(entry->getQuality()),
                          engine::ui::TextureResType::Plist);
        if (auto icon = engine::ui::Sprite::createWithSpriteFrameName(
                Widget_ItemIcon::getEquipIconTexturePath(entry->getPicID()))) {
            icon->setPosition(cell->getContentSize().width / 2, cell->getContentSize().height / 2);
            cell->addChild(icon.get());
        }
        cell->setTouchEnabled(true);
        cell->addClickEventListener([pieceID](engine::Ref*) { ServerItemInfoView::showServerItemInfoView(pieceID, false); });
        auto* state = engine::seekChild<engine::ui::Text>(cell, "text");
        // Held means in the bag or in the storage. Worn is looked up apart from that, in this
        // piece's own slot, and a different item in the slot does not count. Without a main player
        // both are false and the piece shows as lacking.
        const bool held = player && (player->getBagItemInfoWithItemID(pieceID) || player->getStorageItemInfoWithItemID(pieceID));
        const tolv::EquipInfo* worn = player ? player->getEquipInfoWithPos(Pos[i]) : nullptr;
        const bool isWorn = worn && worn->getItemInfo() && std::to_string(worn->getItemInfo()->getItemID()) == ids[i];
        // Counted before the text widget is tested, so a cell without one still adds to the total.
        if (isWorn) ++wornCount_;
        if (state) {
            state->setString(isWorn ? "已穿戴" : held ? "已获取" : "未获得");
            state->setTextColor(isWorn ? engine::Color4B{21, 224, 165, 255}
                                       : held ? engine::Color4B{65, 207, 237, 255} : engine::Color4B{255, 0, 0, 255});
        }
    }
    // Must come after the loop, when the count is complete. Pieces skipped above by a continue
    // have added nothing to it.
    numActPropDesc(wornCount_, active, inactive, list, kTierWidth);
}
