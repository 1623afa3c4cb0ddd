#pragma once
// The map panel: the current map at a quarter of the world's scale with the player's
// arrow, the NPCs, the jump points and the path being walked, and a list of the NPCs
// and jump points; a tap walks there. Its world page lists the regions of the world
// map; a tap on another region travels there.
#include "engine/scene/Scene.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class EventListenerTouchOneByOne;
class Timeline;
} // namespace engine
namespace engine::ui {
class CheckBox;
class ListView;
class ScrollView;
class Sprite;
class Text;
} // namespace engine::ui
namespace tolv {
class MsgObject;
} // namespace tolv

class SmallMapView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/SmallMap/SmallMapLayer.csb";
    static constexpr const char* kCellLayout = "csb/SmallMap/SmallMapListCell.csb";
    static constexpr const char* kWorldMapLayout = "csb/SmallMap/SmallMap_WorldMap.csb";
    static constexpr const char* kCurrentRegionLayout = "csb/Animation/dibiaokuang/dibiaokuang.csb";
    static constexpr const char* kWorldMapFile = "data/config/WorldMap.json";
    // A picture point times this is a world pixel.
    static constexpr float kScale = 4;
    // Regions kept at most from the world-map file.
    static constexpr std::size_t kMaxRegions = 64;

    struct WorldMapRecord {
        int mapIndex = 0;
        std::string mapName;
        std::vector<long long> containMapIds;
        long long destMapID = 0;
        int destPosX = 0, destPosY = 0;
    };
    // The records of a world-map file by MapIndex (a later one replaces an earlier);
    // a text that is not a list of records gives none, with a log line.
    static std::map<int, WorldMapRecord> parseWorldMap(const std::string& text);
    // "12:15" or a plain number; parts that are not whole numbers are skipped.
    static std::vector<long long> parseContainMapIds(const nlohmann::json& value);
    // The records of this run (read on the first panel's enter).
    static const std::map<int, WorldMapRecord>& worldMapRecords();

    // How the picture sits in the scroll view: the scroll area, the picture's place and
    // the first scroll position, for a view, a picture and the player's point on it.
    struct Fit {
        engine::Size inner;
        engine::Vec2 picturePos;
        engine::Vec2 scroll;
    };
    static Fit fitPicture(const engine::Size& view, const engine::Size& picture, const engine::Vec2& player);

    static engine::RefPtr<SmallMapView> create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    std::string typeName() const override { return "SmallMapView"; }

    engine::ui::ScrollView* getScrollView() const { return smallMapScrollView; }
    engine::Node* getPicture() const { return smallMapSpr.get(); }
    engine::Node* getWorldMapContainer() const { return worldMapContainerNode; }
    // The region button marked as the current one; none when no region holds this map.
    engine::Node* getCurrentRegionButton() const { return currentRegionButton_; }
    int getCurSelectedIndex() const { return curSelectedIndex; }

private:
    struct Row {
        int gridPosX = 0, gridPosY = 0;
        bool isNPC = false;
        std::string npcName;
        engine::Node* cell = nullptr;
        engine::RefPtr<engine::Timeline> timeline;
    };
    void build();
    void buildPicture();
    void addRow(const std::string& text, int gx, int gy, bool isNPC);
    void addLabel(const std::string& text, int gx, int gy, bool green);
    void selectPage(bool local);
    void initWorldMap();
    void onWorldMapButtonClicked(int mapIndex);
    void onPathListInfo(tolv::MsgObject* msg);
    void onNpcListViewClicked(bool start);
    void unSelectListCell();
    void playCell(int index, const char* clip);
    bool onPictureTouchBegan(const engine::Vec2& world);
    void onPictureTouchEnded(const engine::Vec2& world);
    engine::Vec2 pictureOf(const engine::Vec2& gridPos) const;
    void close();

    int curSelectedIndex = -1;
    engine::Vec2 touchBeginPos;
    std::vector<engine::RefPtr<engine::Node>> pathPointSprTable;
    engine::RefPtr<engine::Node> layout_;
    engine::Node* smallMapContainerNode = nullptr;
    engine::Node* worldMapContainerNode = nullptr;
    engine::RefPtr<engine::Node> worldMapLayout_;
    engine::ui::CheckBox* smallMapCheckBox = nullptr;
    engine::ui::CheckBox* worldMapCheckBox = nullptr;
    engine::ui::Text* mainPlayerGridPosLabel = nullptr;
    engine::ui::Text* safeAreaLabel = nullptr;
    engine::ui::Text* pkAreaLabel = nullptr;
    engine::ui::Text* MapNameLabel = nullptr;
    engine::ui::ScrollView* smallMapScrollView = nullptr;
    engine::ui::ListView* npcList_ = nullptr;
    engine::RefPtr<engine::Node> smallMapSpr;
    engine::RefPtr<engine::Node> mainPlayerIcon;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touch_;
    std::vector<Row> rows_;
    engine::Node* currentRegionButton_ = nullptr;
    int currentRegionIndex_ = 0;
    bool built_ = false;
};
