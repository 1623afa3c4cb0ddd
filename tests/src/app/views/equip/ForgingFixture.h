/*
 * Equips the player, opens the forging window on a chosen tab and reads back what its tabs send. A
 * test wears its pieces first, so that the window has an equipment list to work on, then opens the
 * window, acts on a tab and collects the requests. Replies from the server are pushed with answer.
 * Pieces and replies are tied together by an id made from the slot, 500 + pos. Neither wear nor
 * answer advances a frame, so the caller has to do so before checking the result.
 */
#pragma once
// The forging window on the in-game screen: worn pieces from an equipment list, the
// window opened on a tab, and the requests the tabs send.
#include "../GrowthTabsFixture.h"
#include "core/game/ItemInfo.h"
#include "engine/ui/Button.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/equip/View_Equip.h"
#include "src/app/views/equip/Widget_Equip_Strengthen.h"

#include <algorithm>
#include <optional>

namespace mainscenetest {

// The module ids count from 1 and the bits from 0, hence the subtraction: an id of 3 would be bit
// 2, the value 4.
constexpr unsigned kStrengthenSwitch = 1u << (Module_Switch_ID::EQUIPSTRENGTH - 1);

// A worn piece: slot, strengthen level, the price of its next level, luck and soul.
struct Piece {
    int pos, level, gold = 100, stones = 1, luck = 0, soul = 0, maxSoul = 10;
};

class ForgingTest : public GrowthTabsTest {
protected:
    void wear(const std::vector<Piece>& pieces)
    {
        std::vector<tolv::BagItem> items;
        for (const Piece& p : pieces) {
            tolv::BagItem item;
            item.setPos(p.pos);
            item.setItemID(2001 + p.pos);
            item.setIconID(2001);
            item.setRecogID(500 + p.pos);
            item.setName("piece" + std::to_string(p.pos));
            // The wing slot has a race of its own; the other slots share one.
            item.setRace(p.pos == tolv::EquipPos::EQUIPPOS_WING ? 10 : 2);
            item.setStrengthLv(p.level);
            item.setStrengthNeedGold(p.gold);
            item.setStrengthNeedItemID(Widget_Equip_Strengthen::kStone);
            item.setStrengthNeedItemNum(p.stones);
            item.setSoulLevel(p.soul);
            item.setMaxSoulLevel(p.maxSoul);
            // Without luck the piece carries no ability at all, instead of one with the value 0.
            if (p.luck != 0) {
                tolv::ItemAbility luck;
                luck.setID(AllTAbility::ABILITY_LUCK);
                luck.setBase(p.luck);
                item.setAbilities({luck});
            }
            items.push_back(item);
        }
        auto list = tolv::SM_EquipList::create();
        list->setItems(items);
        push(*list);
    }
    View_Equip* open(std::optional<int> tab)
    {
        auto window = View_Equip::create(tab);
        ui->addGeneralView(window.get());
        advanceFrames(2);
        // Null means the window closed itself within the two frames. Otherwise its parent keeps it
        // alive after the local reference ends.
        return window->getParent() ? window.get() : nullptr;
    }
    template <class Tab> Tab* tabOf(View_Equip* window)
    {
        return window ? dynamic_cast<Tab*>(window->tabWidget()) : nullptr;
    }
    // The JSON requests of one function of the module sent since the last look (all others dropped).
    int sentCount(int module, int func)
    {
        const std::vector<long long> funcs = sentJson(module);
        return static_cast<int>(std::count(funcs.begin(), funcs.end(), func));
    }
    struct Sent {
        long long recog, target, oper;
        // Lets a test compare whole lists of requests at once.
        bool operator==(const Sent&) const = default;
    };
    std::vector<Sent> sentStrengthen()
    {
        std::vector<Sent> out;
        for (const auto& m : take(NetMsgID::CM_REQ_STRENGTHEQUIP)) {
            auto req = tolv::CM_ReqStrengthEquip::fromWire(m);
            out.push_back({req->getEquipRecogId(), req->getStrengthTargLv(), req->getOperCode()});
        }
        return out;
    }
    void answer(long long recog, int code, long long target, long long gold = 0, long long stones = 0,
                long long ingots = 0)
    {
        auto ack = tolv::SM_AckStrengthEquip::create();
        ack->setEquipRecogId(recog);
        ack->setOperCode(code);
        ack->setStrengthTargLv(target);
        ack->setNeedGoldNum(gold);
        ack->setNeedStoneNum(stones);
        ack->setNeedYBNum(ingots);
        push(*ack);
    }
};

} // namespace mainscenetest
