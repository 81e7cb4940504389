// Each thread's drawing generator starts at 1, so a new thread sees the
// sequence from its first value whatever earlier tests drew.
#pragma once

#include <thread>

template <class Body> void InFreshThread(Body&& body) {
    std::thread thread(body);
    thread.join();
}
