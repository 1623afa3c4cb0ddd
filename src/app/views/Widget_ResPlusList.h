#pragma once
// A row of up to four resource counters: the picture of a currency or material and
// the amount the player owns. A negative id shows its absolute value's picture and
// the bound and unbound amounts together.
#include "engine/scene/Scene.h"

#include <optional>
#include <vector>

class Widget_ResPlusList : public engine::Layer {
public:
    static constexpr size_t kSlots = 4;

    // Without a list: gold, bound gold, 0 and -1.
    static engine::RefPtr<Widget_ResPlusList> create(std::optional<std::vector<int>> resources = std::nullopt,
                                                     bool vertical = false);
    bool init() override { return Layer::init(); }
    bool init(std::vector<int> resources, bool vertical);

    // Rewrites the amounts from the player's holdings; nothing before the row is built.
    void updateCount();
    // Rebuilds the slots from the list, then updates the amounts.
    void changeIcon();

    // Slot 1..4 ("res_<n>"); none before the row is built.
    engine::Node* getSlot(int number) const;

    void onEnter() override;
    std::string typeName() const override { return "Widget_ResPlusList"; }

private:
    std::vector<int> resources_;
    bool vertical_ = false;
    engine::Node* layout_ = nullptr;
};
