/*
 * Shows the map panel, with a page for the current map and a page for the world's regions. The
 * first entry builds the local page: a scaled map picture carrying the player's arrow, names and
 * path dots, beside a list of NPCs and jump points. The world page is built when it is first
 * opened, from records read once and kept for later panels. Taps on the picture or on a row are
 * posted as local messages, and a tap on another region sends a request to the game server.
 * Positions on the picture are map pixels divided by kScale, so points going the other way are
 * multiplied by it.
 */
#include "src/app/views/SmallMap/SmallMapView.h"

#include "core/game/AudioManager.h"
#include "core/game/LocalDataManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/game/MapModel.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/guide/View_guide.h"

#include <charconv>
#include <climits>

using engine::Node;
using engine::RefPtr;
using engine::Size;
using engine::Vec2;
using nlohmann::json;

namespace {
const ModuleRegistry::Registrar kModule("app/views/SmallMap/SmallMapView", [] {});

constexpr const char* kTapSound = "sound/104.mp3";
constexpr const char* kCloseSound = "sound/113.mp3";
constexpr const char* kFont = "fonts/msyh.ttf";
constexpr float kLabelSize = 15;
// How many times addLabel may lift a name that overlaps another one.
constexpr int kLabelShifts = 3;
// Keeps the player's arrow above the names and path dots, which are added to the same picture
// without a z-order.
constexpr int kArrowZ = 100;

struct WorldMapCache {
    // Set on the first attempt, whether or not it works, so that an empty map of records is not
    // taken for one still to be read.
    bool loaded = false;
    std::map<int, SmallMapView::WorldMapRecord> records;
};
WorldMapCache& worldMap()
{
    static WorldMapCache cache;
    return cache;
}

// A sprite of the frame, or of the image file of that name when no loaded list holds it.
RefPtr<engine::ui::Sprite> frameOrFile(const std::string& name)
{
    if (engine::ui::SpriteFrameCache::getInstance()->isSpriteFrameExist(name))
        if (auto sprite = engine::ui::Sprite::createWithSpriteFrameName(name)) return sprite;
    return engine::ui::Sprite::create(name);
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

std::optional<long long> wholeNumber(const json& v)
{
    // Text such as "12", a fraction such as 3.0 and a null are not whole numbers here and give
    // none. Callers then skip the entry or put 0 in its place.
    if (v.is_number_integer()) return v.get<long long>();
    if (v.is_number_unsigned() && v.get<unsigned long long>() <= LLONG_MAX) return v.get<long long>();
    return std::nullopt;
}

// x of the first scroll position (y alike): the player centred where the picture allows.
float scrollFor(float p, float view, float picture)
{
    // Expects a picture larger than the view, as fitPicture ensures. For a view of 400 and a
    // picture of 1000, p = 150 gives 0, p = 500 gives -300 and p = 900 gives -600, so the result
    // stays between view - picture and 0.
    if (p <= view / 2) return 0;
    if (p >= picture - view / 2) return view - picture;
    return view / 2 - p;
}
} // namespace

// --- world-map records

std::vector<long long> SmallMapView::parseContainMapIds(const json& value)
{
    std::vector<long long> ids;
    // A region with one map may give a plain number; several come as a text joined by colons. Any
    // other kind of value gives an empty list.
    if (auto n = wholeNumber(value)) {
        ids.push_back(*n);
        return ids;
    }
    if (!value.is_string()) return ids;
    const std::string& text = value.get_ref<const std::string&>();
    // The limit includes text.size(), so the piece after a final colon is looked at too: "3:7:"
    // gives 3, 7 and an empty piece that is logged and skipped.
    for (std::size_t from = 0; from <= text.size();) {
        std::size_t colon = text.find(':', from);
        if (colon == std::string::npos) colon = text.size();
        long long id = 0;
        const char* first = text.data() + from;
        const char* last = text.data() + colon;
        auto [end, ec] = std::from_chars(first, last, id);
        // The number must fill the whole piece, so "12a" is refused instead of being read as 12.
        // One bad piece does not cost the others.
        if (first != last && ec == std::errc() && end == last)
            ids.push_back(id);
        else
            engine::logWarn("SmallMapView: a map id that is not a number is skipped: '",
                            std::string(first, last), "'");
        from = colon + 1;
    }
    return ids;
}

std::map<int, SmallMapView::WorldMapRecord> SmallMapView::parseWorldMap(const std::string& text)
{
    std::map<int, WorldMapRecord> records;
    // With exceptions turned off, broken text gives a discarded value that is neither an array nor
    // an object, so the check below catches that as well.
    const json doc = json::parse(text, nullptr, false);
    if (!doc.is_array() && !doc.is_object()) {
        engine::logError("SmallMapView: ", kWorldMapFile,
                         " is not a list of regions; the world map stays empty");
        return records;
    }
    // For an object this visits the values and ignores their keys, so both shapes of the file work
    // alike.
    for (const json& r : doc) {
        // The object check has to come first, since value() throws on anything else. A missing
        // MapIndex turns into null, which wholeNumber refuses.
        const auto index = r.is_object() ? wholeNumber(r.value("MapIndex", json())) : std::nullopt;
        if (!index || *index < INT_MIN || *index > INT_MAX) {
            engine::logWarn("SmallMapView: a region without a numeric MapIndex is skipped");
            continue;
        }
        // A repeated index replaces a record and adds none, so it passes even when the map is
        // full. The first new index beyond the limit ends the reading.
        if (!records.count(static_cast<int>(*index)) && records.size() == kMaxRegions) {
            engine::logWarn("SmallMapView: more than ", kMaxRegions, " regions, the rest skipped");
            break;
        }
        WorldMapRecord rec;
        rec.mapIndex = static_cast<int>(*index);
        // Fetched as plain json and tested afterwards, because asking value() for a string
        // directly would throw on a field of another type.
        const json name = r.value("MapName", json());
        rec.mapName = name.is_string() ? name.get<std::string>() : std::string();
        rec.containMapIds = parseContainMapIds(r.value("ContainMapIds", json()));
        rec.destMapID = wholeNumber(r.value("DestMapID", json())).value_or(0);
        rec.destPosX = static_cast<int>(wholeNumber(r.value("DestPosX", json())).value_or(0));
        rec.destPosY = static_cast<int>(wholeNumber(r.value("DestPosY", json())).value_or(0));
        // When two regions share an index, the later one replaces the earlier.
        records[rec.mapIndex] = std::move(rec);
    }
    return records;
}

const std::map<int, SmallMapView::WorldMapRecord>& SmallMapView::worldMapRecords()
{
    WorldMapCache& cache = worldMap();
    if (!cache.loaded) {
        // Set before the reading, so a missing or broken file is reported once and not tried again
        // by each new panel.
        cache.loaded = true;
        auto& files = engine::FileUtils::getInstance();
        if (!files.isFileExist(kWorldMapFile))
            engine::logError("SmallMapView: ", kWorldMapFile, " is missing; the world map stays empty");
        else
            cache.records = parseWorldMap(files.getStringFromFile(kWorldMapFile));
    }
    return cache.records;
}

// --- picture fit

SmallMapView::Fit SmallMapView::fitPicture(const Size& view, const Size& picture, const Vec2& p)
{
    // Each axis is judged by itself: where the picture fits it is centred and not scrolled, and
    // where it is larger the scroll area takes its length. The inner size is therefore never
    // smaller than the view.
    const float vw = view.width, vh = view.height, mw = picture.width, mh = picture.height;
    Fit fit;
    if (mw <= vw && mh <= vh) {
        fit.inner = view;
        fit.picturePos = {(vw - mw) / 2, (vh - mh) / 2};
    } else if (mw <= vw) {
        // For a 400x300 view, a 300x900 picture and a player at y = 450, the inner size is
        // 400x900, the picture sits at x = 50 and the scroll starts at y = -300.
        fit.inner = {vw, mh};
        fit.picturePos = {(vw - mw) / 2, 0};
        fit.scroll = {0, scrollFor(p.y, vh, mh)};
    } else if (mh <= vh) {
        fit.inner = {mw, vh};
        fit.picturePos = {0, (vh - mh) / 2};
        fit.scroll = {scrollFor(p.x, vw, mw), 0};
    } else {
        fit.inner = picture;
        fit.scroll = {scrollFor(p.x, vw, mw), scrollFor(p.y, vh, mh)};
    }
    return fit;
}

// --- panel

RefPtr<SmallMapView> SmallMapView::create()
{
    return engine::createNode<SmallMapView>();
}

bool SmallMapView::init()
{
    if (!Layer::init()) return false;
    setName("SmallMapView");
    return true;
}

void SmallMapView::onEnter()
{
    Layer::onEnter();
    if (View_Guide::isGuide()) {
        // Not part of a guide: gone again at once.
        RefPtr<Node> keep(this);
        // Removal waits a frame because this node is still in the middle of being entered. The
        // captured reference keeps it alive until then. The early return leaves the panel unbuilt
        // and without listeners.
        engine::Director::getInstance()->getScheduler().performNextFrame(
            [keep] { keep->removeFromParent(); });
        return;
    }
    // Reads the file now, so that opening the world page later finds the records ready.
    worldMapRecords();
    auto* center = tolv::MsgCenter::getInstance();
    center->addLocalMsgListener(LocalMsgID::LM_CLOSE_SMALL_MAP, this,
                                [this](int, tolv::MsgObject*) { close(); });
    center->addLocalMsgListener(LocalMsgID::LM_PATH_LIST_INFO, this,
                                [this](int, tolv::MsgObject* m) { onPathListInfo(m); });
    NotifyCenter::getInstance()->addObserver(
        this, [this](const json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    // The widgets are made at the first entry and kept. The message listeners above are added at
    // each entry, since onExit drops them.
    if (!built_) build();
    scheduleUpdate();
}

void SmallMapView::onExit()
{
    unscheduleUpdate();
    // The listeners call back through a bare pointer to this panel, so they have to go before it
    // can be destroyed.
    tolv::MsgCenter::getInstance()->removeAllListeners(this);
    NotifyCenter::getInstance()->removeObserver(this);
    if (touch_) engine::Director::getInstance()->getEventDispatcher().removeEventListener(touch_.get());
    touch_ = nullptr;
    Layer::onExit();
}

void SmallMapView::close()
{
    // Leaving the parent may give up the last other reference, often from inside a callback of one
    // of the panel's own buttons. This one keeps the object alive until the removal is finished.
    RefPtr<Node> keep(this);
    removeFromParent();
}

void SmallMapView::build()
{
    // Set even if the layout turns out to be missing, so a later entry does not try again. The
    // members then stay null, which the other methods check for.
    built_ = true;
    layout_ = engine::LayoutLoader::createNode(kLayout);
    if (!layout_) {
        engine::logError("SmallMapView: the panel's layout is missing");
        return;
    }
    auto* director = engine::Director::getInstance();
    const Size visible = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    const Size size = layout_->getContentSize();
    layout_->setAnchorPoint({0, 0});
    // The anchor is the lower left corner, so half of the spare room centres the panel: 1136
    // visible and 960 wide gives an offset of 88.
    layout_->setPosition(origin.x + (visible.width - size.width) / 2,
                         origin.y + (visible.height - size.height) / 2);
    addChild(layout_.get());
    Node* root = layout_.get();
    using engine::seekChild;
    namespace ui = engine::ui;

    if (auto* closeButton = seekChild<ui::Widget>(root, "Button_Close"))
        closeButton->addClickEventListener([this](engine::Ref*) {
            playSound(kCloseSound);
            close();
        });
    if (Node* boxes = seekChild(root, "Node_CheckBoxContainer")) {
        smallMapCheckBox = seekChild<ui::CheckBox>(boxes, "CheckBox_SmallMap");
        worldMapCheckBox = seekChild<ui::CheckBox>(boxes, "CheckBox_WorldMap");
    }
    auto onBox = [this](bool local) {
        return [this, local](engine::Ref*, ui::CheckBox::EventType type) {
            // Unselecting is ignored. selectPage sets both boxes itself, so one selection is
            // enough to switch pages.
            if (type != ui::CheckBox::EventType::Selected) return;
            playSound(kTapSound);
            selectPage(local);
        };
    };
    if (smallMapCheckBox) smallMapCheckBox->addEventListener(onBox(true));
    if (worldMapCheckBox) worldMapCheckBox->addEventListener(onBox(false));

    smallMapContainerNode = seekChild(root, "Node_SmallMapContainer");
    // If the layout has no container node, the widgets are looked for in the whole panel instead.
    Node* local = smallMapContainerNode ? smallMapContainerNode : root;
    mainPlayerGridPosLabel = seekChild<ui::Text>(local, "Text_GridPos");
    safeAreaLabel = seekChild<ui::Text>(local, "Text_SafeArea");
    pkAreaLabel = seekChild<ui::Text>(local, "Text_PKArea");
    MapNameLabel = seekChild<ui::Text>(local, "Text_MapName");
    smallMapScrollView = seekChild<ui::ScrollView>(local, "ScrollView_SmallMap");
    npcList_ = seekChild<ui::ListView>(local, "ListView_NpcList");
    selectPage(true);

    const tolv::MapModel* map = tolv::MapModel::getInstance();
    if (MapNameLabel) MapNameLabel->setString(map->getMapDesc());
    // This needs the scroll view and npcList_ to be bound already, because it puts the picture
    // into the one and rows into the other.
    buildPicture();

    if (npcList_) {
        npcList_->addEventListener([this](engine::Ref*, ui::ListView::EventType type) {
            // The start of a selection marks the row; any other list event is taken as the release
            // that carries it out.
            onNpcListViewClicked(type == ui::ListView::EventType::OnSelectedItemStart);
        });
        // The qualified name reaches the scroll view's own overload, which takes scroll events
        // instead of list events. Scrolling thus cancels a pressed row, so dragging the list does
        // not start a walk.
        npcList_->ui::ScrollView::addEventListener(
            [this](engine::Ref*, ui::ScrollView::EventType) { unSelectListCell(); });
    }

    // Touches on the picture are heard beside the scroll view, which still drags.
    if (Node* listener = seekChild(root, "Node_TouchListener")) {
        touch_ = engine::EventListenerTouchOneByOne::create();
        touch_->setSwallowTouches(false);
        touch_->onTouchBegan = [this](engine::Touch& t) { return onPictureTouchBegan(t.getLocation()); };
        touch_->onTouchEnded = [this](engine::Touch& t) { onPictureTouchEnded(t.getLocation()); };
        director->getEventDispatcher().addEventListenerWithSceneGraphPriority(touch_.get(), listener);
    }
}

Vec2 SmallMapView::pictureOf(const Vec2& gridPos) const
{
    // Goes from grid cell to map pixels and then to the smaller picture. onPictureTouchEnded takes
    // the same way back.
    const Vec2 pixel = tolv::MapModel::getInstance()->convertGirdPosToPixelPos(gridPos);
    return {pixel.x / kScale, pixel.y / kScale};
}

void SmallMapView::buildPicture()
{
    const tolv::MapModel* map = tolv::MapModel::getInstance();
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    // The file name from the map's number only.
    const std::string file = "image/map/" + std::to_string(map->getMapFileID()) + ".jpg";
    auto picture = engine::ui::Sprite::create(file);
    picture->setName("SmallMapPicture");
    picture->setAnchorPoint({0, 0});
    // The map's cell counts turned into picture units, used as the size when there is no image.
    const Size ofMap{map->getMapWidth() * tolv::MapCellWidth / kScale,
                     map->getMapHeight() * tolv::MapCellHeight / kScale};
    if (!picture->getTexture()) {
        // No picture: a box of the map's size with its name.
        picture->setContentSize(ofMap);
        auto name = engine::ui::Text::create(map->getMapDesc(), kFont, 24);
        name->setPosition(ofMap.width / 2, ofMap.height / 2);
        picture->addChild(name.get());
    }
    // Has to be set before the first addLabel below, which places its text on this sprite.
    smallMapSpr = picture;

    // Without a player the point is 0,0, so the arrow sits at the picture's corner and a large
    // picture starts unscrolled.
    const Vec2 p = player ? Vec2{player->getPixelPos().x / kScale, player->getPixelPos().y / kScale} : Vec2{};
    auto arrow = frameOrFile("smallmap_mainPlayerIcon.png");
    arrow->setName("SmallMapPlayerIcon");
    arrow->setPosition(p);
    if (player) arrow->setRotation(player->getRotation());
    picture->addChild(arrow.get(), kArrowZ);
    mainPlayerIcon = arrow;

    // NPCs are added before the jump points, so they stand first in the list and get first claim
    // on the space for their names.
    if (const tolv::MapNpcList* npcs = map->getNpcList())
        for (int i = 0; i < npcs->getNpcNum(); ++i) {
            const tolv::MapNpcInfo* npc = npcs->getNpcInfoWithIndex(i);
            if (!npc) continue;
            addLabel(npc->getName(), npc->getPosX(), npc->getPosY(), true);
            addRow(npc->getName(), npc->getPosX(), npc->getPosY(), true);
        }

    if (smallMapScrollView) {
        const Fit fit = fitPicture(smallMapScrollView->getContentSize(), picture->getContentSize(), p);
        // The inner size is set before the scroll position, because fit.scroll is worked out for
        // that size.
        smallMapScrollView->setInnerContainerSize(fit.inner);
        picture->setPosition(fit.picturePos);
        smallMapScrollView->addChild(picture.get());
        smallMapScrollView->setInnerContainerPosition(fit.scroll);
    }

    for (const tolv::MapJumpPoint& jump :
         tolv::LocalDataManager::getInstance()->getMapJumpPointInfo(map->getMapUID())) {
        addLabel(jump.getDesc(), jump.getPosX(), jump.getPosY(), false);
        addRow(jump.getDesc(), jump.getPosX(), jump.getPosY(), false);
    }
}

void SmallMapView::addLabel(const std::string& text, int gx, int gy, bool green)
{
    auto label = engine::ui::Text::create(text, kFont, kLabelSize);
    if (green) label->setTextColor({0, 255, 0, 255});
    label->setPosition(pictureOf({float(gx), float(gy)}));
    // Neighbours' names would run together: a name that meets one placed before it moves up
    // a line (a few lines at most).
    auto meetsAnother = [&] {
        // Just the texts count, so the arrow does not push names away. The new label joins the
        // picture after the loop and so never meets itself.
        for (const auto& other : smallMapSpr->getChildren())
            if (dynamic_cast<engine::ui::Text*>(other.get()) &&
                other->getBoundingBox().intersectsRect(label->getBoundingBox()))
                return true;
        return false;
    };
    // A label 20 high at y = 100 is tested at 100, 120 and 140. If it still meets another there,
    // it moves to 160 and stays without a further test.
    for (int shift = 0; shift < kLabelShifts && meetsAnother(); ++shift)
        label->setPositionY(label->getPositionY() + label->getContentSize().height);
    smallMapSpr->addChild(label.get());
}

void SmallMapView::addRow(const std::string& text, int gx, int gy, bool isNPC)
{
    if (!npcList_) return;
    RefPtr<Node> cell = engine::LayoutLoader::createNode(kCellLayout);
    // Leaving before anything is stored keeps rows_ and the list in step: entry n of rows_ must
    // describe item n of the list, since clicks arrive as an index.
    if (!cell) return;
    auto row = engine::ui::Layout::create();
    row->setContentSize(cell->getContentSize());
    // The list item is this wrapper, not the loaded cell, so it is the wrapper that must accept
    // touches.
    row->setTouchEnabled(true);
    cell->setTag(0);
    row->addChild(cell.get());
    if (auto* name = engine::seekChild<engine::ui::Text>(cell.get(), "Text_Name")) name->setString(text);
    // The name is kept for NPCs, whose path request needs it. A jump point is reached by its cell
    // alone.
    Row r{gx,         gy,
          isNPC,      isNPC ? text : std::string(),
          cell.get(), engine::LayoutLoader::createTimeline(kCellLayout)};
    // The timeline must run on the cell for playCell's clips to show on it.
    if (r.timeline) cell->runAction(r.timeline.get());
    rows_.push_back(std::move(r));
    npcList_->pushBackCustomItem(row.get());
}

void SmallMapView::selectPage(bool local)
{
    if (smallMapCheckBox) {
        smallMapCheckBox->setSelected(local);
        // The box of the open page takes no touches, so the player cannot clear it and be left
        // with neither box selected.
        smallMapCheckBox->setTouchEnabled(!local);
    }
    if (worldMapCheckBox) {
        worldMapCheckBox->setSelected(!local);
        worldMapCheckBox->setTouchEnabled(local);
    }
    if (smallMapContainerNode) smallMapContainerNode->setVisible(local);
    // Must come before the next line, as it sets worldMapContainerNode. If the layout is missing,
    // worldMapLayout_ stays null and the next switch to this page tries again.
    if (!local && !worldMapLayout_) initWorldMap();
    if (worldMapContainerNode) worldMapContainerNode->setVisible(!local);
}

void SmallMapView::update(float)
{
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    if (!player) return;
    if (mainPlayerIcon) {
        // The arrow follows the player each frame, but the scroll position does not, so the player
        // can look around the map while walking.
        mainPlayerIcon->setPosition(player->getPixelPos().x / kScale, player->getPixelPos().y / kScale);
        mainPlayerIcon->setRotation(player->getRotation());
    }
    if (mainPlayerGridPosLabel)
        mainPlayerGridPosLabel->setString(std::to_string(static_cast<int>(player->getGridPos().x)) + ":" +
                                          std::to_string(static_cast<int>(player->getGridPos().y)));
    const bool safe = player->getIsInSafeArea();
    if (safeAreaLabel) safeAreaLabel->setVisible(safe);
    if (pkAreaLabel) pkAreaLabel->setVisible(!safe);
}

// --- touches on the picture

bool SmallMapView::onPictureTouchBegan(const Vec2& world)
{
    // Kept for onPictureTouchEnded, which tells a tap from a drag by comparing with it.
    touchBeginPos = world;
    if (!smallMapScrollView || !smallMapSpr || !smallMapContainerNode || !smallMapContainerNode->isVisible())
        return false;
    // Measured against the view and not the picture, since scrolled-out parts of the picture may
    // lie under other widgets of the panel.
    const Vec2 local = smallMapScrollView->convertToNodeSpace(world);
    const Size s = smallMapScrollView->getContentSize();
    return local.x >= 0 && local.y >= 0 && local.x <= s.width && local.y <= s.height;
}

void SmallMapView::onPictureTouchEnded(const Vec2& world)
{
    // Any movement at all makes it a drag.
    if (world.x != touchBeginPos.x || world.y != touchBeginPos.y) return;
    // Checked again, because the page may have changed between the press and the release.
    if (!smallMapContainerNode || !smallMapContainerNode->isVisible() || !smallMapSpr) return;
    // Converting into the picture's own space already takes the scrolling into account;
    // multiplying by kScale then gives map pixels.
    const Vec2 onPicture = smallMapSpr->convertToNodeSpace(world);
    const Vec2 grid =
        tolv::MapModel::getInstance()->convertPixelPosToGridPos({onPicture.x * kScale, onPicture.y * kScale});
    auto clicked = tolv::LM_MapClicked::create();
    clicked->setGridPos(grid);
    tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_MAP_CLICKED, clicked.get());
}

void SmallMapView::onPathListInfo(tolv::MsgObject* msg)
{
    // The old dots go before the message is read, so a path without points simply clears the
    // picture.
    for (auto& dot : pathPointSprTable) dot->removeFromParent();
    pathPointSprTable.clear();
    auto* info = tolv::msgCast<tolv::LM_PathListInfo>(msg);
    if (!info || !smallMapSpr) return;
    for (int i = 0; i < info->getPathPointSize(); ++i) {
        auto dot = frameOrFile("smallmap_pathPoint.png");
        dot->setPosition(pictureOf(info->getPathPointWithIndex(i)));
        smallMapSpr->addChild(dot.get());
        pathPointSprTable.push_back(dot);
    }
}

// --- list

void SmallMapView::playCell(int index, const char* clip)
{
    // Covers -1, the value for no selected row, as well as an index past the end.
    if (index < 0 || static_cast<std::size_t>(index) >= rows_.size()) return;
    if (rows_[static_cast<std::size_t>(index)].timeline)
        rows_[static_cast<std::size_t>(index)].timeline->play(clip, false);
}

void SmallMapView::onNpcListViewClicked(bool start)
{
    if (!npcList_) return;
    if (start) {
        playSound(kTapSound);
        // Remembered for the release and for unSelectListCell, which must reset the same row.
        curSelectedIndex = npcList_->getCurSelectedIndex();
        playCell(curSelectedIndex, "clicked");
        return;
    }
    const int index = curSelectedIndex;
    // A scroll since the press has set the index to -1, so that release does nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= rows_.size()) return;
    const Row& row = rows_[static_cast<std::size_t>(index)];
    auto* center = tolv::MsgCenter::getInstance();
    if (row.isNPC) {
        auto find = tolv::LM_FindPathToNpc::create();
        find->setName(row.npcName);
        find->setGridPosX(row.gridPosX);
        find->setGridPosY(row.gridPosY);
        center->postLocalMsg(LocalMsgID::LM_FIND_PATH_TO_NPC, find.get());
        center->postLocalMsg(LocalMsgID::LM_RESTORE_BATTLE_UI);
    } else {
        // A jump point is handled like a tap on its cell in the picture: the same message with the
        // row's grid position.
        auto clicked = tolv::LM_MapClicked::create();
        clicked->setGridPos({float(row.gridPosX), float(row.gridPosY)});
        center->postLocalMsg(LocalMsgID::LM_MAP_CLICKED, clicked.get());
    }
    playCell(index, "normal");
    // Forgets the row, so a further list event without a new press does not repeat the walk.
    curSelectedIndex = -1;
}

void SmallMapView::unSelectListCell()
{
    // Scroll events also come with no row pressed; those end here.
    if (curSelectedIndex < 0) return;
    playCell(curSelectedIndex, "normal");
    curSelectedIndex = -1;
}

// --- world map

void SmallMapView::initWorldMap()
{
    worldMapLayout_ = engine::LayoutLoader::createNode(kWorldMapLayout);
    if (!worldMapLayout_) {
        engine::logError("SmallMapView: the world map's layout is missing");
        return;
    }
    auto* director = engine::Director::getInstance();
    const Size visible = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    const Size size = worldMapLayout_->getContentSize();
    worldMapLayout_->setAnchorPoint({0, 0});
    worldMapLayout_->setPosition(origin.x + (visible.width - size.width) / 2,
                                 origin.y + (visible.height - size.height) / 2);
    addChild(worldMapLayout_.get());
    worldMapContainerNode = engine::seekChild(worldMapLayout_.get(), "Node_WorldMapContainer");
    // With the whole layout as the container, selectPage can still show and hide the page.
    if (!worldMapContainerNode) worldMapContainerNode = worldMapLayout_.get();

    const long long here = tolv::MapModel::getInstance()->getMapUID();
    for (const auto& [index, record] : worldMapRecords()) {
        auto* button =
            engine::seekChild<engine::ui::Button>(worldMapContainerNode, "Button_" + std::to_string(index));
        if (!button) continue; // a region the page has no button for
        button->setTag(index);
        button->setTitleText(record.mapName);
        const int regionIndex = index;
        button->addClickEventListener(
            [this, regionIndex](engine::Ref*) { onWorldMapButtonClicked(regionIndex); });
        // Placed after the click listener, so later regions still get theirs. Records come in
        // ascending index order, and the first region with a button that holds the current map is
        // taken as the current one.
        if (currentRegionButton_) continue;
        for (long long id : record.containMapIds) {
            if (id != here) continue;
            currentRegionButton_ = button;
            currentRegionIndex_ = index;
            // The mark is decoration: if it cannot be made, the region still counts as the current
            // one.
            if (auto mark = createTimeline_repeatePlay(kCurrentRegionLayout)) {
                mark->setName("CurrentRegionMark");
                const Size b = button->getContentSize();
                mark->setPosition(b.width / 2, b.height / 2);
                button->addChild(mark.get());
            }
            break;
        }
    }
}

void SmallMapView::onWorldMapButtonClicked(int mapIndex)
{
    playSound(kTapSound);
    // The player is already in this region, so a tip is shown and the panel stays open with
    // nothing sent.
    if (currentRegionButton_ && mapIndex == currentRegionIndex_) {
        postTip("您已在该地图");
        return;
    }
    const auto& records = worldMapRecords();
    auto it = records.find(mapIndex);
    if (it == records.end()) return;
    const WorldMapRecord& record = it->second;
    if (tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance()) {
        // Settings left from an earlier path search are cleared before the new destination is
        // requested.
        player->setFindPathType(0);
        player->setPathFindingTargetName("");
        player->setIsForceFindPath(false);
    }
    auto request = tolv::CM_MapPath::create();
    // A destination field that was absent or not a whole number in the file was stored as 0 and is
    // sent as such.
    request->setMapID(record.destMapID);
    request->setPosX(record.destPosX);
    request->setPosY(record.destPosY);
    tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_MAPPATH, request.get());
    postTip("正在前往" + record.mapName);
    // Comes last because it may release the panel. The record used above lives in the shared cache
    // and does not depend on it.
    close();
}
