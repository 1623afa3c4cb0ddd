// The storage on the real client against the real backend: an item deposited from
// the bag and taken out again, in the panel and in the backend's rows.
#include "core/game/ItemInfo.h"
#include "core/game/MainPlayerModel.h"
#include "engine/scene/Node.h"
#include "programs/Taps.h"
#include "support/GameScenario.h"

namespace {

// The backend's places of an item (its item feature's numbers).
constexpr const char* kInBag = "0";
constexpr const char* kInStorage = "2";

class Storage : public testsupport::GameScenario {
protected:
    tolv::MainPlayerModel* player() { return tolv::MainPlayerModel::getInstance(); }

    // A cell of the panel's bag or storage side, when it shows an item.
    engine::Node* cell(const char* side, int pos)
    {
        engine::Node* pages = shown(side, shown("StorageView"));
        engine::Node* found = pages ? shown("cell_" + std::to_string(pos), pages) : nullptr;
        return found && found->getChildByName("icon") ? found : nullptr;
    }

    std::string placeOf(int recogId)
    {
        auto found = rows("SELECT place FROM items WHERE character_id = ?1 AND recog_id = ?2",
                          {characterId(), std::int64_t{recogId}});
        return found.size() == 1 ? found[0][0] : "(" + std::to_string(found.size()) + " rows)";
    }

    // Taps the item's cell, then the tip's storage button ("寄存" or "取出").
    void moveWithTheTip(engine::Node* from)
    {
        ASSERT_NE(from, nullptr) << tree();
        tour::tapNode(from);
        ASSERT_TRUE(waitFor("btn_storageOp")) << tree();
        tap("BagItemInfoView", "btn_storageOp");
    }
};

TEST_F(Storage, AnItemDepositedAndTakenOutMovesInThePanelAndInTheBackendsRows)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor("ExtendButtonView_dev_storage")) << tree();
    tap("ExtendButtonView_dev_storage", "Button_1");
    ASSERT_TRUE(waitFor([this] { return cell("PageView_Bag", 0) != nullptr; })) << tree();

    const tolv::ItemInfo* item = player()->getBagItemInfoWithPos(0);
    ASSERT_NE(item, nullptr);
    const int recogId = item->getRecogID();
    EXPECT_EQ(placeOf(recogId), kInBag);

    moveWithTheTip(cell("PageView_Bag", 0));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor([&] { return player()->getStorageItemPosWithRecogID(recogId) >= 0; }))
        << "not deposited";
    EXPECT_EQ(player()->getBagItemPosWithRecogID(recogId), -1);
    const int kept = player()->getStorageItemPosWithRecogID(recogId);
    ASSERT_TRUE(waitFor([&] {
        return cell("PageView_Storage", kept) != nullptr && !shown("BagItemInfoView");
    })) << "the storage side does not show it\n"
        << tree();
    EXPECT_EQ(placeOf(recogId), kInStorage);

    moveWithTheTip(cell("PageView_Storage", kept));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor([&] { return player()->getBagItemPosWithRecogID(recogId) >= 0; })) << "not taken out";
    EXPECT_EQ(player()->getStorageItemPosWithRecogID(recogId), -1);
    const int back = player()->getBagItemPosWithRecogID(recogId);
    EXPECT_TRUE(waitFor([&] { return cell("PageView_Bag", back) != nullptr; })) << tree();
    EXPECT_EQ(placeOf(recogId), kInBag);
}

} // namespace
