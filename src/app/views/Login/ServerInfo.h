#pragma once
// The game servers as the login road keeps them: one record per server of the
// gateway's list, and the list in the picker's form (the recommended group and the
// groups of 8 in display order). Records are shared: a server that stands in the
// recommended group is the same record as in its group.
#include "src/app/NamedTable.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tolv {
class ServerEntry;
} // namespace tolv

// Bits of a server entry's tag word; the gateway's values.
// clang-format off
#define AREA_SERVER_TAG_LIST(X) X(newArea, 1) X(recommend, 2)
// clang-format on
namespace AreaServerTag {
NAMED_TABLE(int, AREA_SERVER_TAG_LIST)
} // namespace AreaServerTag
#undef AREA_SERVER_TAG_LIST

struct ServerInfo {
    std::string loginGateIP;
    int loginGatePort = 0;
    int serverID = 0;
    int serverDisplayID = 0;
    std::string serverName;
    int serverStatus = 0;
    bool isNew = false;
    bool isRecommended = false;
    bool isLastLogin = false;

    // lastLoginServerID: the server of the current account record (0: none).
    static ServerInfo fromEntry(const tolv::ServerEntry& entry, int lastLoginServerID);
    // The nine fields under their own names.
    nlohmann::json toJson() const;
    // None unless an object; a missing or ill-typed field keeps its default.
    static std::optional<ServerInfo> fromJson(const nlohmann::json& value);
    // "%d-%s" of the display number and the name.
    std::string displayName() const;
};

using ServerInfoPtr = std::shared_ptr<ServerInfo>;
using ServerGroup = std::vector<ServerInfoPtr>;

struct ServerListInfo {
    static constexpr std::size_t kGroupSize = 8;

    ServerGroup recommendedServerGroup;
    std::vector<ServerGroup> serverGroups;
};

struct ServerListBuild {
    std::shared_ptr<ServerListInfo> list;
    // The server of the account record when the list holds it.
    ServerInfoPtr lastLogin;
};

// Sorts the entries by display number and builds the list; when nothing qualifies
// for the recommended group, the server with the highest display number is marked
// recommended and makes it up alone. None for an empty list.
std::optional<ServerListBuild> buildServerListInfo(std::vector<tolv::ServerEntry> entries,
                                                   int lastLoginServerID);
