#pragma once
// The material gift bag window: the bag's title and description pictures, its price,
// discount and items, a check box for not showing it again that day, and the purchase
// after a confirmation. A bought bag ("retcode" 1) closes the window.
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>

namespace engine::ui {
class CheckBox;
}
namespace tolv {
class MsgObject;
}

class Widget_MaterialGiftBag : public engine::Layer {
public:
    static constexpr const char* kLayout = "recharge/cailiaolibao";

    // The bags of the offer; the first is shown.
    static engine::RefPtr<Widget_MaterialGiftBag> create(const nlohmann::json& bags);
    bool init() override { return Layer::init(); }
    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "Widget_MaterialGiftBag"; }

    const nlohmann::json& getRecords() const { return records_; }
    // The day record's key of a bag for the player of that name.
    static std::string dayRecordKey(const std::string& playerName, const std::string& bagId);
    // The title and description pictures of a bag id; empty for another id.
    static std::pair<std::string, std::string> picturesOf(long long bagId);

private:
    void build();
    void keepDayChoice();
    void onJsonReply(tolv::MsgObject* msg);
    void close();

    nlohmann::json records_ = nlohmann::json::array();
    bool built_ = false;
    engine::ui::CheckBox* prompt_ = nullptr;
};
