#include "src/app/views/sns/Model_SNS_Team.h"

#include "src/app/ModuleRegistry.h"

namespace {
engine::RefPtr<Model_SNS_Team>& current()
{
    static engine::RefPtr<Model_SNS_Team> instance;
    return instance;
}
const ModuleRegistry::Registrar kModule("app/views/sns/model_sns_team", [] { current().reset(); });
} // namespace

Model_SNS_Team* Model_SNS_Team::getInstance()
{
    if (!current()) current() = engine::RefPtr<Model_SNS_Team>(new Model_SNS_Team());
    return current().get();
}

void Model_SNS_Team::releaseInstance()
{
    current().reset();
}

bool Model_SNS_Team::hasInstance()
{
    return current() != nullptr;
}

int Model_SNS_Team::hasNew_JoinGroupCopyTeam(bool) const
{
    return 0; // no team
}
