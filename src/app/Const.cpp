#include "src/app/Const.h"

int GuildMemeberMaxCount = 100;
