#pragma once
// The item brief by item id (items and character subsystem).
//
// HAND-OVER POINT: until that subsystem is built this is a stand-in that logs the
// request and remembers it, so the widgets that open the brief can be driven.
#include <optional>

class ServerItemInfoView {
public:
    struct Request {
        int itemID = 0;
        bool compare = false;
        bool operator==(const Request&) const = default;
    };

    static void showServerItemInfoView(int itemID, bool compare);

    // The stand-in's record: the last request of this process, if any.
    static std::optional<Request> lastRequest();
    static void resetRequests();
};
