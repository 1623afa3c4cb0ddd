// The real client on its game screen: the embedded backend, the tour's road up to
// its first stay, an off-screen software frame of the design size.
//
// The still game screen with the loops it always runs (the task tracker's arrow,
// the level gift's glow): one frame's CPU and the pixels it presents.
//
// The frame that shows a panel: each panel is opened as a tap opens it, through
// the in-game screen's router where it has a route, and closed again. Timed from
// the tap to the end of the first frame drawn with the panel on screen, over 20
// opens: the first (pictures not loaded yet) and the median and worst of the
// others; closing likewise. The first open's CPU on this thread tells its own work
// from waiting for the decoding workers or the backend. A panel joins with one row of kPanels.
//
// Other benchmarks tear the director down: run these on their own
// (--benchmark_filter='GameScreen|PanelOpen') or after them.
#include "EmbeddedBackend.h"
#include "GameScreenEnd.h"
#include "Tour.h"
#include "programs/tour/Steps.h"

#include "core/game/CoreSetup.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/wire/MessageIds.h"
#include "engine/base/IoPoll.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Font.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "src/app/PanelID.h"
#include "src/app/RelateFrameID.h"
#include "src/app/views/MainUIView.h"
#include "src/app/views/MainView.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/auction/View_Auction.h"
#include "src/app/views/roleChat/ChatView.h"
#include "src/app/views/singleCopy/View_SingleCopy.h"
#include "src/app/views/roleRelated/GuildListView.h"
#include "src/app/views/sns/Model_SNS_Team.h"
#include "src/app/views/sns/ctrl_sns_action.h"
#include "src/main.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

#ifndef BENCH_SOURCE_ROOT
#define BENCH_SOURCE_ROOT "."
#endif

// One frame of the client's loop: the servers answer in real time, so frames keep its pace.
void frame()
{
    static auto last = Clock::now();
    last = std::max(last + std::chrono::microseconds(16667), Clock::now() - std::chrono::milliseconds(50));
    std::this_thread::sleep_until(last);
    Director::getInstance()->tick(1.f / 60);
}

// Frames until `done` holds, at most `seconds` of them.
bool framesUntil(const std::function<bool()>& done, double seconds = 10)
{
    for (int i = 0; i < seconds * 60; ++i) {
        if (done()) return true;
        frame();
    }
    return done();
}

// The client on its game screen, set up once for every panel.
class GameScreen {
public:
    static GameScreen& get()
    {
        if (!screen()) screen() = new GameScreen; // lives to the end: the backend's threads with it
        if (screen()->error_.empty() && !UIRootView::getInstance())
            screen()->error_ = "the game screen was torn down by an earlier benchmark";
        return *screen();
    }
    // As the client's own exit: the backend stops and the scene goes while the
    // process's statics, which both reach, are still there.
    static void end()
    {
        if (!screen()) return;
        screen()->backend_.stop();
        Director::reset();
    }
    const std::string& error() const { return error_; }
    SdlRenderer* renderer() const { return dynamic_cast<SdlRenderer*>(Director::getInstance()->getRenderer()); }

private:
    static GameScreen*& screen()
    {
        static GameScreen* made = nullptr;
        return made;
    }

    GameScreen()
    {
        logging::setSink([](LogLevel, const std::string&) {});
        const auto dir = std::filesystem::temp_directory_path() /
                         ("panel-bench-" + std::to_string(Clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(dir);
        FileUtils& files = FileUtils::getInstance();
        files.setResourceRoot(BENCH_SOURCE_ROOT);
        files.setWritablePath(dir.string() + "/");
        tolv::setupCore({files.getWritablePath(), files.getResourceRoot() + "/res"});
        auto resolve = [](const std::string& name) { return FileUtils::getInstance().fullPathForFilename(name); };
        FontRegistry::getInstance().setResolver(resolve);
        SdlRendererOptions o;
        o.mode = SdlRendererOptions::Mode::Offscreen;
        o.resolve = resolve;
        Director* d = Director::getInstance();
        if (auto r = SdlRenderer::create(o))
            d->setRenderer(std::move(r));
        else
            error_ = "no SDL renderer";
        if (!backend_.start(files.getWritablePath() + "devserver", files.getResourceRoot(), false, true)) {
            error_ = "the embedded backend did not start";
            return;
        }
        setStartupOptions({"", backend_.parameterUrl(), 0});
        if (!startup()) {
            error_ = "the client did not start";
            return;
        }
        // The first round's stay lasts as long as the run: the tour then looks no more.
        tour::TourOptions road;
        road.rounds = 2;
        road.idleSeconds = 1e9;
        road.pictures = false;
        tour::Tour tour(road, tourLog_);
        const auto start = Clock::now();
        const bool inGame = framesUntil(
            [&] {
                tour.update(std::chrono::duration<double>(Clock::now() - start).count());
                return tourLog_.str().find(" in game ") != std::string::npos;
            },
            60);
        if (!inGame) error_ = "the game screen was not reached: " + tourLog_.str();
        framesUntil([] { return false; }, 2); // the screen settles
    }

    EmbeddedBackend backend_;
    std::ostringstream tourLog_;
    std::string error_;
};

void BM_IdleFrameGameScreen(benchmark::State& state)
{
    GameScreen& screen = GameScreen::get();
    if (!screen.error().empty()) {
        state.SkipWithError(screen.error().c_str());
        return;
    }
    SdlRenderer* r = screen.renderer();
    Director* d = Director::getInstance();
    const uint64_t pixels = r->pixelsPresented(), frames = r->framesFinished();
    for (auto _ : state) d->tick(1.f / 60);
    state.counters["px/frame"] =
        benchmark::Counter(static_cast<double>(r->pixelsPresented() - pixels), benchmark::Counter::kAvgIterations);
    state.counters["drawn"] =
        benchmark::Counter(static_cast<double>(r->framesFinished() - frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_IdleFrameGameScreen)->Unit(benchmark::kMicrosecond)->MinTime(2);

MainUIView* router()
{
    UIRootView* root = UIRootView::getInstance();
    return root ? root->getMainUIView() : nullptr;
}

std::function<void()> route(int panel)
{
    return [panel] {
        if (MainUIView* r = router()) r->doAction_gotoView(panel);
    };
}

std::function<void()> tap(std::string name, std::string view = {})
{
    return [name, view] { view.empty() ? tour::tapNamed(name) : tour::tapNamedIn(name, view); };
}

std::function<bool()> shows(std::string name)
{
    return [name] { return tour::shown(name); };
}

// A window the game server opens, as it answers a tap on an NPC or on a task.
std::function<void()> serverWindow(int type, std::string text, long long param)
{
    return [type, text, param] {
        auto w = tolv::SM_OpenWindow::create();
        w->setWinType(type);
        w->setInfo(text);
        w->setParam(param);
        tolv::MsgCenter::getInstance()->dispatchNetMsg(tolv::wire::id::SM_OPENWINDOW, w.get());
    };
}

// The auction panel on its buy tab, given a search reply of 100 listings at once.
void openAuctionWith100Listings()
{
    route(PanelID::AuctionPanel)();
    std::vector<tolv::ConsignTrading> listings;
    for (int i = 1; i <= 100; ++i) {
        tolv::ConsignTrading l;
        l.setDealIdx(i);
        l.setSellerName("商人·阿福");
        l.setYbPrice(10 * i);
        l.setTradingStatus(3600 * (i % 48 + 1));
        tolv::BagItem item;
        item.setItemID(1001);
        item.setIconID(1001);
        item.setCount(i % 20 + 1);
        item.setName("金创药(小)");
        l.setItem(item);
        listings.push_back(l);
    }
    auto reply = tolv::SM_AckSearchTrading::create();
    reply->setConsignTradingList(listings);
    tolv::MsgCenter::getInstance()->dispatchNetMsg(tolv::wire::id::SM_ACK_SEARCH_TRADING, reply.get());
}

bool auctionRowsShown()
{
    auto* panel = dynamic_cast<View_Auction*>(tour::findVisible("View_Auction"));
    engine::ui::ListView* list = panel ? panel->listOf(View_Auction::TabBuy) : nullptr;
    return list && list->getItemCount() > 0;
}

// For dialogs whose way out is a choice that asks the server: the view leaves as that answer makes it.
std::function<void()> removal(std::string name)
{
    return [name] {
        if (Node* n = tour::findVisible(name)) n->removeFromParent();
    };
}

// The material gift bag that the backend offers at every entry takes every tap on the
// screen beneath it: put off for the day, as the tour does.
void putOffGiftBag()
{
    if (!tour::shown("Widget_MaterialGiftBag")) return;
    tour::tapNamedIn("CheckBox_Prompt", "Widget_MaterialGiftBag");
    tour::tapNamedIn("btn_close", "Widget_MaterialGiftBag");
    framesUntil([] { return !tour::shown("Widget_MaterialGiftBag"); }, 3);
}

// The menu mode of the lower panel, where the settings button is.
void menuMode()
{
    putOffGiftBag();
    if (!tour::shown("Button_2")) tour::tapNamed("btn_switch");
    framesUntil([] { return tour::settled("Panel_1") && tour::shown("Button_2"); }, 3);
}

// A cell that is not there is not tapped: its row then reports that the tip did not open.
void tapCell(Node* cell)
{
    if (cell) tour::tapNode(cell);
}

// The item icon of cell n of the bag's first page.
Node* bagIcon(int n)
{
    Node* cell = tour::findVisible("node_" + std::to_string(n), tour::findVisible("RoleBagViewBg"));
    if (!cell) return nullptr;
    for (const auto& child : cell->getChildren())
        if (child->isVisible() && child->getChildrenCount() > 0) return child.get();
    return nullptr;
}

// The main task the tracker shows on entry.
constexpr long long kMainTask = 1001;
// The starter kit: an equipment piece in the bag's first cell, attack gems in cell 13.
constexpr int kEquipCell = 1, kGemCell = 13;

// The first cell of the storage panel's bag side, when it holds an item.
Node* storageBagCell()
{
    Node* pages = tour::findVisible("PageView_Bag", tour::findVisible("StorageView"));
    Node* cell = pages ? tour::findVisible("cell_0", pages) : nullptr;
    return cell && cell->getChildByName("icon") ? cell : nullptr;
}

ChatView* chatWindow()
{
    return dynamic_cast<ChatView*>(UIRootView::getInstance()->getChatView());
}

// A hundred lines on every tab of the chat window, once.
void fillChat()
{
    ChatView* chat = chatWindow();
    if (!chat || chat->lineCount(2) >= ChatView::kMaxLines) return;
    for (int type : {TextMessageType::MSGTYPE_HORN, TextMessageType::MSGTYPE_GUILD, TextMessageType::MSGTYPE_GROUP,
                     TextMessageType::MSGTYPE_WHISPER, TextMessageType::MSGTYPE_SERVER})
        for (int i = 0; i < 100; ++i) {
            auto line = tolv::SM_TextMessage::create();
            line->setType(type);
            line->setMsgSender(type == TextMessageType::MSGTYPE_SERVER ? "" : "云中鹤");
            line->setMsgContent("第" + std::to_string(i) + "行，今晚一起刷副本吗？#001");
            chat->showChatMessage(*line);
        }
}

struct Panel {
    const char* name;
    std::function<void()> prepare; // untimed: what must be open first
    std::function<void()> open;
    std::function<bool()> isOpen;
    std::function<void()> close;
    std::function<void()> after; // untimed: what prepare opened is closed
};

const std::vector<Panel>& panels()
{
    auto roleTab = [](int panel) {
        return Panel{nullptr, {}, route(panel), shows("RoleInfoView"), tap("Button_1", "RoleInfoView"), {}};
    };
    auto named = [](const char* name, Panel p) {
        p.name = name;
        return p;
    };
    auto openBag = [] {
        route(PanelID::MainPlayerBagPanel)();
        framesUntil([] { return bagIcon(kEquipCell) && bagIcon(kGemCell); }, 3);
    };
    auto closeBag = [] {
        tour::tapNamedIn("btn_close", "RoleBagViewBg");
        framesUntil([] { return !tour::shown("RoleBagViewBg"); }, 3);
    };
    auto openStorage = [] {
        putOffGiftBag();
        tour::tapNamedIn("Button_1", "ExtendButtonView_dev_storage");
        framesUntil([] { return storageBagCell() != nullptr; }, 3);
    };
    auto closeStorage = [] {
        tour::tapNamedIn("Button_Close", "StorageView");
        framesUntil([] { return !tour::shown("StorageView"); }, 3);
    };
    static const std::vector<Panel> kPanels = {
        {"bag", {}, route(PanelID::MainPlayerBagPanel), shows("RoleBagViewBg"), tap("btn_close", "RoleBagViewBg"), {}},
        {"daily liveness", {}, route(PanelID::LiveNessPanel), shows("DayActiveView"), tap("btn_close", "DayActiveView"), {}},
        {"opening days", {}, route(PanelID::OpenServerPanel), shows("OpenServerRewardView"),
         tap("Button_1", "OpenServerRewardView"), {}},
        {"server merge", putOffGiftBag, tap("Button_hefu", "MainUIView"), shows("HeFuActivityInfoView"),
         tap("Button_Close", "HeFuActivityInfoView"), {}},
        {"welfare centre, sign-in", {},
         [] {
             if (MainUIView* r = router()) r->doAction_gotoView(PanelID::AmazingRewardPanel, 3);
         },
         shows("day_28"), tap("Button_1", "AmazingRewardView"), {}},
        {"storage", putOffGiftBag, tap("Button_1", "ExtendButtonView_dev_storage"), shows("StorageView"),
         tap("Button_Close", "StorageView"), {}},
        named("character", roleTab(PanelID::MainPlayerInfoPanel)),
        named("character, HP and MP strength", roleTab(PanelID::HPMPStrengthPanel)),
        named("character, inner strength", roleTab(PanelID::InnerStrengthPanel)),
        named("character, meridians", roleTab(PanelID::MeridianPanel)),
        named("character, wings", roleTab(PanelID::WingPanel)),
        named("character, titles", roleTab(PanelID::TitlePanel)),
        {"gems", {}, route(PanelID::GemMountingPanel), shows("gem_row_8"), tap("Button_1", "View_Gem"), {}},
        {"skill panel", {}, route(PanelID::MainPlayerSkillPanel), shows("SkillInfoView"),
         tap("btn_close", "SkillInfoView"), {}},
        {"shortcut page",
         [] {
             route(PanelID::MainPlayerSkillPanel)();
             framesUntil(shows("SkillInfoView"), 3);
         },
         tap("CheckBox_2", "SkillInfoView"), shows("SkillSetView"), tap("btn_close", "SkillInfoView"), {}},
        {"forging, strengthen", {}, route(PanelID::StrengthenPanel), shows("equipItem_1"),
         tap("Button_1", "View_Equip"), {}},
        {"forging, bless", {}, route(PanelID::BlessPanel), shows("panel_weapon"), tap("Button_1", "View_Equip"), {}},
        {"forging, star-up", {},
         [] {
             if (MainUIView* r = router()) r->doAction_gotoView(PanelID::EquipPanel, 3);
         },
         shows("shengxingItem_1"), tap("Button_1", "View_Equip"), {}},
        {"forging, refine", {},
         [] {
             if (MainUIView* r = router()) r->doAction_gotoView(PanelID::EquipPanel, 4);
         },
         shows("xilianItem_1"), tap("Button_1", "View_Equip"), {}},
        {"recharge", {}, route(PanelID::RechargePanel), shows("RechargeView"), tap("Button_close", "RechargeView"), {}},
        {"first recharge", {}, route(PanelID::FirstRechargePanel), shows("FirstRechargeView"),
         tap("btn_close", "FirstRechargeView"), {}},
        {"vip", {}, route(PanelID::VIPPanel), shows("VipView"), tap("btn_close", "VipView"), {}},
        {"hero panel", {}, route(PanelID::HeroPanel), shows("HeroView"), tap("Button_Close", "HeroView"), {}},
        {"hero handbook",
         [] {
             route(PanelID::HeroPanel)();
             framesUntil(shows("HeroView"), 3);
         },
         tap("Button_PictorialHandbook", "HeroView"), shows("HeroCardView"), tap("Button_Close", "HeroView"), {}},
        {"small map", {}, tap("Button_SmallMap"), shows("SmallMapPicture"), tap("Button_Close", "SmallMapView"), {}},
        {"world map",
         [] {
             tour::tapNamed("Button_SmallMap");
             framesUntil(shows("SmallMapPicture"), 3);
         },
         tap("CheckBox_WorldMap", "SmallMapView"), shows("Node_WorldMapContainer"),
         tap("Button_Close", "SmallMapView"), {}},
        {"settings", menuMode, tap("Button_2"), shows("SettingView"), tap("Button_1", "SettingView"), {}},
        {"activity centre", {}, route(PanelID::ActivityPanel), shows("ActivityInfo"),
         tap("Button_Close", "ActivityInfoView"), {}},
        {"npc dialog", {}, serverWindow(ClientWindowType::cwScriptDialog, "老兵：<br>比奇城外怪物横行。", 0),
         shows("NpcTalkView"), removal("NpcTalkView"), {}},
        {"task dialog", {}, serverWindow(ClientWindowType::cwTaskPanel, "", kMainTask),
         [] { return tour::shown("TaskTalkView") || tour::shown("TaskStateView"); },
         [] {
             removal("TaskTalkView")();
             removal("TaskStateView")();
         },
         {}},
        {"bag item tip", openBag, [] { tapCell(bagIcon(kEquipCell)); }, shows("EquipItemInfoView"),
         tap("Image_1", "BagItemInfoView"), closeBag},
        {"gem tip", openBag, [] { tapCell(bagIcon(kGemCell)); }, shows("btn_merge"),
         tap("Image_1", "BagItemInfoView"), closeBag},
        {"storage deposit tip", openStorage, [] { tapCell(storageBagCell()); }, shows("btn_storageOp"),
         tap("Image_1", "BagItemInfoView"), closeStorage},
        {"store", {}, route(PanelID::ShopPanel),
         [] { return tour::findVisible("cell_1", tour::findVisible("Widget_RxItem")) != nullptr; },
         tap("Button_1", "ShopView"), {}},
        {"mystery shop", {}, route(PanelID::RandomShopPanel),
         [] { return tour::findVisible("cell_1", tour::findVisible("MysteryShop")) != nullptr; },
         tap("btn_close", "MysteryShop"), {}},
        {"auction, buy tab of 100 listings", {}, openAuctionWith100Listings, auctionRowsShown,
         tap("Button_1", "View_Auction"), {}},
        {"auction, sell tab", {}, [] {
             route(PanelID::AuctionPanel)();
             tour::tapNamedIn("tab_2", "View_Auction");
         },
         shows("page_sell"), tap("Button_1", "View_Auction"), {}},
        {"chat window, 100 lines a tab", fillChat, [] { chatWindow()->setVisible(true); }, shows("ListView_1_1"),
         tap("Button_10", "ChatView"), {}},
        {"team window", {}, [] { Model_SNS_Team::getInstance()->onClick_gotoMyTeam(); }, shows("Window_SNS_Team"),
         tap("btn_close", "Window_SNS_Team"), {}},
        {"observed equipment, with gems", {}, [] { sns_msg_post("gc", std::string("云中鹤")); }, shows("gem"),
         tap("Button_1", "PlayerEquipInfoView"), {}},
        {"group-copy room", {},
         [] {
             if (MainUIView* r = router()) r->doAction_gotoView(PanelID::GroupCopyTeamPanel, 1);
         },
         shows("btn_recruit"), tap("btn_close", "Window_GroupCopy_Team"), {}},
        {"gold fortune", {}, route(PanelID::LotteryGoldPanel), shows("free_btn"), tap("btn_close", "LotteryGoldView"),
         {}},
        {"lucky wheel", {}, route(PanelID::TurnTablePanel), shows("btn_once"), tap("btn_close", "Dlg_TurnTable"), {}},
        {"hero lottery", {}, route(PanelID::LotteryHeroPanel), shows("goldTen_btn"),
         tap("btn_close", "LotteryHeroView"), {}},
        {"treasure draw", {}, route(PanelID::ShenzhuangPanel),
         [] { return tour::findVisible("who", tour::findVisible("ShenzhuangbaozangView")) != nullptr; },
         tap("Button_Close", "ShenzhuangbaozangView"), {}},
        {"treasure score shop", route(PanelID::ShenzhuangPanel), tap("Button_ExchangeWithPoint", "ShenzhuangbaozangView"),
         [] { return tour::findVisible("Button_Exchange", tour::findVisible("Shenzhuangbaozang2View")) != nullptr; },
         tap("Button_Close", "Shenzhuangbaozang2View"), tap("Button_Close", "ShenzhuangbaozangView")},
        {"social panel, friend list", {}, route(PanelID::RelatePanel), shows("table_friendList"),
         tap("btn_close", "RelatedView"), {}},
        {"solo copies, chapter 2 of five copies", {},
         [] {
             if (MainUIView* r = router()) r->doAction_gotoView(PanelID::SingleCopyPanel, 201);
         },
         [] {
             auto* view = dynamic_cast<View_SingleCopy*>(tour::findVisible("View_SingleCopy"));
             // Drawn with its five copies; the strip then opens on its own.
             Node* strip = view ? view->strip(2) : nullptr;
             return strip && strip->getChildrenCount() >= 5;
         },
         tap("btn_close", "View_SingleCopy"), {}},
        {"underground mine", {}, route(PanelID::UnderGroundMinePanel), shows("Panel_ItemInfo_copy"),
         tap("Button_Close", "UnderGroundMineView"), {}},
        // The guild list of the development world runs past a screen.
        {"social panel, guild list", {},
         [] {
             if (MainUIView* r = router()) r->doAction_gotoView(PanelID::RelatePanel, RelateFrameID::GuildListID);
         },
         [] {
             auto* list = dynamic_cast<GuildListView*>(tour::findVisible("GuildListView"));
             return list && list->shownList().size() > 10;
         },
         tap("btn_close", "RelatedView"), {}},
        {"leaderboard", {}, route(PanelID::LeaderBoardPanel),
         [] { return tour::findVisible("text_name", tour::findVisible("LeaderBoardView")) != nullptr; },
         tap("btn_close", "LeaderBoardView"), {}},
        {"arena", {}, route(PanelID::ArenaPanel),
         [] {
             engine::Node* slot = tour::findVisible("Panel_Opponent4");
             auto* name = slot ? dynamic_cast<engine::ui::Text*>(tour::findVisible("Text_PlayerName", slot)) : nullptr;
             return name && !name->getString().empty();
         },
         tap("Button_Close", "ArenaView"), {}},
    };
    return kPanels;
}

// This thread's own CPU time: what an open costs here, apart from waiting for workers or the backend.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Timed {
    double ms = -1; // from now to the end of the first frame drawn with it holding; negative: never
    double cpuMs = 0;
};

// Runs frames until `done`.
Timed timeToFrame(const std::function<void()>& act, const std::function<bool()>& done, SdlRenderer* r)
{
    const auto start = Clock::now();
    const double cpuStart = threadCpuMs();
    act();
    for (int i = 0; i < 120; ++i) {
        const uint64_t drawn = r->framesFinished();
        Director::getInstance()->tick(1.f / 60);
        if (done() && r->framesFinished() > drawn)
            return {std::chrono::duration<double, std::milli>(Clock::now() - start).count(), threadCpuMs() - cpuStart};
        std::this_thread::sleep_for(std::chrono::milliseconds(1)); // the backend answers in real time
    }
    return {};
}

void figures(benchmark::State& state, const char* what, std::vector<double> ms)
{
    if (ms.empty()) return;
    state.counters[std::string(what) + " first ms"] = ms.front();
    ms.erase(ms.begin());
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters[std::string(what) + " median ms"] = ms[ms.size() / 2];
    state.counters[std::string(what) + " worst ms"] = ms.back();
}

void openAndClose(benchmark::State& state, const Panel& p)
{
    GameScreen& screen = GameScreen::get();
    if (!screen.error().empty()) {
        state.SkipWithError(screen.error().c_str());
        return;
    }
    SdlRenderer* r = screen.renderer();
    std::vector<double> opens, closes;
    for (auto _ : state) {
        if (p.prepare) p.prepare();
        const Timed open = timeToFrame(p.open, p.isOpen, r);
        const double opened = open.ms;
        if (opened < 0) {
            state.SkipWithError("the panel did not open");
            break;
        }
        if (opens.empty()) state.counters["open first cpu ms"] = open.cpuMs;
        const double closed = timeToFrame(p.close, [&] { return !p.isOpen(); }, r).ms;
        if (closed < 0) {
            state.SkipWithError("the panel did not close");
            break;
        }
        if (p.after) p.after();
        state.SetIterationTime(opened / 1000);
        opens.push_back(opened);
        closes.push_back(closed);
        framesUntil([] { return false; }, 0.1);
    }
    figures(state, "open", opens);
    figures(state, "close", closes);
}

} // namespace

void endGameScreen()
{
    GameScreen::end();
}

namespace {

const bool registered = [] {
    for (const Panel& p : panels())
        benchmark::RegisterBenchmark((std::string("BM_PanelOpen/") + p.name).c_str(),
                                     [&p](benchmark::State& s) { openAndClose(s, p); })
            ->Iterations(20)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
