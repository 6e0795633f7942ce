/*
 * Checks that the application events travel up a chain of dispatchers and that their copies keep
 * class, flags and fields. Listeners get the general Event and cast it to the class that belongs
 * to the type string they registered for.
 */
#include <memory>

#include <gtest/gtest.h>

#include "core/app_events.h"

namespace mivra {
namespace {

// A link in the chain that events climb; a null parent ends it. The pointer does not own the
// parent, so the tests declare parents before their children, which also destroys them last.
struct Node : EventDispatcher {
    explicit Node(Node* p = nullptr) : parent(p) {}
    EventDispatcher* eventParent() const override { return parent; }
    Node* parent;
};

TEST(AppEventsTest, BubbleToAListenerUpTheChain) {
    Node root, screen(&root), row(&screen);
    std::string befehl, data, error, result;
    // The strings are copied out because the event is a temporary that is gone once the dispatch
    // statement ends.
    root.addEventListener("myDataEvent", [&](Event& e) {
        auto& d = static_cast<myDataEvent&>(e);
        befehl = d.befehl;
        data = d.data;
    });
    root.addEventListener(meinSampleError::SAMPLE_ERROR, [&](Event& e) { error = static_cast<meinSampleError&>(e).data; });
    root.addEventListener(MeinStringEvent::ERGEBNIS_OK, [&](Event& e) { result = static_cast<MeinStringEvent&>(e).data; });

    // Climbs from row over screen to root, where the only listeners are; the next event starts one
    // level higher, at screen.
    row.dispatchEvent(myDataEvent("myDataEvent", true, true, "First_fixRowClicked:", "1"));
    screen.dispatchEvent(meinSampleError(meinSampleError::SAMPLE_ERROR, true, true, "Hash NOK progs.xml!"));
    row.dispatchEvent(MeinStringEvent(MeinStringEvent::ERGEBNIS_OK, true, true, "BT Close!"));
    EXPECT_EQ(befehl, "First_fixRowClicked:");
    EXPECT_EQ(data, "1");
    EXPECT_EQ(error, "Hash NOK progs.xml!");
    EXPECT_EQ(result, "BT Close!");
}

TEST(AppEventsTest, CopiesKeepClassFlagsAndFields) {
    // The two flags differ, so a copy that swapped them would be noticed.
    const myDataEvent d("myDataEvent", true, false, "CONNECTBUTTON", "AA:BB");
    auto copy = d.clone();
    // A copy cut down to the base Event would give null here.
    auto* typed = dynamic_cast<myDataEvent*>(copy.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->type(), "myDataEvent");
    EXPECT_TRUE(typed->bubbles());
    EXPECT_FALSE(typed->cancelable());
    EXPECT_EQ(typed->befehl, "CONNECTBUTTON");
    EXPECT_EQ(typed->data, "AA:BB");
    EXPECT_EQ(d.toString(), R"([myDataEvent type="myDataEvent" bubbles=true cancelable=false eventPhase=0 befehl="CONNECTBUTTON" data="AA:BB"])");

    const MeinStringEvent s(MeinStringEvent::ERGEBNIS_OK, true, true, "App Ende");
    auto sc = s.clone();
    ASSERT_NE(dynamic_cast<MeinStringEvent*>(sc.get()), nullptr);
    EXPECT_EQ(static_cast<MeinStringEvent&>(*sc).data, "App Ende");
    auto ec = meinSampleError("SAMPLE_ERROR", true, true, "x").clone();
    EXPECT_EQ(static_cast<meinSampleError&>(*ec).data, "x");
}

TEST(AppEventsTest, ReDispatchSendsACopy) {
    Node root, leaf(&root);
    int seen = 0;
    root.addEventListener("ERGEBNIS_OK", [&](Event& e) {
        ++seen;
        EXPECT_EQ(static_cast<MeinStringEvent&>(e).data, "willkommenEnd");
    });
    MeinStringEvent e(MeinStringEvent::ERGEBNIS_OK, true, true, "willkommenEnd");
    leaf.dispatchEvent(e);
    // The same object is sent a second time and must reach the listener again with its data
    // intact, so seen ends at 2.
    leaf.dispatchEvent(e);
    EXPECT_EQ(seen, 2);
}

}  // namespace
}  // namespace mivra
