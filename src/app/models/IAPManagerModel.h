#pragma once
// The payment model of a stay in the game (trade subsystem): created at SM_ENTERGAME,
// destroyed at every exit game. Its creation starts listening for the verification
// answers of store purchases; the trade subsystem adds the purchase handler and the
// pending orders it takes up.
#include "engine/base/Ref.h"

class IAPManagerModel : public engine::Ref {
public:
    static IAPManagerModel* getInstance();
    // Unregisters its listener, releases and forgets the singleton; nothing without one.
    static void destroyInstance();
    static bool hasInstance();

    ~IAPManagerModel() override;

private:
    IAPManagerModel();
};
