#include "platform/core/Action.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

TEST(ActionTest, RaisesInSubscriptionOrderAndRemovesByToken) {
    std::vector<int> calls;
    Action<int> action;
    action(1);  // empty: nothing happens
    ActionToken a = action += [&](int v) { calls.push_back(10 + v); };
    action += [&](int v) { calls.push_back(20 + v); };
    action(1);
    action -= a;
    action(2);
    EXPECT_EQ(calls, (std::vector<int>{11, 21, 22}));
    EXPECT_EQ(action.Count(), 1);
}

TEST(ActionTest, AssignmentMakesASingleSubscriberSlot) {
    int first = 0, second = 0;
    Action<> slot;
    slot += [&] { ++first; };
    slot += [&] { ++first; };
    slot = [&] { ++second; };
    slot();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(slot.Count(), 1);
}

TEST(ActionTest, HandlersMayChangeTheListWhileRaised) {
    Action<> action;
    std::vector<std::string> calls;
    ActionToken self = 0;
    self = action += [&] {
        calls.push_back("self-removing");
        action -= self;  // removing the running handler must not destroy it mid-call
        action += [&] { calls.push_back("added"); };
    };
    action += [&] { calls.push_back("second"); };
    action();
    action();
    EXPECT_EQ(calls, (std::vector<std::string>{"self-removing", "second", "second", "added"}));
}

TEST(ActionTest, CopyTakesLiveHandlers) {
    int n = 0;
    Action<> a;
    ActionToken t = a += [&] { ++n; };
    a += [&] { n += 10; };
    a -= t;
    Action<> b = a;
    b();
    EXPECT_EQ(n, 10);
    EXPECT_EQ(b.Count(), 1);
}

}  // namespace
}  // namespace platform
