#pragma once
// The gateway (server list), the login server (area selection) and the game
// server (game login, characters, entering the game, JSON function replies).
#include "devserver/GameServerHandler.h"
#include "devserver/GameWorld.h"

#include <memory>
#include <string>

namespace devserver {

std::shared_ptr<GameServerHandler> makeGateway(std::shared_ptr<GameWorld> world);
std::shared_ptr<GameServerHandler> makeLoginServer(std::shared_ptr<GameWorld> world);
std::shared_ptr<GameServerHandler> makeGameServer(std::shared_ptr<GameWorld> world);

// The character list text of SM_DB_QUERYCHR_ACK: "name/level/career/sex" per
// character joined by "#", then "#" and the index of the one played last;
// "" for none.
std::string characterListText(const std::vector<Character>& characters);

} // namespace devserver
