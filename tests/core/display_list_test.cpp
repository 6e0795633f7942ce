/*
 * Checks two walks over one small tree of sprites and shapes. getDisplayList turns containers with
 * several children into runs of eight entries and skips a name it already has, while
 * filterDisplayList collects the objects of one name. The tree repeats the names "menu" and "leaf"
 * so that this difference shows.
 */
#include <gtest/gtest.h>

#include "core/display_list.h"
#include "runtime/display/graphics.h"
#include "support/fixtures.h"

namespace mivra {
namespace {

std::shared_ptr<Sprite> sprite(const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    return s;
}

std::shared_ptr<Shape> shape(const std::string& name) {
    auto s = std::make_shared<Shape>();
    s->setName(name);
    return s;
}

class DisplayListTest : public test::VirtualClockTest {
protected:
    // root
    //   menu (2 children: item_a, sub)
    //     item_a
    //     sub (2 children: deep, leaf; hidden)
    //   single (1 child: sub_single (2 children))
    //   menu (again: a second container of the same name, 2 children)
    DisplayListTest() {
        auto menu = root->addChild(sprite("menu"));
        // addChild hands back the general object type, which cannot take children. The cast holds
        // because sprite() has just made this object.
        auto* m = static_cast<Sprite*>(menu.get());
        m->addChild(shape("item_a"));
        auto sub = sprite("sub");
        sub->setVisible(false);
        sub->addChild(sprite("deep"));
        sub->addChild(shape("leaf"));
        m->addChild(sub);
        // With one child it gets no run of its own, yet the walk goes on below it and lists
        // sub_single.
        auto single = sprite("single");
        auto subSingle = sprite("sub_single");
        subSingle->addChild(shape("leaf"));
        subSingle->addChild(shape("x"));
        single->addChild(subSingle);
        root->addChild(single);
        auto again = sprite("menu");
        again->addChild(shape("p"));
        again->addChild(shape("q"));
        root->addChild(again);
    }
    std::shared_ptr<Sprite> root = sprite("root");
};

TEST_F(DisplayListTest, EightEntriesPerContainerWithSeveralChildrenOncePerName) {
    const auto list = DisplayList::getDisplayList(*root);
    // Three runs: menu, sub and sub_single. The root has three children but is not listed itself.
    ASSERT_EQ(list.size(), 3u * DisplayList::kEntriesPerContainer);
    EXPECT_EQ(DisplayList::toText(list),
              "menu, [object menu], true, item_a, [object item_a], true, 2\n"
              "sub, [object sub], false, deep, [object deep], true, 2\n"
              "sub_single, [object sub_single], true, leaf, [object leaf], true, 2\n");
    // The second "menu" is left out: its name is in the list already.
    EXPECT_EQ(std::get<DisplayObjectPtr>(list[1]), root->getChildAt(0));
    // A run holds name, object and visibility of the container, the same three for its first
    // child, the child count and a line break. The next run starts at index 8.
    EXPECT_EQ(std::get<int>(list[6]), 2);
    EXPECT_EQ(std::get<std::string>(list[7]), "\n");
}

TEST_F(DisplayListTest, FilterFindsEveryObjectOfANameDepthFirst) {
    const auto leaves = DisplayList::filterDisplayList(*root, "leaf");
    ASSERT_EQ(leaves.size(), 2u);
    EXPECT_EQ(leaves[0]->parent()->name(), "sub");
    EXPECT_EQ(leaves[1]->parent()->name(), "sub_single");
    // Both menus are found here, although the list above names only one.
    EXPECT_EQ(DisplayList::filterDisplayList(*root, "menu").size(), 2u);
    EXPECT_TRUE(DisplayList::filterDisplayList(*root, "root").empty());  // only what lies below
    EXPECT_TRUE(DisplayList::filterDisplayList(*root, "nothing").empty());
}

}  // namespace
}  // namespace mivra
