#include "devserver/Feature.h"
#include "devserver/features/TitlesWings.h"
#include "devserver/features/Wallet.h"

namespace devserver {

std::vector<std::unique_ptr<GameFeature>> makeFeatures()
{
    std::vector<std::unique_ptr<GameFeature>> features;
    features.push_back(std::make_unique<Wallet>());
    features.push_back(std::make_unique<TitlesWings>());
    return features;
}

} // namespace devserver
