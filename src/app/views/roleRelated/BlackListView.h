#pragma once
// The blacklist panel of the social screens.

class BlackListView {
public:
    // The most players the blacklist may hold.
    static constexpr int maxBlackListCount = 100;
};
