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

// A handler that reassigns its own action (a single-subscriber slot re-pointed from inside its callback)
// must finish with its captures intact; the new handlers run from the next raise.
TEST(ActionTest, ReassigningAnActionWhileItIsRaisedKeepsTheRunningHandler) {
    enum class How { Handler, Copy, Move, Clear };
    for (How how : {How::Handler, How::Copy, How::Move, How::Clear}) {
        Action<> action;
        std::vector<std::string> calls;
        Action<> replacement([&] { calls.push_back("new"); });
        std::string label(64, 'x');  // big enough to live on the heap, inside the handler's captures
        action += [&calls, &action, &replacement, how, label] {
            switch (how) {
                case How::Handler:
                    action = [&calls] { calls.push_back("new"); };
                    break;
                case How::Copy:
                    action = replacement;
                    break;
                case How::Move:
                    action = Action<>([&calls] { calls.push_back("new"); });
                    break;
                case How::Clear:
                    action.Clear();
                    break;
            }
            calls.push_back(label);  // still this handler's own capture
        };
        action += [&] { calls.push_back("old second"); };
        action();
        action();
        std::vector<std::string> expected{label};
        if (how != How::Clear) expected.push_back("new");
        EXPECT_EQ(calls, expected) << int(how);
        EXPECT_EQ(action.Count(), how == How::Clear ? 0 : 1) << int(how);
    }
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
