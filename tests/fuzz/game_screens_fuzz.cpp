// Decoded game messages driven into the core and the screens. The in-game screen stands
// (HUD, world, UI root) on a loopback game link; the first byte may open a panel, and the
// rest is read as a run of server messages of the wire table whose fields take the
// fuzzer's values. Each is encoded and pushed as a frame, so that it reaches the core and
// the listeners as a server's would, and the frames run through a few director ticks.
#include "FuzzHarness.h"

#include "core/game/CoreSetup.h"
#include "core/net/LoopbackRecorder.h"
#include "core/net/NetManager.h"
#include "core/msg/NetMessages.h"
#include "core/wire/Codec.h"
#include "engine/network/HttpTransport.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "src/app/LocalMsgID.h"
#include "src/app/PanelID.h"
#include "src/app/views/MainUIView.h"
#include "src/app/views/MainView.h"
#include "src/app/views/UIRootView.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"

#include <climits>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

namespace {

using namespace tolv::wire;

constexpr const char* kHost = "game.fuzz";
constexpr int kPort = 7000;
constexpr int kMostMessages = 32;
constexpr float kFrame = 1.f / 60.f;

// Requests go nowhere and are never answered: the fuzzer must not reach the network.
class NoWeb final : public engine::HttpTransport {
public:
    Id start(engine::HttpTransfer, engine::HttpTransferHandler) override { return ++last_; }
    void cancel(Id) override {}

private:
    Id last_ = 0;
};

// The fuzzer's bytes in order; zeros once they are used up.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool empty() const { return pos_ >= bytes_.size(); }
    std::uint8_t byte() { return empty() ? 0 : static_cast<std::uint8_t>(bytes_[pos_++]); }

    // Numbers near the edges a server can send, or any 32 bits.
    std::int64_t number()
    {
        switch (byte() % 8) {
        case 0: return 0;
        case 1: return byte();
        case 2: return -static_cast<int>(byte());
        case 3: return INT_MAX - byte() % 2;
        case 4: return INT_MIN + byte() % 2;
        case 5: return byte() & 1 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
        default: {
            std::uint32_t v = 0;
            for (int i = 0; i < 4; ++i) v = v << 8 | byte();
            return static_cast<std::int32_t>(v);
        }
        }
    }

    // A short text of the input (a placeholder when it is no UTF-8, which the codec refuses),
    // or a long one.
    std::string text()
    {
        const std::uint8_t head = byte();
        if (head == 0xFF) return std::string(16 * 1024, 'w');
        std::string t;
        for (int n = head % 48; n > 0 && !empty(); --n) t += static_cast<char>(byte());
        return isValidUtf8(t) ? t : std::string("?");
    }

    // List entries: a few, or more than the caps kept on the client's side.
    int count(int depth) { return depth == 0 && byte() == 0xFF ? 300 : byte() % (depth == 0 ? 6 : 3); }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

void fill(Reader& in, const RecordSpec& schema, WireRecord& values, int depth)
{
    for (std::size_t i = 0; i < schema.fields.size() && i < values.size(); ++i) {
        const FieldSpec& f = schema.fields[i];
        switch (f.kind) {
        case FieldKind::Int: values[i] = in.number(); break;
        case FieldKind::Bool: values[i] = (in.byte() & 1) != 0; break;
        case FieldKind::Text: values[i] = in.text(); break;
        case FieldKind::Record: {
            WireRecord r = defaultRecord(*f.record);
            fill(in, *f.record, r, depth + 1);
            values[i] = std::move(r);
            break;
        }
        case FieldKind::List: {
            WireList list;
            for (int n = in.count(depth); n > 0; --n) {
                WireRecord r = defaultRecord(*f.record);
                fill(in, *f.record, r, depth + 1);
                list.push_back(std::move(r));
            }
            values[i] = std::move(list);
            break;
        }
        }
    }
}

std::vector<const MessageSpec*> serverMessages()
{
    std::vector<const MessageSpec*> out;
    for (const MessageSpec& m : allMessages())
        if (m.direction == Direction::ServerToClient) out.push_back(&m);
    return out;
}

void tick(int frames)
{
    for (int i = 0; i < frames; ++i) engine::Director::getInstance()->tick(kFrame);
}

// The in-game screen, set up once; entered again whenever a message has ended the stay.
class Game {
public:
    Game()
    {
        fuzz::quietLogs();
        engine::setHttpTransport(std::make_shared<NoWeb>());
        auto& files = engine::FileUtils::getInstance();
        files.setResourceRoot(std::filesystem::path(FUZZ_RES_DIR).parent_path().string());
        files.setSearchPaths({"res/"});
        const std::string writable = fuzz::freshScratchFolder("writable").string();
        files.setWritablePath(writable);
        engine::Application::getInstance().setTargetPlatform(engine::Platform::Android);
        engine::Director::getInstance()->setRenderer(std::make_unique<engine::HeadlessRenderer>());
        tolv::setupCore({writable, FUZZ_RES_DIR});
        tolv::NetManager::setDrainBudget(0);
        server_ = tolv::LoopbackRecorder::install(kHost, kPort);
        ShowMainView();
        tick(1);
    }

    void enterIfOut()
    {
        if (UIRootView::getInstance() && server_->peer()) return;
        tolv::NetManager::getInstance()->connectGameServer(kHost, kPort);
        tick(1);
        auto loading = tolv::LM_ShowLoading::create();
        loading->setCharName("Fuzz");
        tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_SHOW_LOADING_VIEW, loading.get());
        tick(8);
        auto enter = tolv::SM_EnterGame::create();
        enter->setObjID(77);
        enter->setName("Fuzz");
        enter->setLevel(20);
        enter->setHP(100);
        enter->setMaxHP(100);
        server_->push(*enter);
        auto map = tolv::SM_MapInfo::create();
        map->setMapUID(50008);
        map->setFileID(1);
        map->setWidth(100);
        map->setHeight(100);
        map->setPosX(50);
        map->setPosY(50);
        server_->push(*map);
        tick(70);
    }

    void push(const WireMessage& message) { server_->push(message); }

private:
    std::shared_ptr<tolv::LoopbackRecorder> server_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Game game;
    static const std::vector<const MessageSpec*> messages = serverMessages();
    game.enterIfOut();
    Reader in(fuzz::text(data, size));

    const std::uint8_t panel = in.byte();
    constexpr std::size_t panels = std::size(PanelID::entries);
    if (panel < panels)
        if (UIRootView* ui = UIRootView::getInstance())
            if (MainUIView* view = ui->getMainUIView()) view->doAction_gotoView(PanelID::entries[panel].value);

    for (int n = 0; n < kMostMessages && !in.empty(); ++n) {
        const MessageSpec& schema = *messages[in.byte() % messages.size()];
        std::optional<WireMessage> message = WireMessage::make(Direction::ServerToClient, schema.number);
        if (!message) fuzz::fail("a message of the table cannot be made");
        fill(in, schema.body, message->fields, 0);
        // A message the codec will not encode (a frame over the limit) is no frame at all.
        if (encodeFrame(Direction::ServerToClient, *message).ok()) game.push(*message);
    }
    tick(3);
    return 0;
}
