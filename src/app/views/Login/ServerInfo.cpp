#include "src/app/views/Login/ServerInfo.h"

#include "core/base/Numbers.h"
#include "core/msg/NetMessages.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

template <class T> void readField(const nlohmann::json& value, const char* key, T& into)
{
    auto it = value.find(key);
    if (it == value.end()) return;
    if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) into = it->get<bool>();
    } else if constexpr (std::is_same_v<T, int>) {
        if (it->is_number_integer()) into = tolv::clampInt(it->get<std::int64_t>());
    } else {
        if (it->is_string()) into = it->get<std::string>();
    }
}

} // namespace

ServerInfo ServerInfo::fromEntry(const tolv::ServerEntry& entry, int lastLoginServerID)
{
    ServerInfo info;
    info.loginGateIP = entry.getLoginGateIP();
    info.loginGatePort = tolv::clampInt(entry.getLoginGatePort());
    info.serverID = tolv::clampInt(entry.getServerID());
    info.serverDisplayID = tolv::clampInt(entry.getShowServerID());
    info.serverName = entry.getServerName();
    info.serverStatus = tolv::clampInt(entry.getParam1());
    info.isNew = (entry.getParam2() & AreaServerTag::newArea) != 0;
    info.isRecommended = (entry.getParam2() & AreaServerTag::recommend) != 0;
    // Server id 0 in a record means no server was entered yet; it matches none.
    info.isLastLogin = lastLoginServerID != 0 && info.serverID == lastLoginServerID;
    return info;
}

nlohmann::json ServerInfo::toJson() const
{
    return {{"loginGateIP", loginGateIP},
            {"loginGatePort", loginGatePort},
            {"serverID", serverID},
            {"serverDisplayID", serverDisplayID},
            {"serverName", serverName},
            {"serverStatus", serverStatus},
            {"isNew", isNew},
            {"isRecommended", isRecommended},
            {"isLastLogin", isLastLogin}};
}

std::optional<ServerInfo> ServerInfo::fromJson(const nlohmann::json& value)
{
    if (!value.is_object()) return std::nullopt;
    ServerInfo info;
    readField(value, "loginGateIP", info.loginGateIP);
    readField(value, "loginGatePort", info.loginGatePort);
    readField(value, "serverID", info.serverID);
    readField(value, "serverDisplayID", info.serverDisplayID);
    readField(value, "serverName", info.serverName);
    readField(value, "serverStatus", info.serverStatus);
    readField(value, "isNew", info.isNew);
    readField(value, "isRecommended", info.isRecommended);
    readField(value, "isLastLogin", info.isLastLogin);
    return info;
}

std::string ServerInfo::displayName() const
{
    return std::to_string(serverDisplayID) + "-" + serverName;
}

std::optional<ServerListBuild> buildServerListInfo(std::vector<tolv::ServerEntry> entries,
                                                   int lastLoginServerID)
{
    if (entries.empty()) return std::nullopt;
    std::stable_sort(entries.begin(), entries.end(),
                     [](const tolv::ServerEntry& a, const tolv::ServerEntry& b) {
                         return a.getShowServerID() < b.getShowServerID();
                     });

    ServerListBuild build;
    build.list = std::make_shared<ServerListInfo>();
    ServerListInfo& list = *build.list;
    for (const auto& entry : entries) {
        auto info = std::make_shared<ServerInfo>(ServerInfo::fromEntry(entry, lastLoginServerID));
        if (info->isLastLogin) build.lastLogin = info;
        if (info->isLastLogin || info->isRecommended) list.recommendedServerGroup.push_back(info);
        if (list.serverGroups.empty() || list.serverGroups.back().size() >= ServerListInfo::kGroupSize)
            list.serverGroups.emplace_back();
        list.serverGroups.back().push_back(info);
    }
    if (list.recommendedServerGroup.empty()) {
        ServerInfoPtr highest = list.serverGroups.back().back();
        highest->isRecommended = true;
        list.recommendedServerGroup.push_back(highest);
    }
    return build;
}
