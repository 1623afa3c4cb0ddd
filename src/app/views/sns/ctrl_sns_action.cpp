/*
 * Maps short action keys to a caption and a handler, and turns a tapped action into a request to
 * the game server, a local message or a confirmation box. Callers go through sns_msg_post, which
 * finds the entry and runs its handler with a JSON argument; the handlers reduce that argument to
 * a name with nameOf and hand it to the small send helpers. The registry is built on first use and
 * then stays constant, so pointers to its entries remain valid. The menu itself is reached only
 * through two replaceable hooks, which must be installed before snsDialog_open can show anything.
 */
#include "src/app/views/sns/ctrl_sns_action.h"

#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "src/app/Const.h"
#include "src/app/GameEntry_Modules.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/common/MessageBoxView.h"

#include <algorithm>
#include <utility>

namespace {

// A function-local static is built on first use, so a module may install its hooks during static
// initialisation whatever order the files start in.
SnsDialogHooks& dialogHooks()
{
    static SnsDialogHooks hooks;
    return hooks;
}

tolv::NetManager* net()
{
    return tolv::NetManager::getInstance();
}

// A string passes unchanged and an integer becomes its decimal text, so 42 gives "42". Null,
// fractions, lists and objects give an empty name, which the send helpers do not filter out.
std::string nameOf(const SnsActionArg& arg)
{
    if (arg.is_string()) return arg.get<std::string>();
    if (arg.is_number_integer()) return std::to_string(arg.get<long long>());
    return {};
}

void sendBodyless(int msgId)
{
    net()->sendMsgToGameServer(msgId);
}

void sendFriendOp(int op, const SnsActionArg& arg)
{
    auto request = tolv::CM_FriendOp::create();
    request->setOpID(op);
    request->setOpName(nameOf(arg));
    net()->sendMsgToGameServer(NetMsgID::CM_FRIEND_OP, request.get());
}

void sendGuildOp(int op, const std::string& content)
{
    auto request = tolv::CM_GuildOp::create();
    request->setOpID(op);
    request->setContentStr(content);
    net()->sendMsgToGameServer(NetMsgID::CM_GUILD_OP, request.get());
}

// "name|title": a name holding "|" would move someone else, so it goes nowhere.
void changeTitle(const std::string& name, const char* title)
{
    if (name.find('|') != std::string::npos) {
        engine::logWarn("action menu: a title change for a name holding \"|\" is not sent");
        return;
    }
    // A name "Li" promoted to deputy goes out as "Li|副会长"; the separator is why the name itself
    // may not hold one.
    sendGuildOp(GuildOpCode::GOP_MOVE_MEMBER, name + "|" + title);
}

void sendGroupMember(int msgId, const std::string& name)
{
    auto request = tolv::CM_AddGroupMember::create();
    request->setMemberName(name);
    net()->sendMsgToGameServer(msgId, request.get());
}

void sendEnterGroup(const std::string& leader)
{
    auto request = tolv::CM_ReqEnterGroup::create();
    request->setGroupName(leader);
    net()->sendMsgToGameServer(NetMsgID::CM_REQENTERGROUP, request.get());
}

// For a list, the first kSnsListRequestsMax entries' names; else the one argument.
void forEachName(const SnsActionArg& arg, const std::function<void(const std::string&)>& fn)
{
    // A single value still causes exactly one call, even when nameOf makes an empty name of it; an
    // empty list causes none.
    if (!arg.is_array()) {
        fn(nameOf(arg));
        return;
    }
    // Keeps one tap from sending a request for each row of a long list: 40 entries lead to 15
    // calls, 3 entries to 3.
    const std::size_t n = std::min(arg.size(), kSnsListRequestsMax);
    for (std::size_t i = 0; i < n; ++i) {
        const SnsActionArg& entry = arg[i];
        // List entries may be records or bare names. A record without "name" falls back to null
        // and so to an empty name, and it still counts towards the limit.
        fn(entry.is_object() ? nameOf(entry.value("name", SnsActionArg())) : nameOf(entry));
    }
}

// The keys are what callers pass to sns_msg_post, so renaming one silently turns its action into
// nothing. An entry with an empty handler still supplies a caption.
std::vector<SnsActionEntry> buildRegistry()
{
    // Shared by "yq" and "zd", which differ only in key and caption.
    auto invite = [](const SnsActionArg& arg) { sendGroupMember(NetMsgID::CM_ADDGROUPMEMBER, nameOf(arg)); };
    return {
        {"gc", "观察",
         [](const SnsActionArg& arg) {
             auto request = tolv::CM_PlayerEquipCheckByName::create();
             request->setName(nameOf(arg));
             net()->sendMsgToGameServer(NetMsgID::CM_PLAYER_EQUIP_BYNAME, request.get());
         }},
        {"sl", "私聊",
         [](const SnsActionArg& arg) {
             auto payload = tolv::LM_OpenPrivateChat::create();
             payload->setPlayerName(nameOf(arg));
             tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_OPEN_PRIVATE_CHAT, payload.get());
         }},
        {"jhy", "加好友", [](const SnsActionArg& arg) { sendFriendOp(FriendOpCode::FOP_REQ_ADD, arg); }},
        {"tytjhy", "同意加好友", [](const SnsActionArg& arg) { sendFriendOp(FriendOpCode::FOP_ADD_FRIEND, arg); }},
        {"tcdw", "退出队伍", [](const SnsActionArg&) { sendBodyless(NetMsgID::CM_LEAVEGROUP); }},
        {"jsdw", "解散队伍", [](const SnsActionArg&) { sendBodyless(NetMsgID::CM_DISMISSGROUP); }},
        {"qcdw", "请出队伍",
         [](const SnsActionArg& arg) { sendGroupMember(NetMsgID::CM_DELGROUPMEMBER, nameOf(arg)); }},
        {"cjdw", "创建队伍", [](const SnsActionArg&) { sendBodyless(NetMsgID::CM_CREATEGROUP); }},
        {"sqrd", "申请入队", [](const SnsActionArg& arg) { forEachName(arg, sendEnterGroup); }},
        {"yq", "邀请", invite},
        {"yjyq", "一键邀请",
         [](const SnsActionArg& arg) {
             forEachName(arg, [](const std::string& name) { sendGroupMember(NetMsgID::CM_ADDGROUPMEMBER, name); });
         }},
        {"zd", "组队", invite},
        {"sqrh", "申请入会", [](const SnsActionArg& arg) { sendGuildOp(GuildOpCode::GOP_REQ_JOIN, nameOf(arg)); }},
        {"tchh", "退出行会", [](const SnsActionArg&) { sendGuildOp(GuildOpCode::GOP_LEAVE_GUILD, ""); }},
        {"qchh", "请出行会", [](const SnsActionArg& arg) { sendGuildOp(GuildOpCode::GOP_DEL_MEMBER, nameOf(arg)); }},
        {"postMail", "发邮件", {}},
        {"sc_auto", "删除", [](const SnsActionArg& arg) { sendFriendOp(FriendOpCode::FOP_DEL_FRIEND, arg); }},
        {"sc", "删除",
         [](const SnsActionArg& arg) {
             messageBoxInfo info;
             info.text = "是否删除好友？";
             // The confirm button holds its own copy of the argument, because the box is answered
             // after this handler has returned. It deletes through the "sc_auto" entry, which
             // sends without asking; calling "sc" again would only reopen the question.
             info.buttonsInfo = {{"取  消", {}},
                                 {"确  定", [arg](const MessageBoxReply&) { sns_msg_post("sc_auto", arg); }}};
             MessageBoxView::showMessageBoxView(std::move(info));
         }},
        {"fjwj", "附近玩家", [](const SnsActionArg&) {}},
        {"fjdw", "附近队伍", [](const SnsActionArg&) { sendBodyless(NetMsgID::CM_REQ_AROUNDGROUPINFO); }},
        {"tszw", "提升职位", [](const SnsActionArg& arg) { changeTitle(nameOf(arg), "副会长"); }},
        {"jwcy", "降为成员", [](const SnsActionArg& arg) { changeTitle(nameOf(arg), "行会成员"); }},
        {"jrhmd", "拉黑",
         [](const SnsActionArg& arg) {
             // Blocking goes out as a JSON module message holding just the name, not as a friend
             // operation.
             JsonMsg_postToGameServer(ModuleID::MODULE_ID_ROLE_INFO, BLACK_LIST_FUNCID::FUN_ROLE_BRIEF,
                                      {{"name", nameOf(arg)}});
         }},
    };
}

// The captions go into the shared data table too, for views that list them.
const ModuleRegistry::Registrar kModule("app/views/sns/ctrl_sns_action", [] {
    // Builds one object per key, such as "gc" with {"name": "观察"}, and replaces the whole
    // "sns_action" table in one step. Handlers are not copied into it.
    nlohmann::json names = nlohmann::json::object();
    for (const SnsActionEntry& e : sns_action()) names[e.key] = {{"name", e.name}};
    g_gameData["sns_action"] = std::move(names);
});

} // namespace

const std::vector<SnsActionEntry>& sns_action()
{
    static const std::vector<SnsActionEntry> registry = buildRegistry();
    return registry;
}

// A linear search; the pointer leads into the static registry, so the caller may keep it but must
// not free it.
const SnsActionEntry* sns_actionEntry(const std::string& key)
{
    for (const SnsActionEntry& e : sns_action())
        if (e.key == key) return &e;
    return nullptr;
}

void sns_msg_post(const std::string& key, const SnsActionArg& arg)
{
    const SnsActionEntry* entry = sns_actionEntry(key);
    // Both tests are needed: the key may be unknown, and calling an empty std::function throws.
    if (entry && entry->msgAction) entry->msgAction(arg);
}

// Returning the previous pair lets a caller put it back later; passing empty hooks uninstalls the
// menu.
SnsDialogHooks installSnsDialog(SnsDialogHooks hooks)
{
    return std::exchange(dialogHooks(), std::move(hooks));
}

void snsDialog_open(const std::vector<std::string>& keys, engine::Node* sender, const SnsActionArg& senderID)
{
    // The menu is placed relative to the sender, so without one the request is dropped quietly,
    // while a missing open hook is logged.
    if (!sender) return;
    if (dialogHooks().open)
        dialogHooks().open(keys, sender, senderID);
    else
        engine::logError("snsDialog_open: the action menu is not loaded");
}

void snsDialog_close()
{
    if (dialogHooks().close) dialogHooks().close();
}
