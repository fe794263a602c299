/*
 * Checks which handlers an event calls and in what order, both for an object paired with a member
 * function and for callables told apart by owner and tag. Handlers append to a log or raise a
 * counter that the test owns, so the effect of a raise can be read straight after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"

using Engine::Event;

namespace {

// Borrows the test's log. The two methods share a signature, so a removal can differ in the method
// alone.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnValue(int v) { log->push_back(name + ":" + std::to_string(v)); }
    void Other(int v) { log->push_back(name + "-other:" + std::to_string(v)); }
};

TEST(EventTest, RaisesInSubscriptionOrderAndNothingWithoutSubscribers) {
    Event<int> e;
    e.Raise(1);  // no subscriber: nothing happens
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    e.Subscribe(&b, &Listener::OnValue);
    e.Subscribe(&a, &Listener::OnValue);
    e.Raise(7);
    EXPECT_EQ(log, (std::vector<std::string>{"b:7", "a:7"}));
}

TEST(EventTest, UnsubscribeMatchesObjectAndMethod) {
    Event<int> e;
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    e.Subscribe(&a, &Listener::OnValue);
    e.Subscribe(&a, &Listener::Other);
    e.Subscribe(&b, &Listener::OnValue);
    e.Unsubscribe(&a, &Listener::OnValue);  // not a.Other, not b.OnValue
    e.Unsubscribe(&b, &Listener::Other);    // never subscribed: no effect
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a-other:1", "b:1"}));
}

TEST(EventTest, DoubleSubscriptionNeedsTwoRemovals) {
    Event<int> e;
    std::vector<std::string> log;
    Listener a{&log, "a"};
    e.Subscribe(&a, &Listener::OnValue);
    e.Subscribe(&a, &Listener::OnValue);
    e.Unsubscribe(&a, &Listener::OnValue);
    e.Raise(2);
    EXPECT_EQ(log.size(), 1u);
    // The second removal takes the remaining entry, so Raise(3) adds nothing and the size stays 1.
    e.Unsubscribe(&a, &Listener::OnValue);
    e.Raise(3);
    EXPECT_EQ(log.size(), 1u);
}

TEST(EventTest, ChangesDuringRaiseApplyFromTheNextRaise) {
    Event<> e;
    int first = 0, second = 0;
    int owner1 = 0, owner2 = 0;
    e.Subscribe(&owner1, [&] {
        ++first;
        // The running handler drops its own subscription, yet the next line still uses its
        // captures, so the callable must live until it returns.
        e.Unsubscribe(&owner1);
        e.Subscribe(&owner2, [&] { ++second; });
    });
    e.Raise();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);  // added during the raise: not called by it
    e.Raise();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST(EventTest, CallableSubscriptionsAreToldApartByOwnerAndTag) {
    Event<std::string> e;
    std::vector<std::string> log;
    int owner = 0;
    e.Subscribe(&owner, [&](const std::string& s) { log.push_back("t0" + s); });
    // Same owner as above, so only the tag separates the two; the one subscribed without a tag is
    // removed below as tag 0.
    e.Subscribe(
        &owner, [&](const std::string& s) { log.push_back("t1" + s); }, 1);
    e.Unsubscribe(&owner, 0);
    e.Raise("x");
    EXPECT_EQ(log, std::vector<std::string>{"t1x"});
    e.UnsubscribeAll(&owner);
    EXPECT_FALSE(e.HasSubscribers());
}

}  // namespace
